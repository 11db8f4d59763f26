#pragma once
// The records of the older notes files, read once to import them: the old note record
// `Note_List` and the old actions `One_Action` and `MActionList`. The older program named
// its record unit Note_List; the note collection of today lives in Note_List.h, so the
// older classes have this file of their own.
#include "TDateTime.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <memory>
#include <vector>

class Clock;
class TStream;

namespace OldNotesFormat {
// Check-word masks: the same in every reader and writer of these files.
constexpr uint32_t NotesCheckMask = 0x6D3A91C5u;
constexpr uint32_t ActionsCheckMask = 0x27E4B05Du;

constexpr int32_t NnHeaderSize = 13;
constexpr int32_t TnHeaderSize = 16;
constexpr int32_t NnRecordSize = 7486;
constexpr int32_t TnRecordSize = 7496;
constexpr int32_t TimeBlockSize = 2067;
constexpr int32_t ScheduleSize = 512;
constexpr int32_t FurtherBlocksSize = 1536;
constexpr int32_t SoundFileSize = 512;
constexpr int32_t HeaderSize = 257;
constexpr int32_t TextSize = 4097;
constexpr int32_t ReservedTextSize = 512;
constexpr int32_t ActionsMagicSize = 4;

// Where each field of a record lies: the "NN" file writes them one after another, the
// "TN" file wrote memory images with the compiler's alignment gaps.
struct RecordLayout {
    int32_t Size;
    int32_t Number, BackColor, HeaderColor, TextColor, TimeBlock;
    int32_t Left, Top, Width, Height, OnTop, PlaySound, SoundFile, VIP, Header, Text;
    int32_t ReservedFlag, ReservedText, HiddenAtEdge, RemindLater;
};
constexpr RecordLayout NnLayout{NnRecordSize, 0, 4, 8, 12, 16, 2083, 2087, 2091, 2095, 2099, 2100,
                                2101, 2613, 2614, 2871, 6968, 6969, 7481, 7482};
constexpr RecordLayout TnLayout{TnRecordSize, 0, 4, 8, 12, 16, 2088, 2092, 2096, 2100, 2104, 2105,
                                2106, 2618, 2619, 2876, 6973, 6974, 7486, 7488};

// The header of either notes file, as far as the check needs it.
struct NotesHeader {
    QByteArray Magic; // the three magic bytes
    int32_t Word = 0;
    uint8_t Byte = 0;
    int32_t Check = 0;
    bool IsValid() const;
};
// From 13 ("NN") or 16 ("TN") header bytes; the magic decides which layout is used.
NotesHeader ParseNotesHeader(const uint8_t* bytes, int32_t length);
bool IsNnMagic(const uint8_t* bytes);
bool IsTnMagic(const uint8_t* bytes);
} // namespace OldNotesFormat

// The old alarm: two TDateTime values, the quick-alarm code bytes and four schedule blocks,
// of which only the first is still used.
class OldTimeBlock {
public:
    OldTimeBlock() { InitOldTimeBlock(); }
    void InitOldTimeBlock();
    void Parse(const uint8_t* bytes);

    TDateTime AlarmTime = 0.0;
    TDateTime AlarmDate = 0.0;
    uint8_t Code[3] = {};
    QByteArray Schedule;
    QByteArray FurtherBlocks;
};

// One old note as stored; the four texts keep their whole fixed-size fields.
class OldNoteRecord {
public:
    OldNoteRecord() { InitOldRecord(); }
    void InitOldRecord();
    void Parse(const uint8_t* bytes, const OldNotesFormat::RecordLayout& layout);
    void ParseAllButTime(const uint8_t* bytes, const OldNotesFormat::RecordLayout& layout);
    // What the import does to every record read: a zero byte at the end of each text, and
    // the texts that their flags switch off emptied.
    void PrepareTexts();

    int32_t Number = 0;
    int32_t BackColor = 0;
    int32_t HeaderColor = 0;
    int32_t TextColor = 0;
    OldTimeBlock Time;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t OnTop = 0;
    uint8_t PlaySound = 0;
    QByteArray SoundFile;
    uint8_t VIP = 0;
    QByteArray Header;
    QByteArray Text;
    uint8_t ReservedFlag = 0;
    QByteArray ReservedText;
    uint8_t HiddenAtEdge = 0;
    int32_t RemindLaterTicks = 0;
};

// int64: 2067, -2 a short read, -1 a raised error.
int64_t ReadOldTimeBlock(OldTimeBlock& block, TStream& stream);
// Reads the 13 header bytes of an "NN" file into `header` (at least 13 bytes): 13, -2 a
// short read, -1 a raised error.
int64_t ReadOldNotesHeader(uint8_t* header, TStream& stream);

// One old note with the run-time state the older program kept beside it.
class Note_List {
public:
    explicit Note_List(const Clock& clock);
    Note_List* Assign(const Note_List* other);
    // One "NN" record: 7486, -2 a short read, -1 a raised error, or the time block's
    // negative result.
    static int64_t ReadRecord(OldNoteRecord& record, TStream& stream);

    uint8_t Shown = 0;
    uint8_t SpareFlag = 0;
    uint8_t InEditor = 0;
    uint8_t ClosedByUser = 0;
    OldNoteRecord Record;
    uint8_t Finished = 0;
    uint8_t DuePending = 0;
    uint8_t DueNow = 0;
    uint8_t DueLate = 0;
    uint8_t DueHasDate = 0;
    uint8_t DueHasTime = 0;
    TDateTime NextDue = 0.0;
    uint8_t HasLastFired = 0;
    TDateTime LastFired = 0.0;
};

// One old action: a type and one "target|parameters" string per resulting action.
class One_Action {
public:
    // 0; -4 a short read of one of the four int32 values; -5 a negative string count or a
    // failed string; -1 a raised error. The strings are cleared first.
    int32_t ReadFromStream(TStream& stream);

    int32_t Type = -1;
    int32_t Ignored1 = 0;
    int32_t Ignored2 = 0;
    QList<QByteArray> Strings;
};

// The old actions of one note, keyed by its old note number.
class MActionList {
public:
    void Clear() { Actions.clear(); }
    // 0; -3 a short read of the number or the count; -4 a negative count; an action's
    // error; -1 a raised error. The list is cleared before the actions are read.
    int32_t ReadFromStream(TStream& stream);

    int32_t Number = -1;
    std::vector<std::unique_ptr<One_Action>> Actions;
};

// The header of "notes.pal".
class OldActionsHeader {
public:
    int32_t Version = 0;
    int32_t WordA = 0;
    uint8_t ByteB = 0;
    int32_t Count = 0;
    int32_t Check = 0;
};
// 0 valid (a negative count then holds no list); 1 version 0 or 1 (nothing to import); -4 a
// bad magic, a negative version, a bad check word or a short read of the count; -3 other
// short reads; -1 a raised error.
int32_t ReadOldActionsHeader(OldActionsHeader& header, TStream& stream);
