#pragma once
// Benchmarks that start the program's windows keep every folder, the home folder included, in
// a temporary folder; call this before the application is made.
#include "SystemFolders.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

inline void UseBenchHome(const QString& home)
{
    for (const char* sub : {"config", "data", "cache", "runtime"}) QDir(home).mkpath(sub);
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
}

// main() of a benchmark: a private home and folders, the application, then the benchmarks.
// `setUp` runs once the application exists; `tearDown` frees what must go before it and the
// folders do.
inline int RunBenchmarksAtHome(int argc, char** argv, const std::function<void()>& setUp = {},
                               const std::function<void()>& tearDown = {})
{
    QTemporaryDir home(QDir::tempPath() + "/tvbench-home-XXXXXX");
    UseBenchHome(home.path());
    QApplication app(argc, argv);
    RedirectedSystemFolders folders(home.path() + "/folders");
    ScopedSystemFolders scoped(&folders);
    if (setUp) setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (tearDown) tearDown();
    return 0;
}
