#include "CppSQLite3.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Runs `action` and gives the code and message it threw, or code -1 when it threw nothing.
struct Thrown {
    int Code = -1;
    std::string Message;
};
Thrown Catch(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CppSQLite3Exception& e) {
        return {e.ErrorCode(), e.ErrorMessage()};
    }
    return {};
}

Bytes Encode(const Bytes& in)
{
    Bytes out(size_t(CppSQLite3::EncodedCapacity(int64_t(in.size()))));
    const int n = CppSQLite3::EncodeBinary(in.data(), int(in.size()), out.data(), int(out.size()));
    EXPECT_GE(n, 1);
    EXPECT_EQ(out[size_t(n)], 0);
    out.resize(size_t(n));
    return out;
}

// The encoded text without a terminator behind it, so that a read past the end shows.
int Decode(const Bytes& text, Bytes& out)
{
    out.assign(text.size() + 1, 0xAA);
    const int n = CppSQLite3::DecodeBinary(text.data(), int(text.size()), out.data());
    if (n >= 0) out.resize(size_t(n));
    return n;
}

Bytes AllByteValues()
{
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
    return all;
}

QByteArray Utf8(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

} // namespace

// ------------------------------------------------------------------ exception

TEST(CppSQLite3Exception, CodeNames)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "SQLITE_OK"}, {1, "SQLITE_ERROR"}, {2, "SQLITE_INTERNAL"}, {3, "SQLITE_PERM"},
        {4, "SQLITE_ABORT"}, {5, "SQLITE_BUSY"}, {6, "SQLITE_LOCKED"}, {7, "SQLITE_NOMEM"},
        {8, "SQLITE_READONLY"}, {9, "SQLITE_INTERRUPT"}, {10, "SQLITE_IOERR"}, {11, "SQLITE_CORRUPT"},
        {12, "SQLITE_NOTFOUND"}, {13, "SQLITE_FULL"}, {14, "SQLITE_CANTOPEN"}, {15, "SQLITE_PROTOCOL"},
        {16, "SQLITE_EMPTY"}, {17, "SQLITE_SCHEMA"}, {18, "SQLITE_TOOBIG"}, {19, "SQLITE_CONSTRAINT"},
        {20, "SQLITE_MISMATCH"}, {21, "SQLITE_MISUSE"}, {22, "SQLITE_NOLFS"}, {23, "SQLITE_AUTH"},
        {24, "SQLITE_FORMAT"}, {25, "SQLITE_RANGE"}, {100, "SQLITE_ROW"}, {101, "SQLITE_DONE"},
        {1000, "CPPSQLITE_ERROR"}, {26, "UNKNOWN_ERROR"}, {-1, "UNKNOWN_ERROR"},
        {SQLITE_IOERR_READ, "UNKNOWN_ERROR"}, {999, "UNKNOWN_ERROR"},
    };
    for (const auto& [code, name] : cases) EXPECT_STREQ(CppSQLite3Exception::CodeName(code), name) << code;
}

TEST(CppSQLite3Exception, MessagesAndCopies)
{
    struct Case {
        int code;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {1000, "Database not open", "CPPSQLITE_ERROR[1000]: Database not open"},
        {5, "database is locked", "SQLITE_BUSY[5]: database is locked"},
        {26, "file is not a database", "UNKNOWN_ERROR[26]: file is not a database"},
        {1, nullptr, "SQLITE_ERROR[1]: "},
        {-3, "", "UNKNOWN_ERROR[-3]: "},
    };
    for (const Case& c : cases) {
        const CppSQLite3Exception e(c.code, c.text, false);
        EXPECT_EQ(e.ErrorCode(), c.code);
        EXPECT_STREQ(e.ErrorMessage(), c.message);
        const CppSQLite3Exception copy(e);
        EXPECT_EQ(copy.ErrorCode(), c.code);
        EXPECT_STREQ(copy.ErrorMessage(), c.message);
        EXPECT_NE(copy.ErrorMessage(), e.ErrorMessage());
        CppSQLite3Exception assigned(0, "x", false);
        assigned = copy;
        EXPECT_STREQ(assigned.ErrorMessage(), c.message);
    }
    // A text that SQLite allocated is released by the exception (the leak checker sees it).
    const CppSQLite3Exception owned(19, sqlite3_mprintf("%s", "UNIQUE constraint failed: t.id"), true);
    EXPECT_STREQ(owned.ErrorMessage(), "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: t.id");
}

