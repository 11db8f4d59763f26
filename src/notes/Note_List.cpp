#include "Note_List.h"

#include "Clock.h"
#include "TStream.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
constexpr int32_t RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct SkinDefinition {
    const char* Name;
    int32_t TileIndex;
    int32_t BackColor, HeaderColor, TextColor;
};
constexpr SkinDefinition BuiltInSkins[TNote::BuiltInSkinCount] = {
    {"Classic paper", 0, RGB(250, 250, 200), RGB(160, 70, 160), RGB(0, 0, 0)},
    {"Bubbles", 1, RGB(230, 230, 230), RGB(0, 0, 0), RGB(100, 100, 100)},
    {"School", 2, RGB(240, 170, 255), RGB(0, 0, 160), RGB(0, 0, 0)},
    {"Squares", 3, RGB(165, 255, 255), RGB(64, 0, 128), RGB(0, 0, 0)},
};
constexpr const char* SkinAuthor = "Tolvane Soft";
constexpr const char* SkinContact = "Tolvane Notes";

constexpr const char* RetiredActionsSuffix = ".oldformat";
} // namespace

TNote::TNote(TNoteVars* vars, const QString& oldNotesFile, const QString& databasePath)
    : TNote(vars, oldNotesFile, databasePath, SystemClock::Instance())
{
}

TNote::TNote(TNoteVars* vars, const QString& oldNotesFile, const QString& databasePath, const Clock& clock)
    : DatabasePath(databasePath), Vars(vars), OldNotesFile(oldNotesFile), TheClock(&clock)
{
    for (const SkinDefinition& d : BuiltInSkins) {
        auto skin = std::make_unique<TSkin>();
        skin->Name = d.Name;
        skin->Author = SkinAuthor;
        skin->Contact = SkinContact;
        skin->TileIndex = d.TileIndex;
        skin->BackColor = d.BackColor;
        skin->HeaderColor = d.HeaderColor;
        skin->TextColor = d.TextColor;
        Skins.push_back(std::move(skin));
    }
}

TNote::~TNote()
{
    if (ChangeCount > 0) Flush();
    Loaded = false;
    Clear();
}

// ---------------------------------------------------------------- loading and closing

int32_t TNote::Load()
{
    if (Loaded) return ErrAlreadyLoaded;
    ImportedUIDs.clear();
    OldNotesToRetire.clear();
    if (QFileInfo::exists(DatabasePath)) {
        if (OpenDatabase(DatabasePath) != Ok) return ErrOpen;
        if (LoadNotes() != Ok) return ErrLoad;
        // An earlier import that could not store its notes left the old file under its name.
        if (Notes.empty() && QFileInfo::exists(OldNotesFile)) ImportOldNotes(OldNotesFile);
    } else {
        if (CreateDatabase(DatabasePath) != Ok) return ErrOpen;
        ImportOldNotes(OldNotesFile);
    }
    // The actions belong to notes not yet stored while the old notes file waits.
    if (OldNotesToRetire.isEmpty()) RetireOldActionsFile();
    ChangeCount = 0;
    Loaded = true;
    return Ok;
}

void TNote::RetireOldActionsFile()
{
    const QString actions = Vars ? Vars->GetNotesPalPath() : QString();
    if (actions.isEmpty() || !QFileInfo::exists(actions)) return;
    const QString retired = actions + RetiredActionsSuffix;
    QFile::remove(retired);
    QFile::rename(actions, retired);
}

int32_t TNote::Close()
{
    // After a failed load the list is empty: saving it would delete every stored note.
    if (Loaded) {
        SaveNotes();
        SaveOptions();
        SaveSettings();
    }
    Clear();
    Loaded = false;
    Database.reset();
    OldNotesToRetire.clear();
    ImportedUIDs.clear();
    return Ok;
}

// ---------------------------------------------------------------- notes

void TNote::RebuildIndex() const
{
    ByUID.clear();
    ByUID.reserve(qsizetype(Notes.size()));
    // The first element of a UID wins, as a walk of the list would find it: from the back,
    // each insert of a UID replaces the one of a later element.
    for (size_t i = Notes.size(); i-- > 0;) ByUID.insert(Notes[i]->Note.UID, i);
}

tvNoteList* TNote::Find(const QByteArray& uid) const
{
    // The index holds places, checked against the list: elements put into or taken out of
    // the list past it (older imports, tests) are found by a walk, which renews it.
    const auto it = ByUID.constFind(uid);
    if (it != ByUID.cend() && *it < Notes.size() && Notes[*it]->Note.UID == uid) return Notes[*it].get();
    for (size_t i = 0; i < Notes.size(); ++i) {
        if (Notes[i]->Note.UID != uid) continue;
        RebuildIndex();
        return Notes[i].get();
    }
    return nullptr;
}

