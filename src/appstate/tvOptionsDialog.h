#pragma once
// The options dialog as the main panel keeps it, and the factory that makes it. The dialog
// lives in a library above the program state; the panel reaches it only through these.
#include "tvMainPanel.h"

#include <cstdint>

class tvOptionsWindow : public tvPanelWindow {
public:
    // Pages in the dialog's order; the settings' last page counts the same way.
    static constexpr int32_t PageGeneral = 0, PageEnvironment = 1, PageOthers = 2, PageSkinBrowser = 3,
                             PageAbout = 4;
    // Selects the page by code (no page-change handler runs).
    virtual void SelectPage(int32_t page) = 0;
    // Shows the dialog without waiting for it.
    virtual void ShowModeless() = 0;
    virtual void PageControl1Change() = 0;
    // Closes the dialog as its close box does; a question of its own still open ends as
    // Cancel first. The panel's reference is cleared at once.
    virtual void CloseWindow() = 0;
    // The default-note dialog is open.
    virtual bool NoteDialogOpen() const { return false; }
};

class tvOptionsDialogFactory {
public:
    virtual ~tvOptionsDialogFactory() = default;
    // A dialog without owner, given the program state's settings, language and notes;
    // neither shown nor on a page.
    virtual tvOptionsWindow* CreateOptionsDialog() = 0;
};

// Set by whoever puts the program together; null while no dialog library is there.
extern tvOptionsDialogFactory* OptionsDialogFactory;
