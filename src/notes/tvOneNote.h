#pragma once
// The persistent note record and its byte format, the note stream version 1.
#include "tvNoteActionList.h"
#include "tvNoteTime.h"
#include "tvStructs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class OldNoteRecord;
class TStream;

class tvOneNote {
public:
    static constexpr uint32_t StreamVersion = 1;

    tvOneNote() = default;
    tvOneNote(const tvOneNote& other) { Assign(&other); }
    tvOneNote& operator=(const tvOneNote& other) { Assign(&other); return *this; }

    tvOneNote* Assign(const tvOneNote* other);
    bool IsDifferent(const tvOneNote* other) const;
    // The byte count; -2 a short write or a failed part; -1 a raised error.
    int64_t WriteToStream(TStream& stream) const;
    // The byte count; -2 a short read or a failed part; -3 a version other than 1 or a text
    // or UID length outside 0..100,000,000; -1 a raised error. A failed read leaves the
    // record partly filled.
    int64_t ReadFromStream(TStream& stream);
    // A note of an older notes file, made at `now`; the fonts are left to the caller.
    void ImportOld(const OldNoteRecord& record, TDateTime now);
    // 0, or -1 when the stream could not be written (the blob is then unchanged).
    int32_t SaveToBlob(tvExtInfo& blob) const;
    // 0 when the note could be read from the blob's start, else -1.
    int32_t LoadFromBlob(const tvExtInfo& blob);

    uint32_t Version = StreamVersion;
    uint32_t Reserved = 0;
    tvTVDateTime DT_Create;
    tvTVDateTime DT_Change;
    tvTVDateTime DT_LastAcc;
    QByteArray UID;
    int32_t OldNumber = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t RemindLaterTicks = 0;
    int32_t BackColor = 0;
    int32_t HeaderColor = 0;
    int32_t TextColor = 0;
    QString SoundFile;
    QString Header;
    QString Text;
    QString ReservedText;
    uint8_t ReservedFlag = 0;
    uint8_t OnTop = 0;
    uint8_t PlaySound = 0;
    uint8_t VIP = 0;
    uint8_t HiddenAtEdge = 0;
    tvFont HeaderFont;
    tvFont TextFont;
    tvNoteTime Alarm;
    tvNoteActionList Actions;
    tvExtInfo ExtInfo;
};
