#pragma once

// The main of a benchmark that opens the program's windows: offscreen, so
// that it runs without a display and is not slowed by one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

namespace sharetide::bench {

// Runs the benchmarks the command line names; `beforeQuit` closes what must
// go before the application does.
inline int RunWindowBenchmarks(int argc, char** argv, void (*beforeQuit)() = nullptr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}

} // namespace sharetide::bench
