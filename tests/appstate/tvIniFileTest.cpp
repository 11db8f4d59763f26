#include "tvIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

tvIniFile Ini(const char* text) { return tvIniFile::FromBytes(QByteArray(text)); }

} // namespace

TEST(tvIniFile, ReadsSectionsAndKeysWithoutRegardToCase)
{
    const tvIniFile ini = Ini("; a comment\r\n"
                              "orphan=ignored\r\n"
                              "[Program]\r\n"
                              "Name = Tolvane Notes \r\n"
                              "  Buttons=Yes, No, Cancel\r\n"
                              "name=second one loses\r\n"
                              "no equals sign\r\n"
                              "=no key\r\n"
                              "Empty=\r\n"
                              "[Texts & Hints]\n"
                              "0=a=b\n"
                              "[PROGRAM]\n"
                              "Late=merged\n");
    EXPECT_TRUE(ini.IsLoaded());
    EXPECT_EQ(ini.Sections(), QStringList({"Program", "Texts & Hints"}));
    EXPECT_TRUE(ini.SectionExists("program"));
    EXPECT_EQ(ini.Keys("Program"), QStringList({"Name", "Buttons", "Empty", "Late"}));
    EXPECT_EQ(ini.ReadString("pROGRAM", "NAME", "x"), "Tolvane Notes");
    EXPECT_EQ(ini.ReadString("Program", "Buttons", "x"), "Yes, No, Cancel");
    EXPECT_EQ(ini.ReadString("Program", "Empty", "x"), "");
    EXPECT_EQ(ini.ReadString("Program", "Late", "x"), "merged");
    EXPECT_EQ(ini.ReadString("texts & hints", "0", "x"), "a=b");
    EXPECT_EQ(ini.ReadString("Program", "orphan", "missing"), "missing");
    EXPECT_EQ(ini.ReadString("Nowhere", "Name", "missing"), "missing");
    EXPECT_TRUE(ini.ValueExists("Program", "empty"));
    EXPECT_FALSE(ini.ValueExists("Program", "no equals sign"));
}

TEST(tvIniFile, OnePairOfMatchingQuotesIsRemoved)
{
    const struct {
        const char* Line;
        const char* Value;
    } cases[] = {
        {"k=\"  padded  \"", "  padded  "},
        {"k='single'", "single"},
        {"k=\"\"Show All...\" takes long\"", "\"Show All...\" takes long"},
        {"k=\"Show All...\" takes long", "\"Show All...\" takes long"},
        {"k=\"open", "\"open"},
        {"k=\"mixed'", "\"mixed'"},
        {"k=\"", "\""},
        {"k=\"\"", ""},
    };
    for (const auto& c : cases) {
        const tvIniFile ini = tvIniFile::FromBytes(QByteArray("[s]\n") + c.Line);
        EXPECT_EQ(ini.ReadString("s", "k", "x"), QString::fromUtf8(c.Value)) << c.Line;
    }
}

TEST(tvIniFile, IntegersFollowTheRunTimeLibrary)
{
    const struct {
        const char* Text;
        int32_t Value;
    } cases[] = {
        {"1", 1},           {"-1", -1},          {"+7", 7},     {"$10", 16},        {"0x1f", 31},
        {"$FFFFFFFF", -1},  {"2147483647", INT32_MAX},          {"-2147483648", INT32_MIN},
        {"2147483648", 99}, {"99999999999999999999", 99},       {"$100000000", 99}, {"", 99},
        {"abc", 99},        {"12abc", 99},       {"1 2", 99},   {"-", 99},          {"0x", 99},
        {"\xd9\xa3", 99}, // an Arabic-Indic digit
    };
    for (const auto& c : cases) {
        const tvIniFile ini = tvIniFile::FromBytes(QByteArray("[s]\nk=") + c.Text);
        EXPECT_EQ(ini.ReadInteger("s", "k", 99), c.Value) << c.Text;
    }
    EXPECT_EQ(Ini("[s]").ReadInteger("s", "k", -5), -5);
    EXPECT_TRUE(Ini("[s]\nk=3").ReadBool("s", "k", false));
    EXPECT_FALSE(Ini("[s]\nk=0").ReadBool("s", "k", true));
    EXPECT_TRUE(Ini("[s]\nk=no").ReadBool("s", "k", true));
}

TEST(tvIniFile, DecodesByteOrderMarksUtf8AndWindows1252)
{
    const QString expected = QString::fromUtf8("Fran\xc3\xa7" "ais \xe2\x82\xac \xe4\xb8\xad");
    QByteArray le("\xff\xfe", 2), be("\xfe\xff", 2);
    for (QChar c : expected) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(tvIniFile::DecodeText(le), expected);
    EXPECT_EQ(tvIniFile::DecodeText(be), expected);
    EXPECT_EQ(tvIniFile::DecodeText("\xef\xbb\xbf" + expected.toUtf8()), expected);
    EXPECT_EQ(tvIniFile::DecodeText(expected.toUtf8()), expected);
    // Not valid UTF-8: each byte is a Windows-1252 character, 0x80-0x9F included.
    EXPECT_EQ(tvIniFile::DecodeText("Fran\xe7" "ais \x80 \x93q\x94 \x81"),
              QString::fromUtf8("Fran\xc3\xa7" "ais \xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d \xc2\x81"));

    const tvIniFile ini = tvIniFile::FromBytes(QByteArray("\xff\xfe[\0s\0]\0\n\0k\0=\0\xac\x20", 16));
    EXPECT_EQ(ini.ReadString("s", "k", "x"), QString(QChar(0x20AC)));
}

TEST(tvIniFile, MissingHugeAndBinaryFilesReadAsEmpty)
{
    QTemporaryDir dir;
    const tvIniFile missing(dir.path() + "/none.ini");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.ReadString("Program", "Name", "Error"), "Error");
    EXPECT_FALSE(tvIniFile(dir.path()).IsLoaded());
    EXPECT_FALSE(tvIniFile("/dev/zero").IsLoaded()); // never ends

    const tvIniFile huge = tvIniFile::FromBytes(QByteArray("[s]\nk=1\n") + QByteArray(tvIniFile::MaxFileBytes, ' '));
    EXPECT_FALSE(huge.IsLoaded());
    EXPECT_TRUE(huge.Sections().isEmpty());

    QByteArray binary;
    for (int i = 0; i < 4096; ++i) binary.append(char((i * 7919) >> 3));
    QFile file(dir.path() + "/binary.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(binary);
    file.close();
    const tvIniFile read(file.fileName());
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_EQ(read.ReadInteger("Program", "Version", -1), -1);
}
