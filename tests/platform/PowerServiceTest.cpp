#include "PowerService.h"

#include <gtest/gtest.h>

namespace {

TEST(PowerServiceTest, UnderTestModeTheDefaultRefuses)
{
    // The test main switches Qt's test mode on: the program's default never reaches logind.
    EXPECT_FALSE(PowerService::Current().Request(PowerService::Shutdown | PowerService::Force));
    EXPECT_EQ(dynamic_cast<LogindPowerService*>(&PowerService::Current()), nullptr);
}

TEST(PowerServiceTest, RedirectionReachesTheFake)
{
    FakePowerService fake;
    {
        ScopedPowerService scope(&fake);
        EXPECT_TRUE(PowerService::Current().Request(PowerService::Reboot));
        fake.Answer = false;
        EXPECT_FALSE(PowerService::Current().Request(PowerService::Shutdown));
    }
    EXPECT_EQ(fake.Requests, (std::vector<uint32_t>{2, 1}));
    EXPECT_NE(&PowerService::Current(), &fake);
}

} // namespace
