/*
 * Lays out the figures of TFundReturns as a table of periods, a sentence about the benchmark
 * replay and a reason when the benchmark was refused. No figure is calculated here; the formatting
 * helpers write each one by the regional settings passed in.
 */
#include "returnstext.h"

namespace sharetide {

TTextTable ReturnsTable(const TFundReturns& returns, const TRegionalSettings& settings,
                        const std::optional<std::string>& benchmarkTitle)
{
    TTextTable table = {{"Period", "From", "To", "Time-weighted", "\u2026 a year", "Money-weighted a year"}};
    // The title alone decides whether there is a benchmark column. The test in the loop must match
    // this one, or rows and titles would differ in length.
    if (benchmarkTitle)
        table.front().push_back(*benchmarkTitle);
    for (const TReturnPeriod& p : returns.Periods) {
        std::vector<std::string>& row = table.emplace_back();
        row = {p.Label,
               FormatDateShort(p.From, settings),
               FormatDateShort(p.To, settings),
               SummaryRateText(p.TimeWeighted, settings),
               SummaryRateText(p.TimeWeightedAYear, settings),
               SummaryRateText(p.MoneyWeightedAYear, settings)};
        if (benchmarkTitle)
            row.push_back(SummaryRateText(p.Benchmark, settings));
    }
    return table;
}

std::string SameMoneyText(const std::string& benchmarkName, const TBenchmarkReplay& replay,
                          const TRegionalSettings& settings)
{
    std::string text = "The same money in " + benchmarkName + " would be worth " + FormatMoney(replay.Value, settings)
                       + ", a total return of " + FormatMoney(replay.TotalReturn, settings);
    // The rate is missing for a time under a year or when the search found none, and the sentence
    // then ends with the total return.
    if (replay.Rate)
        text += ", " + SummaryRateText(replay.Rate, settings) + " a year money-weighted";
    return text + ".";
}

std::optional<std::string> BenchmarkRefusalText(const std::string& file, const TFundReturns& returns,
                                                const TRegionalSettings& settings)
{
    // ComputeReturns sets this day only when it refuses a benchmark, so the day doubles as the
    // sign of a refusal.
    if (!returns.BenchmarkUnvaluedOn)
        return std::nullopt;
    const std::string day = FormatDateShort(*returns.BenchmarkUnvaluedOn, settings);
    return "The benchmark " + file + " cannot value this fund's money on " + day
           + (returns.BenchmarkHasNoPrice ? ": it has no share price on or before that day."
                                          : ": its value has fallen to nothing by that day.");
}

} // namespace sharetide
