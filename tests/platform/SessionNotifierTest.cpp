#include "SessionNotifier.h"

#include <gtest/gtest.h>

TEST(SessionNotifierTest, TestsNeverReachTheSystemBus)
{
    EXPECT_FALSE(SessionNotifier::Current().Register([](SessionNotifier::Event) { FAIL(); }));
    FakeSessionNotifier fake;
    std::vector<SessionNotifier::Event> seen;
    {
        ScopedSessionNotifier redirect(&fake);
        EXPECT_TRUE(SessionNotifier::Current().Register([&](SessionNotifier::Event e) { seen.push_back(e); }));
        fake.Send(SessionNotifier::SessionLock);
        EXPECT_TRUE(SessionNotifier::Current().Unregister());
        fake.Send(SessionNotifier::SessionUnlock);
    }
    EXPECT_EQ(seen, std::vector<SessionNotifier::Event>{SessionNotifier::SessionLock});
}
