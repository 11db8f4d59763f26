#include "TDateTime.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace DateUtils;

TEST(TDateTime, EncodesAndDecodesKnownDates)
{
    struct Case { int y, m, d; double value; int dow; };
    const Case cases[] = {
        {1899, 12, 30, 0.0, 7},     {1899, 12, 31, 1.0, 1},  {1900, 1, 1, 2.0, 2},
        {2020, 2, 29, 43890.0, 7},  {1, 1, 1, -693593.0, 2}, {9999, 12, 31, 2958465.0, 6},
        {2015, 3, 2, 42065.0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
        DateParts p = DecodeDateTime(c.value);
        EXPECT_EQ(p.Year, c.y);
        EXPECT_EQ(p.Month, c.m);
        EXPECT_EQ(p.Day, c.d);
        EXPECT_EQ(DayOfWeek(c.value), c.dow);
    }
}

TEST(TDateTime, RefusesInvalidDates)
{
    TDateTime out = 5.0;
    EXPECT_FALSE(TryEncodeDate(2019, 2, 29, out));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, out));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, out));
    EXPECT_EQ(out, 5.0);
    DateParts p;
    EXPECT_FALSE(TryDecodeDateTime(std::numeric_limits<double>::quiet_NaN(), p));
    EXPECT_FALSE(TryDecodeDateTime(1e300, p));
    EXPECT_EQ(DayOfWeek(std::numeric_limits<double>::infinity()), 0);
}

TEST(TDateTime, EverySecondOfADayDecodesToItself)
{
    for (int s = 0; s < 86400; ++s) {
        DateParts p = DecodeDateTime(43890.0 + s / 86400.0);
        ASSERT_EQ(p.Hour * 3600 + p.Minute * 60 + p.Second, s) << s;
        ASSERT_EQ(p.Day, 29);
    }
}

TEST(TDateTime, NegativeValuesKeepTheTimeAsAPositiveFraction)
{
    // -1.25 is 29 December 1899, 06:00.
    DateParts p = DecodeDateTime(-1.25);
    EXPECT_EQ(p.Day, 29);
    EXPECT_EQ(p.Hour, 6);
    EXPECT_EQ(ComposeDateTime(-1.0, 0.25), -1.25);
    // The first day of the calendar keeps its times of day.
    p = DecodeDateTime(ComposeDateTime(EncodeDate(1, 1, 1), EncodeTime(18, 30, 0, 0)));
    EXPECT_EQ(p.Year, 1);
    EXPECT_EQ(p.Day, 1);
    EXPECT_EQ(p.Hour, 18);
    EXPECT_EQ(DayOfWeek(-693593.75), 2);
}

TEST(TDateTime, IncMonthClampsTheDay)
{
    EXPECT_EQ(IncMonth(EncodeDate(2020, 1, 31), 1), EncodeDate(2020, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2020, 3, 31), -1), EncodeDate(2020, 2, 29));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2020, 12, 15) + 0.5, 1), EncodeDate(2021, 1, 15) + 0.5);
    EXPECT_EQ(IncMonth(EncodeDate(2019, 2, 28), 12), EncodeDate(2020, 2, 28));
}
