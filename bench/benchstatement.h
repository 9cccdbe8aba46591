#pragma once

// What the statement benchmarks share: the fund a statement is matched
// against, the dates its rows carry, and the timed dry run itself.
#include "benchfund.h"

#include "import/engine.h"
#include "model/daynumber.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sharetide::bench {

constexpr int kFundRecords = 16000;
constexpr int kStatementRows = 10000;

inline TFund LargeFund()
{
    std::vector<TTransaction> records = RealisticRecords();
    records.resize(kFundRecords);
    return FundOf(records);
}

// `format` takes month, day and year, in that order.
inline std::string StatementDate(double day, const char* format)
{
    const TCivilDate d = *DecodeDayNumber(day);
    char text[32];
    std::snprintf(text, sizeof text, format, d.Month, d.Day, d.Year);
    return text;
}

// Reads and plans `statement` against `fund` once a pass, and reports the
// rows read and those present and to add; the counts are the last pass's.
inline import::TImportCounts TimeDryRun(benchmark::State& state, const std::string& statement,
                                        const std::string& fileName, const TFund& fund)
{
    import::TImportOptions options;
    import::TImportCounts counts;
    for (auto _ : state) {
        const import::TReadResult read = import::ReadStatement(statement, fileName, {});
        const import::TPlanResult plan = import::PlanImport(*read.Statement, fund, options);
        counts = plan.Plan->Counts;
        benchmark::DoNotOptimize(plan);
    }
    state.counters["rows"] = static_cast<double>(counts.Read);
    state.counters["present"] = static_cast<double>(counts.Of(import::TBucket::Present));
    state.counters["add"] = static_cast<double>(counts.Of(import::TBucket::Add));
    return counts;
}

} // namespace sharetide::bench
