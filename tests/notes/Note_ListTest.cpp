#include "Note_List.h"

#include "CppSQLite3.h"
#include "FakeClock.h"
#include "NotesDbTestSupport.h"
#include "TStream.h"
#include "tvScheduleEvaluator.h"

#include <QDir>
#include <gtest/gtest.h>

#include <vector>

using namespace NotesDbTest;

namespace {

// Fills `count` bytes of the file from `offset` with a pattern that no page holds.
void Overwrite(const QString& path, qint64 offset, int count)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GE(f.size(), offset + count);
    ASSERT_TRUE(f.seek(offset));
    QByteArray junk(count, '\0');
    for (int i = 0; i < count; ++i) junk[i] = char(0x5A ^ (i * 37));
    ASSERT_EQ(f.write(junk), count);
}

class FakeVars : public TNoteVars {
public:
    TMemoryStream* GetUiStateStream() override { return &UiState; }
    TMemoryStream* GetSettingsStream() override { return &Settings; }
    QString GetNotesPalPath() const override { return PalPath; }

    TMemoryStream UiState;
    TMemoryStream Settings;
    QString PalPath;
};

struct Change {
    QByteArray Uid;
    int32_t Code;
    bool HasNote;
    bool operator==(const Change&) const = default;
};

class NoteListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.path() + "/notes.db";
        Vars.PalPath = Dir.path() + "/notes.pal";
    }

    std::unique_ptr<TNote> MakeNotes()
    {
        auto notes = std::make_unique<TNote>(&Vars, Dir.path() + "/notes.lst", Path, Clock);
        notes->OnChange = [this](const QByteArray& uid, int32_t code, tvNoteList* note) {
            Changes.push_back({uid, code, note != nullptr});
        };
        return notes;
    }

    // A loaded collection with its connection caught, holding `count` stored notes.
    std::unique_ptr<TNote> Loaded(int count)
    {
        {
            auto notes = MakeNotes();
            EXPECT_EQ(notes->Load(), 0);
            for (int i = 0; i < count; ++i) {
                tvOneNote note = MakeNote(QStringLiteral("n%1").arg(i), "text", At(2020, 2, 3, 4, 5, i));
                EXPECT_FALSE(notes->AddNewNote(note).isEmpty());
            }
            EXPECT_EQ(notes->Close(), 0);
        }
        Catcher = std::make_unique<ConnectionCatcher>();
        auto notes = MakeNotes();
        EXPECT_EQ(notes->Load(), 0);
        Commits = Catcher->CountCommits();
        Changes.clear();
        return notes;
    }

    tvNoteList Copy(TNote& notes, int index)
    {
        tvNoteList copy(*notes.Notes[size_t(index)]);
        return copy;
    }

    int64_t StoredCount()
    {
        RawDb raw(Path);
        return raw.Int("SELECT count(*) FROM NotesDB;");
    }

    QTemporaryDir Dir;
    QString Path;
    FakeVars Vars;
    FakeClock Clock{At(2022, 8, 9, 10, 11, 12)};
    std::vector<Change> Changes;
    std::unique_ptr<ConnectionCatcher> Catcher;
    int* Commits = nullptr;
};

TEST_F(NoteListTest, BuiltInSkins)
{
    auto notes = MakeNotes();
    struct Skin {
        const char* Name;
        int32_t Tile, Back, Header, Text;
    };
    const Skin expected[] = {
        {"Classic paper", 0, 0x00C8FAFA, 0x00A046A0, 0},
        {"Bubbles", 1, 0x00E6E6E6, 0, 0x00646464},
        {"School", 2, 0x00FFAAF0, 0x00A00000, 0},
        {"Squares", 3, 0x00FFFFA5, 0x00800040, 0},
    };
    ASSERT_EQ(notes->Skins.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const TSkin& s = *notes->Skins[size_t(i)];
        EXPECT_EQ(s.Name, QByteArray(expected[i].Name));
        EXPECT_EQ(s.TileIndex, expected[i].Tile);
        EXPECT_EQ(s.BackColor, expected[i].Back);
        EXPECT_EQ(s.HeaderColor, expected[i].Header);
        EXPECT_EQ(s.TextColor, expected[i].Text);
        EXPECT_EQ(&notes->SkinFor(i), &s);
    }
    EXPECT_EQ(&notes->SkinFor(4), notes->Skins[0].get());
    EXPECT_EQ(&notes->SkinFor(-1), notes->Skins[0].get());
}