// ------------------------------------------------------------------ encoding

TEST(CppSQLite3Encoding, ExamplesEncodeExactly)
{
    struct Case {
        const char* name;
        Bytes in;
        Bytes out;
    };
    const std::vector<Case> cases = {
        {"abc", {0x61, 0x62, 0x63}, {0x01, 0x60, 0x61, 0x62}},
        {"one zero", {0x00}, {0x01, 0xFF}},
        {"one 0x01", {0x01}, {0x02, 0xFF}},
        {"empty", {}, {'x'}},
        {"quote", {0x27}, {0x01, 0x26}},
        // Offsets 1 and 2 would each need an escape; 3 needs none.
        {"offset moves on", {0x01, 0x02, 0x28}, {0x03, 0xFE, 0xFF, 0x25}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.in), c.out) << c.name;
        Bytes back;
        EXPECT_EQ(Decode(c.out, back), int(c.in.size())) << c.name;
        EXPECT_EQ(back, c.in) << c.name;
    }
}

TEST(CppSQLite3Encoding, EveryByteValueTakesOffsetOneAnd260Bytes)
{
    const Bytes text = Encode(AllByteValues());
    ASSERT_EQ(text.size(), 260u);
    EXPECT_EQ(text[0], 0x01);
    // 0x00 -> FF, 0x01 -> escape 01 01, 0x02 -> escape 01 02, 0x03 -> 02.
    EXPECT_EQ(Bytes(text.begin() + 1, text.begin() + 7), (Bytes{0xFF, 0x01, 0x01, 0x01, 0x02, 0x02}));
    // 0x28 (39 after the shift) is the third escape, behind 0x03..0x27 at 6..42: 01 03.
    EXPECT_EQ(Bytes(text.begin() + 43, text.begin() + 45), (Bytes{0x01, 0x03}));
    Bytes back;
    EXPECT_EQ(Decode(text, back), 256);
    EXPECT_EQ(back, AllByteValues());
}

TEST(CppSQLite3Encoding, RoundTripNeverHoldsNulOrQuote)
{
    std::mt19937 random(20261227);
    for (int size : {1, 2, 3, 39, 254, 255, 256, 1000, 65536}) {
        for (int kind = 0; kind < 3; ++kind) {
            Bytes in(static_cast<size_t>(size));
            for (auto& b : in) {
                const uint32_t r = random();
                // Random bytes; bytes from the escape-prone values only; one repeated value.
                b = kind == 0 ? uint8_t(r) : kind == 1 ? uint8_t(std::array<int, 6>{0, 1, 2, 39, 40, 41}[r % 6]) : 0x27;
            }
            const Bytes text = Encode(in);
            EXPECT_LE(int64_t(text.size()) + 1, int64_t(size) + 3 * size / 254 + 2) << size << "/" << kind;
            for (uint8_t b : text) ASSERT_TRUE(b != 0 && b != 0x27) << size << "/" << kind;
            Bytes back;
            ASSERT_EQ(Decode(text, back), size) << size << "/" << kind;
            EXPECT_EQ(back, in) << size << "/" << kind;
        }
    }
}

