#include "TStream.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <gtest/gtest.h>

TEST(TMemoryStream, ReadsWritesAndSeeksLikeAFile)
{
    TMemoryStream s;
    EXPECT_TRUE(s.WriteInt32(0x01020304));
    EXPECT_TRUE(s.WriteUInt16(0xBEEF));
    EXPECT_EQ(s.Bytes().toHex(), QByteArray("04030201efbe"));
    // Writing past the end fills the gap with zero bytes.
    EXPECT_TRUE(s.Seek(8));
    EXPECT_TRUE(s.WriteUInt8(7));
    EXPECT_EQ(s.Size(), 9);
    EXPECT_EQ(s.Bytes().at(6), '\0');

    EXPECT_TRUE(s.Seek(4));
    uint8_t buffer[16];
    EXPECT_EQ(s.Read(buffer, 16), 5); // short at the end
    EXPECT_EQ(s.Read(buffer, 1), 0);
    EXPECT_FALSE(s.Seek(-1));

    EXPECT_TRUE(s.SetSize(2));
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.Bytes().toHex(), QByteArray("0403"));
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(TDeviceStream, ChangesTheSizeOfFilesAndBuffers)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    TDeviceStream onFile(&file);
    EXPECT_TRUE(onFile.WriteUInt64(1));
    EXPECT_TRUE(onFile.SetSize(3));
    EXPECT_EQ(onFile.Size(), 3);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TDeviceStream onBuffer(&buffer);
    EXPECT_TRUE(onBuffer.WriteInt32(5));
    EXPECT_TRUE(onBuffer.SetSize(1));
    EXPECT_EQ(buffer.data().size(), 1);
    EXPECT_EQ(onBuffer.Position(), 1);

    int32_t v = 0;
    TDeviceStream none(nullptr);
    EXPECT_FALSE(none.ReadInt32(v));
    EXPECT_FALSE(none.SetSize(0));
}
