#include "TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(TerminationSignalsTest, EachSignalArrivesAsOneQueuedEvent)
{
    TerminationSignals relay;
    ASSERT_TRUE(relay.IsInstalled());
    QSignalSpy received(&relay, &TerminationSignals::Received);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) ::raise(number);
    // Nothing runs inside the handler; the numbers wait for the event loop.
    EXPECT_EQ(received.count(), 0);
    for (int i = 0; i < 100 && received.count() < 3; ++i) QTest::qWait(5);
    ASSERT_EQ(received.count(), 3);
    EXPECT_EQ(received[0][0].toInt(), SIGTERM);
    EXPECT_EQ(received[1][0].toInt(), SIGINT);
    EXPECT_EQ(received[2][0].toInt(), SIGHUP);
}

TEST(TerminationSignalsTest, OnlyOneRelayPerProcess)
{
    TerminationSignals first;
    TerminationSignals second;
    EXPECT_TRUE(first.IsInstalled());
    EXPECT_FALSE(second.IsInstalled());
}

} // namespace