TEST_F(NoteListTest, FourChangingUpdatesAndOneAddSaveOnce)
{
    auto notes = Loaded(2);
    for (int i = 0; i < 4; ++i) {
        tvNoteList note = Copy(*notes, i % 2);
        note.Note.Text = QStringLiteral("edit %1").arg(i);
        ASSERT_EQ(notes->UpdateNote(note.Note.UID, note), 0);
        EXPECT_EQ(*Commits, 0);
        EXPECT_EQ(notes->ChangeCount, i + 1);
    }
    tvOneNote added = MakeNote("added", "", At(2022, 1, 1));
    const QByteArray uid = notes->AddNewNote(added);
    ASSERT_EQ(uid.size(), 48);
    EXPECT_EQ(added.UID, uid);
    EXPECT_EQ(*Commits, 1);
    EXPECT_EQ(notes->ChangeCount, 0);
    EXPECT_EQ(StoredCount(), 3);
    // The receiver hears of the change after the save, and finds it in the list.
    ASSERT_EQ(Changes.size(), 5u);
    EXPECT_EQ(Changes.back(), (Change{uid, NoteAdded, true}));
    EXPECT_EQ(notes->Notes.back()->NextDue, Clock.Now());
}

TEST_F(NoteListTest, UpdateWithoutDifferenceIsReportedAsChangedButNotCounted)
{
    auto notes = Loaded(1);
    tvNoteList note = Copy(*notes, 0);
    note.Shown = 1; // run-time state only
    for (int i = 0; i < 7; ++i) ASSERT_EQ(notes->UpdateNote(note.Note.UID, note), 0);
    EXPECT_EQ(notes->ChangeCount, 0);
    EXPECT_EQ(*Commits, 0);
    ASSERT_EQ(Changes.size(), 7u);
    for (const Change& c : Changes) EXPECT_EQ(c, (Change{note.Note.UID, NoteChanged, true}));
    EXPECT_EQ(notes->Notes[0]->Shown, 1);
}

TEST_F(NoteListTest, ChangeCodesFollowTheOperations)
{
    auto notes = Loaded(0);
    tvNoteList fresh(Clock);
    fresh.Note = MakeNote("a", "b", At(2022, 1, 1));
    fresh.Shown = 1;
    const QByteArray uid = notes->AddNote(fresh);
    ASSERT_EQ(uid.size(), 48);
    EXPECT_EQ(fresh.Note.UID, uid);
    EXPECT_EQ(notes->Notes[0]->Shown, 1); // run-time state copied too

    fresh.Note.Header = QStringLiteral("A");
    EXPECT_EQ(notes->UpdateNote(uid, fresh), 0);
    EXPECT_EQ(notes->MoveToTrash(uid), 0);
    EXPECT_TRUE(notes->Notes[0]->IsInTrash());
    EXPECT_EQ(notes->Notes[0]->Shown, 0);
    EXPECT_EQ(notes->DeleteNote(uid), 0);
    EXPECT_EQ(notes->Clear(), 0);

    const std::vector<Change> expected = {{uid, NoteAdded, true},
                                          {uid, NoteChanged, true},
                                          {uid, NoteTrashed, true},
                                          {uid, NoteDeleted, false},
                                          {QByteArray(), NotesCleared, false}};
    EXPECT_EQ(Changes, expected);
    // All five counted: the fifth saved the empty list, which had nothing to write.
    EXPECT_EQ(*Commits, 0);
    EXPECT_EQ(notes->ChangeCount, 0);

    // Unknown identifiers: -2, no notification, the caller's note untouched.
    Changes.clear();
    tvNoteList kept(Clock);
    kept.Note.Header = QStringLiteral("kept");
    EXPECT_EQ(notes->GetNote(uid, kept), -2);
    EXPECT_EQ(kept.Note.Header, QStringLiteral("kept"));
    EXPECT_EQ(notes->UpdateNote(uid, kept), -2);
    EXPECT_EQ(notes->DeleteNote(uid), -2);
    EXPECT_EQ(notes->MoveToTrash(uid), -2);
    EXPECT_TRUE(Changes.empty());
}