TEST(CppSQLite3Encoding, DecodingStopsAtTheTextOrItsLength)
{
    struct Case {
        const char* name;
        Bytes text;
        int length; // -1: all of `text`
        int result;
        Bytes out;
    };
    const std::vector<Case> cases = {
        {"empty", {}, -1, 0, {}},
        {"terminator only", {0x00}, -1, 0, {}},
        {"x", {'x'}, -1, 0, {}},
        {"terminator ends it", {0x01, 0x60, 0x00, 0x61}, -1, 1, {0x61}},
        {"length ends it", {0x01, 0x60, 0x61, 0x62}, 2, 1, {0x61}},
        {"bad escape", {0x01, 0x01, 0x04}, -1, -1, {}},
        {"escape before terminator", {0x01, 0x01, 0x00}, -1, -1, {}},
        {"escape at the end of the buffer", {0x01, 0x61, 0x01}, -1, -1, {}},
        {"escape cut by the length", {0x01, 0x01, 0x01}, 2, -1, {}},
        {"terminator inside a long run", {0x02, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x00, 0x60,
                                          0x60, 0x60, 0x60, 0x60, 0x60, 0x60},
         -1, 10, Bytes(10, 0x62)},
        {"length inside a long run", {0x02, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60}, 11, 10,
         Bytes(10, 0x62)},
        {"escape after a long run", {0xFF, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x03, 0x81}, -1, 11,
         {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x26, 0x80}},
    };
    for (const Case& c : cases) {
        const size_t n = c.length < 0 ? c.text.size() : size_t(c.length);
        // Exactly n readable bytes: a read beyond them is caught by the address sanitizer.
        auto in = std::make_unique<uint8_t[]>(n ? n : 1);
        std::copy_n(c.text.begin(), n, in.get());
        Bytes out(n + 1);
        const int r = CppSQLite3::DecodeBinary(in.get(), int(n), out.data());
        EXPECT_EQ(r, c.result) << c.name;
        if (r >= 0) {
            EXPECT_EQ(Bytes(out.begin(), out.begin() + r), c.out) << c.name;
        }
    }
    uint8_t out[4];
    EXPECT_EQ(CppSQLite3::DecodeBinary(nullptr, 4, out), -1);
    EXPECT_EQ(CppSQLite3::DecodeBinary(out, -1, out), -1);
}

TEST(CppSQLite3Encoding, EncoderRefusesAShortOutput)
{
    uint8_t out[8] = {};
    EXPECT_EQ(CppSQLite3::EncodeBinary(nullptr, 0, out, 1), -1);
    EXPECT_EQ(CppSQLite3::EncodeBinary(nullptr, 0, out, 2), 1);
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(CppSQLite3::EncodeBinary(abc, 3, out, 4), -1);
    EXPECT_EQ(CppSQLite3::EncodeBinary(abc, 3, out, 5), 4);
    EXPECT_EQ(CppSQLite3::EncodedCapacity(0), 3);
    EXPECT_EQ(CppSQLite3::EncodedCapacity(254), 260);
    EXPECT_EQ(CppSQLite3::EncodedCapacity(100000000), 3 + 25700000000LL / 254);
}

// ------------------------------------------------------------------ binary buffer

TEST(CppSQLite3Binary, SwitchesFormsInPlaceAndBack)
{
    const Bytes data = AllByteValues();
    CppSQLite3Binary binary;
    binary.SetBinary(data.data(), int(data.size()));
    const std::string encoded = binary.GetEncoded();
    EXPECT_EQ(encoded.size(), 260u);
    EXPECT_EQ(std::string(binary.GetEncoded()), encoded);

    CppSQLite3Binary back;
    back.SetEncoded(encoded.c_str());
    EXPECT_EQ(back.GetBinaryLength(), 256);
    EXPECT_EQ(Bytes(back.GetBinary(), back.GetBinary() + 256), data);
    EXPECT_EQ(std::string(back.GetEncoded()), encoded);

    CppSQLite3Binary fresh;
    EXPECT_STREQ(fresh.GetEncoded(), "x");
    fresh.Clear();
    EXPECT_EQ(fresh.GetBinaryLength(), 0);

    uint8_t* filled = back.AllocBuffer(3);
    std::copy_n("abc", 3, filled);
    EXPECT_EQ(Utf8(Bytes(back.GetEncoded(), back.GetEncoded() + 4)), QByteArray("\x01\x60\x61\x62"));

    CppSQLite3Binary bounded;
    bounded.SetEncoded("\x01\x60\x61\x62", 2);
    EXPECT_EQ(bounded.GetBinaryLength(), 1);
    EXPECT_EQ(bounded.GetBinary()[0], 0x61);
}

TEST(CppSQLite3Binary, EncodingAfterAShorterTextGrowsTheBuffer)
{
    // "" holds 0 bytes in a 1-byte buffer; their encoding "x" needs two.
    CppSQLite3Binary binary;
    binary.SetEncoded("");
    EXPECT_EQ(binary.GetBinaryLength(), 0);
    EXPECT_STREQ(binary.GetEncoded(), "x");
    EXPECT_EQ(binary.GetBinaryLength(), 0);
}

