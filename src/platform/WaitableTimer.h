#pragma once
// A one-shot timer that a thread can block on until it is due, without processing events.
#include <cstdint>

class WaitableTimer {
public:
    virtual ~WaitableTimer() = default;
    // False when no timer can be made.
    virtual bool Create() = 0;
    // Due after the given number of 100-nanosecond units; false when it cannot be set.
    virtual bool SetRelative(int64_t hundredNanoseconds) = 0;
    // Blocks until the timer set last is due.
    virtual void Wait() = 0;
    virtual void Close() = 0;
};

// On a monotonic timerfd, so that a change of the wall clock does not stretch the wait.
class LinuxWaitableTimer : public WaitableTimer {
public:
    ~LinuxWaitableTimer() override { Close(); }
    bool Create() override;
    bool SetRelative(int64_t hundredNanoseconds) override;
    void Wait() override;
    void Close() override;

private:
    int Fd = -1;
    bool Armed = false;
};
