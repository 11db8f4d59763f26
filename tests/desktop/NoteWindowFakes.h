#pragma once
// A desktop note window over a fake panel: the host records what the window asks of it, and
// the fixture opens windows on one note of a fake collection on a 1920 x 1080 monitor.
#include "DesktopFakes.h"
#include "../notes/FakeLauncher.h"
#include "MLanguage.h"
#include "ScreenList.h"
#include "VieF.h"
#include "tvPanelSkinParts.h"

#include <gtest/gtest.h>

#include <QRecursiveMutex>
#include <string>
#include <vector>

namespace DesktopFakes {

inline const QByteArray Uid = "note-1";

class FakeHost : public tvNoteWindowHost {
public:
    explicit FakeHost(FakeContext& ctx) : Ctx(ctx) {}
    const Clock& TheClock() override { return Ctx.Time; }
    Launcher& ActionLauncher() override
    {
        Log.push_back("actions");
        return Launch;
    }
    tvThreadOperations* Animations() override { return Worker; }
    int32_t BusyCount() override { return Busy; }
    void ResetIdleTicks(const QByteArray& uid) override { IdleResets.push_back(uid); }
    void RefreshAllForms() override { Log.push_back("refresh"); }
    void RunTurnOffCountdown(bool force) override { Log.push_back(force ? "countdown forced" : "countdown"); }
    void NoteCommand(NoteWindow& window, Command command) override
    {
        Commands.push_back(command);
        if (Dispatch) window.RunCommand(command);
    }
    void CloseNoteDialogOfNote(const QByteArray& uid) override { ClosedDialogs.push_back(uid); }
    QRecursiveMutex* MainLock() override { return &Lock; }
    void SuspendTopmost() override { Log.push_back("suspend topmost"); }
    void RestoreTopmost() override { Log.push_back("restore topmost"); }
    void MarkNoteWindowsRemoved(const QByteArray& uid) override { Removed.push_back(uid); }
    bool PlaySchemeSound(int32_t index) override
    {
        SchemeSounds.push_back(index);
        return true;
    }
    void SetCurrentNoteId(const QByteArray& uid) override { CurrentNoteId = uid; }
    int32_t AddNoteDialog(tvNoteDialogView*) override { return 0; }
    void EnableMemoMenuItems(bool cut, bool copy, bool del, bool paste) override
    {
        MemoItems = {cut, copy, del, paste};
    }

    FakeContext& Ctx;
    // Commands reach their members, as on the panel.
    bool Dispatch = false;
    tvThreadOperations* Worker = nullptr;
    QRecursiveMutex Lock;
    std::vector<QByteArray> Removed;
    std::vector<int32_t> SchemeSounds;
    QByteArray CurrentNoteId;
    std::vector<bool> MemoItems;
    FakeLauncher Launch;
    int32_t Busy = 0;
    std::vector<std::string> Log;
    std::vector<QByteArray> IdleResets, ClosedDialogs;
    std::vector<Command> Commands;
};

class NoteWindowFixture : public ::testing::Test {
protected:
    NoteWindowFixture() : Screens(FakeScreenList::SingleMonitor(1920, 1080)), Redirect(&Screens)
    {
        Language.LoadBuiltIn();
        Ctx.Settings.IsOsVersion6OrLater = true;
        tvNoteList& record = Ctx.AddNote(Uid);
        record.Shown = 1;
        record.Note.BackColor = 0x00C0FFFF;
        record.Note.HeaderColor = 0x00800000;
        record.Note.TextColor = 0;
        record.Note.Header = QStringLiteral("Header");
        record.Note.Text = QStringLiteral("Some text");
        for (tvFont* f : {&record.Note.HeaderFont, &record.Note.TextFont}) f->Font.Name = QStringLiteral("Comic Sans MS");
        record.Note.HeaderFont.Font.SetSize(12);
        record.Note.TextFont.Font.SetSize(10);
    }

    tvNoteList& Record() { return *Ctx.Find(Uid); }

    // A window on the note as the panel opens it, with whatever `change` did to the record.
    std::unique_ptr<NoteWindow> OpenWindow()
    {
        auto w = tvMakeNoteWindow(&Ctx.Settings, &Language, &Ctx.Collection, &Host, &Glyphs, &Tiles);
        w->SetNote(Record().Note);
        w->Open();
        return w;
    }

    FakeScreenList Screens;
    ScopedScreenList Redirect;
    FakeContext Ctx{At(2027, 2, 27, 12)};
    MLanguage Language;
    FakeHost Host{Ctx};
    tvImageList Glyphs{28, 14};
    tvImageList Tiles{20, 20};
};

} // namespace DesktopFakes
