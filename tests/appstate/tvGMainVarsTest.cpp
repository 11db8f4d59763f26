#include "tvGMainVars.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(tvGMainVarsTest, LayeredAttributesSetTheOpacity)
{
    tvGMainVars calls;
    QWidget window;
    EXPECT_TRUE(calls.SetLayeredWindowAttributes(&window, 0, 51, tvGMainVars::LWA_ALPHA));
    EXPECT_NEAR(window.windowOpacity(), 0.2, 0.01);
    // A colour key alone leaves the opacity.
    EXPECT_TRUE(calls.SetLayeredWindowAttributes(&window, 0xFF00FF, 255, tvGMainVars::LWA_COLORKEY));
    EXPECT_NEAR(window.windowOpacity(), 0.2, 0.01);
    EXPECT_FALSE(calls.SetLayeredWindowAttributes(nullptr, 0, 255, tvGMainVars::LWA_ALPHA));
}

TEST(tvGMainVarsTest, AnimationShowsAndHides)
{
    tvGMainVars calls;
    QWidget window;
    window.resize(120, 80);
    struct Case {
        uint32_t Flags;
    };
    const Case cases[] = {{tvGMainVars::AW_BLEND}, {tvGMainVars::AW_SLIDE | tvGMainVars::AW_VER_NEGATIVE},
                          {tvGMainVars::AW_CENTER}};
    for (const Case& c : cases) {
        window.setWindowOpacity(0.5);
        EXPECT_TRUE(calls.AnimateWindow(&window, 20, c.Flags | tvGMainVars::AW_ACTIVATE));
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.mask().isEmpty());
        EXPECT_TRUE(calls.AnimateWindow(&window, 20, c.Flags | tvGMainVars::AW_HIDE));
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.mask().isEmpty());
    }
    EXPECT_FALSE(calls.AnimateWindow(&window, 0, tvGMainVars::AW_BLEND));
    EXPECT_FALSE(calls.AnimateWindow(nullptr, 20, tvGMainVars::AW_BLEND));
}

TEST(tvGMainVarsTest, SessionFromTheLoginSession)
{
    tvGMainVars calls;
    const QByteArray saved = qgetenv("XDG_SESSION_ID");
    QString session;
    qputenv("XDG_SESSION_ID", "c7");
    EXPECT_TRUE(calls.ProcessIdToSessionId(session));
    EXPECT_EQ(session, "c7");
    qunsetenv("XDG_SESSION_ID");
    EXPECT_FALSE(calls.ProcessIdToSessionId(session));
    if (!saved.isEmpty()) qputenv("XDG_SESSION_ID", saved);
}

} // namespace
