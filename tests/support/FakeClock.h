#pragma once
#include "Clock.h"

// A clock that moves only when a test moves it.
class FakeClock : public Clock {
public:
    explicit FakeClock(TDateTime start = DateUtils::EncodeDate(2020, 1, 1)) : Current(start) {}
    TDateTime Now() const override { return Current; }
    int64_t MonotonicMs() const override { return Mono; }
    void Set(TDateTime value) { Current = value; }
    void AdvanceSeconds(double s) { Current += s / DateUtils::SecsPerDay; Mono += int64_t(s * 1000); }
    void AdvanceDays(double d) { Current += d; Mono += int64_t(d * 86400000.0); }
    void AdvanceMonths(int m) { Current = DateUtils::IncMonth(Current, m); }

private:
    TDateTime Current;
    int64_t Mono = 0;
};