void TNote::Append(std::unique_ptr<tvNoteList> element)
{
    if (!ByUID.contains(element->Note.UID)) ByUID.insert(element->Note.UID, Notes.size());
    Notes.push_back(std::move(element));
}

int32_t TNote::GetNote(const QByteArray& uid, tvNoteList& note) const
{
    try {
        const tvNoteList* element = Find(uid);
        if (!element) return ErrMissing;
        note.Assign(element);
        return Ok;
    } catch (...) {
        return ErrRaised;
    }
}

QByteArray TNote::AddNote(tvNoteList& note)
{
    try {
        if (!Database) return {};
        auto element = std::make_unique<tvNoteList>(note);
        QByteArray uid;
        if (Database->MakeUID(element->Note, uid) != tvNotesDB::Ok) return {};
        element->Note.UID = uid;
        note.Note.UID = uid;
        tvNoteList* added = element.get();
        Append(std::move(element));
        Notify(uid, NoteAdded, added);
        return uid;
    } catch (...) {
        return {};
    }
}

QByteArray TNote::AddNewNote(tvOneNote& note)
{
    try {
        if (!Database) return {};
        QByteArray uid;
        if (Database->MakeUID(note, uid) != tvNotesDB::Ok) return {};
        note.UID = uid;
        auto element = std::make_unique<tvNoteList>(*TheClock);
        element->Note.Assign(&note);
        tvNoteList* added = element.get();
        Append(std::move(element));
        Notify(uid, NoteAdded, added);
        return uid;
    } catch (...) {
        return {};
    }
}

int32_t TNote::UpdateNote(const QByteArray& uid, const tvNoteList& note)
{
    try {
        const QByteArray id = uid;
        tvNoteList* element = Find(id);
        if (!element) return ErrMissing;
        UpdateElement(element, id, note);
        return Ok;
    } catch (...) {
        return ErrRaised;
    }
}

int32_t TNote::DeleteNote(const QByteArray& uid)
{
    try {
        const QByteArray id = uid;
        for (auto it = Notes.begin(); it != Notes.end(); ++it) {
            if ((*it)->Note.UID != id) continue;
            Notes.erase(it);
            // The places after it moved up.
            RebuildIndex();
            Notify(id, NoteDeleted, nullptr);
            return Ok;
        }
        return ErrMissing;
    } catch (...) {
        return ErrRaised;
    }
}

int32_t TNote::MoveToTrash(const QByteArray& uid)
{
    try {
        const QByteArray id = uid;
        tvNoteList* element = Find(id);
        if (!element) return ErrMissing;
        element->SetInTrash(true);
        element->Shown = 0;
        element->InEditor = 0;
        element->ClosedByUser = 0;
        Notify(id, NoteTrashed, element);
        return Ok;
    } catch (...) {
        return ErrRaised;
    }
}

int32_t TNote::Clear()
{
    try {
        Notes.clear();
        ByUID.clear();
        Changed.clear();
        // With no cached rows to compare with, a save that this change starts deletes nothing.
        if (Database) Database->ClearCache();
        Notify(QByteArray(), NotesCleared, nullptr);
        return Ok;
    } catch (...) {
        return ErrRaised;
    }
}

void TNote::UpdateElement(tvNoteList* element, const QByteArray& uid, const tvNoteList& note)
{
    const bool differs = element->Note.IsDifferent(&note.Note);
    // An element handed back as its own source was changed in place: no comparison sees that
    // change, so the next automatic save looks at it.
    if (Loaded && &note == element && !uid.isEmpty()) Changed.insert(uid);
    element->Assign(&note);
    Notify(uid, differs ? NoteChanged : NoteUnchanged, element);
}

void TNote::VisitRunState(const tvScheduleEvaluator::NoteVisitor& visit)
{
    // By index: a receiver of the change notification may change the list.
    for (size_t i = 0; i < Notes.size(); ++i) {
        tvNoteList* element = Notes[i].get();
        if (!visit(*element)) continue;
        try {
            const QByteArray uid = element->Note.UID;
            Notify(uid, NoteUnchanged, element);
        } catch (...) {
        }
    }
}

void TNote::Notify(const QByteArray& uid, int32_t code, tvNoteList* note)
{
    // The save comes first, so that a failed one is tried again by every later change.
    if (Loaded) {
        if (code != NoteUnchanged) {
            ++ChangeCount;
            if (!uid.isEmpty()) Changed.insert(uid);
        }
        if (ChangeCount >= AutoSaveThreshold) {
            // Nothing else changed since the last save, so nothing else is looked at.
            if (SaveChanges() == Ok) {
                SaveFailing = false;
                ChangeCount = 0;
            } else {
                ReportSaveFailure();
            }
        }
    }
    if (OnChange) OnChange(uid, code == NoteUnchanged ? int32_t(NoteChanged) : code, note);
}

