// The Fund Summary on the largest fund (16,368 records over 45 years) must
// take under 20 ms in a Release build, the yearly searches included; a
// portfolio's line of one fund leaves out the years.
#include "benchfund.h"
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

void BM_PortfolioFundLine(benchmark::State& state)
{
    Figures(state, false);
}
BENCHMARK(BM_PortfolioFundLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
