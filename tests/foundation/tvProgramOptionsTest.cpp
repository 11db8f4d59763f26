#include "tvProgramOptions.h"
#include "FailingDevice.h"
#include "FakeClock.h"
#include "FileReplacer.h"
#include "LargestAllocation.h"
#include "tvTVMisc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray EmptyImage = QByteArray::fromHex("01000000" "00000000");
// One bool option "B" in group "g", true.
const QByteArray BoolImage = QByteArray::fromHex("01000000" "01000000"
                                                 "11000000" // 17 bytes: tag, name "B", group "g", value
                                                 "01000000" "01000000" "4200" "01000000" "6700" "01");

class FailingReplacer : public FileReplacer {
public:
    bool FailWrite = false;
    bool FailRename = false;
    bool WriteNewFile(const QString& path, const QByteArray& bytes) override
    {
        if (FailWrite) {
            // Half a file, as a full disk leaves it.
            QFile f(path);
            if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) f.write(bytes.left(bytes.size() / 2));
            return false;
        }
        return FileReplacer::WriteNewFile(path, bytes);
    }
    bool RenameOver(const QString& from, const QString& to) override
    {
        return !FailRename && FileReplacer::RenameOver(from, to);
    }
};

class StreamStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Options.CreateNewInStream(), 0); }
    tvTVMisc Misc;
    FakeClock Time;
    TMemoryStream Stream;
    tvProgramOptions Options{&Misc, &Stream, &Time};
};

class FileStore : public ::testing::Test {
protected:
    QString Path() const { return Dir.path() + "/options.cfg"; }
    QStringList Entries() const { return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
    QTemporaryDir Dir;
    tvTVMisc Misc;
    FakeClock Time;
};

} // namespace

TEST(tvProgramOptionsImage, EmptyStreamIsRefusedThenCreated)
{
    tvTVMisc misc;
    TMemoryStream stream;
    tvProgramOptions options(&misc, &stream);
    EXPECT_EQ(options.LoadFromStream(), -3);
    EXPECT_FALSE(options.IsLoaded());
    EXPECT_EQ(options.CreateNewInStream(), 0);
    EXPECT_EQ(stream.Bytes(), EmptyImage);
    EXPECT_EQ(options.CreateNewInStream(), -4);
}

TEST(tvProgramOptionsImage, BoolOptionImageByteForByte)
{
    tvTVMisc misc;
    TMemoryStream stream;
    tvProgramOptions options(&misc, &stream);
    ASSERT_EQ(options.CreateNewInStream(), 0);
    ASSERT_EQ(options.AddBool("B", "g", true), 0);
    ASSERT_EQ(options.SaveToStream(), 0);
    EXPECT_EQ(stream.Bytes(), BoolImage);

    TMemoryStream again(BoolImage);
    tvProgramOptions loaded(&misc, &again);
    ASSERT_EQ(loaded.LoadFromStream(), 0);
    bool value = false;
    EXPECT_EQ(loaded.GetBool("B", value), 0);
    EXPECT_TRUE(value);
}