// ---------------------------------------------------------------- storage

int32_t TNote::SaveNotes()
{
    if (!Database) return ErrNoDatabase;
    try {
        const int32_t result = Database->SaveNotes(Notes);
        // Every change is in the store's cache now, written or waiting for the next write.
        Changed.clear();
        if (result == Ok && !OldNotesToRetire.isEmpty()) RetireImportedFiles();
        return result;
    } catch (...) {
        return ErrRaised;
    }
}

int32_t TNote::SaveChanges()
{
    if (!Database) return ErrNoDatabase;
    // Imported notes were never counted as changes: the whole list goes.
    if (!OldNotesToRetire.isEmpty()) return SaveNotes();
    try {
        std::vector<std::pair<QByteArray, const tvOneNote*>> changes;
        changes.reserve(size_t(Changed.size()));
        for (const QByteArray& uid : Changed) {
            const tvNoteList* element = Find(uid);
            changes.emplace_back(uid, element ? &element->Note : nullptr);
        }
        MostChangesSaved = std::max<int64_t>(MostChangesSaved, int64_t(changes.size()));
        const int32_t result = Database->SaveChanges(changes);
        Changed.clear();
        return result;
    } catch (...) {
        return ErrRaised;
    }
}

void TNote::ReportSaveFailure()
{
    if (SaveFailing) return;
    SaveFailing = true;
    const QString reason = Database ? Database->LastError : QString();
    if (OnSaveFailed) OnSaveFailed(reason);
}

int32_t TNote::Flush()
{
    if (SaveNotes() != Ok) {
        ReportSaveFailure();
        return ErrFlushFailed;
    }
    SaveFailing = false;
    ChangeCount = 0;
    return Ok;
}

int32_t TNote::FlushIfDirty()
{
    // The front end changes elements in place (remind-later counts, fired reminders)
    // without a counted change; the save compares every note, so nothing of that is lost.
    if (Loaded || ChangeCount > 0) return Flush();
    return Ok;
}

int32_t TNote::LoadNotes()
{
    if (!Database) return ErrNoDatabase;
    Clear();
    int32_t result = ErrRaised;
    try {
        result = Database->LoadNotes(Notes);
    } catch (...) {
        Notes.clear();
    }
    // Made by the first lookup, after the start-up rather than in it.
    ByUID.clear();
    Changed.clear();
    // The rows read before the failure would otherwise count as stored notes that left the
    // list, and any later save (a stale change count, the timer) would delete them.
    if (result != Ok) Database->ClearCache();
    return result;
}

int32_t TNote::StartDatabase(const QString& path, bool create)
{
    Database.reset();
    Database = std::make_unique<tvNotesDB>(path, path, *TheClock);
    if ((create ? Database->Create() : Database->Open()) != tvNotesDB::Ok) return ErrOpen;
    LoadOptions();
    LoadSettings();
    return Ok;
}

int32_t TNote::CreateDatabase(const QString& path) { return StartDatabase(path, true); }

int32_t TNote::OpenDatabase(const QString& path) { return StartDatabase(path, false); }

template <class Stream>
int32_t TNote::OnStream(int32_t (tvNotesDB::*operation)(Stream&), TMemoryStream* (TNoteVars::*stream)())
{
    TMemoryStream* bytes = Vars ? (Vars->*stream)() : nullptr;
    if (!Database || !bytes) return ErrNoDatabase;
    return (Database.get()->*operation)(*bytes);
}

int32_t TNote::LoadOptions() { return OnStream(&tvNotesDB::ReadOptions, &TNoteVars::GetUiStateStream); }
int32_t TNote::SaveOptions() { return OnStream(&tvNotesDB::WriteOptions, &TNoteVars::GetUiStateStream); }
int32_t TNote::LoadSettings() { return OnStream(&tvNotesDB::ReadSettings, &TNoteVars::GetSettingsStream); }
int32_t TNote::SaveSettings() { return OnStream(&tvNotesDB::WriteSettings, &TNoteVars::GetSettingsStream); }

int32_t TNote::DeleteSettings()
{
    if (!Database) return ErrNoDatabase;
    return Database->DeleteSettings();
}

const TSkin& TNote::SkinFor(int32_t number) const
{
    if (number < 0 || number >= int32_t(Skins.size())) number = 0;
    return *Skins[size_t(number)];
}
