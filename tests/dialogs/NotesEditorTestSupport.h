#pragma once
// The notes editor over a real notes.db, with a stand-in panel that records what the editor
// asks of it: its clock, New, the Editor action, note windows, note dialogs and the lock.
#include "tvNotesEditorForm.h"

#include "../appstate/StandInPanel.h"
#include "../notes/NotesDbTestSupport.h"
#include "../support/FakeClock.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "SystemFolders.h"
#include "tvNoteDialogs.h"
#include "tvNoteList.h"
#include "tvNotesMainClasses.h"
#include "tvProgramOptions.h"
#include "tvScheduleBlock.h"
#include "tvScheduleEvaluator.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRecursiveMutex>
#include <QTreeView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>

// A desktop note window that records the editor's calls and removes its note as a real one does.
class FakeNoteWindow : public tvNoteWindowView {
public:
    FakeNoteWindow(TNote* notes, const QByteArray& uid, QStringList& log) : Notes(notes), Uid(uid), Log(log) {}
    void ApplyLanguage() override {}
    QWidget* Widget() override { return &Frame; }
    void ApplyEditorFont() override {}
    QByteArray UID() const override { return Uid; }
    void HideNote() override
    {
        Log << "HideNote " + QString::fromLatin1(Uid);
        tvNoteList record;
        if (Notes->GetNote(Uid, record) != TNote::Ok) return;
        record.Shown = 0;
        Notes->UpdateNote(Uid, record);
    }
    void CloseAnimated() override { Log << "CloseAnimated " + QString::fromLatin1(Uid); }
    void RemoveNote(tvNoteList& record, bool useTrash) override
    {
        Log << QStringLiteral("RemoveNote %1 %2").arg(QString::fromLatin1(record.Note.UID)).arg(useTrash);
        Removed = true;
        if (useTrash) Notes->MoveToTrash(record.Note.UID);
        else Notes->DeleteNote(record.Note.UID);
    }
    TNote* Notes;
    QByteArray Uid;
    QStringList& Log;
    QWidget Frame;
    bool Removed = false;
};

// The panel as the editor sees it.
class EditorPanel : public StandInPanel {
public:
    EditorPanel() { EditorCommand.setEnabled(true); }
    const Clock* TheClock() override { return Time; }
    // The save dialog: the names it proposed; every one cancelled.
    std::optional<QString> RunSaveDialog(const QString& name) override
    {
        SaveAsked << name;
        return std::nullopt;
    }
    QStringList SaveAsked;
    void NewNoteExecute() override { ++NewNotes; }
    QAction* EditorAction() override { return &EditorCommand; }
    void NotesEditorClosed(tvNotesEditorView* editor) override
    {
        if (editor == Open) Open = nullptr;
        EditorCommand.setEnabled(true);
    }
    tvNotesEditorView* NotesEditor() override { return Open; }
    std::vector<tvNoteWindowView*> NoteWindows() override
    {
        std::vector<tvNoteWindowView*> views;
        for (const auto& w : Windows)
            if (!w->Removed) views.push_back(w.get());
        return views;
    }
    void OpenNoteWindow(const QByteArray& uid, bool) override
    {
        Log << "Open " + QString::fromLatin1(uid);
        if (Walks > 0) ++OpenedInWalk;
        tvNoteList record;
        if (Core->Notes->GetNote(uid, record) != TNote::Ok) return;
        record.Shown = 1;
        Core->Notes->UpdateNote(uid, record);
        AddWindow(uid);
        if (AfterOpen) AfterOpen();
    }
    FakeNoteWindow* AddWindow(const QByteArray& uid)
    {
        Windows.push_back(std::make_unique<FakeNoteWindow>(Core->Notes.get(), uid, Log));
        return Windows.back().get();
    }
    int32_t AddNoteDialog(tvNoteDialogView* dialog) override
    {
        Dialogs.push_back(dialog);
        return int32_t(Dialogs.size()) - 1;
    }
    void RemoveNoteDialog(tvNoteDialogView* dialog) override { std::erase(Dialogs, dialog); }
    int32_t CloseNoteDialogOfNote(const QByteArray& uid, bool close) override
    {
        for (tvNoteDialogView* dialog : Dialogs) {
            if (dialog->NoteUID() != uid) continue;
            std::erase(Dialogs, dialog);
            Log << QStringLiteral("CloseDialog %1 deleting %2").arg(QString::fromLatin1(uid)).arg(Deleting);
            if (close) {
                dialog->SetClosedByMainForm();
                dialog->CloseDialog();
            }
            return 0;
        }
        return -2;
    }
    void SetDeletingNotes(bool on) override { Deleting = on; }
    bool DeletingNotes() override { return Deleting; }
    QRecursiveMutex* MainLock() override { return &Lock; }
    bool HasNoteWindowList() override { return true; }
    void CheckDueReminders() override
    {
        ++DueChecks;
        if (DuringDueCheck) DuringDueCheck();
    }
    void SuspendTopmost() override { ++Suspended; }
    void RestoreTopmost() override { ++Restored; }
    void NoteOpeningWalk(bool begins) override { Walks += begins ? 1 : -1; }
    bool CloseWaiting() override { return CloseAsked; }

