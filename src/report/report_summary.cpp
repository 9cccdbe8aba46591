// What a fund has earned, and what several have together, as text: the
// figures of the Fund Summary window.
#include "reportcommon.h"
#include "reportjson.h"

#include "calculators/summary.h"
#include "calculators/summarytext.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "model/real48.h"

#include <algorithm>
#include <ostream>

namespace sharetide {

namespace {

constexpr const char* kNoTransactions = "There are no transaction to process!";

// A message that names the file it is about.
std::string Naming(const std::string& path, const std::string& message)
{
    return message.find(path) == std::string::npos ? path + ": " + message : message;
}

TJson SummaryJson(const TFundSummary& s)
{
    TJson document;
    document["date"] = JsonDate(s.Date);
    document["share_price"] = JsonMoney(s.SharePrice);
    document["shares"] = JsonShares(s.Shares);
    document["value"] = JsonMoney(s.Value);
    document["invested"] = JsonMoney(s.Invested);
    document["withdrawn"] = JsonMoney(s.Withdrawn);
    document["cash_distributions"] = JsonMoney(s.CashDistributions);
    document["reinvested_distributions"] = JsonMoney(s.ReinvestedDistributions);
    document["cost_basis"] = JsonMoney(s.CostBasis);
    document["realised_gain"] = JsonMoney(s.RealisedGain);
    document["unrealised_gain"] = JsonMoney(s.UnrealisedGain);
    document["total_return"] = JsonMoney(s.TotalReturn);
    document["effective_interest_rate"] = JsonPercent(s.Rate);
    TJson sales = TJson::array();
    for (const TSummarySale& sale : s.Sales)
        sales.push_back({{"date", JsonDate(sale.Date)},
                         {"amount", JsonMoney(sale.Amount)},
                         {"shares", JsonShares(sale.Shares)},
                         {"basis", JsonMoney(sale.Basis)},
                         {"gain", JsonMoney(sale.Gain)}});
    document["sales"] = std::move(sales);
    TJson years = TJson::array();
    for (const TSummaryYear& year : s.Years)
        years.push_back({{"year", year.Year},
                         {"start_value", JsonMoney(year.StartValue)},
                         {"invested", JsonMoney(year.Invested)},
                         {"withdrawn", JsonMoney(year.Withdrawn)},
                         {"cash_distributions", JsonMoney(year.CashDistributions)},
                         {"end_value", JsonMoney(year.EndValue)},
                         {"gain", JsonMoney(year.Gain)},
                         {"rate", JsonPercent(year.Rate)}});
    document["years"] = std::move(years);
    return document;
}

} // namespace

int Summary(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TFund fund;
    if (!ReadFundToProcess(args.Words[0], fund, err, kNoTransactions))
        return kFailed;
    const std::vector<TTransaction> records = fund.Transactions();
    double date = DefaultSummaryDate(records);
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);
    double price = DefaultSummaryPrice(records, date);
    if (!ReadPriceOption(args, settings, price, error))
        return UsageError(err, error);
    TFundSummary s;
    try {
        s = ComputeSummary(records, date, price);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kFailed;
    }
    if (args.Has("--json")) {
        TJson document = {{"name", JsonFundText(fund.Info.Name.Text())}};
        document.update(SummaryJson(s));
        return WriteJson(out, err, document);
    }
    Line(out, "Name", VisibleText(fund.Info.Name.Text()));
    for (const auto& [name, text] : SummaryFigureTexts(s, settings))
        Line(out, name, text);
    // The tables' rows without their titles, each line named by its table.
    const auto rows = [&out](const char* name, const TTextTable& table) {
        for (std::size_t r = 1; r < table.size(); ++r) {
            out << name;
            for (const std::string& cell : table[r])
                out << '\t' << cell;
            out << '\n';
        }
    };
    rows("Sale", SummarySalesTable(s, settings));
    rows("Year", SummaryYearsTable(s, settings));
    return Finish(out, err);
}