TEST(tvProgramOptionsImage, DamagedImagesAreRefusedWithTheirCodes)
{
    struct Case {
        const char* What;
        QByteArray Image;
        int32_t Code;
    };
    QByteArray badTag = BoolImage;
    badTag[12] = 9;
    QByteArray bigEntry = BoolImage;
    bigEntry[8] = char(0x30); // the entry states more bytes than follow
    const Case cases[] = {
        {"version 2", QByteArray::fromHex("02000000" "00000000"), -4},
        {"no count", QByteArray::fromHex("01000000" "0000"), -3},
        {"count 100,000,001", QByteArray::fromHex("01000000" "01e1f505"), -3},
        {"negative count", QByteArray::fromHex("01000000" "ffffffff"), -3},
        {"missing entry", QByteArray::fromHex("01000000" "02000000") + BoolImage.mid(8), -3},
        {"bad tag", badTag, -3},
        {"cut entry", bigEntry, -3},
        {"entry cut short", BoolImage.left(BoolImage.size() - 1), -3},
    };
    tvTVMisc misc;
    for (const Case& c : cases) {
        TMemoryStream stream(c.Image);
        tvProgramOptions options(&misc, &stream);
        EXPECT_EQ(options.LoadFromStream(), c.Code) << c.What;
        EXPECT_FALSE(options.IsLoaded()) << c.What;
        EXPECT_EQ(options.GetCount(), 0) << c.What;
        int32_t value = 0;
        EXPECT_EQ(options.GetInt32("B", value), -4) << c.What;
    }
    TMemoryStream empty(EmptyImage);
    tvProgramOptions options(&misc, &empty);
    EXPECT_EQ(options.LoadFromStream(), 0);
    EXPECT_EQ(options.GetCount(), 0);
}

TEST_F(StreamStore, ThirdChangeSavesAndUnchangedValuesDoNotCount)
{
    ASSERT_EQ(Options.AddInt32("a", "g", 1), 0);
    ASSERT_EQ(Options.AddInt32("b", "g", 1), 0);
    EXPECT_EQ(Stream.Bytes(), EmptyImage);
    EXPECT_EQ(Options.SetInt32("a", "g", 1), 0); // same value and group
    EXPECT_EQ(Options.GetChangeCount(), 2);
    EXPECT_EQ(Options.SetInt32("a", "g", 2), 0);
    EXPECT_EQ(Options.GetChangeCount(), 0);

    TMemoryStream copy(Stream.Bytes());
    tvProgramOptions saved(&Misc, &copy);
    ASSERT_EQ(saved.LoadFromStream(), 0);
    int32_t value = 0;
    EXPECT_EQ(saved.GetInt32("a", value), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(saved.GetCount(), 2);
}

TEST_F(StreamStore, GroupChangesAndFontsCount)
{
    ASSERT_EQ(Options.AddInt32("a", "g", 1), 0);
    ASSERT_EQ(Options.SetInt32("a", "other", 1), 0);
    EXPECT_EQ(Options.GetChangeCount(), 2);
    ASSERT_EQ(Options.Save(), 0);

    TFontData font;
    ASSERT_EQ(Options.AddFont("f", "g", font), 0);
    EXPECT_EQ(Options.SetFont("f", "g", font), 0);
    EXPECT_EQ(Options.GetChangeCount(), 2);
    tvFont rec(font);
    EXPECT_EQ(Options.SetFontRec("f", "g", rec), 0);
    EXPECT_EQ(Options.GetChangeCount(), 0);
    TFontData back;
    EXPECT_EQ(Options.GetFont("f", back), 0);
    EXPECT_EQ(back, font);
}

TEST_F(StreamStore, AddSetAndGetOfEveryKind)
{
    Options.SuspendAutoSave();
    tvExtInfo blob;
    blob.SetSize(2);
    *blob.ByteAt(0) = 7;
    *blob.ByteAt(1) = 8;
    EXPECT_EQ(Options.SetInt32("i", "g", -5), 0); // a set of a missing name adds it
    EXPECT_EQ(Options.AddBool("b", "g", true), 0);
    EXPECT_EQ(Options.AddWString("s", "g", "Text"), 0);
    EXPECT_EQ(Options.AddColor("c", "g", 0x00FF00), 0);
    EXPECT_EQ(Options.AddUInt32("u", "g", 7u), 0);
    EXPECT_EQ(Options.AddUInt8("8", "g", uint8_t(200)), 0);
    EXPECT_EQ(Options.AddExtInfo("x", "g", blob), 0);
    EXPECT_EQ(Options.AddInt32("i", "g", 9), -2);
    EXPECT_EQ(Options.SetWString("s", "g", "text"), 0); // case counts
    EXPECT_EQ(Options.GetChangeCount(), 8);
    Options.ResumeAutoSave();
    ASSERT_EQ(Options.Save(), 0);

    TMemoryStream copy(Stream.Bytes());
    tvProgramOptions back(&Misc, &copy);
    ASSERT_EQ(back.LoadFromStream(), 0);
    int32_t i = 0, c = 0;
    bool b = false;
    QString s;
    uint32_t u = 0;
    uint8_t u8 = 0;
    tvExtInfo x;
    EXPECT_EQ(back.GetInt32("i", i), 0);
    EXPECT_EQ(back.GetBool("b", b), 0);
    EXPECT_EQ(back.GetWString("s", s), 0);
    EXPECT_EQ(back.GetColor("c", c), 0);
    EXPECT_EQ(back.GetUInt32("u", u), 0);
    EXPECT_EQ(back.GetUInt8("8", u8), 0);
    EXPECT_EQ(back.GetExtInfo("x", x), 0);
    EXPECT_EQ(i, -5);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "text");
    EXPECT_EQ(c, 0x00FF00);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(u8, 200);
    EXPECT_FALSE(x.IsDifferent(&blob));
    EXPECT_EQ(back.GetWString("S", s), -2);
}

