#include "Note_List.h"

#include "FakeClock.h"
#include "NotesDbTestSupport.h"
#include "OldNotesFiles.h"
#include "TStream.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace NotesDbTest;
using namespace OldFiles;

namespace {

class FontVars : public TNoteVars {
public:
    TMemoryStream* GetUiStateStream() override { return &UiState; }
    TMemoryStream* GetSettingsStream() override { return &Settings; }
    QString GetNotesPalPath() const override { return PalPath; }
    const tvFont* GetHeaderFont() const override { return &Header; }
    const tvFont* GetTextFont() const override { return &Text; }

    TMemoryStream UiState;
    TMemoryStream Settings;
    QString PalPath;
    tvFont Header;
    tvFont Text;
};

// While set, every connection opened from now on refuses to write notes: the disk of a
// save that fails.
bool RefuseNoteWrites = false;
int Authorize(void*, int action, const char* table, const char*, const char*, const char*)
{
    const bool noteWrite = (action == SQLITE_INSERT || action == SQLITE_UPDATE) && table
        && QByteArray(table) == "NotesDB";
    return RefuseNoteWrites && noteWrite ? SQLITE_DENY : SQLITE_OK;
}
int InstallAuthorizer(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_set_authorizer(db, &Authorize, nullptr);
    return SQLITE_OK;
}

class NoteListImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        static const bool installed =
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&InstallAuthorizer)) == SQLITE_OK;
        ASSERT_TRUE(installed);
        RefuseNoteWrites = false;
        Db = Dir.filePath("notes.db");
        Lst = Dir.filePath("notes.lst");
        Vars.PalPath = Dir.filePath("notes.pal");
        Vars.Header.Font.Name = QStringLiteral("Header Face");
        Vars.Text.Font.Name = QStringLiteral("Text Face");
    }
    void TearDown() override { RefuseNoteWrites = false; }

    std::unique_ptr<TNote> Load(int32_t expected = 0)
    {
        auto notes = std::make_unique<TNote>(&Vars, Lst, Db, Clock);
        EXPECT_EQ(notes->Load(), expected);
        return notes;
    }
    bool Exists(const QString& name) const { return QFileInfo::exists(Dir.filePath(name)); }
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files, QDir::Name); }
    int64_t StoredCount()
    {
        RawDb raw(Db);
        return raw.Int("SELECT count(*) FROM NotesDB;");
    }

    QTemporaryDir Dir;
    QString Db, Lst;
    FontVars Vars;
    FakeClock Clock{At(2023, 4, 5, 6, 7, 8)};
};

OldNote FullNote()
{
    OldNote n;
    n.Number = 7;
    n.Back = 0x00C8FAFA;
    n.HeaderColor = 0x00DE4545;
    n.TextColor = 0x00961B1B;
    n.Date = DateUtils::EncodeDate(2020, 2, 29) + 0.75; // the time part of the date is not used
    n.Time = 3.0 + DateUtils::EncodeTime(23, 59, 58, 400); // nor the date part of the time
    n.Code[0] = 1, n.Code[2] = 1;
    for (int i = 0; i < 512; ++i) n.Schedule[i] = char(i * 7);
    n.Left = 111, n.Top = 222, n.Width = 333, n.Height = 444;
    n.OnTop = 1, n.PlaySound = 1, n.VIP = 1, n.Hidden = 1;
    n.Sound = "C:\\Sounds\\bell.wav";
    n.Header = "Gr\xC3\xBC\xC3\x9F" "e";         // UTF-8
    n.Text = "caf\xE9 \x80 10";                 // Windows-1252
    n.ReservedFlag = 1;
    n.Reserved = "kept";
    n.RemindLater = 42;
    return n;
}

