#pragma once
// A main panel without windows: it owns a plain widget as the owner of message boxes and
// counts the calls that close it. Installed as Form1 for its lifetime.
#include "tvMainPanel.h"

#include <QWidget>

class StandInPanel : public tvMainPanel {
public:
    StandInPanel() { Form1 = this; }
    ~StandInPanel() override { Form1 = nullptr; }

    QWidget* PanelWidget() override { return &Window; }
    void Close() override { ++CloseCalls; }
    tvNotesMainClasses* MainClasses() override { return nullptr; }
    std::vector<tvNoteWindowView*> NoteWindows() override { return {}; }
    bool LockNoteWindows() override { return true; }
    bool UnlockNoteWindows() override { return true; }
    tvNotesEditorView* NotesEditor() override { return nullptr; }
    tvPanelWindow* OptionsForm() override { return nullptr; }
    tvPanelWindow* RemindForm() override { return nullptr; }
    tvPanelWindow* FolderForm() override { return nullptr; }
    tvPanelWindow* LangForm() override { return nullptr; }
    void ApplyLanguage() override {}
    void ApplyLanguageToNoteDialogs() override {}
    void ApplyEditorFontToNoteDialogs() override {}
    tvImageControl* Image1() override { return nullptr; }
    tvImageList* ImageList1() override { return nullptr; }
    tvImageList* ImageList2() override { return nullptr; }
    tvImageList* ImageList4() override { return nullptr; }
    tvGlyphBitmap* SpeedButtonGlyph(int32_t) override { return nullptr; }
    QSystemTrayIcon* TrayIcon() override { return nullptr; }

    QWidget Window;
    int CloseCalls = 0;
};
