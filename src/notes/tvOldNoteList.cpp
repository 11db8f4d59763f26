#include "tvOldNoteList.h"

#include "Clock.h"
#include "LittleEndian.h"
#include "TStream.h"
#include "tvLegacyText.h"
#include "tvNoteActionList.h"
#include "tvNoteList.h"
#include "tvNoteTime.h"
#include "tvOneNote.h"
#include "tvStructs.h"

#include <cstring>

using namespace OldNotesFormat;

namespace {
constexpr int32_t TimeBlockCodeOffset = 16;
constexpr int32_t TimeBlockScheduleOffset = 19;
constexpr int32_t TimeBlockFurtherOffset = TimeBlockScheduleOffset + ScheduleSize;
constexpr char ActionsMagic[3] = {'A', 'T', 'N'};
constexpr int32_t LastVersionWithoutActions = 1;

QByteArray Field(const uint8_t* bytes, int32_t offset, int32_t size)
{
    return QByteArray(reinterpret_cast<const char*>(bytes + offset), size);
}

// Reads `size` bytes; -2 on a short read.
int64_t ReadBytes(TStream& stream, std::vector<uint8_t>& buffer, int32_t size)
{
    buffer.resize(size_t(size));
    return stream.Read(buffer.data(), size) == size ? size : -2;
}
} // namespace

// ---------------------------------------------------------------- headers

namespace OldNotesFormat {

bool IsNnMagic(const uint8_t* bytes) { return bytes[0] == 'N' && bytes[1] == 'N' && bytes[2] == 0; }
bool IsTnMagic(const uint8_t* bytes) { return bytes[0] == 'T' && bytes[1] == 'N' && bytes[2] == 0; }

NotesHeader ParseNotesHeader(const uint8_t* bytes, int32_t length)
{
    NotesHeader header;
    if (length < NnHeaderSize) return header;
    header.Magic = Field(bytes, 0, 3);
    header.Word = LittleEndian::GetInt32(bytes + 4);
    header.Byte = bytes[8];
    const bool oldest = IsTnMagic(bytes);
    if (oldest && length < TnHeaderSize) return header;
    header.Check = LittleEndian::GetInt32(bytes + (oldest ? 12 : 9));
    return header;
}

bool NotesHeader::IsValid() const
{
    return Word >= 0 && uint32_t(Check) == (uint32_t(Byte) ^ uint32_t(Word) ^ NotesCheckMask);
}

} // namespace OldNotesFormat

int64_t ReadOldNotesHeader(uint8_t* header, TStream& stream)
{
    try {
        return stream.Read(header, NnHeaderSize) == NnHeaderSize ? NnHeaderSize : -2;
    } catch (...) {
        return -1;
    }
}

// ---------------------------------------------------------------- old note record

void OldTimeBlock::InitOldTimeBlock()
{
    AlarmTime = AlarmDate = 0.0;
    Code[0] = Code[1] = Code[2] = 0;
    Schedule = QByteArray(ScheduleSize, '\0');
    FurtherBlocks = QByteArray(FurtherBlocksSize, '\0');
}

void OldTimeBlock::Parse(const uint8_t* bytes)
{
    AlarmTime = LittleEndian::GetDouble(bytes);
    AlarmDate = LittleEndian::GetDouble(bytes + 8);
    std::memcpy(Code, bytes + TimeBlockCodeOffset, sizeof Code);
    Schedule = Field(bytes, TimeBlockScheduleOffset, ScheduleSize);
    FurtherBlocks = Field(bytes, TimeBlockFurtherOffset, FurtherBlocksSize);
}

int64_t ReadOldTimeBlock(OldTimeBlock& block, TStream& stream)
{
    try {
        std::vector<uint8_t> bytes;
        if (ReadBytes(stream, bytes, TimeBlockSize) < 0) return -2;
        block.Parse(bytes.data());
        return TimeBlockSize;
    } catch (...) {
        return -1;
    }
}

void OldNoteRecord::InitOldRecord()
{
    Time.InitOldTimeBlock();
    SoundFile = QByteArray(SoundFileSize, '\0');
    Header = QByteArray(HeaderSize, '\0');
    Text = QByteArray(TextSize, '\0');
    ReservedText = QByteArray(ReservedTextSize, '\0');
}

