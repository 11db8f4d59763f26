#include "SoundService.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Only files that cannot be played reach the real player here, so nothing sounds.
TEST(SoundServiceTest, FilesThatCannotPlayAreRefusedQuietly)
{
    QTemporaryDir dir;
    QtSoundService player;
    for (const QString& file : {QString(), dir.filePath(QStringLiteral("missing.wav")), dir.path()}) {
        EXPECT_FALSE(player.Play(file)) << file.toStdString();
    }
    player.Stop();
}

TEST(SoundServiceTest, TestsReachOnlyASilentPlayerOrTheirOwn)
{
    EXPECT_FALSE(SoundService::Current().Play(QStringLiteral("/usr/share/sounds/any.wav")));
    FakeSoundService fake;
    {
        ScopedSoundService redirect(&fake);
        EXPECT_TRUE(SoundService::Current().Play(QStringLiteral("a.wav")));
        SoundService::Current().Stop();
    }
    EXPECT_EQ(fake.Played, std::vector<QString>{QStringLiteral("a.wav")});
    EXPECT_EQ(fake.Stops, 1);
    EXPECT_NE(&SoundService::Current(), &fake);
}
