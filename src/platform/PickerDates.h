#pragma once
// Dates and times as the date and time pickers show them. A picker's date is a whole day,
// its time the fraction; a value that is no valid date or time shows the zero date
// (30 December 1899) or midnight.
#include "TDateTime.h"

#include <QDate>
#include <QTime>

// QDateTimeEdit takes no year below 100.
inline const QDate tvFirstPickerDate{100, 1, 1};
inline const QDate tvLastPickerDate{9999, 12, 31};

QDate tvDateOfValue(TDateTime value);
QTime tvTimeOfValue(TDateTime value);
TDateTime tvValueOfDate(const QDate& date);
TDateTime tvValueOfTime(const QTime& time);
