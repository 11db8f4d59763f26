#pragma once
// A main panel of real widgets with the skin targets the panel owns and nothing else. It is
// Form1 for its lifetime and counts the calls that close it.
#include "tvImageControl.h"
#include "tvMainPanel.h"
#include "tvPanelSkinParts.h"

#include <QSystemTrayIcon>
#include <QWidget>
#include <array>

class StandInPanel : public tvMainPanel {
public:
    StandInPanel() : Background(&Panel)
    {
        Panel.resize(228, 46);
        Background.setGeometry(0, 0, 228, 46);
        Background.SetBitmapSize(308, 90);
        Form1 = this;
    }
    ~StandInPanel() override { Form1 = nullptr; }

    QWidget* PanelWidget() override { return &Panel; }
    void Close() override { ++CloseCalls; }
    tvNotesMainClasses* MainClasses() override { return Core; }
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
    tvImageControl* Image1() override { return &Background; }
    tvImageList* ImageList1() override { return &PanelImages; }
    tvImageList* ImageList2() override { return &NoteButtons; }
    tvImageList* ImageList4() override { return &NoteMenu; }
    tvGlyphBitmap* SpeedButtonGlyph(int32_t number) override
    {
        return number >= 1 && number <= SpeedButtonCount ? &Glyphs[size_t(number - 1)] : nullptr;
    }
    QSystemTrayIcon* TrayIcon() override { return &Tray; }

    QWidget Panel;
    tvImageControl Background;
    tvImageList PanelImages{16, 16};
    tvImageList NoteButtons{28, 14};
    tvImageList NoteMenu{14, 14};
    std::array<tvGlyphBitmap, SpeedButtonCount> Glyphs{};
    QSystemTrayIcon Tray;
    tvNotesMainClasses* Core = nullptr;
    int CloseCalls = 0;
};