TEST_F(NoteListTest, FailedAutoSaveKeepsTheCountAndTheNextChangeRetries)
{
    auto notes = Loaded(1);
    QStringList failures;
    notes->OnSaveFailed = [&failures](const QString& reason) { failures << reason; };
    sqlite3_busy_timeout(Catcher->Handle(), 0);
    tvNoteList note = Copy(*notes, 0);
    auto lock = std::make_unique<ReaderLock>(Path);
    for (int i = 0; i < 7; ++i) {
        note.Note.Text = QStringLiteral("edit %1").arg(i);
        ASSERT_EQ(notes->UpdateNote(note.Note.UID, note), 0);
    }
    EXPECT_EQ(notes->ChangeCount, 7);
    // Told once for the failures in a row, with SQLite's reason.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("lock", Qt::CaseInsensitive)) << failures[0].toStdString();
    lock->Release();
    {
        RawDb raw(Path);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB WHERE instr(DATA, 'edit') > 0;"), 0);
    }
    // Even an update that changes nothing tries again.
    ASSERT_EQ(notes->UpdateNote(note.Note.UID, note), 0);
    EXPECT_EQ(notes->ChangeCount, 0);
    EXPECT_FALSE(notes->SaveFailing);
    // A failure after a save that worked is told again.
    note.Note.Text = QStringLiteral("edit 7");
    ASSERT_EQ(notes->UpdateNote(note.Note.UID, note), 0);
    lock = std::make_unique<ReaderLock>(Path);
    EXPECT_EQ(notes->Flush(), TNote::ErrFlushFailed);
    EXPECT_EQ(failures.size(), 2);
    lock->Release();
    notes->Close();
    auto again = MakeNotes();
    ASSERT_EQ(again->Load(), 0);
    ASSERT_EQ(again->Count(), 1);
    EXPECT_EQ(again->Notes[0]->Note.Text, QStringLiteral("edit 7"));
}

// The automatic save looks at the notes changed since the one before, and at no other.
TEST_F(NoteListTest, AutomaticSaveComparesAndWritesOnlyTheChangedNotes)
{
    auto notes = Loaded(300);
    notes->Database->MostRowsCompared = notes->Database->MostRowsWritten = 0;
    for (int i = 0; i < 3; ++i) {
        tvNoteList note = Copy(*notes, 10 * i);
        note.Note.Text = QStringLiteral("changed %1").arg(i);
        ASSERT_EQ(notes->UpdateNote(note.Note.UID, note), 0);
    }
    const QByteArray gone = notes->Notes[250]->Note.UID;
    ASSERT_EQ(notes->DeleteNote(gone), 0);
    tvOneNote added = MakeNote("added", "new", At(2022, 1, 1));
    const QByteArray uid = notes->AddNewNote(added);
    ASSERT_FALSE(uid.isEmpty());
    EXPECT_EQ(notes->ChangeCount, 0) << "no automatic save after five changes";
    EXPECT_EQ(notes->Database->MostRowsCompared, 5);
    EXPECT_EQ(notes->Database->MostRowsWritten, 5);
    EXPECT_EQ(notes->MostChangesSaved, 5);
    {
        RawDb raw(Path);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB;"), 300);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB WHERE UID = '" + gone + "';"), 0);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM NotesDB WHERE UID = '" + uid + "';"), 1);
    }
    // Found by UID after the list changed under the index, and gone once deleted.
    tvNoteList back;
    EXPECT_EQ(notes->GetNote(uid, back), 0);
    EXPECT_EQ(back.Note.Header, QStringLiteral("added"));
    EXPECT_EQ(notes->GetNote(gone, back), TNote::ErrMissing);
    EXPECT_EQ(notes->PeekNote(notes->Notes[20]->Note.UID), notes->Notes[20].get());
    notes->Close();
    auto again = MakeNotes();
    ASSERT_EQ(again->Load(), 0);
    ASSERT_EQ(again->Count(), 300);
    int changed = 0;
    for (const auto& element : again->Notes) changed += element->Note.Text.startsWith("changed") ? 1 : 0;
    EXPECT_EQ(changed, 3);
}

// Changes made in place to the elements count as no change, yet a flush at log-off or
// shut-down writes them.
TEST_F(NoteListTest, FlushIfDirtyWritesChangesMadeInPlace)
{
    auto notes = Loaded(2);
    tvNoteList& element = *notes->Notes[1];
    element.Note.RemindLaterTicks = 300;
    element.Note.Alarm.Block().SetReminderOn(0); // a one-time reminder that fired
    element.Note.Alarm.Block().SetLastAppearDate(At(2022, 8, 9));
    EXPECT_EQ(notes->ChangeCount, 0);
    ASSERT_EQ(notes->FlushIfDirty(), 0);
    EXPECT_EQ(*Commits, 1);
    const tvOneNote expected = element.Note;
    Catcher.reset();

    TNote reader(&Vars, QString(), Path, Clock);
    ASSERT_EQ(reader.Load(), 0);
    ASSERT_EQ(reader.Count(), 2);
    EXPECT_FALSE(reader.Notes[1]->Note.IsDifferent(&expected));
}

