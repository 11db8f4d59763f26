// The X11 hot keys against an X server of the test's own: keys pressed with xdotool, another
// program's grabs made on a second connection.
#include "X11HotKeyService.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

constexpr int32_t CtrlF10 = 0x790002, F13 = 0x7C0000;
constexpr xcb_keycode_t F10KeyCode = 76;
constexpr int StartTimeoutMs = 10000, PressTimeoutMs = 5000;

// An Xvfb on a free display number, ended by its pid.
class PrivateServer {
public:
    PrivateServer()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string path = xvfb.toStdString(), fd = std::to_string(fds[1]);
        std::vector<std::string> args{path, "-displayfd", fd, "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&Pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) Pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (Pid > 0 && number.find('\n') == std::string::npos && poll(&p, 1, StartTimeoutMs) > 0) {
            char chunk[16];
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0) break;
            number.append(chunk, size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') != std::string::npos) Display = ":" + number.substr(0, number.find('\n'));
    }
    ~PrivateServer()
    {
        if (Pid <= 0) return;
        kill(Pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
            usleep(20000);
        }
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    pid_t Pid = 0;
    std::string Display;
};

class X11HotKeyServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<PrivateServer> Server;
    xcb_connection_t* Program = nullptr;
    xcb_connection_t* Other = nullptr;
    std::unique_ptr<X11HotKeyService> Keys;
    std::vector<int32_t> Pressed;

    void SetUp() override
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is missing";
        Server = std::make_unique<PrivateServer>();
        ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
        Program = xcb_connect(Server->Display.c_str(), nullptr);
        Other = xcb_connect(Server->Display.c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(Program));
        ASSERT_FALSE(xcb_connection_has_error(Other));
        Keys = std::make_unique<X11HotKeyService>(Program);
        Keys->SetHandler([this](int32_t id) { Pressed.push_back(id); });
    }

    void TearDown() override
    {
        Keys.reset();
        if (Program) xcb_disconnect(Program);
        if (Other) xcb_disconnect(Other);
        Server.reset();
    }

    static xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

    // Another program's grab: true when the server allowed it.
    bool OtherGrabs(xcb_keycode_t key, uint16_t modifiers)
    {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(Other, 0, Root(Other), modifiers, key,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(Other, cookie);
        std::free(error);
        return error == nullptr;
    }

    void OtherReleases(xcb_keycode_t key, uint16_t modifiers)
    {
        xcb_ungrab_key(Other, key, Root(Other), modifiers);
        xcb_aux_sync(Other);
    }

    void Type(const char* keys)
    {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(Server->Display));
        xdotool.setProcessEnvironment(env);
        xdotool.start("xdotool", {"key", keys});
        ASSERT_TRUE(xdotool.waitForFinished(PressTimeoutMs));
        ASSERT_EQ(xdotool.exitCode(), 0);
    }

    // Hands the program connection's events to the filter, as Qt's event reader does, until a
    // press has been delivered or the time is up.
    void Deliver()
    {
        const size_t before = Pressed.size();
        for (int waited = 0; waited < PressTimeoutMs && Pressed.size() == before; waited += 10) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(Program)) {
                Keys->nativeEventFilter("xcb_generic_event_t", event, nullptr);
                std::free(event);
            }
            QCoreApplication::processEvents();
            if (Pressed.size() == before) QThread::msleep(10);
        }
    }

    uint16_t LockState()
    {
        xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(Program, xcb_query_pointer(Program, Root(Program)), nullptr);
        const uint16_t mask = reply ? reply->mask : 0;
        std::free(reply);
        return mask & uint16_t(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
    }

    static void xcb_aux_sync(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
};

TEST_F(X11HotKeyServiceTest, PressesMatchWithNumLockAndCapsLockOn)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";
    ASSERT_TRUE(Keys->Register(0xC001, CtrlF10));
    ASSERT_TRUE(Keys->Register(0xC002, 0x790000));
    Type("ctrl+F10");
    Deliver();
    EXPECT_EQ(Pressed, std::vector<int32_t>{0xC001});
    Type("Num_Lock");
    ASSERT_EQ(LockState(), XCB_MOD_MASK_2) << "NumLock on";
    Type("ctrl+F10");
    Deliver();
    Type("Caps_Lock");
    ASSERT_EQ(LockState(), XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK) << "both locks on";
    Type("F10");
    Deliver();
    EXPECT_EQ(Pressed, (std::vector<int32_t>{0xC001, 0xC001, 0xC002}));
    // Works while no window of the program exists at all: the grab is on the root.
}

TEST_F(X11HotKeyServiceTest, AKeyAnotherProgramHoldsFailsAndLeavesNothingGrabbed)
{
    // Only the NumLock variant is taken, so the plain grab has been made before the refusal.
    ASSERT_TRUE(OtherGrabs(F10KeyCode, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2));
    EXPECT_FALSE(Keys->Register(0xC001, CtrlF10));
    EXPECT_EQ(Keys->Held(0xC001), 0);
    OtherReleases(F10KeyCode, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2);
    EXPECT_TRUE(OtherGrabs(F10KeyCode, XCB_MOD_MASK_CONTROL)) << "the plain grab was given back";
    EXPECT_TRUE(OtherGrabs(F10KeyCode, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK));
}

TEST_F(X11HotKeyServiceTest, ReleaseFreesTheKey)
{
    ASSERT_TRUE(Keys->Register(0xC001, CtrlF10));
    const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};
    for (const uint16_t lock : variants)
        EXPECT_FALSE(OtherGrabs(F10KeyCode, uint16_t(XCB_MOD_MASK_CONTROL | lock))) << "held with locks " << lock;
    ASSERT_TRUE(Keys->Unregister(0xC001));
    xcb_aux_sync(Program);
    for (const uint16_t lock : variants)
        EXPECT_TRUE(OtherGrabs(F10KeyCode, uint16_t(XCB_MOD_MASK_CONTROL | lock))) << "free with locks " << lock;
    // Now the other program has it.
    EXPECT_FALSE(Keys->Register(0xC001, CtrlF10));
}

TEST_F(X11HotKeyServiceTest, BadCombinationsGrabNothing)
{
    // F13 is a known key that this server's keyboard lacks.
    for (const int32_t bad : {0, 0x000002, 0x790008, 0x070000, F13}) EXPECT_FALSE(Keys->Register(0xC001, bad)) << bad;
    xcb_aux_sync(Program);
    EXPECT_TRUE(OtherGrabs(XCB_GRAB_ANY, XCB_MOD_MASK_ANY)) << "some key is held";
}

TEST(X11HotKeyServiceWithoutX11Test, RegistrationFailsWithOneLine)
{
    // Offscreen, the application has no X11 connection.
    X11HotKeyService keys;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(keys.Register(0xC001, CtrlF10));
    EXPECT_FALSE(keys.Register(0xC002, 0x790000));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("X11"), std::string::npos) << err;
}

} // namespace
