#pragma once

// The Portfolio window's table as text: what it shows, copies, prints and
// saves as CSV, in the summary's formats.
#include "portfolio.h"
#include "summarytext.h"

#include <optional>
#include <string>
#include <vector>

namespace sharetide {

enum TPortfolioColumn {
    pcName,
    pcSymbol,
    pcShares,
    pcPrice,
    pcPriceDate,
    pcValue,
    pcPart,  // the fund's share of the total value
    pcMoneyIn,
    pcMoneyOut,
    pcTotalReturn,
    pcRate,
    pcLastYear,  // the time-weighted return of the year to the date
    pcFile,
    kPortfolioColumns
};

std::vector<std::string> PortfolioTitles();
// The columns of texts, which read from the left; the others are figures.
bool IsPortfolioTextColumn(int column);

// A fund's cells, its file named as `file`. The price's date is the old
// price's mark when it is old. The share of the total is empty until the
// total is known. A file not valued has its reason in the name's place
// and no figures.
std::vector<std::string> PortfolioFundCells(const TPortfolioFund& fund, std::optional<double> totalValue,
                                            const std::string& file, const TRegionalSettings& settings);
// The total row: "Total" and the sums, the share 100%, the rate of all
// records together.
std::vector<std::string> PortfolioTotalCells(const TPortfolioTotal& total, const TRegionalSettings& settings);

// The figure a column sorts a valued fund by; none for a column of text.
std::optional<double> PortfolioSortKey(const TPortfolioFund& fund, int column, std::optional<double> totalValue);

// Rows as comma-separated values: a cell with a comma, a quote or a line
// break in quotes, its quotes doubled; every row ended by CR LF.
std::string CommaSeparated(const TTextTable& rows);

} // namespace sharetide
