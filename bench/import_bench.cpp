// A dry run of a large statement against a large fund: reading, pairing and
// matching 10,000 rows against 16,000 records.
#include "benchstatement.h"

#include <cstdio>
#include <string>

namespace sharetide::bench {
namespace {

std::string QifDate(double day)
{
    return StatementDate(day, "%d/%d/%04d");
}

// Every other row is one the fund holds (some a day or two off), the rest
// new purchases and distributions, with a price line now and then.
std::string LargeQif(const TFund& fund)
{
    std::string out = "!Type:Security\nNBench Fund\nSBNCH\n^\n!Type:Invst\n";
    std::string prices;
    char number[64];
    for (int i = 0; i < kStatementRows; ++i) {
        const TTransaction& t = fund.Item((i * 3) % fund.Count());
        const bool held = i % 2 == 0;
        const double day = t.Date + (held ? (i % 6 == 0 ? 2 : 0) : 1);
        if (t.TransType == ttNAVMarker) {
            std::snprintf(number, sizeof number, "%.2f", t.SharePrice.ToDouble() + (held ? 0 : 0.01));
            prices += "!Type:Prices\n\"BNCH\"," + std::string(number) + ",\"" + QifDate(day) + "\"\n^\n";
            continue;
        }
        static const char* const kActions[] = {"Buy", "Sell", "ReinvDiv", "ReinvSh", "ReinvLg"};
        const char* action = t.TransType <= ttLongTermCG ? kActions[t.TransType] : "Buy";
        if (t.TransType >= ttDividend && t.Reinvested == 0)
            action = "Div";
        out += "D" + QifDate(day) + "\nN" + action + "\nYBench Fund\n";
        std::snprintf(number, sizeof number, "I%.4f\nT%.2f\n^\n", t.SharePrice.ToDouble(),
                      t.DollarAmount.ToDouble() + (held ? 0 : 1));
        out += number;
    }
    return out + prices;
}

void BM_ImportDryRun(benchmark::State& state)
{
    const TFund fund = LargeFund();
    const std::string statement = LargeQif(fund);
    (void)TimeDryRun(state, statement, "bench.qif", fund);
}
BENCHMARK(BM_ImportDryRun)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sharetide::bench
