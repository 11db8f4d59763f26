#pragma once
// What the tests of the notes database and the note collection share: a folder of their
// own, filled-in notes, a plain SQLite connection to look at the file, and a hold on the
// connection that the code under test opens (to time it out, count its commits, or switch
// SQLite's double-quoted-string fallback off).
#include "TDateTime.h"
#include "tvOneNote.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>

namespace NotesDbTest {

inline tvOneNote MakeNote(const QString& header, const QString& text, TDateTime created)
{
    tvOneNote note;
    note.DT_Create.SetDateTime(created);
    note.DT_Change.SetDateTime(created + 1.0);
    note.DT_LastAcc.SetDateTime(created + 2.0);
    note.Left = 120;
    note.Top = 80;
    note.Width = 240;
    note.Height = 160;
    note.RemindLaterTicks = -1;
    note.BackColor = 0x00C8FAFA;
    note.HeaderColor = 0x00A046A0;
    note.TextColor = 0;
    note.Header = header;
    note.Text = text;
    note.HeaderFont.Font.Name = QStringLiteral("Comic Sans MS");
    note.TextFont.Font.Name = QStringLiteral("Tahoma");
    note.Alarm.SetQuickCode(0);
    return note;
}

inline TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateUtils::ComposeDateTime(DateUtils::EncodeDate(y, mo, d), DateUtils::EncodeTime(h, mi, s, 0));
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A plain connection of the test's own.
class RawDb {
public:
    explicit RawDb(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~RawDb() { sqlite3_close(Db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const char* sql)
    {
        char* error = nullptr;
        const int rc = sqlite3_exec(Db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) ADD_FAILURE() << sql << ": " << (error ? error : "");
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }
    // The first column of the first row as text; "<null>" for NULL, "<none>" without a row.
    QByteArray Text(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(Db, sql, -1, &st, nullptr) != SQLITE_OK) return "<error>";
        QByteArray out = "<none>";
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(st, 0);
            out = t ? QByteArray(reinterpret_cast<const char*>(t)) : QByteArray("<null>");
        }
        sqlite3_finalize(st);
        return out;
    }
    int64_t Int(const char* sql) { return Text(sql).toLongLong(); }
    sqlite3* Handle() const { return Db; }

private:
    sqlite3* Db = nullptr;
};

// Catches the next connection that SQLite opens in this process.
class ConnectionCatcher {
public:
    ConnectionCatcher()
    {
        static const bool registered = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&OnOpen)) == SQLITE_OK;
        EXPECT_TRUE(registered);
        Current() = this;
    }
    ~ConnectionCatcher()
    {
        if (Current() == this) Current() = nullptr;
    }
    ConnectionCatcher(const ConnectionCatcher&) = delete;
    ConnectionCatcher& operator=(const ConnectionCatcher&) = delete;

    sqlite3* Handle() const { return Caught; }
    // Counts the commits of the caught connection from now on.
    int* CountCommits()
    {
        Commits = 0;
        if (Caught) sqlite3_commit_hook(Caught, &OnCommit, &Commits);
        else ADD_FAILURE() << "no connection caught";
        return &Commits;
    }

private:
    static ConnectionCatcher*& Current() { static ConnectionCatcher* c = nullptr; return c; }
    static int OnOpen(sqlite3* db, char**, const sqlite3_api_routines*)
    {
        if (ConnectionCatcher* c = Current(); c && !c->Caught) c->Caught = db;
        return SQLITE_OK;
    }
    static int OnCommit(void* counter)
    {
        ++*static_cast<int*>(counter);
        return 0;
    }
    sqlite3* Caught = nullptr;
    int Commits = 0;
};

// Another reader of the file: while it holds its shared lock no writer can commit.
class ReaderLock {
public:
    explicit ReaderLock(const QString& path) : Db(path)
    {
        Db.Exec("BEGIN;");
        Db.Text("SELECT count(*) FROM [sqlite_master];");
    }
    ~ReaderLock() { Release(); }
    void Release()
    {
        if (Held) Db.Exec("COMMIT;");
        Held = false;
    }

private:
    RawDb Db;
    bool Held = true;
};

} // namespace NotesDbTest
