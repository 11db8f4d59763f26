// Loading and saving 10,000 notes through the notes database, each beside the floor: the
// sqlite3 library alone reading or writing the same rows in one transaction.
#include "CppSQLite3.h"
#include "TDateTime.h"
#include "tvNoteList.h"
#include "tvNotesDB.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

constexpr int NoteCount = 10000;

tvOneNote SampleNote(int i)
{
    tvOneNote note;
    const TDateTime created = DateUtils::EncodeDate(2020, 1, 1) + i / 1440.0;
    note.DT_Create.SetDateTime(created);
    note.DT_Change.SetDateTime(created + 1);
    note.DT_LastAcc.SetDateTime(created + 2);
    note.Left = i % 1000;
    note.Top = i % 700;
    note.Width = 240;
    note.Height = 160;
    note.RemindLaterTicks = -1;
    note.BackColor = 0x00C8FAFA;
    note.HeaderColor = 0x00A046A0;
    note.Header = QStringLiteral("Note number %1").arg(i);
    note.Text = QStringLiteral("Buy milk, call the garage about the car, pick up the parcel. ").repeated(5);
    note.HeaderFont.Font.Name = QStringLiteral("Comic Sans MS");
    note.TextFont.Font.Name = QStringLiteral("Tahoma");
    note.Alarm.SetQuickCode(0);
    return note;
}

// One file of 10,000 stored notes, made once.
struct StoredNotes {
    StoredNotes()
    {
        Path = Dir.path() + "/notes.db";
        tvNotesDB db(Path, Path);
        db.Create();
        for (int i = 0; i < NoteCount; ++i) {
            auto item = std::make_unique<tvNoteList>();
            item->Note = SampleNote(i);
            db.MakeUID(item->Note, item->Note.UID);
            List.push_back(std::move(item));
        }
        db.SaveNotes(List);
    }
    QTemporaryDir Dir;
    QString Path;
    tvNoteListItems List;
};

StoredNotes& Stored()
{
    static StoredNotes stored;
    return stored;
}

void BM_LoadNotes(benchmark::State& state)
{
    const QString path = Stored().Path;
    for (auto _ : state) {
        auto db = std::make_unique<tvNotesDB>(path, path);
        db->Open();
        tvNoteListItems list;
        if (db->LoadNotes(list) != 0 || list.size() != size_t(NoteCount)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(list.data());
        // Freeing the notes is no part of loading them.
        state.PauseTiming();
        db.reset();
        list.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadNotes)->Unit(benchmark::kMillisecond);

void BM_LoadFloor(benchmark::State& state)
{
    const QByteArray path = Stored().Path.toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT [ID], [UID], [DT_Create], [DT_Change], [DT_LastAcc], [DATA] FROM [NotesDB];", -1,
                           &st, nullptr);
        int rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 6; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                bytes += size_t(sqlite3_column_bytes(st, c));
            }
            ++rows;
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (rows != NoteCount) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond);

void BM_SaveChangedNotes(benchmark::State& state)
{
    const QString path = Stored().Path;
    tvNotesDB db(path, path);
    db.Open();
    tvNoteListItems list;
    db.LoadNotes(list);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (auto& item : list) item->Note.Left = round;
        state.ResumeTiming();
        if (db.SaveNotes(list) != 0) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveChangedNotes)->Unit(benchmark::kMillisecond);

// The same rows, updated with a prepared statement and bound values.
void BM_SaveFloor(benchmark::State& state)
{
    const QByteArray path = Stored().Path.toUtf8();
    struct Row {
        QByteArray Uid;
        QByteArray Data;
        int64_t Id;
    };
    std::vector<Row> rows;
    int64_t id = 0;
    for (const auto& item : Stored().List) {
        tvExtInfo blob;
        item->Note.SaveToBlob(blob);
        CppSQLite3Binary binary;
        binary.SetBinary(blob.ByteAt(0), blob.Size);
        rows.push_back({item->Note.UID, QByteArray(binary.GetEncoded()), ++id});
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE [NotesDB] SET [UID] = ?1, [DT_Create] = ?2, [DT_Change] = ?3, [DT_LastAcc] = ?4, "
                       "[DATA] = ?5 WHERE [ID] = ?6;",
                       -1, &st, nullptr);
    int round = 0;
    for (auto _ : state) {
        ++round;
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        for (const Row& row : rows) {
            sqlite3_bind_text(st, 1, row.Uid.constData(), int(row.Uid.size()), SQLITE_STATIC);
            sqlite3_bind_int64(st, 2, 1577836800 + round);
            sqlite3_bind_int64(st, 3, 1577923200);
            sqlite3_bind_int64(st, 4, 1578009600);
            sqlite3_bind_text(st, 5, row.Data.constData(), int(row.Data.size()), SQLITE_STATIC);
            sqlite3_bind_int64(st, 6, row.Id);
            if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("update failed");
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond);

} // namespace