TEST_F(StreamStore, TypeAndNameMistakesChangeNothing)
{
    ASSERT_EQ(Options.AddInt32("n", "g", 1), 0);
    ASSERT_EQ(Options.AddBool("flag", "g", true), 0);
    bool flag = false;
    EXPECT_EQ(Options.GetBool("n", flag), -5);
    EXPECT_FALSE(flag);
    EXPECT_EQ(Options.SetBool("n", "g", false), -5);
    EXPECT_EQ(Options.SetInt32Value("missing", 3), -2);
    EXPECT_TRUE(Options.IsNameFree("missing"));
    EXPECT_EQ(Options.SetInt32Value("flag", 3), -5);
    EXPECT_EQ(Options.SetInt32Value("n", 4), 0);
    int32_t value = 0;
    EXPECT_EQ(Options.GetInt32("n", value), 0);
    EXPECT_EQ(value, 4);
}

TEST_F(StreamStore, SuspendedStoreSavesNothingEvenWhenResumed)
{
    Options.SuspendAutoSave();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Options.AddInt32(QString::number(i), "g", i), 0);
    Time.AdvanceSeconds(500);
    ASSERT_EQ(Options.AddInt32("late", "g", 1), 0);
    Options.ResumeAutoSave();
    EXPECT_EQ(Stream.Bytes(), EmptyImage);
    EXPECT_EQ(Options.GetChangeCount(), 11);
}

TEST_F(StreamStore, AChangeTwoMinutesAfterTheLastSaveSaves)
{
    ASSERT_EQ(Options.AddInt32("a", "g", 1), 0);
    Time.AdvanceSeconds(119);
    ASSERT_EQ(Options.SetInt32("a", "g", 2), 0);
    EXPECT_EQ(Options.GetChangeCount(), 2);
    Time.AdvanceSeconds(1);
    ASSERT_EQ(Options.SetInt32("a", "g", 3), 0);
    EXPECT_EQ(Options.GetChangeCount(), 0);
    Time.AdvanceSeconds(-200); // the clock went back
    ASSERT_EQ(Options.SetInt32("a", "g", 4), 0);
    EXPECT_EQ(Options.GetChangeCount(), 0);
}

