#include "ProgramEntry.h"

#include "TerminationSignals.h"
#include "Unit1.h"
#include "tvSingleInstance.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <memory>

int WinMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramEntry::ApplicationName);
    // No display name: Qt would append it to every window title, and the titles are the
    // program's own texts.
    // The panel may be parked or in the tray while dialogs close; only its own close ends
    // the program.
    QApplication::setQuitOnLastWindowClosed(false);

    tvSingleInstance instance(ProgramEntry::MutexName);
    switch (instance.Acquire()) {
    case tvSingleInstance::Role::Secondary:
        instance.SendCommand("raise");
        return 0;
    case tvSingleInstance::Role::Failed:
        std::fprintf(stderr, "tolvane-notes: no private folder for the instance lock: %s\n",
                     qPrintable(instance.ErrorText()));
        return 1;
    case tvSingleInstance::Role::Primary:
        break;
    }
    if (!instance.Listening())
        std::fprintf(stderr, "tolvane-notes: later starts cannot reach this one: %s\n", qPrintable(instance.ErrorText()));

    auto panel = std::make_unique<TForm1>();
    Form1 = panel.get();
    MainPanel = panel.get();
    TerminationSignals terminationSignals;
    QObject::connect(panel.get(), &TForm1::PanelClosed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&instance, &tvSingleInstance::RaiseRequested, panel.get(), &TForm1::RaiseFromSecondStart);
    QObject::connect(&instance, &tvSingleInstance::CloseRequested, panel.get(), &TForm1::CloseCommand);
    QObject::connect(&terminationSignals, &TerminationSignals::Received, panel.get(), &TForm1::CloseCommand);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, panel.get(),
                     [&panel](QSessionManager&) { panel->FlushNotes(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, panel.get(), [&panel] { panel->FlushNotes(); });

    panel->FormCreate();
    if (!panel->EndedAtStartUp()) app.exec();
    if (!panel->ShutDownDone()) panel->FormDestroy();
    const int exitCode = panel->ExitCode();
    panel.reset();
    Form1 = nullptr;
    return exitCode;
}
