// The tax report as text: each sale's lines by holding period, each year's
// distributions by kind and each year's totals, as the Tax Report window
// shows them; or the sales as a CSV file for the tax form.
#include "reportcommon.h"
#include "reportjson.h"

#include "calculators/taxes.h"
#include "calculators/taxestext.h"
#include "model/charset.h"
#include "model/fund.h"

#include <cstdlib>
#include <ostream>

namespace sharetide {

namespace {

constexpr const char* kNoTransactions = "There are no transaction to process!";

// A year of four digits at most, 1 to 9999.
std::optional<int> ReadYear(const std::string& text)
{
    // The four character limit keeps atoi far from overflow, and the digit test refuses signs and
    // blanks, so "-5" and " 999" fail here. "0042" passes and reads as 42, while "0000" passes too
    // and is refused by the range test below.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int year = std::atoi(text.c_str());
    return year >= 1 ? std::optional<int>(year) : std::nullopt;
}

// What the command writes, worked out before any of it is written.
struct TTaxesFigures {
    std::string Security;  // the symbol, or the name of a fund without one
    TTaxReport Report;
};

// The titles in row 0 of each table are left out, so the word that starts a line is what tells the
// three kinds of rows apart. A table that holds only its titles writes nothing.
void WriteText(const TTaxesFigures& figures, const TRegionalSettings& settings, std::ostream& out)
{
    WriteTableRows(out, "Sale", TaxSalesTable(figures.Report, settings));
    WriteTableRows(out, "Distributions", TaxDistributionsTable(figures.Report, settings));
    WriteTableRows(out, "Year", TaxYearsTable(figures.Report, settings));
}

// Takes no regional settings, so the user's number and date formats do not reach the document.
TJson TaxesJson(const TTaxesFigures& figures)
{
    const TTaxReport& r = figures.Report;
    // Starting from array() keeps the value an empty array when there are no sales; a default
    // TJson would come out as null.
    TJson sales = TJson::array();
    // "acquired" takes three forms: a date for one lot, the word "various", and null for any other
    // value of From. A reader of the document has to allow for all of them.
    for (const TTaxSaleLine& line : r.Sales)
        sales.push_back({{"date_sold", JsonDate(line.DateSold)},
                         {"term", line.Term == TTaxTerm::Long ? "long" : "short"},
                         {"shares", JsonShares(line.Shares)},
                         {"acquired", line.From == TAcquired::OneLot ? JsonDate(line.Acquired)
                                      : line.From == TAcquired::Various ? TJson("various")
                                                                        : TJson(nullptr)},
                         {"proceeds", JsonMoney(line.Proceeds)},
                         {"basis", JsonMoney(line.Basis)},
                         {"gain", JsonMoney(line.Gain)}});
    TJson distributions = TJson::array();
    for (const TTaxDistributions& d : r.Distributions)
        distributions.push_back(
            {{"year", d.Year}, {"ordinary", JsonMoney(d.Ordinary)}, {"capital_gain", JsonMoney(d.CapitalGain)}});
    TJson years = TJson::array();
    for (const TTaxYear& y : r.Years)
        years.push_back({{"year", y.Year},
                         {"short_term_gain", JsonMoney(y.ShortTermGain)},
                         {"long_term_gain", JsonMoney(y.LongTermGain)},
                         {"ordinary", JsonMoney(y.Ordinary)},
                         {"capital_gain", JsonMoney(y.CapitalGain)}});
    return {{"security", figures.Security},
            {"sales", std::move(sales)},
            {"distributions", std::move(distributions)},
            {"years", std::move(years)}};
}

} // namespace

// The fund is read and the whole report computed before the first byte goes to `out`, so a failure
// up to then leaves only a message on `err`. Words[0] is used unchecked: the caller must have made
// sure there is a word.
int Taxes(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    // Stays empty without --year, and the report then keeps all its years.
    std::optional<int> year;
    if (const auto text = args.Value("--year")) {
        year = ReadYear(*text);
        if (!year)
            return UsageError(err, "--year does not read as a year: " + *text);
    }
    const bool csv = args.Has("--csv");
    // Only TaxCsv is given this flag, so without --csv it would have no effect; it is refused
    // instead of being ignored.
    if (args.Has("--iso-dates") && !csv)
        return UsageError(err, "--iso-dates needs --csv");
    TFund fund;
    if (!ReadFundToProcess(args.Words[0], fund, err, kNoTransactions))
        return kFailed;
    TTaxesFigures figures;
    figures.Security = TaxSecurityName(fund.Info);
    try {
        figures.Report = ComputeTaxes(fund.Transactions());
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kFailed;
    }
    // The year is picked from the finished report, not from the transactions. A sale in 2021 of
    // shares bought in 2015 needs the purchase for its basis and holding period, and dropping the
    // older transactions first would lose it.
    if (year)
        figures.Report = TaxReportOfYear(figures.Report, *year);
    if (args.Has("--json")) {
        if (csv)
            return UsageError(err, "--json and --csv exclude each other");
        return WriteJson(out, err, TaxesJson(figures));
    }
    if (csv)
        out << TaxCsv(figures.Report, figures.Security, args.Has("--iso-dates"));
    else
        WriteText(figures, settings, out);
    return Finish(out, err);
}

} // namespace sharetide
