#pragma once
// Stand-ins for what the reminder loop and the animation worker reach: note windows that
// record what is done to them, and a panel context with a fake clock, sounds and tray.
#include "Clock.h"
#include "FakeClock.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SoundService.h"
#include "tvGMainVars.h"
#include "tvNoteWindowOps.h"
#include "tvReminderContext.h"

#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace DesktopFakes {

inline TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateUtils::ComposeDateTime(DateUtils::EncodeDate(y, mo, d), DateUtils::EncodeTime(h, mi, s, 0));
}

// Windows alive right now, so that a test can tell a destroyed one from a live one.
using WindowSet = std::set<const tvNoteWindowOps*>;

class FakeNoteWindow : public tvNoteWindowOps {
public:
    explicit FakeNoteWindow(WindowSet* alive = nullptr) : Alive(alive)
    {
        if (Alive) Alive->insert(this);
    }
    ~FakeNoteWindow() override
    {
        if (Alive) Alive->erase(this);
        *Gone = true;
    }

    QWidget* Handle() const override { return Widget; }
    void Open() override
    {
        ++Opens;
        DisplayState = StateShown;
        Alpha = 255;
        if (OnOpen) OnOpen(*this);
    }
    void StartQuickEdit() override
    {
        QuickEdit = true;
        ++QuickEdits;
    }
    // As the note window does: the fade-out is requested, the record loses Shown.
    void HideNote() override
    {
        ++Hides;
        if (!Notes) return;
        tvNoteList record;
        if (Notes->GetNote(Note.UID, record) != TNote::Ok) return;
        record.Shown = 0;
        Notes->UpdateNote(Note.UID, record);
    }
    void Blink() override { ++Blinks; }
    void LayoutAndPaint() override { ++Paints; }
    void SetAlpha(int32_t alpha) override { Alphas.push_back(alpha); }
    void HideWindow() override { Hidden = true; }
    void RunEdgeAnimation() override
    {
        ++EdgeRuns;
        if (OnEdge) OnEdge(*this);
    }
    void SetEdgeControlsVisible(bool visible) override { ControlsVisible = visible; }
    void SetPanelHint(const QString& hint) override { Hint = hint; }
    void SetTopmost() override { ++Topmost; }
    void KeepOnMonitor() override {}
    void PrepareSlideBack() override { ++SlideBacks; }
    // As the note window does: a note marked hidden at the edge collapses there.
    void ApplyLook() override
    {
        ++Looks;
        if (Note.HiddenAtEdge) HideToEdge();
    }
    void SetNonTopmost() override { ++NonTopmost; }
    void HideToEdge() override { ++EdgeHides; }
    void RestoreFromEdge() override { ++EdgeRestores; }
    void BringToFront() override { ++Fronts; }

    WindowSet* Alive;
    // Outlives the window, so a test can tell it went even when its address is reused.
    std::shared_ptr<bool> Gone = std::make_shared<bool>(false);
    QWidget* Widget = nullptr;
    std::function<void(FakeNoteWindow&)> OnOpen, OnEdge;
    std::vector<int32_t> Alphas;
    int Opens = 0, QuickEdits = 0, Hides = 0, Blinks = 0, Paints = 0, EdgeRuns = 0, Topmost = 0, SlideBacks = 0;
    int Looks = 0, NonTopmost = 0, EdgeHides = 0, EdgeRestores = 0, Fronts = 0;
    bool Hidden = false;
    bool ControlsVisible = true;
    QString Hint;
};

// The settings a test starts from: the program's defaults for everything the loop and the
// worker read.
inline void UseDefaults(MVARS& vars)
{
    if (!vars.GMainVars) vars.GMainVars = std::make_unique<tvGMainVars>();
    vars.UseAlpha = true;
    vars.AlphaMin = 100;
    vars.AlphaMax = 255;
    vars.UseAnimation = true;
    vars.SetAnimationSpeed(50);
    vars.HoverTicks = 3;
    vars.TickInterval = 1000;
    vars.RemindInterval = 900000;
    for (int i = 0; i < MVARS::SoundCount; ++i) vars.Sounds[size_t(i)] = QStringLiteral("scheme%1.wav").arg(i);
}

