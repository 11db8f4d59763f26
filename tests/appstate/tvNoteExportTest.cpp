#include "tvNoteExport.h"

#include "FakeClock.h"
#include "FileReplacer.h"
#include "MLanguage.h"
#include "tvNoteList.h"
#include "tvScheduleBlock.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace NoteExport;

constexpr TDateTime Monday = 45726; // 10 March 2025
constexpr TDateTime HalfPastTwo = 52205.0 / 86400;

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        Language.LoadBuiltIn();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    static tvNoteList Note(const QString& header, const QString& text, bool dated = false)
    {
        tvNoteList n;
        n.Note.Header = header;
        n.Note.Text = text;
        n.Note.RemindLaterTicks = -1;
        tvScheduleBlock block(n.Note.Alarm.Schedule);
        block.SetAddModificationDate(dated ? 1 : 0);
        block.SetModificationTime(Monday + HalfPastTwo);
        return n;
    }

    static std::vector<mPrintPart> DefaultParts() { return {{0, 0, true}, {1, 1, true}, {2, 2, true}, {3, 3, true}}; }

    MLanguage Language;
    FakeClock Time{Monday + 0.5};
};

TEST_F(ExportTest, MenuFileBytes)
{
    const tvNoteList shop = Note("Shop", "milk\r\neggs", true);
    EXPECT_EQ(TextFileBytes(ExportLines(shop.Note, &Language)),
              QByteArray("Shop\r\nmilk\r\neggs\r\n\r\nDate Modified: 10/03/2025 14:30:05\r\n\r\nTolvane Notes 3.69\r\n"));
    EXPECT_EQ(TextFileBytes(ExportLines(Note("", "").Note, &Language)), QByteArray("\r\nTolvane Notes 3.69\r\n"));
    EXPECT_TRUE(TextFileBytes(ExportLines(Note(QString::fromUtf8("Äpfel"), "").Note, &Language)).startsWith("\xC3\x84"));
    // Lone LF, NUL and a lone surrogate are written as they are, never dropped silently.
    const QByteArray odd = TextFileBytes(ExportLines(Note(QString("a\nb") + QChar(0) + QChar(0xD800), "").Note, &Language));
    EXPECT_TRUE(odd.startsWith(QByteArray("a\nb\0", 4)));
    EXPECT_TRUE(odd.endsWith("\r\n\r\nTolvane Notes 3.69\r\n"));
}

TEST_F(ExportTest, EditorFileAndName)
{
    QStringList lines;
    QString name = "untouched";
    BuildNoteTextLines(Note("Shop", "milk\r\neggs", true), &lines, &name, &Language);
    EXPECT_EQ(TextFileBytes(lines), QByteArray("Shop\r\nmilk\r\neggs\r\n\r\nDate Modified:: 10/03/2025 14:30:05\r\n"));
    EXPECT_EQ(name, "Note_Shop");
    BuildNoteTextLines(Note("", ""), &lines, &name, &Language);
    EXPECT_TRUE(TextFileBytes(lines).isEmpty());
    EXPECT_EQ(name, "Note_");
    name = "untouched";
    BuildNoteTextLines(Note("Shop", ""), nullptr, &name, &Language);
    EXPECT_EQ(name, "untouched");
    // A list and no place for the name.
    BuildNoteTextLines(Note("Shop", ""), &lines, nullptr, &Language);
    EXPECT_EQ(lines, QStringList{"Shop"});
}

