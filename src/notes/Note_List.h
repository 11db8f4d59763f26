#pragma once
// The note collection: every note of the running program, the trash included, addressed by
// its UID, stored in "notes.db", with one change notification and an automatic save after
// every fifth counted change. Also the four built-in note skins.
#include "tvNoteList.h"
#include "tvNotesDB.h"
#include "tvScheduleEvaluator.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class TMemoryStream;
class Note_List; // the older note record, tvOldNoteList.h

// The codes handed to TNote::OnChange. NoteUnchanged is never delivered: receivers see it
// as NoteChanged.
enum TNoteChangeKind : int32_t {
    NoteAdded = 1,
    NoteChanged = 2,
    NoteDeleted = 3,
    NotesCleared = 4,
    NoteUnchanged = 5,
    NoteTrashed = 7
};

// What the collection takes from the program state; the program state implements it.
class TNoteVars {
public:
    virtual ~TNoteVars() = default;
    // The bytes of the user-interface state store (row of pOptions).
    virtual TMemoryStream* GetUiStateStream() = 0;
    // The bytes of the settings store (row of pSettings).
    virtual TMemoryStream* GetSettingsStream() = 0;
    // The older actions file "notes.pal".
    virtual QString GetNotesPalPath() const = 0;
    // The note fonts of the settings, given to notes imported from older files; none leaves
    // the fonts of a new record.
    virtual const tvFont* GetHeaderFont() const { return nullptr; }
    virtual const tvFont* GetTextFont() const { return nullptr; }
};

class TSkin {
public:
    QByteArray Name;
    QByteArray Author;
    QByteArray Contact;
    int32_t TileIndex = 0;
    int32_t BackColor = 0;
    int32_t HeaderColor = 0;
    int32_t TextColor = 0;
};

class TNote {
public:
    static constexpr int32_t BuiltInSkinCount = 4;
    static constexpr int32_t DefaultAutoSaveThreshold = 5;

    static constexpr int32_t Ok = 0;
    static constexpr int32_t ErrRaised = -1;       // an error raised inside the operation
    static constexpr int32_t ErrAlreadyLoaded = -1;
    static constexpr int32_t ErrMissing = -2;      // no note with that identifier
    static constexpr int32_t ErrNoDatabase = -2;
    static constexpr int32_t ErrFlushFailed = -2;
    static constexpr int32_t ErrOpen = -5;
    static constexpr int32_t ErrLoad = -8;

    // ImportOldNotes: the old notes file cannot be opened or its header read; it is damaged
    // or of an unknown kind; a file left under a temporary name cannot be moved back; the
    // imported notes cannot be saved (the old file then keeps its name until a save works).
    static constexpr int32_t ErrOldUnreadable = -11;
    static constexpr int32_t ErrOldDamaged = -12;
    static constexpr int32_t ErrOldRestore = -13;
    static constexpr int32_t ErrOldNotSaved = -14;
    // ImportOldestNotes.
    static constexpr int32_t ErrOldestLoaded = -1;
    static constexpr int32_t ErrOldestDamaged = -2;
    static constexpr int32_t ErrOldestMissing = -3;
    static constexpr int32_t ErrOldestMove = -4;
    static constexpr int32_t ErrOldestNotSaved = -5;

    // identifier, change code, the element or none.
    using ChangeHandler = std::function<void(const QByteArray& uid, int32_t code, tvNoteList* note)>;

    TNote(TNoteVars* vars, const QString& oldNotesFile, const QString& databasePath);
    TNote(TNoteVars* vars, const QString& oldNotesFile, const QString& databasePath, const Clock& clock);
    TNote(const TNote&) = delete;
    TNote& operator=(const TNote&) = delete;
    ~TNote();

    // 0; -1 when already loaded; -5 the database cannot be opened or created; -8 the stored
    // notes cannot all be read (then none is loaded and nothing is written back).
    int32_t Load();
    int32_t Close();

