#include "tvNoteRowReader.h"

#include "Clock.h"
#include "TDateTime.h"
#include "TStream.h"
#include "tvNoteList.h"

#include <QMutexLocker>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr int64_t SecsPerDay = 86400;
// TDateTime of 1 January 1970.
constexpr int64_t UnixEpochDay = 25569;
// Batches waiting for the helper at most: what the two sides hold apart stays small.
constexpr size_t MostWaiting = 16;

enum LoadColumn { ColID, ColUID, ColCreate, ColChange, ColLastAcc, ColData };

// Any 64-bit count is accepted; one outside the years 1..9999 leaves the time cleared.
void SetFromUnixSeconds(int64_t seconds, tvTVDateTime& value)
{
    value.Clear();
    int64_t days = seconds / SecsPerDay;
    int64_t rest = seconds % SecsPerDay;
    if (rest < 0) {
        rest += SecsPerDay;
        --days;
    }
    const double date = double(days + UnixEpochDay);
    if (date < DateUtils::MinDateTime || date > DateUtils::MaxDateTime) return;
    value.SetDate(date);
    value.Hour = uint8_t(rest / 3600);
    value.Minute = uint8_t(rest / 60 % 60);
    value.Second = uint8_t(rest % 60);
}

// Most notes have the fonts and the sound of the one before: one copy of such a text serves all.
void ShareTexts(tvOneNote& note, const tvOneNote& previous)
{
    auto share = [](QString& text, const QString& other) {
        if (!text.isEmpty() && text == other) text = other;
    };
    share(note.HeaderFont.Font.Name, previous.HeaderFont.Font.Name);
    share(note.TextFont.Font.Name, previous.TextFont.Font.Name);
    share(note.SoundFile, previous.SoundFile);
}
} // namespace

uint8_t* tvNoteRowReader::Batch::Room(size_t n)
{
    if (Capacity - Used < n) {
        const size_t capacity = std::max(Used + n, 2 * Capacity);
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[capacity]);
        if (Used > 0) std::memcpy(bigger.get(), Bytes.get(), Used);
        Bytes = std::move(bigger);
        Capacity = capacity;
    }
    return Bytes.get() + Used;
}

tvNoteRowReader::tvNoteRowReader(std::vector<std::unique_ptr<tvInnerNote>>& loaded, tvNoteListItems* items,
                                 const Clock& now)
    : Loaded(loaded), Items(items), Now(now), Current(std::make_unique<Batch>())
{
}

tvNoteRowReader::~tvNoteRowReader()
{
    Dropped = true;
    StopHelpers();
}

int32_t tvNoteRowReader::Take(CppSQLite3Statement& rows)
{
    try {
        // Handed on before this row is added, so that a failure here leaves the row out.
        if (Current->Rows.size() >= BatchRows) Hand();
        Batch& batch = *Current;
        Row row;
        int64_t number = 0;
        bool isNull = false;
        if (rows.Int64OrNull(ColID, number, isNull)) row.RowID = number;
        else if (!isNull) return ErrEndOfRows;
        for (int column = ColCreate; column <= ColLastAcc; ++column) {
            const int at = column - ColCreate;
            row.HasTime[at] = rows.Int64OrNull(column, row.Seconds[at], isNull);
            if (!row.HasTime[at] && !isNull) return ErrEndOfRows;
        }
        if (rows.IsNull(ColData)) return ErrData;
        if (!rows.IsNull(ColUID)) {
            const char* uid = rows.Text(ColUID);
            if (!uid) return ErrEndOfRows;
            row.HasUID = true;
            row.UidLength = std::strlen(uid);
            std::memcpy(batch.Room(row.UidLength), uid, row.UidLength);
            row.UidAt = batch.Used;
            batch.Used += row.UidLength;
        }
        // Taken as SQLite holds it; the helpers decode it.
        const char* encoded = rows.Text(ColData);
        const int encodedLength = rows.Bytes(ColData);
        if (!encoded || encodedLength < 0) return ErrEndOfRows;
        std::memcpy(batch.Room(size_t(encodedLength)), encoded, size_t(encodedLength));
        row.DataAt = batch.Used;
        row.DataLength = size_t(encodedLength);
        batch.Used += size_t(encodedLength);
        batch.Rows.push_back(row);
        return Ok;
    } catch (...) {
        return ErrEndOfRows;
    }
}

void tvNoteRowReader::Hand()
{
    if (!Started) {
        Started = true;
        for (int i = 0; i < HelperCount; ++i) {
            std::unique_ptr<QThread> helper(QThread::create([this] { Work(); }));
            helper->start();
            if (helper->isRunning()) Helpers.push_back(std::move(helper));
        }
    }
    std::unique_ptr<Batch> next = std::make_unique<Batch>();
    Current->Sequence = NextSequence++;
    if (Helpers.empty()) {
        // No thread could be had: the notes are made here.
        auto made = std::make_unique<Made>();
        made->Sequence = Current->Sequence;
        Make(*Current, *made);
        Done.push_back(std::move(made));
        Current->Clear();
        return;
    }
    QMutexLocker locker(&Lock);
    while (Full.size() >= MostWaiting) Emptied.wait(&Lock);
    if (!Spare.empty()) {
        next = std::move(Spare.back());
        Spare.pop_back();
    }
    Full.push_back(std::move(Current));
    Current = std::move(next);
    // A helper at work takes the batch when it is done; only a waiting one needs waking.
    if (Idle > 0) Filled.wakeOne();
}