TEST(CppSQLite3Binary, Failures)
{
    struct Case {
        const char* name;
        std::function<void(CppSQLite3Binary&)> action;
        const char* message;
    };
    const Case cases[] = {
        {"bad escape", [](CppSQLite3Binary& b) { b.SetEncoded("\x01\x01\x04"); b.GetBinary(); },
         "CPPSQLITE_ERROR[1000]: Cannot decode binary"},
        {"escape before end", [](CppSQLite3Binary& b) { b.SetEncoded("\x01\x61\x01"); b.GetBinaryLength(); },
         "CPPSQLITE_ERROR[1000]: Cannot decode binary"},
        {"no text", [](CppSQLite3Binary& b) { b.SetEncoded(nullptr); }, "CPPSQLITE_ERROR[1000]: Cannot decode binary"},
        {"negative length", [](CppSQLite3Binary& b) { b.SetEncoded("x", -1); },
         "CPPSQLITE_ERROR[1000]: Cannot decode binary"},
        {"negative size", [](CppSQLite3Binary& b) { b.AllocBuffer(-1); }, "CPPSQLITE_ERROR[1000]: Cannot allocate memory"},
    };
    for (const Case& c : cases) {
        CppSQLite3Binary binary;
        const Thrown t = Catch([&] { c.action(binary); });
        EXPECT_EQ(t.Code, CPPSQLITE_ERROR) << c.name;
        EXPECT_EQ(t.Message, c.message) << c.name;
    }

    // A failed decode keeps the text, so asking again fails again instead of giving bytes.
    CppSQLite3Binary binary;
    binary.SetEncoded("\x05\x07\x08\x01\x09");
    EXPECT_EQ(Catch([&] { binary.GetBinary(); }).Code, CPPSQLITE_ERROR);
    EXPECT_EQ(Catch([&] { binary.GetBinary(); }).Code, CPPSQLITE_ERROR);
    EXPECT_STREQ(binary.GetEncoded(), "\x05\x07\x08\x01\x09");
}

// ------------------------------------------------------------------ database

class CppSQLite3DBTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    QByteArray PathOf(const char* name) const { return (Folder.path() + "/" + name).toUtf8(); }
    void OpenWithTable(CppSQLite3DB& db, const char* name = "test.db")
    {
        db.Open(PathOf(name).constData());
        db.Execute("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, v TEXT);"
                   "INSERT OR IGNORE INTO t VALUES (1, 'one');"
                   "INSERT OR IGNORE INTO t VALUES (2, NULL);");
    }
    static int BusyTimeoutOf(CppSQLite3DB& db)
    {
        CppSQLite3Query q = db.Query("PRAGMA busy_timeout;");
        return std::stoi(q.FieldValue(0));
    }
    QTemporaryDir Folder;
};

TEST_F(CppSQLite3DBTest, EveryRequestWithoutAConnectionThrowsNotOpen)
{
    CppSQLite3DB db;
    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"Execute", [&] { db.Execute("SELECT 1;"); }},
        {"ExecuteW", [&] { db.ExecuteW(QStringLiteral("SELECT 1;")); }},
        {"Query", [&] { db.Query("SELECT 1;"); }},
        {"GetTable", [&] { db.GetTable("SELECT 1;"); }},
        {"Prepare", [&] { db.Prepare("SELECT 1;"); }},
        {"LastInsertRowId", [&] { db.LastInsertRowId(); }},
        {"CheckOpen", [&] { db.CheckOpen(); }},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, request] : requests) {
            const Thrown t = Catch(request);
            EXPECT_EQ(t.Code, CPPSQLITE_ERROR) << name << " round " << round;
            EXPECT_EQ(t.Message, "CPPSQLITE_ERROR[1000]: Database not open") << name;
        }
        // Second round: after an open and a close.
        db.Open(PathOf("test.db").constData());
        db.Close();
    }
    db.Close(); // closing a closed connection does nothing
}

