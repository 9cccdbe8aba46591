// Reading and saving the largest fund with the gauge's progress display and
// without one, the window and its painting included: the gauge should cost
// no more than a fifth of the work it shows. Run on the real window system
// (QT_QPA_PLATFORM=xcb on a display), where each paint waits on the server.
//
//   sharetide_gauge_bench [--benchmark_repetitions=N ...]
//
// The "under splash" figures are the start-up's read, which the splash
// covers; the "steps" figures leave out the showing and closing of the
// window (a fixed cost of a window and its first paint, whatever the
// file's size) and so time the read or write loop alone.
#include "app/fgauge.h"
#include "app/fsplash.h"
#include "benchfund.h"
#include "model/fund.h"
#include "model/fundio.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sharetide;

namespace {

enum TDisplay { dsNone, dsGauge, dsUnderSplash, dsGaugeSteps };

// The gauge with its opening and closing left out of the time.
class TStepsOnly : public IProgressDisplay {
public:
    explicit TStepsOnly(benchmark::State& state) : m_state(state) {}
    void Open(int maximum) override
    {
        m_state.PauseTiming();
        m_gauge.Open(maximum);
        m_state.ResumeTiming();
    }
    void SetPosition(int position) override { m_gauge.SetPosition(position); }
    void Close() override
    {
        m_state.PauseTiming();
        m_gauge.Close();
        m_state.ResumeTiming();
    }

private:
    benchmark::State& m_state;
    TGaugeProgress m_gauge;
};

IProgressDisplay* DisplayOf(TDisplay display, TGaugeProgress& gauge, TStepsOnly& steps)
{
    switch (display) {
    case dsNone:
        return nullptr;
    case dsGaugeSteps:
        return &steps;
    default:
        return &gauge;
    }
}

const QTemporaryDir& Folder()
{
    static const QTemporaryDir dir;
    return dir;
}

std::string LargeFile()
{
    static const std::string path = [] {
        const QString name = Folder().filePath(QStringLiteral("large.trx"));
        const auto bytes = bench::FileOf(bench::RealisticRecords());
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
            qFatal("cannot write the benchmark's fund");
        return QFile::encodeName(name).toStdString();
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
        TGaugeProgress gauge;
        TStepsOnly steps(state);
        const TFileResult result = ReadFundFile(path, fund, DisplayOf(display, gauge, steps));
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
        TGaugeProgress gauge;
        TStepsOnly steps(state);
        const TFileResult result = WriteFundFile(fund, path, DisplayOf(display, gauge, steps));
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
    for (const TDisplay display : {dsNone, dsGauge, dsGaugeSteps, dsUnderSplash})
        benchmark->Arg(display);
}

} // namespace

BENCHMARK(BM_ReadLargeFund)->Apply(Displays)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveLargeFund)->Arg(dsNone)->Arg(dsGauge)->Arg(dsGaugeSteps)->ArgName("display")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
