/*
 * Turns a computed TFundSummary into strings: name and text pairs for the single figures, rows of
 * cells for the sales and the years. Apart from scaling a rate to a percentage nothing is
 * calculated here, so a figure reads as the summary holds it. Money, shares, dates and rates go
 * through the shared format helpers with the caller's settings.
 */
#include "summarytext.h"

#include <cstdio>

namespace sharetide {

std::string YearText(int year)
{
    // Room for the longest 32-bit int, a sign and ten digits, with its terminator. A year below
    // 1000 is padded, so 987 reads 0987.
    char text[16];
    std::snprintf(text, sizeof text, "%04d", year);
    return text;
}

std::string SummaryRateText(const std::optional<double>& rate, const TRegionalSettings& settings)
{
    // The rate is a fraction: 0.125 gives 12.5 and then the "%". A missing rate gives an empty
    // text without a lone "%".
    return rate ? FormatFixed(static_cast<double>(*rate * 100.0L), 1, settings) + "%" : std::string();
}

std::vector<std::pair<std::string, std::string>> SummaryAsOfTexts(double date, double sharePrice,
                                                                  const TRegionalSettings& settings)
{
    return {{"Date", FormatDateShort(date, settings)}, {"Share Price", FormatMoney(sharePrice, settings)}};
}

std::vector<std::pair<std::string, std::string>> SummaryFigureTexts(const TFundSummary& s,
                                                                    const TRegionalSettings& settings)
{
    const auto money = [&settings](double value) { return FormatMoney(value, settings); };
    // Starting from the as-of pairs keeps their names and order the same in both lists.
    std::vector<std::pair<std::string, std::string>> texts = SummaryAsOfTexts(s.Date, s.SharePrice, settings);
    texts.insert(texts.end(), {
        {"Shares", FormatShares(s.Shares, settings)},
        {"Value", money(s.Value)},
        {"Invested", money(s.Invested)},
        {"Withdrawn", money(s.Withdrawn)},
        {"Cash Distributions", money(s.CashDistributions)},
        {"Reinvested Distributions", money(s.ReinvestedDistributions)},
        {"Cost Basis", money(s.CostBasis)},
        {"Realised Gain", money(s.RealisedGain)},
        {"Unrealised Gain", money(s.UnrealisedGain)},
        {"Total Return", money(s.TotalReturn)},
        {"Effective Interest Rate", SummaryRateText(s.Rate, settings)},
    });
    return texts;
}

TTextTable SummarySalesTable(const TFundSummary& s, const TRegionalSettings& settings)
{
    // The title row stands even when there are no sales, so the table is not empty.
    TTextTable table = {{"Date", "Amount", "Shares", "Basis", "Gain"}};
    for (const TSummarySale& sale : s.Sales)
        table.push_back({FormatDateShort(sale.Date, settings), FormatMoney(sale.Amount, settings),
                         FormatShares(sale.Shares, settings), FormatMoney(sale.Basis, settings),
                         FormatMoney(sale.Gain, settings)});
    return table;
}

TTextTable SummaryYearsTable(const TFundSummary& s, const TRegionalSettings& settings, const std::string& partYear)
{
    TTextTable table = {
        {"Year", "Start Value", "Invested", "Withdrawn", "Cash Distributions", "End Value", "Gain", "Rate"}};
    for (const TSummaryYear& y : s.Years) {
        // The cells must follow the order of the titles above. PartYear is tested before the rate,
        // so a part year shows the caller's text; with the default empty text it looks the same as
        // a full year without a rate.
        table.push_back({YearText(y.Year), FormatMoney(y.StartValue, settings), FormatMoney(y.Invested, settings),
                         FormatMoney(y.Withdrawn, settings), FormatMoney(y.CashDistributions, settings),
                         FormatMoney(y.EndValue, settings), FormatMoney(y.Gain, settings),
                         y.PartYear ? partYear : SummaryRateText(y.Rate, settings)});
    }
    return table;
}

} // namespace sharetide