TEST_F(StreamStore, FailedAutomaticSaveRollsTheChangeBack)
{
    ASSERT_EQ(Options.AddInt32("a", "old", 1), 0);
    ASSERT_EQ(Options.AddInt32("b", "g", 1), 0);
    FailingDevice device(QByteArray(), 10);
    TDeviceStream failing(&device);
    ASSERT_EQ(Options.AttachStream(&failing), 0);
    EXPECT_EQ(Options.SetInt32("a", "new", 2), -3);
    int32_t value = 0;
    EXPECT_EQ(Options.GetInt32("a", value), 0);
    EXPECT_EQ(value, 1);
    tvOneOption* option = nullptr;
    ASSERT_EQ(Options.Find("a", option), 0);
    EXPECT_EQ(option->GetGroup(), "old");
    EXPECT_EQ(Options.GetChangeCount(), 2);
    EXPECT_EQ(Options.AddInt32("c", "g", 1), -3);
    EXPECT_TRUE(Options.IsNameFree("c"));
    EXPECT_EQ(Options.SetInt32Value("a", 5), -3);
    EXPECT_EQ(Options.GetInt32("a", value), 0);
    EXPECT_EQ(value, 1);
    Options.AttachStream(&Stream); // the failing stream goes before the store
}

TEST_F(StreamStore, ImageThatCannotBeBuiltLeavesTheStreamAlone)
{
    ASSERT_EQ(Options.AddBool("B", "g", true), 0);
    ASSERT_EQ(Options.Save(), 0);
    const QByteArray before = Stream.Bytes();
    Options.OptionList.push_back(std::make_unique<tvOneOption>()); // an option with no value
    EXPECT_EQ(Options.SaveToStream(), -3);
    EXPECT_EQ(Stream.Bytes(), before);
}

TEST_F(StreamStore, SaveReplacesALongerOldImage)
{
    ASSERT_EQ(Options.AddWString("s", "g", QString(100, u'x')), 0);
    ASSERT_EQ(Options.Save(), 0);
    tvOneOption* option = nullptr;
    ASSERT_EQ(Options.Find("s", option), 0);
    ASSERT_EQ(Options.SetWString("s", "g", "y"), 0);
    ASSERT_EQ(Options.Save(), 0);
    TMemoryStream copy(Stream.Bytes());
    tvProgramOptions back(&Misc, &copy);
    ASSERT_EQ(back.LoadFromStream(), 0);
    EXPECT_EQ(Stream.Bytes().size(), 8 + 4 + 4 + 4 + 2 + 4 + 2 + 4 + 2);
}

TEST(tvProgramOptionsLife, CloseOfANotLoadedStoreDoesNothing)
{
    tvTVMisc misc;
    tvProgramOptions options(&misc, static_cast<TStream*>(nullptr));
    EXPECT_EQ(options.Close(), 0);
    EXPECT_EQ(options.Save(), -2);
    EXPECT_EQ(options.CreateNewInStream(), -2);
    EXPECT_EQ(options.LoadFromStream(), -2);
    EXPECT_EQ(options.AttachStream(nullptr), -2);
    tvOneOption* found = nullptr;
    EXPECT_EQ(options.Find("x", found), -4);
    EXPECT_EQ(options.AddInt32("x", "g", 1), -4);
    EXPECT_EQ(options.SetInt32("x", "g", 1), -4);
}

TEST_F(FileStore, NewFileIsCreatedAndSavesKeepOnlyTheFile)
{
    {
        tvProgramOptions options(&Misc, Dir.path() + "/sub/dir/options.cfg", &Time);
        ASSERT_TRUE(options.IsLoaded());
        EXPECT_EQ(ReadFile(Dir.path() + "/sub/dir/options.cfg"), EmptyImage);
    }
    tvProgramOptions options(&Misc, Path(), &Time);
    ASSERT_TRUE(options.IsLoaded());
    ASSERT_EQ(options.AddBool("B", "g", true), 0);
    ASSERT_EQ(options.Save(), 0);
    EXPECT_EQ(ReadFile(Path()), BoolImage);
    EXPECT_EQ(Entries(), QStringList({"options.cfg", "sub"}));
    EXPECT_EQ(options.CreateNewFile(Path()), -4);
    EXPECT_EQ(options.LoadFromFile(Path()), -5);
}

