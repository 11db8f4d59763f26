#pragma once
// The run-time library's date and time texts: the user's short date and long time formats of
// QLocale(), without the time zone the long format carries here.
#include "TDateTime.h"

#include <QString>

namespace DateUtils {

// Date and time; the time is left out when it is exactly midnight. "" for an invalid value.
QString DateTimeToStr(TDateTime value);
QString DateToStr(TDateTime value);
QString TimeToStr(TDateTime value);

} // namespace DateUtils