TEST_F(ExportTest, DefaultFileNames)
{
    const QString pair = QString::fromUtf16(u"\U0001F600");
    struct Case {
        const char* What;
        QString Header;
        QString Name;
    } cases[] = {
        {"tab and breaks", "x\ty\r\nz", "Note_xyz"},
        {"slash, colon, question mark", "a/b:c?", "Note_abc"},
        {"dots stay", "../x", "Note_..x"},
        {"all forbidden", "\\|/:?*\"<>", "Note_"},
        {"empty", "", "Note_"},
        {"NUL and a lone surrogate", QString("a") + QChar(0) + QChar(0xDC00) + "b", "Note_ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(DefaultFileName(c.Header, &Language), c.Name);
    }
    for (const QString& unit : {QString::fromUtf8("ä"), pair, QStringLiteral("w")}) {
        SCOPED_TRACE(unit.toStdString());
        QString header;
        for (int i = 0; i < 300; ++i) header += unit;
        const QString name = DefaultFileName(header, &Language);
        EXPECT_LE(name.toUtf8().size() + 4, MaxFileNameBytes);
        EXPECT_GT(name.toUtf8().size() + 4, MaxFileNameBytes - 4);
        EXPECT_FALSE(name.back().isHighSurrogate());
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    }
    const QString huge(100000, QLatin1Char('z'));
    EXPECT_EQ(DefaultFileName(huge, &Language), "Note_" + huge.left(MaxFileNameBytes - 4 - 5));
    Language.Captions[CaptionNotePrefix].clear();
    for (const char* header : {"", ".", "..", "/./"}) {
        SCOPED_TRACE(header);
        EXPECT_EQ(DefaultFileName(header, &Language), "");
    }
    EXPECT_EQ(DefaultFileName("...", &Language), "...");
}

TEST_F(ExportTest, ReminderLines)
{
    const int32_t most = std::numeric_limits<int32_t>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* What;
        uint8_t Code;
        uint8_t InEditor, Shown, Pending, HasDate, HasTime;
        int32_t Later;
        TDateTime NextDue;
        const char* Text;
    } cases[] = {
        {"editing, waiting too", 1, 1, 0, 0, 0, 0, 300, 0, "Editing now"},
        {"on the desktop", 1, 0, 1, 0, 0, 0, -1, 0, "On the desktop now"},
        {"remind later", 1, 0, 1, 0, 0, 0, 300, 0, "10/03/2025 12:05:00"},
        {"remind later -5", 1, 0, 0, 0, 0, 0, -5, 0, "10/03/2025 11:59:55"},
        {"remind later 2^31-1", 1, 0, 0, 0, 0, 0, most, 0, "28/03/2093 15:14:07"},
        {"pending, both", 1, 0, 0, 1, 1, 1, -1, 45727 + 1.0 / 3, "11/03/2025 08:00:00"},
        {"pending, date only", 3, 0, 0, 1, 1, 0, -1, 45727 + 1.0 / 3, "11/03/2025"},
        {"pending, time only", 2, 0, 0, 1, 0, 1, -1, 0.75, "18:00:00"},
        {"pending, NaN", 1, 0, 0, 1, 1, 1, -1, nan, ""},
        {"pending, 1e300", 1, 0, 0, 1, 1, 1, -1, 1e300, ""},
        {"pending, year 0", 1, 0, 0, 1, 1, 1, -1, -693594.5, ""},
        {"idle, code 0", 0, 0, 0, 0, 0, 0, -1, 0, "On the next startup"},
        {"idle, code 4", 4, 0, 0, 0, 0, 0, -1, 0, "On the next startup"},
        {"idle, code 1", 1, 0, 0, 0, 0, 0, -1, 0, "Will never be shown"},
        {"idle, code 5", 5, 0, 0, 0, 0, 0, -1, 0, "Will never be shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        tvNoteList n = Note("h", "t");
        n.Note.Alarm.SetQuickCode(c.Code);
        n.InEditor = c.InEditor;
        n.Shown = c.Shown;
        n.DuePending = c.Pending;
        n.DueHasDate = c.HasDate;
        n.DueHasTime = c.HasTime;
        n.Note.RemindLaterTicks = c.Later;
        n.NextDue = c.NextDue;
        const tvNoteList before(n);
        EXPECT_EQ(BuildReminderText(n, &Language, Time), QStringLiteral("Appear: ") + QString::fromUtf8(c.Text));
        EXPECT_FALSE(n.Note.IsDifferent(&before.Note));
        EXPECT_TRUE(n.NextDue == before.NextDue || std::isnan(c.NextDue));
    }
    // Quick bytes of 255 count as set bits: code 7 without a sub-mode.
    tvNoteList n = Note("h", "t");
    n.Note.Alarm.QuickBit0 = n.Note.Alarm.QuickBit1 = n.Note.Alarm.QuickBit2 = 255;
    EXPECT_EQ(AppearKindOf(n, Time).Kind, 3);
    EXPECT_EQ(AppearText({9, 0}, &Language), "");
    EXPECT_EQ(AppearText({-1, 0}, &Language), "");
    EXPECT_EQ(AppearText({7, Monday}, &Language), "10/03/2025 / On the next startup");
}

TEST_F(ExportTest, PrintLinesFollowPositions)
{
    tvNoteList shop = Note("Shop", "milk\r\neggs");
    shop.Shown = 1;
    QStringList lines{"stale"};
    BuildPrintLines(shop, DefaultParts(), lines, &Language, Time);
    EXPECT_EQ(lines, (QStringList{"Shop", "milk\r\neggs", "Appear: On the desktop now", "--"}));

    BuildPrintLines(shop, {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 3, true}}, lines, &Language, Time);
    EXPECT_TRUE(lines.isEmpty());

    tvNoteList dated = Note("Shop", "milk", true);
    BuildPrintLines(dated, {{3, 0, true}, {0, 1, true}, {1, 2, false}, {2, 3, false}}, lines, &Language, Time);
    EXPECT_EQ(lines, (QStringList{"Date Modified:: 10/03/2025 14:30:05", "--", "Shop"}));

    // Unknown kinds and positions outside the list are left out; a shared position prints
    // every part on it in list order.
    BuildPrintLines(dated, {{9, 0, true}, {-1, 1, true}, {1, -1, true}, {0, 6, true}, {1, 2, true}, {0, 2, true}},
                    lines, &Language, Time);
    EXPECT_EQ(lines, (QStringList{"milk", "Shop"}));

    // Texts missing from a language file print as empty texts.
    MLanguage bare;
    BuildPrintLines(dated, DefaultParts(), lines, &bare, Time);
    EXPECT_EQ(lines, (QStringList{"Shop", "milk", ": ", "--", ": 10/03/2025 14:30:05", "--"}));
}

