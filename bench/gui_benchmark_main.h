#pragma once

#include <QGuiApplication>
#include <benchmark/benchmark.h>

// Runs the registered benchmarks inside a headless Qt application: fonts and text
// measurement need one. A program's main returns RunGuiBenchmarks (argc, argv).
inline int RunGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