// The tick changes an element in place and stores it with UpdateNote (a reminder that fired):
// no comparison can see that change, yet the next automatic save must write it.
TEST_F(NoteListTest, AutomaticSaveWritesAnElementStoredInPlace)
{
    auto notes = Loaded(6);
    tvNoteList& element = *notes->Notes[0];
    element.Note.Alarm.Block().SetReminderOn(0);
    element.Note.RemindLaterTicks = 300;
    ASSERT_EQ(notes->UpdateNote(element.Note.UID, element), 0);
    const tvOneNote expected = element.Note;
    for (int i = 1; i <= 5; ++i) {
        tvNoteList note = Copy(*notes, i);
        note.Note.Text = QStringLiteral("edit %1").arg(i);
        ASSERT_EQ(notes->UpdateNote(note.Note.UID, note), 0);
    }
    ASSERT_EQ(*Commits, 1) << "one automatic save after five changes";
    Catcher.reset();

    TNote reader(&Vars, QString(), Path, Clock);
    ASSERT_EQ(reader.Load(), 0);
    tvNoteList stored;
    ASSERT_EQ(reader.GetNote(expected.UID, stored), 0);
    EXPECT_FALSE(stored.Note.IsDifferent(&expected));
}

TEST_F(NoteListTest, LoadCloseAndTheStoredOptionRows)
{
    auto notes = MakeNotes();
    EXPECT_EQ(notes->SaveNotes(), -2);
    EXPECT_EQ(notes->LoadOptions(), -2);
    tvOneNote early = MakeNote("early", "", At(2022, 1, 1));
    EXPECT_TRUE(notes->AddNewNote(early).isEmpty());
    EXPECT_EQ(notes->Count(), 0);

    {
        QFile pal(Vars.PalPath);
        ASSERT_TRUE(pal.open(QIODevice::WriteOnly));
        pal.write("old actions");
    }
    ASSERT_EQ(notes->Load(), 0);
    EXPECT_TRUE(QFile::exists(Path));
    EXPECT_FALSE(QFile::exists(Vars.PalPath));
    EXPECT_EQ(FileBytes(Vars.PalPath + ".oldformat"), QByteArray("old actions"));
    EXPECT_EQ(notes->Load(), -1);

    tvOneNote note = MakeNote("kept", "", At(2022, 1, 1));
    ASSERT_FALSE(notes->AddNewNote(note).isEmpty());
    Vars.UiState.Write("ui", 2);
    Vars.Settings.Write("settings", 8);
    ASSERT_EQ(notes->Close(), 0);
    EXPECT_FALSE(notes->Loaded);
    EXPECT_EQ(notes->Database, nullptr);
    EXPECT_EQ(notes->Count(), 0);
    EXPECT_EQ(StoredCount(), 1);

    Vars.UiState.Clear();
    Vars.Settings.Clear();
    ASSERT_EQ(notes->Load(), 0);
    EXPECT_EQ(Vars.UiState.Bytes(), QByteArray("ui"));
    EXPECT_EQ(Vars.Settings.Bytes(), QByteArray("settings"));
    ASSERT_EQ(notes->Count(), 1);
    EXPECT_FALSE(notes->Notes[0]->Note.IsDifferent(&note));
    EXPECT_EQ(notes->DeleteSettings(), 0);
    {
        RawDb raw(Path);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM pSettings;"), 0);
    }

    // The destructor after Close saves nothing a second time, though changes were counted.
    tvOneNote more = MakeNote("more", "", At(2022, 1, 2));
    ASSERT_FALSE(notes->AddNewNote(more).isEmpty());
    ASSERT_EQ(notes->Close(), 0);
    EXPECT_GT(notes->ChangeCount, 0);
    const QByteArray closed = FileBytes(Path);
    notes.reset();
    EXPECT_EQ(FileBytes(Path), closed);
    EXPECT_EQ(StoredCount(), 2);
}

