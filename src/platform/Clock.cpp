#include "Clock.h"

#include <QDateTime>
#include <QElapsedTimer>

TDateTime SystemClock::Now() const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return DateUtils::ComposeDateTime(DateUtils::EncodeDate(d.year(), d.month(), d.day()),
                                      DateUtils::EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
}

int64_t SystemClock::MonotonicMs() const
{
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

SystemClock& SystemClock::Instance()
{
    static SystemClock clock;
    return clock;
}
