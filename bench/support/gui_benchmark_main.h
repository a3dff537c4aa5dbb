#pragma once

#include <QGuiApplication>
#include <benchmark/benchmark.h>

// The main of benchmarks that measure or draw text: fonts need a (headless) Qt
// application around the runner. Benchmarks of widgets pass QApplication as TApp, and
// Start initialises the libraries they use once the application exists.
template <class TApp = QGuiApplication, class TStart = void (*)()>
inline int RunGuiBenchmarks(int argc, char** argv, TStart Start = [] {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApp app(argc, argv);
    Start();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