TEST_F(FileStore, ATakenSiblingNameIsPassedOver)
{
    WriteFile(Path(), EmptyImage);
    ASSERT_TRUE(QDir(Dir.path()).mkdir("(1) options.cfg"));
    tvProgramOptions options(&Misc, Path(), &Time);
    ASSERT_EQ(options.AddBool("B", "g", true), 0);
    ASSERT_EQ(options.Save(), 0);
    EXPECT_EQ(ReadFile(Path()), BoolImage);
    EXPECT_EQ(Entries(), QStringList({"(1) options.cfg", "options.cfg"}));
}

TEST_F(FileStore, FailedRenameOrWriteLeavesTheOldOptionsLoadable)
{
    WriteFile(Path(), BoolImage);
    for (bool failRename : {true, false}) {
        FailingReplacer replacer;
        replacer.FailRename = failRename;
        replacer.FailWrite = !failRename;
        tvProgramOptions options(&Misc, Path(), &Time, &replacer);
        ASSERT_TRUE(options.IsLoaded());
        ASSERT_EQ(options.SetBool("B", "g", false), 0);
        EXPECT_EQ(options.Save(), failRename ? -4 : -3);
        EXPECT_EQ(options.GetChangeCount(), 1); // an explicit save keeps the change counted
        EXPECT_EQ(ReadFile(Path()), BoolImage);
        EXPECT_EQ(Entries(), QStringList({"options.cfg"}));
        options.Close();
    }
    tvProgramOptions reloaded(&Misc, Path(), &Time);
    bool value = false;
    EXPECT_EQ(reloaded.GetBool("B", value), 0);
    EXPECT_TRUE(value);
}

TEST_F(FileStore, FileThatVanishedIsWrittenAgain)
{
    tvProgramOptions options(&Misc, Path(), &Time);
    ASSERT_TRUE(QFile::remove(Path()));
    ASSERT_EQ(options.AddBool("B", "g", true), 0);
    ASSERT_EQ(options.Save(), 0);
    EXPECT_EQ(ReadFile(Path()), BoolImage);
}

TEST_F(FileStore, DamagedFileDoesNotLoadAndIsKept)
{
    const QByteArray damaged = BoolImage.left(BoolImage.size() - 2);
    WriteFile(Path(), damaged);
    tvTVMisc misc;
    tvProgramOptions options(&misc, Path(), &Time);
    EXPECT_FALSE(options.IsLoaded());
    EXPECT_EQ(options.LoadFromFile(Path()), -3);
    EXPECT_EQ(options.LoadFromFile(Dir.path() + "/missing.cfg"), -2);
    EXPECT_EQ(ReadFile(Path()), damaged);
}

TEST_F(FileStore, FileStoreMovesOntoAStream)
{
    TMemoryStream stream;
    tvProgramOptions options(&Misc, Path(), &Time);
    ASSERT_EQ(options.AddBool("B", "g", true), 0);
    ASSERT_EQ(options.AttachStream(&stream), 0);
    EXPECT_TRUE(options.IsStreamMode());
    EXPECT_EQ(options.GetFileName(), Path());
    ASSERT_EQ(options.Save(), 0);
    EXPECT_EQ(stream.Bytes(), BoolImage);
    EXPECT_EQ(ReadFile(Path()), EmptyImage);
}

// A settings file of 12 bytes whose one record claims 100,000,000: refused without a block
// of that size.
TEST_F(FileStore, RecordLongerThanTheFileIsRefusedWithoutItsAllocation)
{
    WriteFile(Path(), QByteArray::fromHex("01000000" "01000000" "00e1f505"));
    tvTVMisc misc;
    LargestAllocation::Probe probe;
    tvProgramOptions options(&misc, Path(), &Time);
    EXPECT_FALSE(options.IsLoaded());
    EXPECT_LT(probe.Bytes(), 4u << 20);
    EXPECT_EQ(ReadFile(Path()).size(), 12);
}