TEST_F(ExportTest, PageRectangle)
{
    struct Case {
        int Width, Height, Left, Top, Right, Bottom;
    } cases[] = {
        {4961, 7016, 490, 350, 4715, 6665},
        {4958, 7017, 490, 350, 4712, 6666},
        {99, 99, 0, 0, 98, 98},
        {1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        const QRect r = PageRect(c.Width, c.Height);
        EXPECT_EQ(r.left(), c.Left);
        EXPECT_EQ(r.top(), c.Top);
        EXPECT_EQ(r.right(), c.Right);
        EXPECT_EQ(r.bottom(), c.Bottom);
    }
    EXPECT_TRUE(PageRect(0, 0).isEmpty());
}

class FailingStep : public FileReplacer {
public:
    explicit FailingStep(int step) : Step(step) {}
    bool WriteNewFile(const QString& path, const QByteArray& bytes) override
    {
        if (Step != 1) return FileReplacer::WriteNewFile(path, bytes);
        // Half the bytes reach the new file before the disk fills up.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) f.write(bytes.left(bytes.size() / 2));
        errno = ENOSPC;
        return false;
    }
    bool RenameOver(const QString& from, const QString& to) override
    {
        return Step != 2 && FileReplacer::RenameOver(from, to);
    }
    int Step;
};

TEST_F(ExportTest, FailedWritesKeepTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("note.txt");
    auto writeOld = [&] {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("old\r\n");
    };
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QStringList lines{"new", "text"};
    struct Case {
        const char* What;
        QString Path;
        int Step;
    } cases[] = {
        {"write fails", target, 1},
        {"rename fails", target, 2},
        {"target is a folder", dir.path(), 0},
        {"folder removed", dir.filePath("gone/note.txt"), 0},
        {"empty path", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        writeOld();
        FailingStep replacer(c.Step);
        QString reason;
        EXPECT_FALSE(WriteTextFile(c.Path, lines, &reason, replacer));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(read(target), QByteArray("old\r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"note.txt"});
    }
    QString reason;
    EXPECT_TRUE(WriteTextFile(target, lines, &reason));
    EXPECT_EQ(read(target), QByteArray("new\r\ntext\r\n"));
    EXPECT_TRUE(WriteTextFile(dir.filePath("fresh.txt"), {}, &reason));
    EXPECT_EQ(QFileInfo(dir.filePath("fresh.txt")).size(), 0);
}

} // namespace
