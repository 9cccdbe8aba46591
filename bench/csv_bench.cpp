// A dry run of a 10,000-row CSV export against a 16,000-record fund: the
// export newest first, quoted, with "$" amounts, its reinvested
// distributions written as two rows a few days apart.
#include "benchstatement.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sharetide::bench {
namespace {

std::string CsvDate(double day)
{
    // Zero-padded, month first: 4 January 1960 comes out as 01/04/1960.
    return StatementDate(day, "%02d/%02d/%04d");
}

// Every other row is one the fund holds, the rest a dollar more.
std::string LargeCsv(const TFund& fund)
{
    std::vector<std::string> lines;
    char line[256];
    // The loop counts lines, not records: a price marker adds none and a reinvested distribution
    // adds two, so the list can end one line over kStatementRows.
    for (int i = 0; static_cast<int>(lines.size()) < kStatementRows; ++i) {
        // The stride of 3 spreads the rows over the fund. With 16,000 records the index wraps at i
        // = 5334, where 16002 gives record 2, so the second pass meets different records.
        const TTransaction& t = fund.Item((i * 3) % fund.Count());
        if (t.TransType == ttNAVMarker)
            continue;
        const bool held = i % 2 == 0;
        const double amount = t.DollarAmount.ToDouble() + (held ? 0 : 1);
        const double price = t.SharePrice.ToDouble();
        // Indexed by TransType, so the texts must stay in the order of the enum's values.
        static const char* const kActions[] = {"Buy", "Sell", "Reinvest Dividend", "Short Term Cap Gain Reinvest",
                                               "Long Term Cap Gain Reinvest"};
        if (t.TransType >= ttDividend && t.Reinvested != 0) {
            std::snprintf(line, sizeof line, "\"%s\",\"%s\",\"BNCH\",\"BENCH FUND\",\"\",\"\",\"\",\"$%.2f\"",
                          CsvDate(t.Date - 3).c_str(), kActions[t.TransType], amount);
            // The text is copied into the list here, since the next snprintf reuses the buffer.
            lines.emplace_back(line);
            std::snprintf(line, sizeof line,
                          "\"%s\",\"Reinvest Shares\",\"BNCH\",\"BENCH FUND\",\"%.4f\",\"$%.4f\",\"\",\"-$%.2f\"",
                          CsvDate(t.Date).c_str(), amount / price, price, amount);
        } else {
            const char* action = t.TransType <= ttLongTermCG ? kActions[t.TransType] : "Buy";
            // Any distribution not reinvested takes this action, capital gains included.
            if (t.TransType >= ttDividend)
                action = "Cash Dividend";
            // A zero price gives a quantity of 0 instead of a division by zero.
            std::snprintf(line, sizeof line, "\"%s\",\"%s\",\"BNCH\",\"BENCH FUND\",\"%.4f\",\"$%.4f\",\"\",\"$%.2f\"",
                          CsvDate(t.Date).c_str(), action, price > 0 ? amount / price : 0.0, price, amount);
        }
        lines.emplace_back(line);
    }
    std::string out = "\"Transactions for account Bench as of 01/01/2030\"\n"
                      "\"Date\",\"Action\",\"Symbol\",\"Description\",\"Quantity\",\"Price\",\"Fees & Comm\",\"Amount\"\n";
    // Reversing also puts each "Reinvest Shares" row above the distribution row it belongs to.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        out += *it + "\n";
    return out + "\"Transactions Total\",\"\",\"\",\"\",\"\",\"\",\"\",\"$0.00\"\n";
}

void BM_CsvDryRun(benchmark::State& state)
{
    // Fund and statement are made before the timed loop in TimeDryRun, so their cost stays out of
    // the figure.
    const TFund fund = LargeFund();
    const std::string statement = LargeCsv(fund);
    const import::TImportCounts counts = TimeDryRun(state, statement, "bench.csv", fund);
    state.counters["merged"] = static_cast<double>(counts.Of(import::TBucket::Merged));
}
BENCHMARK(BM_CsvDryRun)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sharetide::bench
