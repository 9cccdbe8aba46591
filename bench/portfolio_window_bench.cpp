// The Portfolio window over a folder: 100 funds of 1,000 records should show
// every row and the total in under 1 s. With SHARETIDE_BENCH_CAPACITY=1 it
// also reads 1,000 funds at capacity (16,368 records each, 460 MB written
// to a temporary folder) and reports when the first row showed, the whole
// time, and the longest the window went without answering.
#include "benchfund.h"
#include "windowbench.h"
#include "dialogs/fportfolio.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

using namespace sharetide;

namespace {

const QTemporaryDir& Folder(int count, int records)
{
    static std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> folders;
    auto& folder = folders[{count, records}];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        if (!bench::WritePortfolio(folder->path().toStdString(), count, records))
            qFatal("cannot write the benchmark's funds");
    }
    return *folder;
}

std::unique_ptr<TfrmPortfolio> Open(const QTemporaryDir& folder)
{
    static TQtPrompter prompter;
    TPortfolioServices services;
    services.Prompter = &prompter;
    services.FirstFolder = folder.path().toStdString();
    auto window = std::make_unique<TfrmPortfolio>(std::move(services));
    window->show();
    return window;
}

// Opens the window and turns the event loop until the folder is read:
// the time to the first row and to the end, and the longest turn.
void Read(benchmark::State& state, int count, int records)
{
    const QTemporaryDir& folder = Folder(count, records);
    double firstMs = 0, totalMs = 0, longestMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto window = Open(folder);
        const auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblFunds"));
        double first = -1;
        qint64 last = clock.elapsed();
        double longest = 0;
        while (window->IsReading()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 now = clock.elapsed();
            longest = std::max(longest, double(now - last));
            last = now;
            if (first < 0 && table->rowCount() > 0)
                first = double(now);
        }
        QApplication::processEvents();
        state.SetIterationTime(double(clock.elapsed()) / 1000);
        firstMs = first;
        totalMs = double(clock.elapsed());
        longestMs = longest;
        if (table->rowCount() != count)
            state.SkipWithError("not every fund was shown");
    }
    state.counters["first_row_ms"] = firstMs;
    state.counters["all_ms"] = totalMs;
    state.counters["longest_turn_ms"] = longestMs;
}

void BM_Portfolio100FundsOf1000(benchmark::State& state)
{
    Read(state, 100, 1000);
}
BENCHMARK(BM_Portfolio100FundsOf1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Portfolio1000FundsAtCapacity(benchmark::State& state)
{
    if (!std::getenv("SHARETIDE_BENCH_CAPACITY")) {
        state.SkipWithError("set SHARETIDE_BENCH_CAPACITY=1 to write and read 460 MB of funds");
        return;
    }
    Read(state, 1000, bench::kRecords);
}
BENCHMARK(BM_Portfolio1000FundsAtCapacity)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return sharetide::bench::RunWindowBenchmarks(argc, argv);
}