void tvNoteRowReader::Work()
{
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            QMutexLocker locker(&Lock);
            while (Full.empty() && !NoMore) {
                ++Idle;
                Filled.wait(&Lock);
                --Idle;
            }
            if (Full.empty()) return;
            batch = std::move(Full.front());
            Full.pop_front();
            Emptied.wakeOne();
        }
        const uint64_t sequence = batch->Sequence;
        try {
            auto made = std::make_unique<Made>();
            made->Sequence = sequence;
            if (!Dropped) Make(*batch, *made);
            QMutexLocker locker(&Lock);
            Done.push_back(std::move(made));
        } catch (...) {
            // Without the memory for its notes, the batch ends the reading where it begins.
            Ended = true;
            QMutexLocker locker(&Lock);
            Lost = std::min(Lost, sequence);
        }
        batch->Clear();
        QMutexLocker locker(&Lock);
        try {
            Spare.push_back(std::move(batch));
        } catch (...) {
        }
    }
}

void tvNoteRowReader::Make(const Batch& batch, Made& made)
{
    const tvOneNote* previous = nullptr;
    std::vector<uint8_t> decoded;
    made.Entries.reserve(batch.Rows.size());
    if (Items) made.Items.reserve(batch.Rows.size());
    for (const Row& row : batch.Rows) {
        const int32_t rc = MakeNote(row, batch, made, previous, decoded);
        if (rc == ErrData) made.Skipped = true;
        if (rc == ErrEndOfRows) {
            made.Ended = true;
            Ended = true;
            return;
        }
    }
}

int32_t tvNoteRowReader::MakeNote(const Row& row, const Batch& batch, Made& made, const tvOneNote*& previous,
                                  std::vector<uint8_t>& decoded)
{
    try {
        auto entry = std::make_unique<tvInnerNote>();
        entry->RowID = row.RowID;
        tvTVDateTime* times[] = {&entry->DT_Create, &entry->DT_Change, &entry->DT_LastAcc};
        for (int at = 0; at < 3; ++at)
            if (row.HasTime[at]) SetFromUnixSeconds(row.Seconds[at], *times[at]);
        std::unique_ptr<tvNoteList> item;
        if (Items) item = std::make_unique<tvNoteList>(Now);
        tvOneNote& note = item ? item->Note : entry->Note;
        const char* bytes = reinterpret_cast<const char*>(batch.Bytes.get());
        // Decoded into one buffer for all the rows of this thread, and read there in place.
        if (decoded.size() < row.DataLength + 1) decoded.resize(row.DataLength + 1);
        const int length = CppSQLite3::DecodeBinary(reinterpret_cast<const uint8_t*>(bytes + row.DataAt),
                                                    int(row.DataLength), decoded.data());
        if (length < 0) return ErrEndOfRows;
        TMemoryStream stream(QByteArray::fromRawData(reinterpret_cast<const char*>(decoded.data()), length));
        if (length == 0 || note.ReadFromStream(stream) <= 0) return ErrData;
        if (previous) ShareTexts(note, *previous);
        if (item) entry->Note.Assign(&note);
        // The column almost always holds the note's own UID: its text is then shared.
        if (row.HasUID) {
            const QByteArrayView column(bytes + row.UidAt, qsizetype(row.UidLength));
            entry->UID = note.UID == column ? note.UID : column.toByteArray();
        }
        entry->Present = true;
        made.Entries.push_back(std::move(entry));
        if (item) made.Items.push_back(std::move(item));
        previous = &note;
        return Ok;
    } catch (...) {
        return ErrEndOfRows;
    }
}

int32_t tvNoteRowReader::Finish()
{
    try {
        return TakeOver();
    } catch (...) {
        // Short of memory: what was taken over so far stays, as after a row that ends the reading.
        StopHelpers();
        Done.clear();
        return ErrData;
    }
}

int32_t tvNoteRowReader::TakeOver()
{
    if (!Helpers.empty()) {
        {
            QMutexLocker locker(&Lock);
            Current->Sequence = NextSequence++;
            Full.push_back(std::move(Current));
        }
        StopHelpers();
    } else {
        auto made = std::make_unique<Made>();
        made->Sequence = NextSequence++;
        Make(*Current, *made);
        Done.push_back(std::move(made));
    }
    std::sort(Done.begin(), Done.end(), [](const auto& a, const auto& b) { return a->Sequence < b->Sequence; });
    size_t entries = Loaded.size();
    size_t items = Items ? Items->size() : 0;
    for (const auto& made : Done) {
        entries += made->Entries.size();
        items += made->Items.size();
    }
    Loaded.reserve(entries);
    if (Items) Items->reserve(items);
    bool skipped = false, ended = false;
    // In row order up to the row that ended the reading; what the helpers made after it goes.
    for (const auto& made : Done) {
        if (made->Sequence >= Lost) {
            ended = true;
            break;
        }
        for (auto& entry : made->Entries) Loaded.push_back(std::move(entry));
        if (Items)
            for (auto& item : made->Items) Items->push_back(std::move(item));
        skipped = skipped || made->Skipped;
        if (made->Ended) {
            ended = true;
            break;
        }
    }
    Done.clear();
    return ended || skipped ? ErrData : Ok;
}

void tvNoteRowReader::StopHelpers()
{
    if (Helpers.empty()) return;
    {
        QMutexLocker locker(&Lock);
        NoMore = true;
        Filled.wakeAll();
    }
    for (auto& helper : Helpers) helper->wait();
    Helpers.clear();
}