void ExpectConverted(const tvOneNote& note, const OldNote& n, int32_t remindLater)
{
    EXPECT_EQ(note.OldNumber, n.Number);
    EXPECT_EQ(note.BackColor, n.Back);
    EXPECT_EQ(note.HeaderColor, n.HeaderColor);
    EXPECT_EQ(note.TextColor, n.TextColor);
    EXPECT_EQ(note.Left, n.Left);
    EXPECT_EQ(note.Top, n.Top);
    EXPECT_EQ(note.Width, n.Width);
    EXPECT_EQ(note.Height, n.Height);
    EXPECT_EQ(note.OnTop, n.OnTop);
    EXPECT_EQ(note.PlaySound, n.PlaySound);
    EXPECT_EQ(note.VIP, n.VIP);
    EXPECT_EQ(note.HiddenAtEdge, n.Hidden);
    EXPECT_EQ(note.ReservedFlag, n.ReservedFlag);
    EXPECT_EQ(note.RemindLaterTicks, remindLater);
    EXPECT_EQ(note.SoundFile, QStringLiteral("C:\\Sounds\\bell.wav"));
    EXPECT_EQ(note.Header, QStringLiteral("Grüße"));
    EXPECT_EQ(note.Text, QStringLiteral("café € 10"));
    EXPECT_EQ(note.ReservedText, QStringLiteral("kept"));
    const tvTVDateTime& a = note.Alarm.AlarmTime;
    EXPECT_EQ(std::tuple(int(a.Year), int(a.Month), int(a.Day), int(a.Hour), int(a.Minute), int(a.Second)),
              std::tuple(2020, 2, 29, 23, 59, 58));
    EXPECT_EQ(note.Alarm.QuickCode(), 5);
    ASSERT_EQ(note.Alarm.Schedule.Size, 512);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(note.Alarm.Schedule.ByteAt(0)), 512), n.Schedule);
    EXPECT_EQ(note.Version, 1u);
    EXPECT_EQ(note.ExtInfo.Size, 0);
    EXPECT_EQ(note.HeaderFont.GetName(), QStringLiteral("Header Face"));
    EXPECT_EQ(note.TextFont.GetName(), QStringLiteral("Text Face"));
}

TEST_F(NoteListImportTest, NnFileWithActionsIsImportedStoredAndRetired)
{
    OldNote first = FullNote();
    OldNote second;
    second.Number = 8;
    second.PlaySound = 0;                   // the sound file is then not taken
    second.Header = QByteArray(300, 'h');   // a text that fills its field, no zero byte
    ASSERT_TRUE(WriteFile(Lst, NnHeader() + NnRecord(first) + NnRecord(second)));
    ASSERT_TRUE(WriteFile(Vars.PalPath, PalFile({
        {8, {{0, {"replaced.exe"}}}},
        {7, {{0, {"p.exe|-a|b", "q.exe"}}, {2, {"https://example.org/|"}}}},
        {8, {{2, {"later.exe|x"}}}},       // a later list for the same note replaces the earlier
        {99, {{0, {"nobody.exe"}}}},       // no note of that number
    })));

    auto notes = Load();
    ASSERT_EQ(notes->Count(), 2);
    const tvOneNote& a = notes->Notes[0]->Note;
    const tvOneNote& b = notes->Notes[1]->Note;
    ExpectConverted(a, first, 42);
    EXPECT_EQ(b.SoundFile, QString());
    EXPECT_EQ(b.Header, QString(256, u'h'));
    EXPECT_EQ(b.ReservedText, QString());

    struct Act { int32_t Type; QString Target, Parameters; bool operator==(const Act&) const = default; };
    auto actions = [](const tvOneNote& note) {
        std::vector<Act> out;
        for (const auto& x : note.Actions.Items) out.push_back({x->Type, x->Target, x->Parameters});
        return out;
    };
    EXPECT_EQ(actions(a), (std::vector<Act>{{0, "p.exe", "-a|b"}, {0, "q.exe", ""}, {2, "https://example.org/", ""}}));
    EXPECT_EQ(actions(b), (std::vector<Act>{{2, "later.exe", "x"}}));

    // Fresh identifiers, the import time, and the run-time state of a new element.
    EXPECT_EQ(a.UID.size(), 48);
    EXPECT_NE(a.UID, b.UID);
    tvTVDateTime now;
    now.SetDateTime(Clock.Now());
    for (const tvOneNote* n : {&a, &b})
        for (const tvTVDateTime* t : {&n->DT_Create, &n->DT_Change, &n->DT_LastAcc}) EXPECT_FALSE(t->IsDifferent(&now));
    EXPECT_EQ(notes->Notes[0]->Shown, 0);
    EXPECT_EQ(notes->Notes[0]->NextDue, Clock.Now());

    EXPECT_EQ(Files(), QStringList({"notes.db", "notes.lst.oldformat", "notes.pal.oldformat"}));
    EXPECT_EQ(StoredCount(), 2);
    notes->Close();
    auto again = Load();
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(again->Notes[0]->Note.Actions.Count(), 3);
    EXPECT_EQ(again->Notes[0]->Note.Header, QStringLiteral("Grüße"));
}

