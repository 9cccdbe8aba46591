#pragma once

#include "model/formats.h"
#include "summarytext.h"
#include "taxes.h"

#include <string>

namespace sharetide {

// The tax report's texts, one formatting for the window, its copy and print,
// and the report tool: money in the regional currency form, shares with 3
// decimals, dates as the ledger shows them, the term "long" or "short".

std::string TaxTermText(TTaxTerm term);
// The lot's date, "VARIOUS" for several lots, empty when the sale found none.
std::string AcquiredText(const TTaxSaleLine& line, const TRegionalSettings& settings);

// Tables of cells, the titles first (TTextTable, as the summary's).
// Date Sold, Term, Shares, Acquired, Proceeds, Basis, Gain.
TTextTable TaxSalesTable(const TTaxReport& report, const TRegionalSettings& settings);
// Term, Shares, Proceeds, Basis, Gain: a row for each term, short first.
TTextTable TaxTotalsTable(const TTaxReport& report, const TRegionalSettings& settings);
// Year, Ordinary Dividends, Capital Gain Distributions.
TTextTable TaxDistributionsTable(const TTaxReport& report, const TRegionalSettings& settings);
// Year, Short-Term Gain, Long-Term Gain, Ordinary Dividends, Capital Gain
// Distributions.
TTextTable TaxYearsTable(const TTaxReport& report, const TRegionalSettings& settings);

// What the CSV's descriptions name the shares by: the fund's symbol, or its
// name when it has none, as UTF-8.
std::string TaxSecurityName(const TFundInfo& info);

// The sales as a CSV file in the columns of the tax form for sales of
// capital assets: Description ("12.345 sh SYMBOL"), Date Acquired, Date
// Sold, Proceeds, Cost Basis, Gain or Loss. The header row comes first, then
// a "Short-term" row and the short-term lines, then a "Long-term" row and the
// long-term lines. Money is plain (-1234.50), dates mm/dd/yyyy or, with
// `isoDates`, yyyy-mm-dd, in every regional form alike, as the form's
// software reads them; lines end in CR LF. `security` is UTF-8.
std::string TaxCsv(const TTaxReport& report, const std::string& security, bool isoDates);

} // namespace sharetide
