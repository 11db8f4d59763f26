#pragma once
// The main of a benchmark that needs a QApplication but no screen.
#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    // The state object may make widgets; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
