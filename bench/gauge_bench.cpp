// Reading and saving the largest fund with the gauge's progress display and
// without one, the window and its painting included: the gauge should cost
// no more than a fifth of the work it shows. Run on the real window system
// (QT_QPA_PLATFORM=xcb on a display), where each paint waits on the server.
//
//   sharetide_gauge_bench [--benchmark_repetitions=N ...]
//
// Work that ends within a display frame shows no window; the "shown"
// figures give the gauge a clock a frame ahead, so that its window shows at
// the first new percentage, as on a machine slow enough to see it: the cost
// of the window, its paints and its closing. The "under splash" figures are
// the same for the start-up's read, which the splash covers.
#include "app/fgauge.h"
#include "app/fsplash.h"
#include "benchfund.h"
#include "model/fund.h"
#include "model/fundio.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace sharetide;

namespace {

enum TDisplay { dsNone, dsGauge, dsUnderSplash, dsGaugeShown };

// The steady clock, a frame ahead once the gauge has opened.
TGaugeProgress::TClock ClockFor(TDisplay display)
{
    if (display != dsGaugeShown && display != dsUnderSplash)
        return {};
    return [opened = false]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (!opened) {
            opened = true;
            return now;
        }
        return now + TGaugeProgress::kFrame;
    };
}

IProgressDisplay* DisplayOf(TDisplay display, TGaugeProgress& gauge)
{
    return display == dsNone ? nullptr : &gauge;
}

const QTemporaryDir& Folder()
{
    static const QTemporaryDir dir;
    return dir;
}

std::string LargeFile()
{
    static const std::string path = [] {
        const std::string name = QFile::encodeName(Folder().filePath(QStringLiteral("large.trx"))).toStdString();
        if (!bench::WriteFundFile(name, bench::RealisticRecords()))
            qFatal("cannot write the benchmark's fund");
        return name;
    }();
    return path;
}

// The splash as start-up shows it, for the reads it covers.
std::unique_ptr<TfrmSplash> SplashFor(TDisplay display)
{
    if (display != dsUnderSplash)
        return nullptr;
    auto splash = std::make_unique<TfrmSplash>();
    splash->ShowAndPaint();
    QApplication::processEvents();
    return splash;
}

void BM_ReadLargeFund(benchmark::State& state)
{
    const auto display = TDisplay(state.range(0));
    const std::string path = LargeFile();
    const auto splash = SplashFor(display);
    for (auto _ : state) {
        TFund fund;
        TGaugeProgress gauge(ClockFor(display));
        const TFileResult result = ReadFundFile(path, fund, DisplayOf(display, gauge));
        gauge.Close();
        if (!result.Ok())
            state.SkipWithError(result.Message.c_str());
        benchmark::DoNotOptimize(fund.Count());
        state.PauseTiming();
        // What the window system sent meanwhile, as the event loop would.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_SaveLargeFund(benchmark::State& state)
{
    const auto display = TDisplay(state.range(0));
    TFund fund;
    if (!ReadFundFile(LargeFile(), fund).Ok())
        qFatal("cannot read the benchmark's fund");
    const std::string path = QFile::encodeName(Folder().filePath(QStringLiteral("saved.trx"))).toStdString();
    for (auto _ : state) {
        TGaugeProgress gauge(ClockFor(display));
        const TFileResult result = WriteFundFile(fund, path, DisplayOf(display, gauge));
        gauge.Close();
        if (!result.Ok())
            state.SkipWithError(result.Message.c_str());
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void Displays(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("display");
    for (const TDisplay display : {dsNone, dsGauge, dsGaugeShown, dsUnderSplash})
        benchmark->Arg(display);
}

} // namespace

BENCHMARK(BM_ReadLargeFund)->Apply(Displays)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveLargeFund)->Arg(dsNone)->Arg(dsGauge)->Arg(dsGaugeShown)->ArgName("display")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