TEST_F(NoteListImportTest, TnFileIsImportedFromItsAlignedPlacesWithoutRemindLater)
{
    OldNote n = FullNote();
    ASSERT_TRUE(WriteFile(Lst, TnHeader() + TnRecord(n) + TnRecord(OldNote{})));
    ASSERT_TRUE(WriteFile(Vars.PalPath, PalFile({{7, {{0, {"p.exe|-a"}}}}})));
    auto notes = Load();
    ASSERT_EQ(notes->Count(), 2);
    ExpectConverted(notes->Notes[0]->Note, n, -1);
    EXPECT_EQ(notes->Notes[0]->Note.Actions.Count(), 0);
    EXPECT_EQ(Files(), QStringList({"notes.db", "notes.lst.oldf", "notes.pal.oldformat"}));
    EXPECT_EQ(StoredCount(), 2);
}

TEST_F(NoteListImportTest, FileLeftUnderATemporaryNameIsRestoredFirst)
{
    const QByteArray file = NnHeader() + NnRecord(OldNote{});
    for (const QString& left : {QStringLiteral("notes.lst.bak"), QStringLiteral("old.tmp")}) {
        SCOPED_TRACE(left.toStdString());
        QFile::remove(Db);
        QFile::remove(Lst + ".oldformat");
        ASSERT_TRUE(WriteFile(Dir.filePath(left), file));
        auto notes = Load();
        EXPECT_EQ(notes->Count(), 1);
        EXPECT_EQ(Files(), QStringList({"notes.db", "notes.lst.oldformat"}));
    }
    QFile::remove(Db);
    QFile::remove(Lst + ".oldformat");
    auto none = Load();
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(Files(), QStringList({"notes.db"}));
    EXPECT_EQ(none->ImportOldNotes(Lst), 0);
}

TEST_F(NoteListImportTest, DamagedNotesFilesImportWhatIsWholeAndStartNormally)
{
    const QByteArray record = NnRecord(OldNote{});
    const QByteArray tn = TnRecord(OldNote{});
    struct Case {
        const char* Name;
        QByteArray Bytes;
        int Imported;
        const char* EndsAs;
    };
    const Case cases[] = {
        {"empty", QByteArray(), 0, "notes.lst.error"},
        {"header cut", NnHeader().left(8), 0, "notes.lst.error"},
        {"wrong magic", QByteArray("XN") + NnHeader().mid(2) + record, 0, "notes.lst.error"},
        {"wrong check word", NnHeader(5, 9, 0x100) + record, 0, "notes.lst.error"},
        {"negative header word", NnHeader(-3, 9) + record, 0, "notes.lst.error"},
        {"last record cut", NnHeader() + record + record.left(4000), 1, "notes.lst.oldformat"},
        {"huge word, no records", NnHeader(0x7FFFFFFF, 0xFF), 0, "notes.lst.oldformat"},
        {"TN header cut", TnHeader().left(14), 0, "notes.lst.oldf"},
        {"TN wrong check word", TnHeader(5, 9, 1) + tn, 0, "notes.lst.oldf"},
        {"TN last record cut", TnHeader() + tn + tn.left(100), 0, "notes.lst.oldf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const QString& f : Files()) QFile::remove(Dir.filePath(f));
        ASSERT_TRUE(WriteFile(Lst, c.Bytes));
        auto notes = Load();
        EXPECT_TRUE(notes->Loaded);
        EXPECT_EQ(notes->Count(), c.Imported);
        EXPECT_EQ(Files(), QStringList({"notes.db", c.EndsAs}));
        EXPECT_EQ(StoredCount(), c.Imported);
        // The start after it loads the database and leaves the set-aside file alone.
        notes->Close();
        auto next = Load();
        EXPECT_EQ(next->Count(), c.Imported);
        EXPECT_EQ(Files(), QStringList({"notes.db", c.EndsAs}));
    }
}

TEST_F(NoteListImportTest, DamagedActionsFileCostsTheNotesTheirActionsOnly)
{
    const QByteArray list = ActionList({1, {{0, {"a.exe|1"}}}});
    QByteArray cutList = PalHeader(2, 2) + list + list.left(list.size() - 3);
    QByteArray negativeActions = PalHeader(2, 1);
    Int32(negativeActions, 1);
    Int32(negativeActions, -1);
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("XTN\0", 4) + PalHeader(2, 1).mid(4) + list,
        PalHeader(1, 1) + list,       // an old version holds nothing to import
        PalHeader(-1, 1),
        PalHeader(2, 1, 4) + list,    // check word
        PalHeader(2, 1).left(15),     // count cut
        cutList,
        negativeActions,
        PalHeader(2, 0x7FFFFFFF),     // a count that the file does not hold
    };
    for (const QByteArray& pal : cases) {
        SCOPED_TRACE(pal.toHex().left(60).toStdString());
        for (const QString& f : Files()) QFile::remove(Dir.filePath(f));
        ASSERT_TRUE(WriteFile(Lst, NnHeader() + NnRecord(OldNote{})));
        ASSERT_TRUE(WriteFile(Vars.PalPath, pal));
        auto notes = Load();
        ASSERT_EQ(notes->Count(), 1);
        EXPECT_EQ(notes->Notes[0]->Note.Actions.Count(), 0);
        EXPECT_EQ(StoredCount(), 1);
        EXPECT_EQ(Files(), QStringList({"notes.db", "notes.lst.oldformat", "notes.pal.oldformat"}));
    }
}

