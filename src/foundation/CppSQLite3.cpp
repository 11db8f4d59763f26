#include "CppSQLite3.h"

#include <sqlite3.h>

#include <QByteArray>

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {
// A connection is only ever used by one thread at a time, so SQLite need not lock it on
// every call (thousands of them when the notes load).
constexpr int OpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

constexpr const char* NotOpenText = "Database not open";
constexpr const char* CloseFailedText = "Unable to close database";
constexpr const char* BadFieldText = "Invalid field index requested";
constexpr const char* BadRowText = "Invalid row index requested";
constexpr const char* NoResultsText = "Null Results pointer";
constexpr const char* NoStatementText = "Null Virtual Machine pointer";
constexpr const char* DecodeFailedText = "Cannot decode binary";
constexpr const char* NoMemoryText = "Cannot allocate memory";

[[noreturn]] void ThrowLayerError(const char* text) { throw CppSQLite3Exception(CPPSQLITE_ERROR, text, false); }

// Bytes the encoding shifts, so that neither NUL nor the single quote ever appears.
constexpr uint8_t EscapeByte = 0x01;
constexpr uint8_t Quote = 0x27;
constexpr uint8_t EmptyEncoding = 'x';

uint8_t* AllocBytes(int64_t count)
{
    if (count <= 0 || count > INT_MAX) ThrowLayerError(NoMemoryText);
    auto* p = static_cast<uint8_t*>(std::malloc(size_t(count)));
    if (!p) ThrowLayerError(NoMemoryText);
    return p;
}
} // namespace

// --- CppSQLite3Exception

CppSQLite3Exception::CppSQLite3Exception(int code, const char* text, bool freeText) : Code(code)
{
    Message = sqlite3_mprintf("%s[%d]: %s", CodeName(code), code, text ? text : "");
    if (freeText && text) sqlite3_free(const_cast<char*>(text));
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other) : Code(other.Code)
{
    if (other.Message) Message = sqlite3_mprintf("%s", other.Message);
}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other)
{
    if (this == &other) return *this;
    char* copy = other.Message ? sqlite3_mprintf("%s", other.Message) : nullptr;
    sqlite3_free(Message);
    Message = copy;
    Code = other.Code;
    return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite3_free(Message); }

const char* CppSQLite3Exception::CodeName(int code)
{
    switch (code) {
    case SQLITE_OK: return "SQLITE_OK";
    case SQLITE_ERROR: return "SQLITE_ERROR";
    case SQLITE_INTERNAL: return "SQLITE_INTERNAL";
    case SQLITE_PERM: return "SQLITE_PERM";
    case SQLITE_ABORT: return "SQLITE_ABORT";
    case SQLITE_BUSY: return "SQLITE_BUSY";
    case SQLITE_LOCKED: return "SQLITE_LOCKED";
    case SQLITE_NOMEM: return "SQLITE_NOMEM";
    case SQLITE_READONLY: return "SQLITE_READONLY";
    case SQLITE_INTERRUPT: return "SQLITE_INTERRUPT";
    case SQLITE_IOERR: return "SQLITE_IOERR";
    case SQLITE_CORRUPT: return "SQLITE_CORRUPT";
    case SQLITE_NOTFOUND: return "SQLITE_NOTFOUND";
    case SQLITE_FULL: return "SQLITE_FULL";
    case SQLITE_CANTOPEN: return "SQLITE_CANTOPEN";
    case SQLITE_PROTOCOL: return "SQLITE_PROTOCOL";
    case SQLITE_EMPTY: return "SQLITE_EMPTY";
    case SQLITE_SCHEMA: return "SQLITE_SCHEMA";
    case SQLITE_TOOBIG: return "SQLITE_TOOBIG";
    case SQLITE_CONSTRAINT: return "SQLITE_CONSTRAINT";
    case SQLITE_MISMATCH: return "SQLITE_MISMATCH";
    case SQLITE_MISUSE: return "SQLITE_MISUSE";
    case SQLITE_NOLFS: return "SQLITE_NOLFS";
    case SQLITE_AUTH: return "SQLITE_AUTH";
    case SQLITE_FORMAT: return "SQLITE_FORMAT";
    case SQLITE_RANGE: return "SQLITE_RANGE";
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
    }
}

