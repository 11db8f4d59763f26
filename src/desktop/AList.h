#pragma once
// One entry of the list of open note windows.
#include "tvNoteWindowOps.h"

#include <cstdint>
#include <memory>

class AList {
public:
    explicit AList(std::unique_ptr<tvNoteWindowOps> window) : Window(std::move(window)) {}

    std::unique_ptr<tvNoteWindowOps> Window;
    // Ticks while fully shown, up to MVARS::HoverTicks.
    int32_t IdleTicks = 0;
    // NoteWindow::Open is running on it; it may pump events, so nothing destroys it meanwhile.
    bool Opening = false;
};