TEST_F(CppSQLite3DBTest, ErrorPathsCarrySQLiteCodesAndTexts)
{
    CppSQLite3DB db;
    OpenWithTable(db);
    struct Case {
        const char* name;
        std::function<void()> action;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"Execute syntax", [&] { db.Execute("SELEC 1;"); }, 1, "SQLITE_ERROR[1]: near \"SELEC\": syntax error"},
        {"Query prepare", [&] { db.Query("SELECT * FROM missing;"); }, 1, "SQLITE_ERROR[1]: no such table: missing"},
        {"Prepare", [&] { db.Prepare("SELECT nope FROM t;"); }, 1, "SQLITE_ERROR[1]: no such column: nope"},
        {"GetTable", [&] { db.GetTable("SELECT nope FROM t;"); }, 1, "SQLITE_ERROR[1]: no such column: nope"},
        {"Execute constraint", [&] { db.Execute("INSERT INTO t VALUES (1, 'again');"); }, 19,
         "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: t.id"},
        {"Query step", [&] { db.Query("INSERT INTO t VALUES (1, 'again');"); }, 19,
         "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: t.id"},
        {"GetTable step", [&] { db.GetTable("INSERT INTO t VALUES (2, 'again');"); }, 19,
         "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: t.id"},
        {"ExecuteW", [&] { db.ExecuteW(QStringLiteral("DROP TABLE missing;")); }, 1,
         "SQLITE_ERROR[1]: no such table: missing"},
        {"read-only", [&] { db.Execute("PRAGMA query_only = 1; DELETE FROM t;"); }, 8,
         "SQLITE_READONLY[8]: attempt to write a readonly database"},
    };
    for (const Case& c : cases) {
        const Thrown t = Catch(c.action);
        EXPECT_EQ(t.Code, c.code) << c.name;
        EXPECT_EQ(t.Message, c.message) << c.name;
    }
    db.Execute("PRAGMA query_only = 0;");
    CppSQLite3Table rows = db.GetTable("SELECT id FROM t;");
    EXPECT_EQ(rows.NumRows(), 2) << "nothing was changed by the failures";
}

TEST_F(CppSQLite3DBTest, FilesThatCannotServe)
{
    CppSQLite3DB db;
    Thrown t = Catch([&] { db.Open(PathOf("no/such/folder/test.db").constData()); });
    EXPECT_EQ(t.Code, 14);
    EXPECT_EQ(t.Message, "SQLITE_CANTOPEN[14]: unable to open database file");

    QFile garbage(Folder.path() + "/garbage.db");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'g'));
    garbage.close();
    db.Open(PathOf("garbage.db").constData());
    t = Catch([&] { db.Execute("SELECT * FROM sqlite_master;"); });
    EXPECT_EQ(t.Code, 26);
    EXPECT_EQ(t.Message, "UNKNOWN_ERROR[26]: file is not a database");
    EXPECT_EQ(garbage.size(), 4096) << "the damaged file is left as it was";
}

TEST_F(CppSQLite3DBTest, AFailedOpenLeavesTheObjectClosed)
{
    CppSQLite3DB db;
    OpenWithTable(db);
    db.Execute("BEGIN EXCLUSIVE;");
    EXPECT_EQ(Catch([&] { db.Open(PathOf("no/such/folder/test.db").constData()); }).Code, 14);
    EXPECT_EQ(Catch([&] { db.Execute("SELECT 1;"); }).Message, "CPPSQLITE_ERROR[1000]: Database not open");

    // The first connection went too: its exclusive lock no longer holds the file.
    CppSQLite3DB other;
    other.SetBusyTimeout(0);
    other.Open(PathOf("test.db").constData());
    EXPECT_EQ(other.Execute("INSERT INTO t VALUES (3, 'three');"), 1);
}

TEST_F(CppSQLite3DBTest, OpenOnAnOpenObjectClosesTheFirstConnection)
{
    CppSQLite3DB db;
    OpenWithTable(db, "first.db");
    db.Execute("BEGIN EXCLUSIVE;");
    OpenWithTable(db, "second.db");

    CppSQLite3DB other;
    other.SetBusyTimeout(0);
    other.Open(PathOf("first.db").constData());
    EXPECT_EQ(other.Execute("INSERT INTO t VALUES (3, 'three');"), 1);
    EXPECT_EQ(db.GetTable("SELECT id FROM t;").NumRows(), 2) << "the object now works on the second file";
}