// --- CppSQLite3Query

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement)
    : DB(db), Statement(statement), IsEof(eof), Columns(statement ? sqlite3_column_count(statement) : 0),
      OwnsStatement(ownsStatement)
{
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept { Assign(other); }

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept { return Assign(other); }

CppSQLite3Query::~CppSQLite3Query()
{
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

bool CppSQLite3Query::Eof()
{
    CheckStatement();
    return IsEof;
}

const char* CppSQLite3Query::FieldValue(int field)
{
    CheckStatement();
    if (field < 0 || field > Columns - 1) ThrowLayerError(BadFieldText);
    // A finished statement has no row; SQLite is not asked about one.
    if (IsEof) return nullptr;
    return reinterpret_cast<const char*>(sqlite3_column_text(Statement, field));
}

void CppSQLite3Query::Finalize()
{
    if (!Statement || !OwnsStatement) return;
    const int rc = sqlite3_finalize(Statement);
    Statement = nullptr;
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(DB), false);
}

CppSQLite3Query& CppSQLite3Query::Assign(CppSQLite3Query& other)
{
    if (this == &other) return *this;
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
    DB = other.DB;
    Statement = other.Statement;
    IsEof = other.IsEof;
    Columns = other.Columns;
    OwnsStatement = other.OwnsStatement;
    other.Statement = nullptr;
    other.IsEof = true;
    other.Columns = 0;
    other.OwnsStatement = false;
    return *this;
}

void CppSQLite3Query::CheckStatement() const
{
    if (!Statement) ThrowLayerError(NoStatementText);
}

// --- CppSQLite3Table

CppSQLite3Table::CppSQLite3Table(char** result, int rows, int columns)
    : Result(result), Rows(rows), Columns(columns)
{
}

CppSQLite3Table::CppSQLite3Table(CppSQLite3Table&& other) noexcept { Assign(other); }

CppSQLite3Table& CppSQLite3Table::operator=(CppSQLite3Table&& other) noexcept { return Assign(other); }

CppSQLite3Table::~CppSQLite3Table() { Finalize(); }

int CppSQLite3Table::NumRows() const
{
    CheckResults();
    return Rows;
}

void CppSQLite3Table::SetRow(int row)
{
    CheckResults();
    if (row < 0 || row > Rows - 1) ThrowLayerError(BadRowText);
    CurrentRow = row;
}

const char* CppSQLite3Table::FieldValue(int field) const
{
    CheckResults();
    if (field < 0 || field > Columns - 1) ThrowLayerError(BadFieldText);
    // Without rows the array holds only the column names.
    if (CurrentRow >= Rows) return nullptr;
    return Result[(CurrentRow + 1) * Columns + field];
}

bool CppSQLite3Table::FieldIsNull(int field) const { return FieldValue(field) == nullptr; }

void CppSQLite3Table::Finalize()
{
    if (Result) sqlite3_free_table(Result);
    Result = nullptr;
}

CppSQLite3Table& CppSQLite3Table::Assign(CppSQLite3Table& other)
{
    if (this == &other) return *this;
    Finalize();
    Result = other.Result;
    Rows = other.Rows;
    Columns = other.Columns;
    CurrentRow = other.CurrentRow;
    other.Result = nullptr;
    other.Rows = 0;
    other.Columns = 0;
    other.CurrentRow = 0;
    return *this;
}

void CppSQLite3Table::CheckResults() const
{
    if (!Result) ThrowLayerError(NoResultsText);
}

// --- CppSQLite3DB

CppSQLite3DB::~CppSQLite3DB()
{
    try {
        Close();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3DB::Open(const char* utf8Path)
{
    Close();
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(utf8Path, &handle, OpenFlags, nullptr);
    if (rc != SQLITE_OK) {
        // The message is built before the handle that owns its text goes.
        CppSQLite3Exception failure(rc, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc), false);
        sqlite3_close(handle);
        throw failure;
    }
    DB = handle;
    SetBusyTimeout(BusyTimeoutMs);
}

void CppSQLite3DB::Close()
{
    if (!DB) return;
    if (sqlite3_close(DB) != SQLITE_OK) ThrowLayerError(CloseFailedText);
    DB = nullptr;
}

int CppSQLite3DB::Execute(const char* sql)
{
    CheckOpen();
    char* error = nullptr;
    const int rc = sqlite3_exec(DB, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, error, true);
    sqlite3_free(error);
    return sqlite3_changes(DB);
}

void CppSQLite3DB::ExecuteW(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    Execute(utf8.constData());
}

CppSQLite3Query CppSQLite3DB::Query(const char* sql)
{
    CheckOpen();
    sqlite3_stmt* statement = Prepare(sql);
    // A text without a statement (empty, or only a comment) gives an empty query.
    if (!statement) return CppSQLite3Query();
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return CppSQLite3Query(DB, statement, true, true);
    if (rc == SQLITE_ROW) return CppSQLite3Query(DB, statement, false, true);
    const int finalizeRc = sqlite3_finalize(statement);
    throw CppSQLite3Exception(finalizeRc, sqlite3_errmsg(DB), false);
}

CppSQLite3Table CppSQLite3DB::GetTable(const char* sql)
{
    CheckOpen();
    char** result = nullptr;
    int rows = 0;
    int columns = 0;
    char* error = nullptr;
    const int rc = sqlite3_get_table(DB, sql, &result, &rows, &columns, &error);
    if (rc != SQLITE_OK) {
        sqlite3_free_table(result);
        throw CppSQLite3Exception(rc, error, true);
    }
    sqlite3_free(error);
    return CppSQLite3Table(result, rows, columns);
}

int64_t CppSQLite3DB::LastInsertRowId() const
{
    CheckOpen();
    return sqlite3_last_insert_rowid(DB);
}

void CppSQLite3DB::SetBusyTimeout(int milliseconds)
{
    BusyTimeoutMs = milliseconds;
    // Kept until Open when there is no connection yet.
    if (DB) sqlite3_busy_timeout(DB, milliseconds);
}

void CppSQLite3DB::CheckOpen() const
{
    if (!DB) ThrowLayerError(NotOpenText);
}

sqlite3_stmt* CppSQLite3DB::Prepare(const char* sql)
{
    CheckOpen();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(DB, sql, -1, &statement, &tail);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(DB), false);
    return statement;
}

// --- CppSQLite3Buffer

const char* CppSQLite3Buffer::Format(const char* format, ...)
{
    Clear();
    va_list args;
    va_start(args, format);
    Text = sqlite3_vmprintf(format, args);
    va_end(args);
    return Text;
}

void CppSQLite3Buffer::Clear()
{
    sqlite3_free(Text);
    Text = nullptr;
}

// --- CppSQLite3Binary

void CppSQLite3Binary::SetBinary(const uint8_t* bytes, int length)
{
    uint8_t* buffer = AllocBuffer(length);
    if (length > 0) std::memcpy(buffer, bytes, size_t(length));
}

void CppSQLite3Binary::SetEncoded(const char* text)
{
    if (!text) ThrowLayerError(DecodeFailedText);
    SetEncoded(text, int(strnlen(text, INT_MAX - 1)));
}

void CppSQLite3Binary::SetEncoded(const char* text, int length)
{
    if (!text || length < 0) ThrowLayerError(DecodeFailedText);
    const int n = int(strnlen(text, size_t(length)));
    Clear();
    Buffer = AllocBytes(int64_t(n) + 1);
    std::memcpy(Buffer, text, size_t(n));
    Buffer[n] = 0;
    EncodedLength = n;
    Capacity = n + 1;
    Encoded = true;
}

const char* CppSQLite3Binary::GetEncoded()
{
    if (!Encoded) {
        // Sized for the longest encoding: the bytes may have come from a shorter encoded text.
        const int64_t capacity = CppSQLite3::EncodedCapacity(RawLength);
        uint8_t* encoded = AllocBytes(capacity);
        const int length = CppSQLite3::EncodeBinary(Buffer, RawLength, encoded, int(capacity));
        std::free(Buffer);
        Buffer = encoded;
        Capacity = int(capacity);
        EncodedLength = length;
        Encoded = true;
    }
    return reinterpret_cast<const char*>(Buffer);
}

const uint8_t* CppSQLite3Binary::GetBinary()
{
    if (Encoded) {
        // Decoded into a block of its own, so that a bad text stays as it was.
        const int capacity = EncodedLength > 0 ? EncodedLength : 1;
        uint8_t* raw = AllocBytes(capacity);
        const int length = CppSQLite3::DecodeBinary(Buffer, EncodedLength, raw);
        if (length < 0) {
            std::free(raw);
            ThrowLayerError(DecodeFailedText);
        }
        std::free(Buffer);
        Buffer = raw;
        Capacity = capacity;
        RawLength = length;
        Encoded = false;
    }
    return Buffer;
}

int CppSQLite3Binary::GetBinaryLength()
{
    GetBinary();
    return RawLength;
}

uint8_t* CppSQLite3Binary::AllocBuffer(int length)
{
    Clear();
    if (length < 0) ThrowLayerError(NoMemoryText);
    const int64_t capacity = CppSQLite3::EncodedCapacity(length);
    Buffer = AllocBytes(capacity);
    RawLength = length;
    Capacity = int(capacity);
    Encoded = false;
    return Buffer;
}

void CppSQLite3Binary::Clear()
{
    std::free(Buffer);
    Buffer = nullptr;
    RawLength = 0;
    Capacity = 0;
    EncodedLength = 0;
    Encoded = false;
}

// --- encoding

int64_t CppSQLite3::EncodedCapacity(int64_t length)
{
    if (length < 0) length = 0;
    return 3 + (257 * length) / 254;
}

int CppSQLite3::EncodeBinary(const uint8_t* in, int length, uint8_t* out, int outCapacity)
{
    if (length <= 0) {
        if (outCapacity < 2) return -1;
        out[0] = EmptyEncoding;
        out[1] = 0;
        return 1;
    }

    int count[256] = {};
    for (int i = 0; i < length; ++i) ++count[in[i]];

    // The offset that leaves the fewest bytes on 0, 1 and the quote after the shift.
    int m = length;
    int e = 0;
    for (int i = 1; i < 256 && m > 0; ++i) {
        if (i == Quote) continue;
        const int s = count[i] + count[(i + 1) & 0xFF] + count[(i + Quote) & 0xFF];
        if (s < m) {
            m = s;
            e = i;
        }
    }

    if (int64_t(length) + m + 2 > outCapacity) return -1;
    int j = 0;
    out[j++] = uint8_t(e);
    for (int i = 0; i < length; ++i) {
        const uint8_t c = uint8_t(in[i] - e);
        if (c == 0 || c == 1 || c == Quote) {
            out[j++] = EscapeByte;
            out[j++] = c == 0 ? 0x01 : c == 1 ? 0x02 : 0x03;
        } else {
            out[j++] = c;
        }
    }
    out[j] = 0;
    return j;
}

int CppSQLite3::DecodeBinary(const uint8_t* in, int inLength, uint8_t* out)
{
    if (!in || inLength < 0) return -1;
    if (inLength == 0 || in[0] == 0) return 0;
    const uint8_t e = in[0];
    // Eight bytes at a time while none of them is an escape or the terminator: stored
    // notes are mostly such runs, and loading thousands of them is bound by this loop.
    constexpr uint64_t Ones = 0x0101010101010101ull;
    constexpr uint64_t Highs = 0x8080808080808080ull;
    const uint64_t offset = Ones * e;
    int i = 1;
    int j = 0;
    for (;;) {
        while (i + 8 <= inLength) {
            uint64_t x;
            std::memcpy(&x, in + i, 8);
            if (((x - Ones * 2) & ~x & Highs) != 0) break; // some byte is 0 or 1
            const uint64_t sum = ((x & ~Highs) + (offset & ~Highs)) ^ ((x ^ offset) & Highs);
            std::memcpy(out + j, &sum, 8);
            i += 8;
            j += 8;
        }
        if (i >= inLength || in[i] == 0) break;
        uint8_t c = in[i++];
        if (c == EscapeByte) {
            const uint8_t next = i < inLength ? in[i++] : 0;
            if (next == 0x01) c = 0;
            else if (next == 0x02) c = 1;
            else if (next == 0x03) c = Quote;
            else return -1;
        }
        out[j++] = uint8_t(c + e);
    }
    return j;
}

// ---------------------------------------------------------------- CppSQLite3Statement

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3DB& db, const char* sql) : Statement(db.Prepare(sql)) {}

