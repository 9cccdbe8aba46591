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

inline std::string CsvDate(double day)
{
    return StatementDate(day, "%02d/%02d/%04d");
}

// A CSV export of `rows` rows, newest first, quoted, with "$" amounts, its
// reinvested distributions written as two rows a few days apart. Every
// other row is one the fund holds, the rest a dollar more.
inline std::string LargeCsv(const TFund& fund, int rows)
{
    std::vector<std::string> lines;
    char line[256];
    for (int i = 0; static_cast<int>(lines.size()) < rows; ++i) {
        const TTransaction& t = fund.Item((i * 3) % fund.Count());
        if (t.TransType == ttNAVMarker)
            continue;
        const bool held = i % 2 == 0;
        const double amount = t.DollarAmount.ToDouble() + (held ? 0 : 1);
        const double price = t.SharePrice.ToDouble();
        static const char* const kActions[] = {"Buy", "Sell", "Reinvest Dividend", "Short Term Cap Gain Reinvest",
                                               "Long Term Cap Gain Reinvest"};
        if (t.TransType >= ttDividend && t.Reinvested != 0) {
            std::snprintf(line, sizeof line, "\"%s\",\"%s\",\"BNCH\",\"BENCH FUND\",\"\",\"\",\"\",\"$%.2f\"",
                          CsvDate(t.Date - 3).c_str(), kActions[t.TransType], amount);
            lines.emplace_back(line);
            std::snprintf(line, sizeof line,
                          "\"%s\",\"Reinvest Shares\",\"BNCH\",\"BENCH FUND\",\"%.4f\",\"$%.4f\",\"\",\"-$%.2f\"",
                          CsvDate(t.Date).c_str(), amount / price, price, amount);
        } else {
            const char* action = t.TransType <= ttLongTermCG ? kActions[t.TransType] : "Buy";
            if (t.TransType >= ttDividend)
                action = "Cash Dividend";
            std::snprintf(line, sizeof line, "\"%s\",\"%s\",\"BNCH\",\"BENCH FUND\",\"%.4f\",\"$%.4f\",\"\",\"$%.2f\"",
                          CsvDate(t.Date).c_str(), action, price > 0 ? amount / price : 0.0, price, amount);
        }
        lines.emplace_back(line);
    }
    std::string out = "\"Transactions for account Bench as of 01/01/2030\"\n"
                      "\"Date\",\"Action\",\"Symbol\",\"Description\",\"Quantity\",\"Price\",\"Fees & Comm\",\"Amount\"\n";
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        out += *it + "\n";
    return out + "\"Transactions Total\",\"\",\"\",\"\",\"\",\"\",\"\",\"$0.00\"\n";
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
