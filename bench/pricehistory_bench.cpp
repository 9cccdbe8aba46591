// A 30-year daily price history (about 7,800 rows) read and set against the
// largest fund, and its monthly form against the same fund emptied.
#include "benchstatement.h"
#include "pricehistoryfile.h"

#include "import/pricehistory.h"

namespace sharetide::bench {
namespace {

void TimePrices(benchmark::State& state, const TFund& fund, import::TPriceThinning thinning)
{
    const std::string history = DailyPriceHistory(1994, 30);
    import::TImportCounts counts;
    for (auto _ : state) {
        import::TReadResult read = import::ReadStatement(history, "prices.csv", {});
        import::ThinPrices(*read.Statement, thinning);
        const import::TPlanResult plan = import::PlanImport(*read.Statement, fund, {});
        counts = plan.Plan->Counts;
        benchmark::DoNotOptimize(plan);
    }
    state.counters["rows"] = static_cast<double>(counts.Read);
    state.counters["add"] = static_cast<double>(counts.Of(import::TBucket::Add));
    state.counters["present"] = static_cast<double>(counts.Of(import::TBucket::Present));
    state.counters["conflict"] = static_cast<double>(counts.Of(import::TBucket::Conflict));
}

// Target: under 100 ms.
void BM_DailyPriceHistoryAgainstTheLargestFund(benchmark::State& state)
{
    TimePrices(state, LargestFund(), import::TPriceThinning::Daily);
}
BENCHMARK(BM_DailyPriceHistoryAgainstTheLargestFund)->Unit(benchmark::kMillisecond);

// Adds 360 markers, one a month.
void BM_MonthlyPriceHistoryIntoAnEmptyFund(benchmark::State& state)
{
    TimePrices(state, TFund(), import::TPriceThinning::Monthly);
}
BENCHMARK(BM_MonthlyPriceHistoryIntoAnEmptyFund)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sharetide::bench
