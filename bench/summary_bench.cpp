// The Fund Summary on the largest fund (16,368 records over 45 years) must
// take under 20 ms in a Release build, the yearly searches included; a
// portfolio's line of one fund leaves out the years; the returns with a
// benchmark as large take no more than 3 times the summary.
#include "benchfund.h"
#include "calculators/returns.h"
#include "calculators/summary.h"

#include <benchmark/benchmark.h>

using namespace sharetide;

namespace {

const std::vector<TTransaction>& LargestRecords()
{
    static const std::vector<TTransaction> records = bench::LargestFund().Transactions();
    return records;
}

void Figures(benchmark::State& state, bool years)
{
    const auto& records = LargestRecords();
    const double date = DefaultSummaryDate(records);
    const double price = DefaultSummaryPrice(records, date);
    TFundSummary summary;
    for (auto _ : state) {
        summary = ComputeSummary(records, date, price, years);
        benchmark::DoNotOptimize(summary);
    }
    state.counters["years"] = static_cast<double>(summary.Years.size());
    state.counters["percent"] = summary.Rate.value_or(0) * 100;
}

void BM_FundSummary(benchmark::State& state)
{
    Figures(state, true);
}
BENCHMARK(BM_FundSummary)->Unit(benchmark::kMillisecond);

// The returns command's figures: the summary, then every period's returns
// and a benchmark of the same size replayed; within 3 times the summary.
void BM_ReturnsWithBenchmark(benchmark::State& state)
{
    const auto& records = LargestRecords();
    const double date = DefaultSummaryDate(records);
    const double price = DefaultSummaryPrice(records, date);
    TFundReturns returns;
    for (auto _ : state) {
        const TFundSummary summary = ComputeSummary(records, date, price);
        returns = ComputeReturns(records, summary, &records);
        benchmark::DoNotOptimize(returns);
    }
    state.counters["periods"] = static_cast<double>(returns.Periods.size());
    if (!returns.Benchmark)
        state.SkipWithError("the benchmark was refused");
}
BENCHMARK(BM_ReturnsWithBenchmark)->Unit(benchmark::kMillisecond);

void BM_PortfolioFundLine(benchmark::State& state)
{
    Figures(state, false);
}
BENCHMARK(BM_PortfolioFundLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
