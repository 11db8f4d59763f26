#include "PickerDates.h"

namespace {
const QDate ZeroDate(1899, 12, 30);
} // namespace

QDate tvDateOfValue(TDateTime value)
{
    DateUtils::DateParts p;
    if (!DateUtils::TryDecodeDateTime(value, p)) return ZeroDate;
    const QDate date(p.Year, p.Month, p.Day);
    return date < tvFirstPickerDate ? ZeroDate : date;
}

QTime tvTimeOfValue(TDateTime value)
{
    DateUtils::DateParts p;
    if (!DateUtils::TryDecodeDateTime(value, p)) return QTime(0, 0);
    return QTime(p.Hour, p.Minute, p.Second, p.MSec);
}

TDateTime tvValueOfDate(const QDate& date)
{
    return date.isValid() ? DateUtils::EncodeDate(date.year(), date.month(), date.day()) : 0.0;
}

TDateTime tvValueOfTime(const QTime& time)
{
    return time.isValid() ? DateUtils::EncodeTime(time.hour(), time.minute(), time.second(), time.msec()) : 0.0;
}