// The old file is retired only once its notes are stored: by a later save of the same
// session, or by the next start, which finds no stored note and imports it again.
TEST_F(NoteListImportTest, FailedSaveKeepsTheOldFilesUntilASaveWorks)
{
    ASSERT_TRUE(WriteFile(Lst, NnHeader() + NnRecord(FullNote())));
    ASSERT_TRUE(WriteFile(Vars.PalPath, PalFile({{7, {{0, {"p.exe|-a"}}}}})));
    const QStringList kept = {"notes.db", "notes.lst", "notes.pal"};
    RefuseNoteWrites = true;
    {
        auto notes = Load();
        EXPECT_EQ(notes->Count(), 1); // the session goes on with them
        EXPECT_EQ(Files(), kept);
        notes->Close();
    }
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_EQ(Files(), kept);

    auto next = Load();
    ASSERT_EQ(next->Count(), 1);
    EXPECT_EQ(next->Notes[0]->Note.Actions.Count(), 1);
    EXPECT_EQ(next->Flush(), TNote::ErrFlushFailed);
    EXPECT_EQ(Files(), kept);
    RefuseNoteWrites = false;
    EXPECT_EQ(next->Flush(), 0);
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(Files(), QStringList({"notes.db", "notes.lst.oldformat", "notes.pal.oldformat"}));
    next->Close();
    auto last = Load();
    EXPECT_EQ(last->Count(), 1);
}

TEST_F(NoteListImportTest, StoredNotesKeepAnOldFileFromBeingImported)
{
    {
        auto notes = Load();
        tvOneNote note = MakeNote("stored", "text", At(2021, 1, 1));
        ASSERT_FALSE(notes->AddNewNote(note).isEmpty());
        notes->Close();
    }
    ASSERT_TRUE(WriteFile(Lst, NnHeader() + NnRecord(OldNote{})));
    auto notes = Load();
    ASSERT_EQ(notes->Count(), 1);
    EXPECT_EQ(notes->Notes[0]->Note.Header, QStringLiteral("stored"));
    EXPECT_TRUE(Exists("notes.lst"));
}

TEST_F(NoteListImportTest, ImportedNotesTakeTheFontsOfTheLoadedSettings)
{
    ASSERT_TRUE(WriteFile(Lst, NnHeader() + NnRecord(OldNote{}) + NnRecord(OldNote{})));
    auto notes = Load();
    tvOneNote own = MakeNote("own", "text", At(2021, 1, 1));
    ASSERT_FALSE(notes->AddNewNote(own).isEmpty());
    tvFont header, text;
    header.Font.Name = QStringLiteral("Loaded Header");
    text.Font.Name = QStringLiteral("Loaded Text");
    text.Font.SetSize(14);
    EXPECT_EQ(notes->ApplyFontsToImportedNotes(header, text), 2);
    EXPECT_EQ(notes->ApplyFontsToImportedNotes(header, text), 0); // once only
    EXPECT_EQ(notes->Notes[2]->Note.HeaderFont.GetName(), QStringLiteral("Comic Sans MS"));
    notes->Close();
    auto again = Load();
    ASSERT_EQ(again->Count(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(again->Notes[size_t(i)]->Note.HeaderFont.GetName(), QStringLiteral("Loaded Header"));
        EXPECT_EQ(again->Notes[size_t(i)]->Note.TextFont.GetSize(), 14);
    }
}

} // namespace
