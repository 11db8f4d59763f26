#pragma once
// A main panel without windows for tests: every open window is a stand-in that writes its
// name into one shared log when it re-applies its texts.
#include "tvMainPanel.h"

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

class FakeMainPanel : public tvMainPanel {
public:
    // Sets Form1 for its lifetime.
    FakeMainPanel() { Form1 = this; }
    ~FakeMainPanel() override { Form1 = nullptr; }
    FakeMainPanel(const FakeMainPanel&) = delete;
    FakeMainPanel& operator=(const FakeMainPanel&) = delete;

    QWidget* PanelWidget() override { return nullptr; }
    void Close() override { Log << "close"; }
    tvNotesMainClasses* MainClasses() override { return nullptr; }
    std::vector<tvNoteWindowView*> NoteWindows() override
    {
        std::vector<tvNoteWindowView*> windows;
        for (auto& w : Notes) windows.push_back(w.get());
        return windows;
    }
    bool LockNoteWindows() override { Log << "lock"; return true; }
    bool UnlockNoteWindows() override { Log << "unlock"; return true; }
    tvNotesEditorView* NotesEditor() override { return Editor.get(); }
    tvPanelWindow* OptionsForm() override { return Options.get(); }
    tvPanelWindow* RemindForm() override { return Remind.get(); }
    tvPanelWindow* FolderForm() override { return Folder.get(); }
    tvPanelWindow* LangForm() override { return Lang.get(); }
    void ApplyLanguage() override { Log << "panel"; }
    void ApplyLanguageToNoteDialogs() override { Log << "note dialogs"; }
    void ApplyEditorFontToNoteDialogs() override { Log << "note dialogs font"; }
    tvImageControl* Image1() override { return nullptr; }
    tvImageList* ImageList1() override { return nullptr; }
    tvImageList* ImageList2() override { return nullptr; }
    tvImageList* ImageList4() override { return nullptr; }
    tvGlyphBitmap* SpeedButtonGlyph(int32_t) override { return nullptr; }
    QSystemTrayIcon* TrayIcon() override { return nullptr; }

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
