#pragma once
// The panel benchmarks' set-up: a panel whose note windows do nothing, with notes that are
// never due, and the program around it in a private home.
#include "BenchHome.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "Unit1.h"
#include "tvNoteWindowOps.h"
#include "tvNotesMainClasses.h"
#include "tvScheduleBlock.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

class QuietWindow : public tvNoteWindowOps {
public:
    QWidget* Handle() const override { return nullptr; }
    void Open() override { DisplayState = StateShown; }
    void StartQuickEdit() override {}
    void HideNote() override {}
    void Blink() override {}
    void LayoutAndPaint() override {}
    void SetAlpha(int32_t) override {}
    void HideWindow() override {}
    void RunEdgeAnimation() override {}
    void SetEdgeControlsVisible(bool) override {}
    void SetPanelHint(const QString&) override {}
    void SetTopmost() override {}
    void KeepOnMonitor() override {}
    void PrepareSlideBack() override {}
    void ApplyLook() override {}
    void SetNonTopmost() override {}
    void HideToEdge() override {}
    void RestoreFromEdge() override {}
    void BringToFront() override {}
};

// The panel with `count` closed notes, made once into `holder`: a benchmark function runs
// several times. Null when the start-up failed.
inline TForm1* MakeQuietPanel(std::unique_ptr<TForm1>& holder, int count)
{
    if (holder) return holder.get();
    // A first run settles the data folder and counts the first start, which would ask for
    // the language.
    { tvNotesMainClasses core; }
    UpdateRunCounter();
    holder = std::make_unique<TForm1>();
    TForm1* p = holder.get();
    Form1 = p;
    p->ReminderSide->WindowMaker = [p] {
        auto window = std::make_unique<QuietWindow>();
        window->Vars = p->Vars();
        window->Notes = p->Notes();
        return window;
    };
    p->FormCreate();
    p->Timer1->stop();
    TNote* notes = p->Notes();
    if (p->EndedAtStartUp() || !notes) return nullptr;
    for (int i = 0; i < count; ++i) {
        tvOneNote note;
        note.Header = QStringLiteral("Note number %1").arg(i);
        note.Text = QStringLiteral("Buy milk, call the garage about the car, pick up the parcel. ").repeated(5);
        note.Width = 240;
        note.Height = 160;
        note.RemindLaterTicks = -1;
        note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
        tvScheduleBlock(note.Alarm.Schedule).SetQuickSubMode(tvQuickAlarm::SubModeDontShow);
        notes->AddNewNote(note);
    }
    notes->FlushIfDirty();
    return p;
}

// main() of a panel benchmark; the panel goes before the application and the folders.
inline int RunPanelBenchmarks(int argc, char** argv, std::unique_ptr<TForm1>& panel)
{
    return RunBenchmarksAtHome(argc, argv, {}, [&panel] {
        panel.reset();
        Form1 = nullptr;
    });
}
