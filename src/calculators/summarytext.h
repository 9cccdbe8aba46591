#pragma once

#include "model/formats.h"
#include "model/tabtext.h"
#include "summary.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sharetide {

// The summary's texts, one formatting for the window, its copy and print,
// and the report tool: money in the regional currency form (share prices
// too), shares with 3 decimals, dates as the ledger shows them, rates with
// one decimal and "%".

// How the figures add up, for a reader who wonders why the two gains do
// not make the Total Return: a reinvested distribution buys shares, whose
// cost the Cost Basis holds, so neither gain counts it.
inline constexpr const char* kHowTheFiguresAddUp =
    "Total Return = Realised Gain + Unrealised Gain + Cash Distributions + Reinvested Distributions, "
    "give or take a cent, as each figure is rounded to the cent. The reinvested distributions bought "
    "shares: their cost is in the Cost Basis, so neither gain counts them.";

// A year with four digits, as the tables show it.
std::string YearText(int year);

// A rate's text; empty when there is none.
std::string SummaryRateText(const std::optional<double>& rate, const TRegionalSettings& settings);

// The date and the share price the figures are as of, named as the
// figures name them: the first two of them.
std::vector<std::pair<std::string, std::string>> SummaryAsOfTexts(double date, double sharePrice,
                                                                  const TRegionalSettings& settings);

// Each figure's name and text, in the order they are shown.
std::vector<std::pair<std::string, std::string>> SummaryFigureTexts(const TFundSummary& summary,
                                                                    const TRegionalSettings& settings);

// A table's rows of cells, the titles first; TabSeparated copies it as the
// ledger's copy is.
using TTextTable = std::vector<std::vector<std::string>>;
TTextTable SummarySalesTable(const TFundSummary& summary, const TRegionalSettings& settings);
// A part year's rate reads `partYear`: the window names it, the report
// tool's field stays empty.
TTextTable SummaryYearsTable(const TFundSummary& summary, const TRegionalSettings& settings,
                             const std::string& partYear = {});

} // namespace sharetide
