#include "HotKeyService.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HotKeyServiceTest, ShortcutOfCombination)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0x790002, "Ctrl+F10"}, {0x7A0004, "Shift+F11"}, {0x790000, "F10"},     {0x560006, "Ctrl+Shift+V"},
        {0x410001, "Alt+A"},    {0x300007, "Ctrl+Alt+Shift+0"},                 {0x870000, "F24"},
        {0x2E0002, "Ctrl+Del"}, {0x200004, "Shift+Space"}, {0x600000, "Num+0"}, {0xBD0002, "Ctrl+-"},
        // Not keys: nothing, no key, a modifier beyond Alt, Ctrl and Shift, keys without a name here.
        {0, ""},                {0x000002, ""},            {0x790008, ""},      {0x790010, ""},
        {0x070000, ""},         {int32_t(0xFFFF0000u), ""}, {int32_t(0x8790000u), ""},
    };
    for (const auto& [combination, text] : cases) {
        SCOPED_TRACE(combination);
        EXPECT_EQ(HotKeyService::Shortcut(combination).toString(), text);
        EXPECT_EQ(HotKeyService::IsValid(combination), *text != 0);
    }
}

TEST(HotKeyServiceTest, KeySymsOfVirtualKeys)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {'A', 0x61},   {'Z', 0x7A},   {'0', 0x30},   {'9', 0x39},    {0x70, 0xFFBE}, {0x79, 0xFFC7},
        {0x87, 0xFFD5}, {0x60, 0xFFB0}, {0x0D, 0xFF0D}, {0x2E, 0xFFFF}, {0xDE, 0x27},   {0x07, 0},
        {0x88, 0},     {0, 0},
    };
    for (const auto& [vk, keysym] : cases) EXPECT_EQ(HotKeyService::KeySymOfVirtualKey(vk), keysym) << vk;
}

class HotKeyLayerTest : public ::testing::Test {
protected:
    FakeHotKeyService Keys;
    std::vector<int32_t> Pressed;
    void SetUp() override
    {
        Keys.SetHandler([this](int32_t id) { Pressed.push_back(id); });
    }
};

TEST_F(HotKeyLayerTest, BadCombinationsNeverReachTheDesktop)
{
    for (const int32_t bad : {0, 0x000002, 0x790008, 0x79FFFF, 0x070000, int32_t(0xFFFF0007u)})
        EXPECT_FALSE(Keys.Register(0xC001, bad)) << bad;
    EXPECT_FALSE(Keys.Register(0, 0x790000)) << "id 0";
    EXPECT_TRUE(Keys.Grabs.empty());
}

TEST_F(HotKeyLayerTest, AKeyHeldUnderAnotherIdFails)
{
    ASSERT_TRUE(Keys.Register(0xC001, 0x790002));
    EXPECT_FALSE(Keys.Register(0xC002, 0x790002));
    EXPECT_EQ(Keys.Grabs.size(), 1u) << "the desktop would let the program grab it twice";
    EXPECT_EQ(Keys.Held(0xC002), 0);
    Keys.Press(0x790002);
    EXPECT_EQ(Pressed, std::vector<int32_t>{0xC001});
}

TEST_F(HotKeyLayerTest, TakenByAnotherProgram)
{
    Keys.Taken = {0x790000};
    EXPECT_FALSE(Keys.Register(0xC001, 0x790000));
    EXPECT_EQ(Keys.Held(0xC001), 0);
    Keys.Press(0x790000);
    EXPECT_TRUE(Pressed.empty());
}

TEST_F(HotKeyLayerTest, ReleaseAndRegisterAgain)
{
    ASSERT_TRUE(Keys.Register(0xC001, 0x790000));
    // A held id gives its old key up first.
    ASSERT_TRUE(Keys.Register(0xC001, 0x7A0000));
    EXPECT_EQ(Keys.Ungrabs, (std::vector<FakeHotKeyService::Call>{{0xC001, 0x790000}}));
    Keys.Press(0x790000);
    EXPECT_TRUE(Pressed.empty());
    EXPECT_TRUE(Keys.Unregister(0xC001));
    EXPECT_FALSE(Keys.Unregister(0xC001));
    Keys.Press(0x7A0000);
    EXPECT_TRUE(Pressed.empty());
    EXPECT_TRUE(Keys.Register(0xC002, 0x790000));
}

TEST(HotKeyServiceCurrentTest, TestsNeverGrabRealKeys)
{
    EXPECT_FALSE(HotKeyService::Current().Register(0xC001, 0x790002));
    FakeHotKeyService fake;
    {
        ScopedHotKeyService scoped(&fake);
        EXPECT_EQ(&HotKeyService::Current(), &fake);
    }
    EXPECT_NE(&HotKeyService::Current(), &fake);
}

} // namespace