int Portfolio(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    const std::vector<std::string>& paths = args.Words;
    std::vector<bool> failed(paths.size(), false);
    const auto read = [&](std::size_t i, TFund& fund) {
        const TFileResult result = ReadFundFile(paths[i], fund);
        if (!result.Ok()) {
            err << Naming(paths[i], result.Message) << '\n';
            failed[i] = true;
        }
        return result.Ok();
    };
    // Without a date, a first reading finds the latest last transaction; the
    // funds are read again one at a time for their figures, so that only
    // the records the combined search needs are held at once.
    std::optional<double> latest;
    std::size_t records = 0;
    if (!args.Value("--date")) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            TFund fund;
            if (read(i, fund) && fund.Count() > 0) {
                records += static_cast<std::size_t>(fund.Count());
                const double last = fund.Item(fund.Count() - 1).Date;
                latest = latest ? std::max(*latest, last) : last;
            }
        }
    }
    double date = latest.value_or(Today());
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);

    struct TListed {
        std::size_t Path;
        std::string Name;    // the fund's own bytes
        std::string Symbol;
        TFundSummary Figures;
    };
    std::vector<TListed> listed;
    std::vector<TTransaction> combined;
    combined.reserve(records);
    double value = 0;
    double invested = 0;
    double totalReturn = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        TFund fund;
        if (failed[i] || !read(i, fund))
            continue;
        const std::vector<TTransaction> own = fund.Transactions();
        TListed entry{i, fund.Info.Name.Text(), fund.Info.Symbol.Text(), {}};
        try {
            entry.Figures = ComputeSummary(own, date, PriceOn(own, date).value_or(0), false);
            value = Round48(static_cast<long double>(value) + entry.Figures.Value);
            invested = Round48(static_cast<long double>(invested) + entry.Figures.Invested);
            totalReturn = Round48(static_cast<long double>(totalReturn) + entry.Figures.TotalReturn);
        } catch (const std::exception& e) {
            err << Naming(paths[i], e.what()) << '\n';
            failed[i] = true;
            continue;
        }
        entry.Figures.Sales = {};
        combined.insert(combined.end(), own.begin(), own.begin() + entry.Figures.Counted);
        listed.push_back(std::move(entry));
    }
    StableSortByDate(combined);

    const std::optional<double> rate = SummaryRate(combined, date, value);
    int written = kDone;
    if (args.Has("--json")) {
        TJson funds = TJson::array();
        for (const TListed& entry : listed) {
            const TFundSummary& f = entry.Figures;
            funds.push_back({{"file", paths[entry.Path]},
                             {"name", JsonFundText(entry.Name)},
                             {"symbol", JsonFundText(entry.Symbol)},
                             {"shares", JsonShares(f.Shares)},
                             {"share_price", JsonMoney(f.SharePrice)},
                             {"value", JsonMoney(f.Value)},
                             {"invested", JsonMoney(f.Invested)},
                             {"total_return", JsonMoney(f.TotalReturn)},
                             {"effective_interest_rate", JsonPercent(f.Rate)}});
        }
        written = WriteJson(out, err,
                            TJson{{"date", JsonDate(date)},
                                  {"funds", std::move(funds)},
                                  {"total",
                                   {{"value", JsonMoney(value)},
                                    {"invested", JsonMoney(invested)},
                                    {"total_return", JsonMoney(totalReturn)},
                                    {"effective_interest_rate", JsonPercent(rate)}}}});
    } else {
        const auto money = [&settings](double amount) { return FormatMoney(amount, settings); };
        for (const TListed& entry : listed) {
            const TFundSummary& f = entry.Figures;
            out << "Fund\t" << paths[entry.Path] << '\t' << VisibleText(entry.Name) << '\t'
                << VisibleText(entry.Symbol) << '\t' << FormatShares(f.Shares, settings) << '\t'
                << money(f.SharePrice) << '\t' << money(f.Value) << '\t' << money(f.Invested) << '\t'
                << money(f.TotalReturn) << '\t' << SummaryRateText(f.Rate, settings) << '\n';
        }
        out << "Total\t" << money(value) << '\t' << money(invested) << '\t' << money(totalReturn) << '\t'
            << SummaryRateText(rate, settings) << '\n';
        written = Finish(out, err);
    }
    const bool anyFailed = std::find(failed.begin(), failed.end(), true) != failed.end();
    return anyFailed ? kFailed : written;
}

} // namespace sharetide