    const Clock* Time = nullptr;
    QAction EditorCommand;
    tvNotesEditorView* Open = nullptr;
    int NewNotes = 0, DueChecks = 0, Suspended = 0, Restored = 0, Walks = 0, OpenedInWalk = 0;
    bool Deleting = false, CloseAsked = false;
    QRecursiveMutex Lock;
    QStringList Log;
    std::vector<std::unique_ptr<FakeNoteWindow>> Windows;
    std::vector<tvNoteDialogView*> Dialogs;
    std::function<void()> AfterOpen, DuringDueCheck;
};

using NoteSetup = std::function<void(tvNoteList&)>;

class NotesEditorTest : public ::testing::Test {
protected:
    NotesEditorTest() : Screens(FakeScreenList::SingleMonitor(1920, 1080)), ScreensScope(&Screens)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Core = std::make_unique<tvNotesMainClasses>();
        EXPECT_EQ(Core->Notes->Load(), 0);
        Vars().OpenUiState();
        Vars().OpenSettings();
        Vars().LoadSettings();
        Panel.Core = Core.get();
        Panel.Time = &Time;
        Notes().OnChange = [this](const QByteArray& uid, int32_t code, tvNoteList*) {
            if (tvNotesEditorView* editor = Panel.NotesEditor()) editor->NoteChanged(code, uid);
        };
    }
    ~NotesEditorTest() override
    {
        Notes().OnChange = nullptr;
        for (tvNoteDialogView* dialog : std::vector<tvNoteDialogView*>(Panel.Dialogs)) delete dialog->Widget();
        if (Editor) delete Editor.data();
        Form1 = nullptr;
        QLocale::setDefault(QLocale::c());
    }

    MVARS& Vars() { return *Core->Vars; }
    TNote& Notes() { return *Core->Notes; }

    QByteArray Store(const QString& header, const NoteSetup& setup = {}, const QString& text = {})
    {
        tvNoteList record;
        record.Note = NotesDbTest::MakeNote(header, text, NotesDbTest::At(2025, 3, 1));
        record.NextDue = 0.0;
        if (setup) setup(record);
        return Notes().AddNote(record);
    }
    tvNoteList Stored(const QByteArray& uid)
    {
        tvNoteList record;
        EXPECT_EQ(Notes().GetNote(uid, record), TNote::Ok);
        return record;
    }
    bool Exists(const QByteArray& uid)
    {
        tvNoteList record;
        return Notes().GetNote(uid, record) == TNote::Ok;
    }

    TNotesEditorF* Open()
    {
        auto* editor = static_cast<TNotesEditorF*>(Factory.CreateNotesEditor(Panel.PanelWidget()));
        editor->ClockSource = &Time;
        editor->TimeFormat.DateFormat = QStringLiteral("yyyy-MM-dd");
        editor->TimeFormat.TimeFormat = QStringLiteral("HH:mm:ss");
        Editor = editor;
        Panel.Open = editor;
        editor->show();
        return editor;
    }

    void Close()
    {
        Editor->close();
        QCoreApplication::processEvents();
    }

    int32_t Key(const QString& name)
    {
        int32_t value = -12345;
        Vars().UiState->GetInt32(name, value);
        return value;
    }
    void SetKey(const QString& name, int32_t value) { Vars().UiState->SetInt32Value(name, value); }

    static QStringList Column(const tvNoteRowsModel& rows, int column)
    {
        QStringList cells;
        for (int r = 0; r < rows.rowCount(); ++r) cells << rows.data(rows.index(r, column), Qt::DisplayRole).toString();
        return cells;
    }
    static std::vector<int> Numbers(const tvNoteRowsModel& rows)
    {
        std::vector<int> numbers;
        for (const auto& row : rows.Rows()) numbers.push_back(row->RowNumber);
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    static std::vector<int> Sequence(int n)
    {
        std::vector<int> s(static_cast<size_t>(n));
        std::iota(s.begin(), s.end(), 0);
        return s;
    }
    static void Select(QTreeView* list, int row)
    {
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 1),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    static void Check(tvNoteRowsModel* rows, int row, bool on)
    {
        rows->setData(rows->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders FoldersScope{&Folders};
    FakeScreenList Screens;
    ScopedScreenList ScreensScope;
    FakeClock Time{NotesDbTest::At(2025, 3, 10, 12)};
    std::unique_ptr<tvNotesMainClasses> Core;
    EditorPanel Panel;
    tvNotesEditorMaker Factory;
    QPointer<TNotesEditorF> Editor;
};