TEST_F(CppSQLite3DBTest, BusyTimeout)
{
    CppSQLite3DB db;
    EXPECT_EQ(Catch([&] { db.SetBusyTimeout(250); }).Code, -1) << "kept without a connection";
    OpenWithTable(db);
    EXPECT_EQ(BusyTimeoutOf(db), 250);

    CppSQLite3DB fresh;
    fresh.Open(PathOf("test.db").constData());
    EXPECT_EQ(BusyTimeoutOf(fresh), CppSQLite3DB::DefaultBusyTimeoutMs);

    // A lock held elsewhere is waited for up to the timeout, then reported as code 5.
    db.Execute("BEGIN EXCLUSIVE;");
    for (int timeout : {0, 5}) {
        fresh.SetBusyTimeout(timeout);
        EXPECT_EQ(BusyTimeoutOf(fresh), timeout);
        const Thrown t = Catch([&] { fresh.Execute("INSERT INTO t VALUES (3, 'three');"); });
        EXPECT_EQ(t.Code, 5) << timeout;
        EXPECT_EQ(t.Message, "SQLITE_BUSY[5]: database is locked") << timeout;
    }
    db.Execute("COMMIT;");
    EXPECT_EQ(fresh.Execute("INSERT INTO t VALUES (3, 'three');"), 1);
}

TEST_F(CppSQLite3DBTest, CloseRefusedWhileAStatementIsOpen)
{
    CppSQLite3DB db;
    OpenWithTable(db);
    {
        CppSQLite3Query q = db.Query("SELECT v FROM t;");
        const Thrown t = Catch([&] { db.Close(); });
        EXPECT_EQ(t.Code, CPPSQLITE_ERROR);
        EXPECT_EQ(t.Message, "CPPSQLITE_ERROR[1000]: Unable to close database");
        EXPECT_STREQ(db.GetTable("SELECT v FROM t WHERE id = 1;").FieldValue(0), "one") << "the handle stays";
    }
    db.Close();
    EXPECT_EQ(Catch([&] { db.CheckOpen(); }).Code, CPPSQLITE_ERROR);
}

TEST_F(CppSQLite3DBTest, ExecuteRunsEveryStatementAndCountsTheLastChanges)
{
    CppSQLite3DB db;
    OpenWithTable(db);
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (10, 'a'); INSERT INTO t VALUES (11, 'b');"), 1);
    EXPECT_EQ(db.LastInsertRowId(), 11);
    EXPECT_EQ(db.Execute("UPDATE t SET v = 'z' WHERE id >= 10;"), 2);
    EXPECT_EQ(db.Execute("UPDATE t SET v = 'z' WHERE id = 99;"), 0);
    EXPECT_EQ(db.Execute(""), 0);
    db.ExecuteW(QStringLiteral("DELETE FROM t WHERE id = 99;"));
    db.ExecuteW(QString());

    // Only the first statement of a prepared text runs.
    sqlite3_stmt* statement = db.Prepare("DELETE FROM t WHERE id = 10; DELETE FROM t WHERE id = 11;");
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    EXPECT_EQ(db.GetTable("SELECT id FROM t WHERE id >= 10;").NumRows(), 1);
}

TEST_F(CppSQLite3DBTest, WideTextReachesSQLiteAsUtf8)
{
    CppSQLite3DB db;
    OpenWithTable(db);
    const QString text = QStringLiteral(u"Grüße ✓ 日本 €");
    CppSQLite3Buffer sql;
    const QByteArray utf8 = text.toUtf8();
    db.ExecuteW(QString::fromUtf8(sql.Format("INSERT INTO t VALUES (5, %Q);", utf8.constData())));

    CppSQLite3Query q = db.Query("SELECT v, length(v), hex(v) FROM t WHERE id = 5;");
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(QByteArray(q.FieldValue(0)), utf8);
    EXPECT_EQ(std::stoi(q.FieldValue(1)), text.size()) << "characters, not code-page bytes";
    EXPECT_EQ(QByteArray(q.FieldValue(2)), utf8.toHex().toUpper());
}

