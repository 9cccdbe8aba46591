/*
 * Turns valued funds and their total into rows of text, and rows into CSV. Fund rows and the total
 * row have the same width and are filled by column number, so a cell that is not set stays empty
 * and the columns still line up. Sorting works from the figures rather than the formatted text,
 * which depends on the regional settings.
 */
#include "portfoliotext.h"

#include "model/charset.h"

namespace sharetide {

namespace {

// None both while the total is unknown and when it is 0, which would otherwise be divided by. 250
// of 1000 gives 25.
std::optional<double> Part(double value, std::optional<double> totalValue)
{
    if (!totalValue || *totalValue == 0)
        return std::nullopt;
    return value / *totalValue * 100;
}

} // namespace

// The titles must stand in the order of TPortfolioColumn, since cells are placed by that number.
std::vector<std::string> PortfolioTitles()
{
    return {"Name",      "Symbol",    "Shares",       "Price",          "Price Date", "Value", "Share of Total",
            "Money In", "Money Out", "Total Return", "Rate a Year", "1 Year Time-Weighted", "File"};
}

bool IsPortfolioTextColumn(int column)
{
    return column == pcName || column == pcSymbol || column == pcFile;
}

std::vector<std::string> PortfolioFundCells(const TPortfolioFund& fund, std::optional<double> totalValue,
                                            const std::string& file, const TRegionalSettings& settings)
{
    std::vector<std::string> cells(kPortfolioColumns);
    // Set before the check, so that a file that could not be valued is still named in its row.
    cells[pcFile] = file;
    if (!fund.Valued()) {
        cells[pcName] = fund.Problem;
        return cells;
    }
    const TFundSummary& f = fund.Figures;
    const auto money = [&settings](double amount) { return FormatMoney(amount, settings); };
    cells[pcName] = DecodeWindows1252(fund.Name);
    cells[pcSymbol] = DecodeWindows1252(fund.Symbol);
    cells[pcShares] = FormatShares(f.Shares, settings);
    cells[pcPrice] = money(f.SharePrice);
    if (fund.Price)
        cells[pcPriceDate] = fund.Price->IsOld() ? PriceAgeText(*fund.Price, settings)
                                                 : FormatDateShort(fund.Price->PriceDate, settings);
    cells[pcValue] = money(f.Value);
    if (const auto part = Part(f.Value, totalValue))
        cells[pcPart] = FormatFixed(*part, 1, settings) + "%";
    cells[pcMoneyIn] = money(f.Invested);
    cells[pcMoneyOut] = money(fund.MoneyOut());
    cells[pcTotalReturn] = money(f.TotalReturn);
    cells[pcRate] = SummaryRateText(f.Rate, settings);
    cells[pcLastYear] = SummaryRateText(fund.LastYearReturn, settings);
    return cells;
}

std::vector<std::string> PortfolioTotalCells(const TPortfolioTotal& total, const TRegionalSettings& settings)
{
    std::vector<std::string> cells(kPortfolioColumns);
    const auto money = [&settings](double amount) { return FormatMoney(amount, settings); };
    cells[pcName] = "Total";
    cells[pcValue] = money(total.Value);
    // The same condition as in Part: with a total of 0 neither the funds nor the total row show a
    // share.
    if (total.Value != 0)
        cells[pcPart] = FormatFixed(100, 1, settings) + "%";
    cells[pcMoneyIn] = money(total.Invested);
    cells[pcMoneyOut] = money(total.MoneyOut);
    cells[pcTotalReturn] = money(total.TotalReturn);
    cells[pcRate] = SummaryRateText(total.Rate, settings);
    return cells;
}

// None also stands for a figure that is missing, such as the date of a fund without a price or a
// share while the total is unknown, so a caller has to place such rows itself.
std::optional<double> PortfolioSortKey(const TPortfolioFund& fund, int column, std::optional<double> totalValue)
{
    if (!fund.Valued())
        return std::nullopt;
    const TFundSummary& f = fund.Figures;
    switch (column) {
    case pcShares:
        return f.Shares;
    case pcPrice:
        return f.SharePrice;
    case pcPriceDate:
        return fund.Price ? std::optional<double>(fund.Price->PriceDate) : std::nullopt;
    case pcValue:
    case pcPart:
        return column == pcValue ? std::optional<double>(f.Value) : Part(f.Value, totalValue);
    case pcMoneyIn:
        return f.Invested;
    case pcMoneyOut:
        return fund.MoneyOut();
    case pcTotalReturn:
        return f.TotalReturn;
    case pcRate:
        return f.Rate;
    case pcLastYear:
        return fund.LastYearReturn;
    default:
        return std::nullopt;
    }
}

// Empty cells still get their commas, so a row of 13 cells has 12 separators whatever is filled
// in.
std::string CommaSeparated(const TTextTable& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += ',';
            const std::string& cell = row[c];
            // Figures can need quotes too: with a decimal comma, 1,50 is written as "1,50". A cell
            // holding 5" pipe becomes "5"" pipe".
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                text += cell;
                continue;
            }
            text += '"';
            for (const char ch : cell) {
                if (ch == '"')
                    text += '"';
                text += ch;
            }
            text += '"';
        }
        text += "\r\n";
    }
    return text;
}

} // namespace sharetide
