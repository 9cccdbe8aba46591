// What undo costs on the largest fund: 1,000 steps of every kind on a fund
// of 16,368 records. The steps keep only the records they touched, so the
// history must stay within a few megabytes of the fund alone; the figures
// are the heap the steps hold (history_kib), per step, and the time of one
// step with its undo and redo.
#include "app/fundundo.h"
#include "benchfund.h"
#include "model/fund.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace sharetide;

namespace {

using namespace sharetide::bench;

constexpr int kSteps = 1000;

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

std::unique_ptr<TFund> FullFund()
{
    auto fund = std::make_unique<TFund>();
    const auto records = RealisticRecords();
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        fund->RestoreAt(i, records[static_cast<std::size_t>(i)]);
    return fund;
}

// One of each kind in turn: delete, add back, edit, fund information.
void MakeSteps(TFund& fund, TFundUndo& undo, int steps)
{
    for (int i = 0; i < steps; ++i) {
        const int at = (i * 7919) % (fund.Count() - 1);
        switch (i % 4) {
        case 0:
            undo.DeleteTransaction(at);
            break;
        case 1:
            undo.AddTransaction(fund.Item(at));
            break;
        case 2: {
            TTransaction edited = fund.Item(at);
            edited.Date += 3;
            undo.Replace(at, edited);
            break;
        }
        default: {
            TFundInfo info = fund.Info;
            info.Name.SetText("Fund " + std::to_string(i));
            undo.SetInfo(info);
            break;
        }
        }
    }
}

void BM_HistoryOfAThousandSteps(benchmark::State& state)
{
    std::size_t fundBytes = 0;
    std::size_t historyBytes = 0;
    for (auto _ : state) {
        const std::size_t bare = HeapInUse();
        auto fund = FullFund();
        TFundUndo undo([&fund]() -> TFund& { return *fund; });
        const std::size_t withFund = HeapInUse();
        MakeSteps(*fund, undo, kSteps);
        const std::size_t withHistory = HeapInUse();
        benchmark::DoNotOptimize(undo.Count());
        fundBytes = withFund - bare;
        historyBytes = withHistory - withFund;
    }
    state.counters["fund_kib"] = static_cast<double>(fundBytes) / 1024;
    state.counters["history_kib"] = static_cast<double>(historyBytes) / 1024;
    state.counters["bytes_per_step"] = static_cast<double>(historyBytes) / kSteps;
}
BENCHMARK(BM_HistoryOfAThousandSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StepUndoRedo(benchmark::State& state)
{
    auto fund = FullFund();
    TFundUndo undo([&fund]() -> TFund& { return *fund; });
    // The last step an edit, which moves its record back and forth.
    MakeSteps(*fund, undo, kSteps - 1);
    for (auto _ : state) {
        undo.Undo();
        undo.Redo();
    }
}
BENCHMARK(BM_StepUndoRedo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
