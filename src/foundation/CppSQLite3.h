#pragma once
// The thin object layer over the SQLite C API. Every failure is thrown as a
// CppSQLite3Exception; callers catch it at their own boundary and turn it into a status.
#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

// Failures the layer finds itself, as opposed to result codes that SQLite reports.
constexpr int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception {
public:
    // `freeText`: the text was allocated by SQLite and is released once formatted.
    CppSQLite3Exception(int code, const char* text, bool freeText);
    CppSQLite3Exception(const CppSQLite3Exception& other);
    CppSQLite3Exception& operator=(const CppSQLite3Exception& other);
    virtual ~CppSQLite3Exception();

    int ErrorCode() const { return Code; }
    // "NAME[code]: text"; empty when the message could not be allocated.
    const char* ErrorMessage() const { return Message ? Message : ""; }
    static const char* CodeName(int code);

private:
    int Code;
    char* Message = nullptr;
};

class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement);
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    virtual ~CppSQLite3Query();

    bool Eof();
    // The column's text in the current row; null for SQL NULL and when there is no row.
    const char* FieldValue(int field);
    void Finalize();
    // Takes over the other query's statement and leaves the other empty.
    CppSQLite3Query& Assign(CppSQLite3Query& other);

private:
    void CheckStatement() const;

    sqlite3* DB = nullptr;
    sqlite3_stmt* Statement = nullptr;
    bool IsEof = true;
    int Columns = 0;
    bool OwnsStatement = false;
};

class CppSQLite3Table {
public:
    CppSQLite3Table() = default;
    // `result` comes from sqlite3_get_table and is released with sqlite3_free_table.
    CppSQLite3Table(char** result, int rows, int columns);
    CppSQLite3Table(CppSQLite3Table&& other) noexcept;
    CppSQLite3Table& operator=(CppSQLite3Table&& other) noexcept;
    CppSQLite3Table(const CppSQLite3Table&) = delete;
    CppSQLite3Table& operator=(const CppSQLite3Table&) = delete;
    virtual ~CppSQLite3Table();

    int NumRows() const;
    void SetRow(int row);
    // Null for SQL NULL and on a table without rows.
    const char* FieldValue(int field) const;
    bool FieldIsNull(int field) const;
    void Finalize();
    CppSQLite3Table& Assign(CppSQLite3Table& other);

private:
    void CheckResults() const;

    char** Result = nullptr;
    int Rows = 0;
    int Columns = 0;
    int CurrentRow = 0;
};

class CppSQLite3DB {
public:
    static constexpr int DefaultBusyTimeoutMs = 60000;

    CppSQLite3DB() = default;
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    virtual ~CppSQLite3DB();

    // Read-write, created when missing. An open connection is closed first; a failed
    // open leaves the object closed.
    void Open(const char* utf8Path);
    void Close();
    // Runs every statement of the text; the rows changed by the last one.
    int Execute(const char* sql);
    // The text goes to SQLite as UTF-8.
    void ExecuteW(const QString& sql);
    // Prepared and stepped once: positioned on the first row, or at eof.
    CppSQLite3Query Query(const char* sql);
    CppSQLite3Table GetTable(const char* sql);
    int64_t LastInsertRowId() const;
    void SetBusyTimeout(int milliseconds);
    void CheckOpen() const;
    // Only the first statement of the text; the caller finalizes what it gets.
    sqlite3_stmt* Prepare(const char* sql);

private:
    sqlite3* DB = nullptr;
    int BusyTimeoutMs = DefaultBusyTimeoutMs;
};

// A statement prepared once and run many times with values bound to it; failures are
// thrown as the rest of the layer throws them.
class CppSQLite3Statement {
public:
    CppSQLite3Statement(CppSQLite3DB& db, const char* sql);
    ~CppSQLite3Statement();
    CppSQLite3Statement(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;

    // The text must stay unchanged until the statement has run.
    void BindText(int index, const char* text, int length);
    void BindInt64(int index, int64_t value);
    // True on a row, false at the end.
    bool Step();
    bool IsNull(int column) const;
    const char* Text(int column) const;
    int Bytes(int column) const;
    // An integer value, or a text that reads as one.
    bool Int64(int column, int64_t& value) const;
    // The same, asking SQLite for the column's type once: false for a NULL (`isNull` set)
    // or a value that does not read as an integer.
    bool Int64OrNull(int column, int64_t& value, bool& isNull) const;
    // Runs to the end, then resets the statement and its values for the next run.
    void Run();

private:
    void Check(int rc);
    void Clear();
    [[noreturn]] void Fail(int rc);
    sqlite3_stmt* Statement;
};

// Text from SQLite's printf; "%Q" quotes a value for an SQL string literal.
class CppSQLite3Buffer {
public:
    CppSQLite3Buffer() = default;
    CppSQLite3Buffer(const CppSQLite3Buffer&) = delete;
    CppSQLite3Buffer& operator=(const CppSQLite3Buffer&) = delete;
    ~CppSQLite3Buffer() { Clear(); }

    const char* Format(const char* format, ...);
    void Clear();

private:
    char* Text = nullptr;
};

// A byte string held either raw or in its SQL-safe text encoding, switched in place.
class CppSQLite3Binary {
public:
    CppSQLite3Binary() = default;
    CppSQLite3Binary(const CppSQLite3Binary&) = delete;
    CppSQLite3Binary& operator=(const CppSQLite3Binary&) = delete;
    ~CppSQLite3Binary() { Clear(); }

    void SetBinary(const uint8_t* bytes, int length);
    // A NUL-terminated encoded text; null throws, as no bytes can come of it.
    void SetEncoded(const char* text);
    // At most `length` bytes of `text`, fewer when a NUL comes first.
    void SetEncoded(const char* text, int length);
    const char* GetEncoded();
    const uint8_t* GetBinary();
    int GetBinaryLength();
    uint8_t* AllocBuffer(int length);
    void Clear();

private:
    uint8_t* Buffer = nullptr;
    int RawLength = 0;
    int Capacity = 0;
    int EncodedLength = 0;
    bool Encoded = false;
};

namespace CppSQLite3 {
// Writes the encoded text and its terminator; the text length, or -1 (nothing written)
// when `outCapacity` cannot hold them.
int EncodeBinary(const uint8_t* in, int length, uint8_t* out, int outCapacity);
// Decodes the text in the first `inLength` bytes (up to a NUL within them) into `out`,
// which holds at least `inLength` bytes and may be `in` itself; the byte count, or -1
// on a bad escape.
int DecodeBinary(const uint8_t* in, int inLength, uint8_t* out);
// Bytes that the encoding of `length` bytes may take, terminator included.
int64_t EncodedCapacity(int64_t length);
}