class FakeContext : public tvReminderContext {
public:
    explicit FakeContext(TDateTime start) : Time(start), Collection(nullptr, QString(), QString(), Time)
    {
        UseDefaults(Settings);
    }

    MVARS* Vars() override { return &Settings; }
    TNote* Notes() override { return &Collection; }
    const Clock& TheClock() override { return Time; }
    SoundService& Sounds() override { return Sound; }
    std::unique_ptr<tvNoteWindowOps> CreateNoteWindow() override
    {
        auto window = std::make_unique<FakeNoteWindow>(&Alive);
        window->Vars = &Settings;
        window->Notes = &Collection;
        window->OnOpen = OnOpen;
        Created.push_back(window.get());
        return window;
    }
    void GetDefaultNoteSize(int32_t sizeClass, int32_t& width, int32_t& height) override
    {
        width = 100 * (sizeClass + 1);
        height = 50 * (sizeClass + 1);
    }
    bool UpdateTrayIcon(int32_t operation) override
    {
        Tray.push_back(operation);
        return operation != NIM_MODIFY || TrayModifies;
    }
    bool TaskbarPresent() override { return Taskbar; }
    bool CursorPos(QPoint& pos) override
    {
        pos = Cursor;
        return HasMouse;
    }
    void ProcessMessages() override
    {
        ++Pumps;
        if (OnPump) OnPump();
    }
    int32_t SaveNotes() override
    {
        ++Saves;
        return 0;
    }
    void RefreshAllForms() override { ++Refreshes; }
    void ForwardNoteChange(const QByteArray& uid, int32_t kind) override { Changes.push_back({uid, kind}); }

    // A note put straight into the collection, as a loaded one would be.
    tvNoteList& AddNote(const QByteArray& uid)
    {
        auto note = std::make_unique<tvNoteList>(Time);
        note->Note.UID = uid;
        note->Note.Left = 10;
        note->Note.Top = 10;
        note->Note.Width = 200;
        note->Note.Height = 100;
        note->Note.RemindLaterTicks = -1;
        tvNoteList& ref = *note;
        Collection.Notes.push_back(std::move(note));
        return ref;
    }
    tvNoteList* Find(const QByteArray& uid)
    {
        for (auto& n : Collection.Notes)
            if (n->Note.UID == uid) return n.get();
        return nullptr;
    }
    // The live windows made for a note, in the order they were made. A new window may
    // take the address of a destroyed one, so each address counts once, at its last making.
    std::vector<FakeNoteWindow*> LiveWindowsOf(const QByteArray& uid) const
    {
        std::vector<FakeNoteWindow*> out;
        for (size_t i = 0; i < Created.size(); ++i) {
            FakeNoteWindow* w = Created[i];
            const bool madeAgain = std::find(Created.begin() + std::ptrdiff_t(i) + 1, Created.end(), w) != Created.end();
            if (!madeAgain && Alive.count(w) && w->Note.UID == uid) out.push_back(w);
        }
        return out;
    }
    int OpensOf(const QByteArray& uid) const
    {
        int opens = 0;
        for (FakeNoteWindow* w : LiveWindowsOf(uid)) opens += w->Opens;
        return opens;
    }

    FakeClock Time;
    MVARS Settings;
    TNote Collection;
    FakeSoundService Sound;
    WindowSet Alive;
    std::vector<FakeNoteWindow*> Created;
    std::function<void(FakeNoteWindow&)> OnOpen;
    std::function<void()> OnPump;
    std::vector<int32_t> Tray;
    bool TrayModifies = true;
    bool Taskbar = true;
    QPoint Cursor{-1, -1};
    bool HasMouse = true;
    int Pumps = 0, Saves = 0, Refreshes = 0;
    struct Change {
        QByteArray Uid;
        int32_t Kind;
    };
    std::vector<Change> Changes;
};

} // namespace DesktopFakes