void OldNoteRecord::Parse(const uint8_t* bytes, const RecordLayout& layout)
{
    Time.Parse(bytes + layout.TimeBlock);
    ParseAllButTime(bytes, layout);
}

void OldNoteRecord::ParseAllButTime(const uint8_t* bytes, const RecordLayout& layout)
{
    using LittleEndian::GetInt32;
    Number = GetInt32(bytes + layout.Number);
    BackColor = GetInt32(bytes + layout.BackColor);
    HeaderColor = GetInt32(bytes + layout.HeaderColor);
    TextColor = GetInt32(bytes + layout.TextColor);
    Left = GetInt32(bytes + layout.Left);
    Top = GetInt32(bytes + layout.Top);
    Width = GetInt32(bytes + layout.Width);
    Height = GetInt32(bytes + layout.Height);
    OnTop = bytes[layout.OnTop];
    PlaySound = bytes[layout.PlaySound];
    SoundFile = Field(bytes, layout.SoundFile, SoundFileSize);
    VIP = bytes[layout.VIP];
    Header = Field(bytes, layout.Header, HeaderSize);
    Text = Field(bytes, layout.Text, TextSize);
    ReservedFlag = bytes[layout.ReservedFlag];
    ReservedText = Field(bytes, layout.ReservedText, ReservedTextSize);
    HiddenAtEdge = bytes[layout.HiddenAtEdge];
    RemindLaterTicks = GetInt32(bytes + layout.RemindLater);
}

void OldNoteRecord::PrepareTexts()
{
    for (QByteArray* text : {&SoundFile, &Header, &Text, &ReservedText})
        if (!text->isEmpty()) (*text)[text->size() - 1] = '\0';
    if (PlaySound == 0) SoundFile.fill('\0');
    if (ReservedFlag == 0) ReservedText.fill('\0');
}

Note_List::Note_List(const Clock& clock)
{
    NextDue = LastFired = clock.Now();
}

Note_List* Note_List::Assign(const Note_List* other)
{
    if (other && other != this) Record = other->Record;
    return this;
}

int64_t Note_List::ReadRecord(OldNoteRecord& record, TStream& stream)
{
    try {
        // The fields around the time block are read as the block's neighbours: the time
        // block has a reader of its own, whose failure is the record's.
        constexpr int32_t headSize = NnLayout.TimeBlock;
        constexpr int32_t tailSize = NnRecordSize - headSize - TimeBlockSize;
        std::vector<uint8_t> bytes(static_cast<size_t>(NnRecordSize));
        if (stream.Read(bytes.data(), headSize) != headSize) return -2;
        const int64_t time = ReadOldTimeBlock(record.Time, stream);
        if (time < 0) return time;
        if (stream.Read(bytes.data() + headSize + TimeBlockSize, tailSize) != tailSize) return -2;
        record.ParseAllButTime(bytes.data(), NnLayout);
        return NnRecordSize;
    } catch (...) {
        return -1;
    }
}

// ---------------------------------------------------------------- old actions

