// The Interest Wizard's solve on the largest fund (16,368 records over 45
// years) must feel immediate: under 20 ms on an ordinary desktop in a
// Release build for the fund's own value. A search that walks all the way
// to a bound makes nearly the most valuations any search can (51 of at most
// 60) and shows what the longest solve costs.
#include "benchfund.h"
#include "calculators/interestrate.h"
#include "model/fund.h"

#include <benchmark/benchmark.h>

using namespace sharetide;

namespace {

void Solve(benchmark::State& state, double fundValue)
{
    const TFund& fund = bench::LargestFund();
    const double date = fund.Item(fund.Count() - 1).Date;
    TRateSearch search;
    for (auto _ : state) {
        search = IterateInterestRate(fund, date, fundValue);
        benchmark::DoNotOptimize(search);
    }
    state.counters["valuations"] = search.IterationCount;
    state.counters["percent"] = search.Rate * 100;
}

void BM_SolveFundValue(benchmark::State& state)
{
    const TFund& fund = bench::LargestFund();
    Solve(state, FundValueOf(fund.Item(fund.Count() - 1).SharePrice.ToDouble(), fund.TotalShares().ToDouble()));
}
BENCHMARK(BM_SolveFundValue)->Unit(benchmark::kMillisecond);

void BM_SolveToTheLowerBound(benchmark::State& state)
{
    Solve(state, -1e9);
}
BENCHMARK(BM_SolveToTheLowerBound)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
