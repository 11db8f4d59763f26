#pragma once
// Note dialogs that record what the panel does to them, and a factory that makes them.
#include "tvMainPanel.h"
#include "tvNoteDialogs.h"
#include "tvOneNote.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace NoteDialogFakes {

class FakeNoteDialog : public tvNoteDialogView {
public:
    static constexpr int Width = 509, Height = 385;

    explicit FakeNoteDialog(const tvOneNote& note, TNoteFormMode mode = nfmNew) : Mode(mode), Note(note)
    {
        Window.resize(Width, Height);
    }
    // A dialog that goes is no longer listed, whatever its close did.
    ~FakeNoteDialog() override
    {
        if (Form1) Form1->RemoveNoteDialog(this);
    }

    void ApplyLanguage() override { ++Languages; }
    QWidget* Widget() override { return &Window; }
    QByteArray NoteUID() const override { return Note.UID; }
    void SetClosedByMainForm() override { ClosedByMainForm = true; }
    // As the note dialog does, its close takes it out of the panel's list, but only while the
    // program is not shutting down; a broken one never does.
    void CloseDialog() override
    {
        ++Closes;
        ShuttingDownAtClose = Form1 && Form1->ShuttingDown();
        if (UnlistsOnClose && Form1 && !Form1->ShuttingDown()) Form1->RemoveNoteDialog(this);
    }
    void FitPreview(double ratio) override { Ratios.push_back(ratio); }
    void ShowModeless() override { ++Shows; }
    void BringToFront() override { ++Fronts; }

    TNoteFormMode Mode;
    tvOneNote Note;
    QWidget Window;
    bool UnlistsOnClose = true;
    bool ClosedByMainForm = false;
    bool ShuttingDownAtClose = false;
    int Languages = 0, Closes = 0, Shows = 0, Fronts = 0;
    std::vector<double> Ratios;
};

class FakeNoteDialogFactory : public tvNoteDialogFactory {
public:
    tvNoteDialogView* CreateNoteDialog(QWidget* owner, TNoteFormMode mode, const tvOneNote& note) override
    {
        Owners.push_back(owner);
        Made.push_back(std::make_unique<FakeNoteDialog>(note, mode));
        return Made.back().get();
    }

    std::vector<QWidget*> Owners;
    std::vector<std::unique_ptr<FakeNoteDialog>> Made;
};

// Sets the program's factory for a scope.
class ScopedNoteDialogFactory {
public:
    explicit ScopedNoteDialogFactory(tvNoteDialogFactory* factory) { NoteDialogFactory = factory; }
    ~ScopedNoteDialogFactory() { NoteDialogFactory = nullptr; }
    ScopedNoteDialogFactory(const ScopedNoteDialogFactory&) = delete;
    ScopedNoteDialogFactory& operator=(const ScopedNoteDialogFactory&) = delete;
};

} // namespace NoteDialogFakes