int32_t One_Action::ReadFromStream(TStream& stream)
{
    try {
        Strings.clear();
        int32_t count = 0;
        if (!stream.ReadInt32(Type) || !stream.ReadInt32(Ignored1) || !stream.ReadInt32(Ignored2)
            || !stream.ReadInt32(count))
            return -4;
        if (count < 0) return -5;
        for (int32_t i = 0; i < count; ++i) {
            QByteArray text;
            if (tvStructs::ReadAnsiStringFromStream(stream, text) < 0) return -5;
            Strings.append(text);
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t MActionList::ReadFromStream(TStream& stream)
{
    try {
        Clear();
        int32_t count = 0;
        if (!stream.ReadInt32(Number) || !stream.ReadInt32(count)) return -3;
        if (count < 0) return -4;
        // A count is never trusted for an allocation: the actions end with the file.
        for (int32_t i = 0; i < count; ++i) {
            auto action = std::make_unique<One_Action>();
            if (const int32_t r = action->ReadFromStream(stream); r != 0) return r;
            Actions.push_back(std::move(action));
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t ReadOldActionsHeader(OldActionsHeader& header, TStream& stream)
{
    try {
        char magic[ActionsMagicSize];
        if (stream.Read(magic, ActionsMagicSize) != ActionsMagicSize) return -3;
        if (std::memcmp(magic, ActionsMagic, sizeof ActionsMagic) != 0) return -4;
        if (!stream.ReadInt32(header.Version)) return -3;
        if (header.Version < 0) return -4;
        if (header.Version <= LastVersionWithoutActions) return 1;
        if (!stream.ReadInt32(header.WordA) || !stream.ReadUInt8(header.ByteB)) return -3;
        if (!stream.ReadInt32(header.Count)) return -4;
        if (!stream.ReadInt32(header.Check)) return -3;
        const uint32_t expected = uint32_t(header.Version) ^ uint32_t(header.WordA) ^ uint32_t(header.Count)
            ^ ActionsCheckMask;
        if (uint32_t(header.Check) != expected) return -4;
        return 0;
    } catch (...) {
        return -1;
    }
}

// ---------------------------------------------------------------- conversions

void tvNoteTime::ImportOld(const OldTimeBlock& block)
{
    AlarmTime.Clear();
    AlarmTime.SetDate(block.AlarmDate);
    AlarmTime.SetTime(block.AlarmTime);
    QuickBit0 = block.Code[0];
    QuickBit1 = block.Code[1];
    QuickBit2 = block.Code[2];
    if (Schedule.SetSize(ScheduleSize) == 0)
        std::memcpy(Schedule.ByteAt(0), block.Schedule.constData(), size_t(ScheduleSize));
}

void tvOneNote::ImportOld(const OldNoteRecord& record, TDateTime now)
{
    Version = StreamVersion;
    Reserved = 0;
    ExtInfo.Clear();
    Actions.Clear();
    UID.clear();
    DT_Create.Clear()->SetDateTime(now);
    DT_Change.Assign(&DT_Create);
    DT_LastAcc.Assign(&DT_Create);
    OldNumber = record.Number;
    BackColor = record.BackColor;
    HeaderColor = record.HeaderColor;
    TextColor = record.TextColor;
    Alarm.ImportOld(record.Time);
    Left = record.Left;
    Top = record.Top;
    Width = record.Width;
    Height = record.Height;
    OnTop = record.OnTop;
    PlaySound = record.PlaySound;
    SoundFile = LegacyText::FromField(record.SoundFile);
    VIP = record.VIP;
    Header = LegacyText::FromField(record.Header);
    Text = LegacyText::FromField(record.Text);
    ReservedFlag = record.ReservedFlag;
    ReservedText = LegacyText::FromField(record.ReservedText);
    HiddenAtEdge = record.HiddenAtEdge;
    RemindLaterTicks = record.RemindLaterTicks;
}

void tvNoteList::ImportOld(const Note_List& old, TDateTime now)
{
    Note.ImportOld(old.Record, now);
    Shown = old.Shown;
    SpareFlag = old.SpareFlag;
    InEditor = old.InEditor;
    ClosedByUser = old.ClosedByUser;
    Finished = old.Finished;
    DuePending = old.DuePending;
    DueNow = old.DueNow;
    DueLate = old.DueLate;
    DueHasDate = old.DueHasDate;
    DueHasTime = old.DueHasTime;
    NextDue = old.NextDue;
    HasLastFired = old.HasLastFired;
    LastFired = old.LastFired;
}

void tvNoteActionList::ImportOld(const MActionList& old)
{
    Clear();
    for (const auto& action : old.Actions) {
        for (const QByteArray& line : action->Strings) {
            const QString text = LegacyText::FromAnsi(line);
            const qsizetype bar = text.indexOf(u'|');
            tvNoteAction item;
            item.Type = action->Type;
            item.Target = bar < 0 ? text : text.left(bar);
            item.Parameters = bar < 0 ? QString() : text.mid(bar + 1);
            Add(item);
        }
    }
}
