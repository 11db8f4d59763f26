#include "tvOneNote.h"

#include "TStream.h"
#include "tvNoteStreamText.h"

#include <cstring>

tvOneNote* tvOneNote::Assign(const tvOneNote* other)
{
    if (other == this || !other) return this;
    Version = other->Version;
    Reserved = other->Reserved;
    DT_Create.Assign(&other->DT_Create);
    DT_Change.Assign(&other->DT_Change);
    DT_LastAcc.Assign(&other->DT_LastAcc);
    UID = other->UID;
    OldNumber = other->OldNumber;
    Left = other->Left;
    Top = other->Top;
    Width = other->Width;
    Height = other->Height;
    RemindLaterTicks = other->RemindLaterTicks;
    BackColor = other->BackColor;
    HeaderColor = other->HeaderColor;
    TextColor = other->TextColor;
    SoundFile = other->SoundFile;
    Header = other->Header;
    Text = other->Text;
    ReservedText = other->ReservedText;
    ReservedFlag = other->ReservedFlag;
    OnTop = other->OnTop;
    PlaySound = other->PlaySound;
    VIP = other->VIP;
    HiddenAtEdge = other->HiddenAtEdge;
    HeaderFont.Assign(&other->HeaderFont);
    TextFont.Assign(&other->TextFont);
    Alarm.Assign(&other->Alarm);
    Actions.Assign(&other->Actions);
    ExtInfo.Assign(&other->ExtInfo);
    return this;
}

bool tvOneNote::IsDifferent(const tvOneNote* other) const
{
    if (other == this) return false;
    if (!other) return true;
    return DT_Create.IsDifferent(&other->DT_Create) || DT_Change.IsDifferent(&other->DT_Change)
        || DT_LastAcc.IsDifferent(&other->DT_LastAcc) || Version != other->Version
        || Reserved != other->Reserved || UID != other->UID || OldNumber != other->OldNumber
        || BackColor != other->BackColor || HeaderColor != other->HeaderColor
        || TextColor != other->TextColor || Alarm.IsDifferent(&other->Alarm) || Left != other->Left
        || Top != other->Top || Width != other->Width || Height != other->Height
        || ReservedFlag != other->ReservedFlag || OnTop != other->OnTop || PlaySound != other->PlaySound
        || VIP != other->VIP || HiddenAtEdge != other->HiddenAtEdge
        || RemindLaterTicks != other->RemindLaterTicks || SoundFile != other->SoundFile
        || Header != other->Header || Text != other->Text || ReservedText != other->ReservedText
        || HeaderFont.IsDifferent(&other->HeaderFont) || TextFont.IsDifferent(&other->TextFont)
        || Actions.IsDifferent(&other->Actions) || ExtInfo.IsDifferent(&other->ExtInfo);
}

int64_t tvOneNote::WriteToStream(TStream& stream) const
{
    try {
        if (!stream.WriteUInt32(Version) || !stream.WriteUInt32(Reserved)) return -2;
        for (const tvTVDateTime* date : {&DT_Create, &DT_Change, &DT_LastAcc})
            if (date->WriteToStream(stream) != 8) return -2;
        for (int32_t value : {OldNumber, Left, Top, Width, Height, RemindLaterTicks, BackColor, HeaderColor, TextColor})
            if (!stream.WriteInt32(value)) return -2;
        for (uint8_t value : {ReservedFlag, OnTop, PlaySound, VIP, HiddenAtEdge})
            if (!stream.WriteUInt8(value)) return -2;
        int64_t total = 4 + 4 + 3 * 8 + 9 * 4 + 5;

        for (const QString* text : {&SoundFile, &Header, &Text, &ReservedText}) {
            const int64_t n = tvNoteStreamText::WriteWide(stream, *text);
            if (n < 0) return -2;
            total += n;
        }
        const int64_t uid = tvNoteStreamText::WriteAnsi(stream, UID);
        if (uid < 0) return -2;
        total += uid;

        for (const tvFont* font : {&HeaderFont, &TextFont}) {
            const int32_t n = font->WriteToStream(stream);
            if (n <= 0) return -2;
            total += n;
        }
        const int64_t alarm = Alarm.WriteToStream(stream);
        if (alarm <= 0) return -2;
        const int64_t actions = Actions.WriteToStream(stream);
        if (actions <= 0) return -2;
        const int32_t extra = ExtInfo.WriteToStream(stream);
        if (extra <= 0) return -2;
        return total + alarm + actions + extra;
    } catch (...) {
        return -1;
    }
}

int64_t tvOneNote::ReadFromStream(TStream& stream)
{
    try {
        if (!stream.ReadUInt32(Version)) return -2;
        if (Version != StreamVersion) return -3;
        if (!stream.ReadUInt32(Reserved)) return -2;
        for (tvTVDateTime* date : {&DT_Create, &DT_Change, &DT_LastAcc})
            if (date->ReadFromStream(stream) != 8) return -2;
        for (int32_t* value : {&OldNumber, &Left, &Top, &Width, &Height, &RemindLaterTicks, &BackColor, &HeaderColor, &TextColor})
            if (!stream.ReadInt32(*value)) return -2;
        for (uint8_t* value : {&ReservedFlag, &OnTop, &PlaySound, &VIP, &HiddenAtEdge})
            if (!stream.ReadUInt8(*value)) return -2;
        int64_t total = 4 + 4 + 3 * 8 + 9 * 4 + 5;

        for (QString* text : {&SoundFile, &Header, &Text, &ReservedText}) {
            const int64_t n = tvNoteStreamText::ReadWide(stream, *text);
            if (n < 0) return n;
            total += n;
        }
        const int64_t uid = tvNoteStreamText::ReadAnsi(stream, UID);
        if (uid < 0) return uid;
        total += uid;

        // Whatever a nested reader answers, its failure is a damaged note stream: -2.
        for (tvFont* font : {&HeaderFont, &TextFont}) {
            const int32_t n = font->ReadFromStream(stream);
            if (n <= 0) return -2;
            total += n;
        }
        const int64_t alarm = Alarm.ReadFromStream(stream);
        if (alarm <= 0) return -2;
        const int64_t actions = Actions.ReadFromStream(stream);
        if (actions <= 0) return -2;
        const int32_t extra = ExtInfo.ReadFromStream(stream);
        if (extra <= 0) return -2;
        return total + alarm + actions + extra;
    } catch (...) {
        return -1;
    }
}

int32_t tvOneNote::SaveToBlob(tvExtInfo& blob) const
{
    try {
        TMemoryStream stream;
        if (WriteToStream(stream) <= 0) return -1;
        const QByteArray& bytes = stream.Bytes();
        if (!tvStructs::LengthInRange(bytes.size())) return -1;
        tvExtInfo out;
        if (out.SetSize(int32_t(bytes.size())) != 0) return -1;
        if (bytes.size() > 0) std::memcpy(out.Data.get(), bytes.constData(), size_t(bytes.size()));
        blob.Size = out.Size;
        blob.Data = std::move(out.Data);
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t tvOneNote::LoadFromBlob(const tvExtInfo& blob)
{
    try {
        if (blob.Size <= 0 || !blob.Data) return -1;
        TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(blob.Data.get()), blob.Size));
        stream.Seek(0);
        return ReadFromStream(stream) > 0 ? 0 : -1;
    } catch (...) {
        return -1;
    }
}
