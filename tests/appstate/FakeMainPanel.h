#pragma once
// A main panel for tests whose open windows are stand-ins that write their names into one
// shared log when they re-apply their texts.
#include "StandInPanel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class FakePanelWindow : public tvPanelWindow {
public:
    FakePanelWindow(QStringList& log, QString name) : Log(log), Name(std::move(name)) {}
    void ApplyLanguage() override { Log << Name; }
    QWidget* Widget() override { return nullptr; }

protected:
    QStringList& Log;
    QString Name;
};

class FakeNoteWindow : public tvNoteWindowView {
public:
    FakeNoteWindow(QStringList& log, QString name) : Log(log), Name(std::move(name)) {}
    void ApplyLanguage() override { Log << Name; }
    QWidget* Widget() override { return nullptr; }
    void ApplyEditorFont() override { Log << Name + " font"; }

private:
    QStringList& Log;
    QString Name;
};

class FakeNotesEditor : public tvNotesEditorView {
public:
    explicit FakeNotesEditor(QStringList& log) : Log(log) {}
    void ApplyLanguage() override { Log << "editor"; }
    QWidget* Widget() override { return nullptr; }
    tvPanelWindow* SearchForm() override { return Search.get(); }
    std::unique_ptr<FakePanelWindow> Search;

private:
    QStringList& Log;
};

// The stand-in panel with open windows that log their re-captioning.
class FakeMainPanel : public StandInPanel {
public:
    std::vector<tvNoteWindowView*> NoteWindows() override
    {
        std::vector<tvNoteWindowView*> windows;
        for (auto& w : Notes) windows.push_back(w.get());
        return windows;
    }
    bool LockNoteWindows() override
    {
        Log << "lock";
        return true;
    }
    bool UnlockNoteWindows() override
    {
        Log << "unlock";
        return true;
    }
    tvNotesEditorView* NotesEditor() override { return Editor.get(); }
    tvPanelWindow* OptionsForm() override { return Options.get(); }
    tvPanelWindow* RemindForm() override { return Remind.get(); }
    tvPanelWindow* FolderForm() override { return Folder.get(); }
    tvPanelWindow* LangForm() override { return Lang.get(); }
    void ApplyLanguage() override { Log << "panel"; }
    void ApplyLanguageToNoteDialogs() override { Log << "note dialogs"; }
    void ApplyEditorFontToNoteDialogs() override { Log << "note dialogs font"; }

    // Opens every kind of window: two note windows, the editor with its find dialog, the
    // options dialog, the reminder dialog, the folder wizard and the language dialog.
    void OpenAll()
    {
        Notes.push_back(std::make_unique<FakeNoteWindow>(Log, "note 1"));
        Notes.push_back(std::make_unique<FakeNoteWindow>(Log, "note 2"));
        Editor = std::make_unique<FakeNotesEditor>(Log);
        Editor->Search = std::make_unique<FakePanelWindow>(Log, "find");
        Options = std::make_unique<FakePanelWindow>(Log, "options");
        Remind = std::make_unique<FakePanelWindow>(Log, "remind");
        Folder = std::make_unique<FakePanelWindow>(Log, "folder");
        Lang = std::make_unique<FakePanelWindow>(Log, "lang");
    }

    QStringList Log;
    std::vector<std::unique_ptr<FakeNoteWindow>> Notes;
    std::unique_ptr<FakeNotesEditor> Editor;
    std::unique_ptr<FakePanelWindow> Options, Remind, Folder, Lang;
};
