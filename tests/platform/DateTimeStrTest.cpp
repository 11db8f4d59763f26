#include "DateTimeStr.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace DateUtils;

constexpr TDateTime Monday = 45726; // 10 March 2025
constexpr TDateTime HalfPastTwo = 52205.0 / 86400;

class LocaleScope {
public:
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

struct TextCase {
    const char* Locale;
    TDateTime Value;
    const char* DateTime;
    const char* Date;
    const char* Time;
};

TEST(DateTimeStr, UserFormatsWithoutTimeZone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TextCase cases[] = {
        {"en_GB", Monday, "10/03/2025", "10/03/2025", "00:00:00"},
        {"en_GB", Monday + HalfPastTwo, "10/03/2025 14:30:05", "10/03/2025", "14:30:05"},
        {"en_US", Monday + HalfPastTwo, "3/10/25 2:30:05\u202fPM", "3/10/25", "2:30:05\u202fPM"},
        {"en_GB", 0.75, "30/12/1899 18:00:00", "30/12/1899", "18:00:00"},
        // A millisecond past midnight is not midnight.
        {"en_GB", Monday + 1.0 / 86400000, "10/03/2025 00:00:00", "10/03/2025", "00:00:00"},
        {"en_GB", nan, "", "", ""},
        {"en_GB", 1e300, "", "", ""},
        {"en_GB", -1e300, "", "", ""},
        {"en_GB", MinDateTime - 1, "", "", ""}, // year 0
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.Locale) + " " + std::to_string(c.Value));
        const LocaleScope locale(c.Locale);
        // Newer locale data write a narrow no-break space before the day period.
        auto plain = [](QString s) { return s.replace(QChar(0x202F), QLatin1Char(' ')); };
        EXPECT_EQ(plain(DateTimeToStr(c.Value)), plain(QString::fromUtf8(c.DateTime)));
        EXPECT_EQ(DateToStr(c.Value), QString::fromUtf8(c.Date));
        EXPECT_EQ(plain(TimeToStr(c.Value)), plain(QString::fromUtf8(c.Time)));
    }
}

} // namespace