    // The one-time import of the older notes file at `path` ("NN" with the actions of
    // "notes.pal", or the oldest "TN"), and of the "TN" file at OldNotesFile.
    int32_t ImportOldNotes(const QString& path);
    int32_t ImportOldestNotes();
    // The import runs before the settings are loaded: once they are, this gives the notes
    // imported by the last Load the settings' note fonts and saves them. The count changed.
    int32_t ApplyFontsToImportedNotes(const tvFont& header, const tvFont& text);

    int32_t Count() const { return int32_t(Notes.size()); }
    int32_t GetNote(const QByteArray& uid, tvNoteList& note) const;
    // The element itself, without a copy, for loops that only read it; null when missing.
    const tvNoteList* PeekNote(const QByteArray& uid) const { return Find(uid); }
    QByteArray AddNote(tvNoteList& note);
    QByteArray AddNewNote(tvOneNote& note);
    int32_t UpdateNote(const QByteArray& uid, const tvNoteList& note);
    int32_t DeleteNote(const QByteArray& uid);
    int32_t MoveToTrash(const QByteArray& uid);
    int32_t Clear();

    // The note walk of tvScheduleEvaluator::RecomputeAllReminders, whose visitor changes only
    // the run-time state of the notes, never their records, and nothing where it returns
    // false: each element is visited in place, in order, and each one for which it returns
    // true is stored as updated without difference.
    void VisitRunState(const tvScheduleEvaluator::NoteVisitor& visit);

    // Compares and writes every note.
    int32_t SaveNotes();
    // The automatic save: writes the notes changed since the last save, and no other.
    int32_t SaveChanges();
    int32_t Flush();
    // Also writes what the front end changed in elements directly, which no change counted.
    int32_t FlushIfDirty();
    int32_t LoadNotes();
    int32_t CreateDatabase(const QString& path);
    int32_t OpenDatabase(const QString& path);
    int32_t LoadOptions();
    int32_t SaveOptions();
    int32_t LoadSettings();
    int32_t SaveSettings();
    int32_t DeleteSettings();

    // The skin of a schedule block's skin number; a number outside 0..3 is skin 0.
    const TSkin& SkinFor(int32_t number) const;

    ChangeHandler OnChange;
    // Told when a save of the notes fails after one that worked (or as the first): the store's
    // reason in words. Later failures in a row stay quiet; the changes wait for a later save.
    std::function<void(const QString& reason)> OnSaveFailed;
    bool SaveFailing = false;
    // The most notes that one automatic save was handed.
    int64_t MostChangesSaved = 0;
    int32_t ChangeCount = 0;
    int32_t AutoSaveThreshold = DefaultAutoSaveThreshold;
    bool Loaded = false;
    QString DatabasePath;
    std::unique_ptr<tvNotesDB> Database;
    TNoteVars* Vars;
    tvNoteListItems Notes;
    QString OldNotesFile;
    std::vector<std::unique_ptr<TSkin>> Skins;
    // Identifiers of the notes imported by the last Load.
    std::vector<QByteArray> ImportedUIDs;
    // An imported "NN" file whose notes are not yet stored: retired by the first save that works.
    QString OldNotesToRetire;

private:
    void Notify(const QByteArray& uid, int32_t code, tvNoteList* note);
    tvNoteList* Find(const QByteArray& uid) const;
    void Append(std::unique_ptr<tvNoteList> element);
    // Tells OnSaveFailed of the first failure after a save that worked.
    void ReportSaveFailure();
    void RebuildIndex() const;
    // UID to its first place in Notes; renewed when the list was changed past it.
    mutable QHash<QByteArray, size_t> ByUID;
    // Notes changed, added or deleted since the last save.
    QSet<QByteArray> Changed;
    void UpdateElement(tvNoteList* element, const QByteArray& uid, const tvNoteList& note);
    int32_t StartDatabase(const QString& path, bool create);
    void RetireOldActionsFile();
    void RetireImportedFiles();
    void AppendImported(const Note_List& old, TDateTime now);
    void ImportOldActions();
    template <class Stream>
    int32_t OnStream(int32_t (tvNotesDB::*operation)(Stream&), TMemoryStream* (TNoteVars::*stream)());

    const Clock* TheClock;
};
