#pragma once
// Every "now" of the program goes through a Clock, so that tests can move time by hand.
#include "TDateTime.h"

class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time.
    virtual TDateTime Now() const = 0;
    // Milliseconds of a steady clock, for intervals that must not jump with the wall clock.
    virtual int64_t MonotonicMs() const = 0;
};

class SystemClock : public Clock {
public:
    TDateTime Now() const override;
    int64_t MonotonicMs() const override;
    // The one clock of the running program.
    static SystemClock& Instance();
};
