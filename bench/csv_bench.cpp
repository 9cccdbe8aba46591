// A dry run of a 10,000-row CSV export (LargeCsv) against a 16,000-record
// fund.
#include "benchstatement.h"

#include <string>

namespace sharetide::bench {
namespace {

void BM_CsvDryRun(benchmark::State& state)
{
    const TFund fund = LargeFund();
    const std::string statement = LargeCsv(fund, kStatementRows);
    const import::TImportCounts counts = TimeDryRun(state, statement, "bench.csv", fund);
    state.counters["merged"] = static_cast<double>(counts.Of(import::TBucket::Merged));
}
BENCHMARK(BM_CsvDryRun)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sharetide::bench
