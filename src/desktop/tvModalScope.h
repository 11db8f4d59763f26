#pragma once
// Counts a modal window of the panel's own while it is open, so that a close waits for it.
class ModalScope {
public:
    explicit ModalScope(int& depth) : Depth(depth) { ++Depth; }
    ~ModalScope() { --Depth; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int& Depth;
};