CppSQLite3Statement::~CppSQLite3Statement() { sqlite3_finalize(Statement); }

void CppSQLite3Statement::BindText(int index, const char* text, int length)
{
    Check(sqlite3_bind_text(Statement, index, text, length, SQLITE_STATIC));
}

void CppSQLite3Statement::BindInt64(int index, int64_t value)
{
    Check(sqlite3_bind_int64(Statement, index, sqlite3_int64(value)));
}

bool CppSQLite3Statement::Step()
{
    const int rc = sqlite3_step(Statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(rc);
    return false;
}

bool CppSQLite3Statement::IsNull(int column) const { return sqlite3_column_type(Statement, column) == SQLITE_NULL; }

const char* CppSQLite3Statement::Text(int column) const
{
    return reinterpret_cast<const char*>(sqlite3_column_text(Statement, column));
}

int CppSQLite3Statement::Bytes(int column) const { return sqlite3_column_bytes(Statement, column); }

bool CppSQLite3Statement::Int64(int column, int64_t& value) const
{
    if (sqlite3_column_type(Statement, column) == SQLITE_INTEGER) {
        value = sqlite3_column_int64(Statement, column);
        return true;
    }
    bool ok = false;
    value = QByteArray(Text(column)).trimmed().toLongLong(&ok);
    return ok;
}

bool CppSQLite3Statement::Int64OrNull(int column, int64_t& value, bool& isNull) const
{
    const int type = sqlite3_column_type(Statement, column);
    isNull = type == SQLITE_NULL;
    if (type == SQLITE_INTEGER) {
        value = sqlite3_column_int64(Statement, column);
        return true;
    }
    if (isNull) return false;
    bool ok = false;
    value = QByteArray(Text(column)).trimmed().toLongLong(&ok);
    return ok;
}

void CppSQLite3Statement::Run()
{
    const int rc = sqlite3_step(Statement);
    if (rc != SQLITE_DONE) Fail(rc);
    Clear();
}

void CppSQLite3Statement::Check(int rc)
{
    if (rc != SQLITE_OK) Fail(rc);
}

void CppSQLite3Statement::Clear()
{
    sqlite3_reset(Statement);
    sqlite3_clear_bindings(Statement);
}

void CppSQLite3Statement::Fail(int rc)
{
    CppSQLite3Exception failure(rc, sqlite3_errmsg(sqlite3_db_handle(Statement)), false);
    Clear();
    throw failure;
}
