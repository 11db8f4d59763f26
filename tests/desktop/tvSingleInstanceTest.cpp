#include "tvSingleInstance.h"

#include "PeerCredentials.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

namespace {

constexpr const char* Name = "TolvaneNotes3";

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Folder() const { return Dir.path(); }

    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Sends raw bytes from another thread, so that the server's loop keeps running here.
    void SendRaw(const tvSingleInstance& target, const QByteArray& bytes)
    {
        const QString path = target.SocketPath();
        auto done = std::async(std::launch::async, [path, bytes] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(1000)) return;
            socket.write(bytes);
            socket.waitForBytesWritten(1000);
            socket.waitForReadyRead(500);
        });
        while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
};

TEST_F(SingleInstanceTest, SecondStartFindsTheFirstAndItsRaiseArrives)
{
    tvSingleInstance first(Name, Folder());
    ASSERT_EQ(first.Acquire(), tvSingleInstance::Role::Primary);
    ASSERT_TRUE(first.Listening());
    QSignalSpy raised(&first, &tvSingleInstance::RaiseRequested);

    tvSingleInstance second(Name, Folder());
    EXPECT_EQ(second.Acquire(), tvSingleInstance::Role::Secondary);
    auto answer = std::async(std::launch::async, [&second] { return second.SendCommand("raise"); });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(answer.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(raised.count(), 1);
    // The holder's socket survives the second start.
    EXPECT_TRUE(QFile::exists(first.SocketPath()));
}

TEST_F(SingleInstanceTest, NoAnswerWhenNobodyListens)
{
    tvSingleInstance lone(Name, Folder());
    EXPECT_FALSE(lone.SendCommand("raise", 200));
}

TEST_F(SingleInstanceTest, LocksWithoutALiveHolderAreTakenOver)
{
    QProcess other;
    other.start("sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted());
    struct Case {
        const char* what;
        QByteArray content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbled", QByteArray("\xff\xfe garbage\n\0\x01", 13)},
        {"dead process", "999999999\ntolvane-notes\n\n"},
        {"live process of another program", QByteArray::number(other.processId()) + "\ntolvane-notes\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tvSingleInstance instance(Name, Folder());
        WriteFile(instance.LockPath(), c.content);
        EXPECT_EQ(instance.Acquire(), tvSingleInstance::Role::Primary);
        EXPECT_TRUE(instance.Listening());
    }
    other.kill();
    other.waitForFinished();
}

TEST_F(SingleInstanceTest, WhatStandsWhereTheSocketGoes)
{
    {
        SCOPED_TRACE("plain file");
        tvSingleInstance instance(Name, Folder());
        WriteFile(instance.SocketPath(), "not a socket");
        EXPECT_EQ(instance.Acquire(), tvSingleInstance::Role::Primary);
        EXPECT_TRUE(instance.Listening());
        EXPECT_EQ(QFile::permissions(instance.SocketPath()) & 0x0077, 0) << "socket open to others";
    }
    {
        SCOPED_TRACE("folder: the panel runs without the socket");
        tvSingleInstance instance(Name, Folder());
        ASSERT_TRUE(QDir(Folder()).mkpath(QString(Name) + ".socket"));
        EXPECT_EQ(instance.Acquire(), tvSingleInstance::Role::Primary);
        EXPECT_FALSE(instance.Listening());
        EXPECT_FALSE(instance.ErrorText().isEmpty());
        // The lock still holds, so no second panel starts on the same data.
        tvSingleInstance second(Name, Folder());
        EXPECT_EQ(second.Acquire(), tvSingleInstance::Role::Secondary);
    }
}

TEST_F(SingleInstanceTest, InputOtherThanOneShortCommandChangesNothing)
{
    tvSingleInstance instance(Name, Folder());
    ASSERT_EQ(instance.Acquire(), tvSingleInstance::Role::Primary);
    QSignalSpy raised(&instance, &tvSingleInstance::RaiseRequested);
    QSignalSpy closed(&instance, &tvSingleInstance::CloseRequested);
    const QByteArray inputs[] = {
        QByteArray(4096, '\x01'),
        QByteArray("\0close\n", 7),
        "raise now\n",
        QByteArray(tvSingleInstance::MaxCommandLength * 2, 'r') + "\nclose\n",
        "quit\n",
    };
    for (const QByteArray& input : inputs) SendRaw(instance, input);
    EXPECT_EQ(raised.count(), 0);
    EXPECT_EQ(closed.count(), 0);
    SendRaw(instance, "close\n");
    EXPECT_EQ(closed.count(), 1);
}

TEST(PeerCredentialsTest, OnlyAVouchedSameUserIsAllowed)
{
    struct Case {
        std::optional<quint32> peer;
        quint32 own;
        bool allowed;
    };
    const Case cases[] = {{1000u, 1000u, true}, {1001u, 1000u, false}, {0u, 1000u, false}, {std::nullopt, 1000u, false}};
    for (const Case& c : cases) EXPECT_EQ(PeerCredentials::PeerAllowed(c.peer, c.own), c.allowed);
    EXPECT_FALSE(PeerCredentials::UserOfPeer(-1).has_value());
}

// As root a real client under another uid can be made; the socket is opened up by hand so
// that only the credential check stands between it and the panel.
TEST_F(SingleInstanceTest, CloseFromAnotherUserIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client under another uid";
    tvSingleInstance instance(Name, Folder());
    ASSERT_EQ(instance.Acquire(), tvSingleInstance::Role::Primary);
    QFile::setPermissions(Folder(), QFile::Permissions(0x7755));
    ::chmod(QFile::encodeName(instance.SocketPath()).constData(), 0666);
    QSignalSpy closed(&instance, &tvSingleInstance::CloseRequested);

    // The folders above the test's own may be closed to other users (a private temporary folder):
    // the client enters the socket's folder while still root and connects by the bare name, so
    // that only the panel's credential check can turn it away.
    const QByteArray folder = QFile::encodeName(Folder());
    const QByteArray path = QFile::encodeName(QFileInfo(instance.SocketPath()).fileName());
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.constData()) != 0) ::_exit(2);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
        const char command[] = "close\n";
        ::_exit(::write(fd, command, sizeof command - 1) == sizeof command - 1 ? 0 : 5);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    for (int i = 0; i < 400 && ::waitpid(child, &status, WNOHANG) == 0; ++i) QTest::qWait(5);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user's client could not connect";
    QTest::qWait(50);
    EXPECT_EQ(closed.count(), 0);
}

TEST(UserRuntimeFolderTest, UnfitFoldersFallBackToAPrivateOne)
{
    QTemporaryDir dir;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path() + "/tmp"));
    QDir(dir.path()).mkpath("tmp");
    QFile(dir.path() + "/file").open(QIODevice::WriteOnly);
    QDir(dir.path()).mkpath("open");
    QFile::setPermissions(dir.path() + "/open", QFile::Permissions(0x7777));
    const QString fallback = dir.path() + QStringLiteral("/tmp/tolvane-notes-%1").arg(PeerCredentials::CurrentUser());
    struct Case {
        QString runtime;
        QString expected;
    };
    const Case cases[] = {
        {"", fallback},
        {dir.path() + "/missing", fallback},
        {dir.path() + "/file", fallback},
        {"relative/path", fallback},
        {dir.path() + "/open", dir.path() + "/open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime.toStdString());
        qputenv("XDG_RUNTIME_DIR", c.runtime.toUtf8());
        QString error;
        EXPECT_EQ(UserRuntimeFolder(&error), c.expected);
        EXPECT_EQ(QFile::permissions(c.expected) & 0x0077, 0) << "folder left open to others";
    }
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTemp);
}

} // namespace
