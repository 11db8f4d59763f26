#include "SkinArtwork.h"

#include "tvPanelSkin.h"

#include <QFile>
#include <gtest/gtest.h>

// The committed skin and folder picture are what the generator makes today.
TEST(SkinArtwork, CommittedFilesMatchTheGenerator)
{
    EXPECT_EQ(SkinArtwork::BuiltInSkinBytes(), tvPanelSkin::BuiltInRecord());
    // BuiltInRecord has registered the program's resources.
    QFile folder(QStringLiteral(":/FolderSelect"));
    ASSERT_TRUE(folder.open(QIODevice::ReadOnly));
    EXPECT_EQ(SkinArtwork::FolderSelectBytes(), folder.readAll());
}