TEST_F(NoteListTest, FeedsTheReminderRecomputation)
{
    auto notes = Loaded(2);
    tvNoteList trashed = Copy(*notes, 1);
    ASSERT_EQ(notes->MoveToTrash(trashed.Note.UID), 0);

    tvNoteList timed = Copy(*notes, 0);
    timed.Note.Alarm.SetQuickCode(tvQuickAlarm::CodeDateAndTime);
    timed.Note.Alarm.AlarmTime.SetDateTime(At(2030, 1, 1, 8, 0, 0));
    ASSERT_EQ(notes->UpdateNote(timed.Note.UID, timed), 0);

    Changes.clear();
    const int32_t counted = notes->ChangeCount;
    tvScheduleEvaluator evaluator(Clock);
    evaluator.RecomputeAllReminders(
        true, [&](const tvScheduleEvaluator::NoteVisitor& visit) { notes->VisitRunState(visit); });
    EXPECT_EQ(notes->Notes[0]->DuePending, 1);
    EXPECT_EQ(notes->Notes[0]->NextDue, At(2030, 1, 1, 8, 0, 0));
    EXPECT_EQ(notes->Notes[1]->DuePending, 0);
    EXPECT_FALSE(notes->Notes[0]->Note.IsDifferent(&timed.Note));
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], (Change{timed.Note.UID, NoteChanged, true}));
    // Updated without difference: nothing more to save.
    EXPECT_EQ(notes->ChangeCount, counted);
}

// A file that cannot serve as the notes database stops the start with the load's failure
// code, and nothing is written to it, neither then nor when the collection closes.
TEST_F(NoteListTest, DamagedDatabaseFailsTheLoadAndStaysUnchanged)
{
    struct Case {
        const char* Name;
        std::function<void(const QString&)> Damage;
        int32_t Code;
    };
    const Case cases[] = {
        {"not a database",
         [](const QString& p) {
             static const char junk[] = "SQLite format 2\0 this is no database at all";
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(junk, sizeof junk - 1).repeated(100));
         },
         TNote::ErrOpen},
        {"another program's database",
         [](const QString& p) {
             QFile::remove(p);
             RawDb raw(p);
             raw.Exec("CREATE TABLE Other (x);");
             raw.Exec("INSERT INTO Other VALUES ('theirs');");
         },
         TNote::ErrOpen},
        {"a damaged schema page", [](const QString& p) { Overwrite(p, 100, 3996); }, TNote::ErrOpen},
        {"a damaged table page", [](const QString& p) { Overwrite(p, 4096, 4096); }, TNote::ErrLoad},
        {"a row that does not decode",
         [](const QString& p) { RawDb(p).Exec("UPDATE NotesDB SET DATA = 'x' || char(1) || char(9) WHERE ID = 2;"); },
         TNote::ErrLoad},
        {"a row that is no note", [](const QString& p) { RawDb(p).Exec("UPDATE NotesDB SET DATA = 'xAB' WHERE ID = 1;"); },
         TNote::ErrLoad},
        {"a NULL row", [](const QString& p) { RawDb(p).Exec("UPDATE NotesDB SET DATA = NULL WHERE ID = 3;"); },
         TNote::ErrLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(Path);
        Loaded(3)->Close();
        c.Damage(Path);
        const QByteArray before = FileBytes(Path);
        {
            auto notes = MakeNotes();
            Vars.Settings.Clear();
            Vars.Settings.Write("mine", 4);
            EXPECT_EQ(notes->Load(), c.Code);
            EXPECT_FALSE(notes->Loaded);
            EXPECT_EQ(notes->Count(), 0);
            EXPECT_EQ(notes->FlushIfDirty(), 0);
            EXPECT_EQ(notes->Close(), 0);
        }
        EXPECT_EQ(FileBytes(Path), before);
    }
}

// A reload that fails (the notes folder reopened after the folder dialog) keeps every stored
// row, although the count still holds changes from before the close and the timer saves.
TEST_F(NoteListTest, FailedReloadNeverDeletesTheRowsItRead)
{
    auto notes = Loaded(3);
    tvNoteList note = Copy(*notes, 0);
    note.Note.Text = QStringLiteral("edit");
    ASSERT_EQ(notes->UpdateNote(note.Note.UID, note), 0);
    ASSERT_EQ(notes->Close(), 0);
    ASSERT_GT(notes->ChangeCount, 0);
    RawDb(Path).Exec("UPDATE NotesDB SET DATA = NULL WHERE ID = 3;");

    ASSERT_EQ(notes->Load(), TNote::ErrLoad);
    EXPECT_EQ(notes->Count(), 0);
    EXPECT_EQ(notes->SaveNotes(), 0);
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(notes->FlushIfDirty(), 0);
    EXPECT_EQ(StoredCount(), 3);
    notes->ChangeCount = 1;
    notes.reset();
    EXPECT_EQ(StoredCount(), 3);
}

} // namespace
