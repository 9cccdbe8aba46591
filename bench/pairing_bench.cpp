// Pairing and matching at 16k, 32k, 64k and 128k rows: twice the rows take
// about twice the time. The worst cases for a scan: every distribution and
// purchase of one amount on one date (each pair found among all the others
// left), and identical rows against identical fund records (each match found
// among the records already taken).
#include "import/engine.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/transaction.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace sharetide::bench {
namespace {

using namespace import;

TStatementRow Row(std::size_t source, TRowKind kind, TPairRole pair, int day, double price)
{
    TStatementRow row;
    row.Source = source;
    row.Kind = kind;
    row.Pair = pair;
    row.Day = day;
    row.Amount = 48.3;
    row.Price = price;
    row.Action = "bench";
    return row;
}

// N rows: distributions and their reinvestments, alternately, on one day.
void BM_PairingEqualAmountsOnOneDay(benchmark::State& state)
{
    const int day = EncodeDayNumber(2024, 6, 28);
    TStatement statement;
    for (std::size_t i = 0; i < static_cast<std::size_t>(state.range(0)); ++i)
        statement.Rows.push_back(i % 2 == 0 ? Row(i + 1, TRowKind::Dividend, TPairRole::Distribution, day, 0)
                                            : Row(i + 1, TRowKind::Buy, TPairRole::Purchase, day, 25.9383));
    const TFund fund;
    for (auto _ : state) {
        const TPlanResult plan = PlanImport(statement, fund, {});
        benchmark::DoNotOptimize(plan.Plan->Counts.Read);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PairingEqualAmountsOnOneDay)
    ->RangeMultiplier(2)
    ->Range(16 << 10, 128 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// N identical purchases against 16k identical fund records of their day.
void BM_MatchingIdenticalRows(benchmark::State& state)
{
    const int day = EncodeDayNumber(2024, 6, 28);
    TStatement statement;
    for (std::size_t i = 0; i < static_cast<std::size_t>(state.range(0)); ++i)
        statement.Rows.push_back(Row(i + 1, TRowKind::Buy, TPairRole::None, day, 25));
    TFund fund;
    for (int i = 0; i < 16 << 10 && i < TFund::kMaxCount; ++i)
        fund.AddTransaction(NewTransaction(ttBuy, day, 48.3, 25, true));
    for (auto _ : state) {
        const TPlanResult plan = PlanImport(statement, fund, {});
        benchmark::DoNotOptimize(plan.Plan->Counts.Read);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MatchingIdenticalRows)
    ->RangeMultiplier(2)
    ->Range(16 << 10, 128 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
} // namespace sharetide::bench