TEST_F(CppSQLite3DBTest, QueryRowEofAndFieldIndexes)
{
    CppSQLite3DB db;
    OpenWithTable(db);

    CppSQLite3Query row = db.Query("SELECT id, v FROM t WHERE id = 1;");
    EXPECT_FALSE(row.Eof());
    EXPECT_STREQ(row.FieldValue(0), "1");
    EXPECT_STREQ(row.FieldValue(1), "one");

    CppSQLite3Query null = db.Query("SELECT v FROM t WHERE id = 2;");
    EXPECT_EQ(null.FieldValue(0), nullptr);

    // At the end of the result there is no value, and indexes are still checked.
    CppSQLite3Query none = db.Query("SELECT id, v FROM t WHERE id = 99;");
    EXPECT_TRUE(none.Eof());
    EXPECT_EQ(none.FieldValue(0), nullptr);
    EXPECT_EQ(none.FieldValue(1), nullptr);

    for (int field : {-1, 2}) {
        for (CppSQLite3Query* q : {&row, &none}) {
            const Thrown t = Catch([&] { q->FieldValue(field); });
            EXPECT_EQ(t.Message, "CPPSQLITE_ERROR[1000]: Invalid field index requested") << field;
        }
    }

    // Assign moves the statement; the source is left empty.
    CppSQLite3Query moved;
    moved.Assign(row);
    EXPECT_STREQ(moved.FieldValue(1), "one");
    CppSQLite3Query empty;
    CppSQLite3Query emptyText = db.Query("  -- nothing to run");
    for (CppSQLite3Query* q : {&row, &empty, &emptyText}) {
        EXPECT_EQ(Catch([&] { q->Eof(); }).Message, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
        EXPECT_EQ(Catch([&] { q->FieldValue(0); }).Message, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
    }
    moved.Finalize();
    moved.Finalize();
    EXPECT_EQ(Catch([&] { moved.Eof(); }).Code, CPPSQLITE_ERROR);
    null.Finalize();
    none.Finalize();
    db.Close(); // every statement is gone
}

TEST_F(CppSQLite3DBTest, TableRowsFieldsAndRanges)
{
    CppSQLite3DB db;
    OpenWithTable(db);
    CppSQLite3Table table = db.GetTable("SELECT id, v FROM t ORDER BY id;");
    ASSERT_EQ(table.NumRows(), 2);
    EXPECT_STREQ(table.FieldValue(0), "1");
    EXPECT_STREQ(table.FieldValue(1), "one");
    EXPECT_FALSE(table.FieldIsNull(1));
    table.SetRow(1);
    EXPECT_STREQ(table.FieldValue(0), "2");
    EXPECT_TRUE(table.FieldIsNull(1));

    // Without a row SQLite reports no columns either.
    CppSQLite3Table none = db.GetTable("SELECT id, v FROM t WHERE id = 99;");
    EXPECT_EQ(none.NumRows(), 0);

    struct Case {
        CppSQLite3Table* table;
        std::function<void(CppSQLite3Table&)> action;
        const char* message;
    };
    CppSQLite3Table empty;
    const Case cases[] = {
        {&table, [](CppSQLite3Table& t) { t.SetRow(2); }, "CPPSQLITE_ERROR[1000]: Invalid row index requested"},
        {&table, [](CppSQLite3Table& t) { t.SetRow(-1); }, "CPPSQLITE_ERROR[1000]: Invalid row index requested"},
        {&none, [](CppSQLite3Table& t) { t.SetRow(0); }, "CPPSQLITE_ERROR[1000]: Invalid row index requested"},
        {&table, [](CppSQLite3Table& t) { t.FieldValue(-1); }, "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {&table, [](CppSQLite3Table& t) { t.FieldValue(2); }, "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {&none, [](CppSQLite3Table& t) { t.FieldValue(0); }, "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {&none, [](CppSQLite3Table& t) { t.FieldIsNull(0); }, "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {&empty, [](CppSQLite3Table& t) { t.NumRows(); }, "CPPSQLITE_ERROR[1000]: Null Results pointer"},
        {&empty, [](CppSQLite3Table& t) { t.SetRow(0); }, "CPPSQLITE_ERROR[1000]: Null Results pointer"},
        {&empty, [](CppSQLite3Table& t) { t.FieldValue(0); }, "CPPSQLITE_ERROR[1000]: Null Results pointer"},
    };
    for (const Case& c : cases) EXPECT_EQ(Catch([&] { c.action(*c.table); }).Message, c.message);

    CppSQLite3Table moved;
    moved.Assign(table);
    EXPECT_STREQ(moved.FieldValue(0), "2") << "the current row moves along";
    EXPECT_EQ(Catch([&] { table.NumRows(); }).Message, "CPPSQLITE_ERROR[1000]: Null Results pointer");
    moved.Finalize();
    EXPECT_EQ(Catch([&] { moved.NumRows(); }).Code, CPPSQLITE_ERROR);
}

TEST_F(CppSQLite3DBTest, QuotedValuesAndEncodedBytesSurviveTheDatabase)
{
    CppSQLite3DB db;
    OpenWithTable(db);
    CppSQLite3Buffer sql;

    const char* hostile = "O'Brien'); DROP TABLE t; --";
    db.Execute(sql.Format("INSERT INTO t VALUES (20, %Q);", hostile));
    db.Execute(sql.Format("INSERT INTO t VALUES (21, %Q);", static_cast<const char*>(nullptr)));

    std::mt19937 random(7);
    std::vector<Bytes> blobs = {{}, {0x00}, {0x27, 0x27}, AllByteValues(), Bytes(100000)};
    for (auto& b : blobs.back()) b = uint8_t(random());
    for (size_t i = 0; i < blobs.size(); ++i) {
        CppSQLite3Binary binary;
        binary.SetBinary(blobs[i].data(), int(blobs[i].size()));
        db.Execute(sql.Format("INSERT INTO t VALUES (%d, %Q);", int(100 + i), binary.GetEncoded()));
    }

    CppSQLite3Query q = db.Query("SELECT v FROM t WHERE id = 20;");
    EXPECT_STREQ(q.FieldValue(0), hostile);
    EXPECT_TRUE(db.GetTable("SELECT v FROM t WHERE id = 21;").FieldIsNull(0));

    CppSQLite3Table table = db.GetTable("SELECT v FROM t WHERE id >= 100 ORDER BY id;");
    ASSERT_EQ(table.NumRows(), int(blobs.size()));
    for (size_t i = 0; i < blobs.size(); ++i) {
        table.SetRow(int(i));
        CppSQLite3Binary binary;
        binary.SetEncoded(table.FieldValue(0));
        const int n = binary.GetBinaryLength();
        EXPECT_EQ(Bytes(binary.GetBinary(), binary.GetBinary() + n), blobs[i]) << i;
    }
}

TEST_F(CppSQLite3DBTest, StatementsRunAgainWithNewValues)
{
    CppSQLite3DB db;
    OpenWithTable(db);
    {
        CppSQLite3Statement insert(db, "INSERT INTO t VALUES (?1, ?2);");
        const char* values[] = {"it's", "x\"y"};
        for (int i = 0; i < 2; ++i) {
            insert.BindInt64(1, 20 + i);
            insert.BindText(2, values[i], -1);
            insert.Run();
        }
        // A failed run throws the layer's message and leaves the statement ready again.
        insert.BindInt64(1, 20);
        insert.BindText(2, "dup", -1);
        try {
            insert.Run();
            FAIL() << "a duplicate key was taken";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.ErrorCode(), SQLITE_CONSTRAINT);
            EXPECT_STREQ(e.ErrorMessage(), "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: t.id");
        }
        insert.BindInt64(1, 22);
        insert.BindText(2, "42", -1);
        insert.Run();
    }
    CppSQLite3Statement rows(db, "SELECT id, v FROM t WHERE id >= 20 ORDER BY id;");
    int64_t id = 0, number = 0;
    ASSERT_TRUE(rows.Step());
    EXPECT_TRUE(rows.Int64(0, id));
    EXPECT_EQ(id, 20);
    EXPECT_STREQ(rows.Text(1), "it's");
    EXPECT_FALSE(rows.Int64(1, number));
    ASSERT_TRUE(rows.Step());
    EXPECT_STREQ(rows.Text(1), "x\"y");
    EXPECT_EQ(rows.Bytes(1), 3);
    ASSERT_TRUE(rows.Step());
    EXPECT_TRUE(rows.Int64(1, number)); // a text that reads as a number
    EXPECT_EQ(number, 42);
    EXPECT_FALSE(rows.IsNull(1));
    EXPECT_FALSE(rows.Step());
}
