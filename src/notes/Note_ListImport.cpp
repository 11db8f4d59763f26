// The one-time import of the older notes files into the note collection.
#include "Note_List.h"

#include "Clock.h"
#include "TStream.h"
#include "tvOldNoteList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace OldNotesFormat;

namespace {
constexpr const char* BackupSuffix = ".bak";
constexpr const char* TemporaryName = "old.tmp";
constexpr const char* RetiredSuffix = ".oldformat";
constexpr const char* DamagedSuffix = ".error";
constexpr const char* OldestSuffix = ".oldf";

// A damaged file is set aside under a name that no reader looks for; an older copy under
// that name is kept, and the file then simply keeps its own name.
void SetAside(const QString& path) { QFile::rename(path, path + DamagedSuffix); }

void ReplaceRetired(const QString& path)
{
    QFile::remove(path + RetiredSuffix);
    QFile::rename(path, path + RetiredSuffix);
}
} // namespace

void TNote::AppendImported(const Note_List& old, TDateTime now)
{
    auto element = std::make_unique<tvNoteList>(*TheClock);
    element->ImportOld(old, now);
    if (const tvFont* font = Vars ? Vars->GetHeaderFont() : nullptr) element->Note.HeaderFont.Assign(font);
    if (const tvFont* font = Vars ? Vars->GetTextFont() : nullptr) element->Note.TextFont.Assign(font);
    QByteArray uid;
    if (!Database || Database->MakeUID(element->Note, uid) != tvNotesDB::Ok) return;
    element->Note.UID = uid;
    ImportedUIDs.push_back(uid);
    Append(std::move(element));
}

int32_t TNote::ImportOldNotes(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        const QString backup = path + BackupSuffix;
        const QString temporary = QFileInfo(path).absoluteDir().filePath(TemporaryName);
        if (QFileInfo::exists(backup)) {
            if (!QFile::rename(backup, path)) return ErrOldRestore;
        } else if (QFileInfo::exists(temporary)) {
            if (!QFile::rename(temporary, OldNotesFile)) return ErrOldRestore;
        } else {
            return Ok;
        }
    }

    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) return ErrOldUnreadable;
    TDeviceStream stream(file.get());
    uint8_t header[TnHeaderSize] = {};
    if (ReadOldNotesHeader(header, stream) != NnHeaderSize) {
        file.reset();
        SetAside(path);
        return ErrOldUnreadable;
    }

    if (IsTnMagic(header)) {
        file.reset();
        switch (ImportOldestNotes()) {
        case Ok:
        case ErrOldestMissing: return Ok;
        case ErrOldestLoaded: return ErrOldUnreadable;
        case ErrOldestMove: SetAside(path); return ErrOldDamaged;
        default: return ErrOldDamaged;
        }
    }

    if (!IsNnMagic(header) || !ParseNotesHeader(header, NnHeaderSize).IsValid()) {
        file.reset();
        SetAside(path);
        return ErrOldDamaged;
    }

    try {
        Note_List buffer(*TheClock);
        const TDateTime now = buffer.NextDue;
        while (Note_List::ReadRecord(buffer.Record, stream) == NnRecordSize) {
            buffer.Record.PrepareTexts();
            AppendImported(buffer, now);
        }
    } catch (...) {
        // The notes read so far are kept.
    }
    file.reset();

    ImportOldActions();
    // The old file is retired by the save that stores its notes; until one works it keeps
    // its name, and a start that finds no stored note imports it again.
    OldNotesToRetire = path;
    return SaveNotes() == Ok ? Ok : ErrOldNotSaved;
}

void TNote::ImportOldActions()
{
    const QString palPath = Vars ? Vars->GetNotesPalPath() : QString();
    if (palPath.isEmpty()) return;
    QFile file(palPath);
    if (!file.open(QIODevice::ReadOnly)) return;
    TDeviceStream stream(&file);
    OldActionsHeader header;
    if (ReadOldActionsHeader(header, stream) != 0) return;
    // All or nothing: one damaged list costs every note its actions, never a wrong one.
    std::vector<std::unique_ptr<MActionList>> lists;
    for (int32_t i = 0; i < header.Count; ++i) {
        auto list = std::make_unique<MActionList>();
        if (list->ReadFromStream(stream) != 0) return;
        lists.push_back(std::move(list));
    }
    for (const auto& list : lists) {
        for (const auto& element : Notes) {
            if (element->Note.OldNumber != list->Number) continue;
            element->Note.Actions.ImportOld(*list);
            break;
        }
    }
}

void TNote::RetireImportedFiles()
{
    ReplaceRetired(OldNotesToRetire);
    OldNotesToRetire.clear();
    RetireOldActionsFile();
}

int32_t TNote::ImportOldestNotes()
{
    const QString oldest = OldNotesFile + OldestSuffix;
    const bool hasOld = QFileInfo::exists(OldNotesFile);
    if (!hasOld && !QFileInfo::exists(oldest)) return ErrOldestMissing;
    if (hasOld) {
        QFile::remove(oldest);
        if (!QFile::rename(OldNotesFile, oldest)) return ErrOldestMove;
    }
    if (Loaded) return ErrOldestLoaded;

    QFile file(oldest);
    if (!file.open(QIODevice::ReadOnly)) return ErrOldestMissing;
    TDeviceStream stream(&file);
    uint8_t header[TnHeaderSize] = {};
    if (stream.Read(header, TnHeaderSize) != TnHeaderSize) return ErrOldestLoaded;
    if (!IsTnMagic(header) || !ParseNotesHeader(header, TnHeaderSize).IsValid()) return ErrOldestDamaged;

    int32_t lastRead = 0;
    try {
        Note_List buffer(*TheClock);
        const TDateTime now = buffer.NextDue;
        std::vector<uint8_t> bytes(static_cast<size_t>(TnRecordSize));
        while ((lastRead = stream.Read(bytes.data(), TnRecordSize)) == TnRecordSize) {
            buffer.Record.Parse(bytes.data(), TnLayout);
            buffer.Record.PrepareTexts();
            buffer.Record.RemindLaterTicks = -1;
            AppendImported(buffer, now);
        }
    } catch (...) {
        lastRead = -1;
    }
    file.close();
    if (lastRead != 0) {
        // A cut record means the file is not the one that was written: nothing of it is kept.
        Clear();
        return ErrOldestDamaged;
    }
    ChangeCount = 0;
    Loaded = true;
    return Flush() == Ok ? Ok : ErrOldestNotSaved;
}

int32_t TNote::ApplyFontsToImportedNotes(const tvFont& header, const tvFont& text)
{
    int32_t changed = 0;
    for (const QByteArray& uid : ImportedUIDs) {
        tvNoteList* element = Find(uid);
        if (!element) continue;
        if (!element->Note.HeaderFont.IsDifferent(&header) && !element->Note.TextFont.IsDifferent(&text)) continue;
        element->Note.HeaderFont.Assign(&header);
        element->Note.TextFont.Assign(&text);
        ++changed;
    }
    ImportedUIDs.clear();
    if (changed > 0) SaveNotes();
    return changed;
}
