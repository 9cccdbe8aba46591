// What a fund has earned, and what several have together, as text: the
// figures of the Fund Summary window.
#include "reportcommon.h"

#include "calculators/portfolio.h"
#include "calculators/priceage.h"
#include "calculators/summary.h"
#include "calculators/summarytext.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "model/parallel.h"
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
    Line(out, "Name", VisibleText(fund.Info.Name.Text()));
    for (const auto& [name, text] : SummaryFigureTexts(s, settings))
        Line(out, name, text);
    // A price given on the command line is the user's own, however old.
    if (const std::string old = OldPriceMark(records, date, settings); !old.empty() && !args.Value("--price"))
        Line(out, "Old price", old);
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
    std::vector<std::string> problems(paths.size());
    const auto reportProblems = [&] {
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (!problems[i].empty())
                err << Naming(paths[i], problems[i]) << '\n';
    };
    // Without a date, a first reading finds the latest last transaction; the
    // funds are read again for their figures, so that only the records the
    // combined search needs are held at once.
    double date = Today();
    if (!args.Value("--date")) {
        std::vector<std::optional<double>> lasts(paths.size());
        RunInParallel(paths.size(), [&](std::size_t i) { lasts[i] = LastRecordDate(paths[i], problems[i]); });
        reportProblems();
        std::optional<double> latest;
        for (const std::optional<double>& last : lasts)
            if (last)
                latest = latest ? std::max(*latest, *last) : *last;
        date = latest.value_or(date);
    }
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);

    // A file the first reading refused is not read again.
    std::vector<std::size_t> readable;
    std::vector<std::string> readablePaths;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (problems[i].empty()) {
            readable.push_back(i);
            readablePaths.push_back(paths[i]);
        }
    const bool firstFailed = readable.size() < paths.size();
    std::vector<TPortfolioFund> funds(readable.size());
    ValuePortfolioFunds(readablePaths, date, [&funds](std::size_t i, TPortfolioFund fund) { funds[i] = std::move(fund); });
    std::fill(problems.begin(), problems.end(), std::string());
    for (std::size_t j = 0; j < funds.size(); ++j)
        problems[readable[j]] = funds[j].Problem;
    reportProblems();
    const TPortfolioTotal total = PortfolioTotal(funds, date);

    const auto money = [&settings](double amount) { return FormatMoney(amount, settings); };
    for (const TPortfolioFund& fund : funds) {
        if (!fund.Valued())
            continue;
        const TFundSummary& f = fund.Figures;
        const bool old = fund.Price && fund.Price->IsOld();
        out << "Fund\t" << fund.Path << '\t' << VisibleText(fund.Name) << '\t' << VisibleText(fund.Symbol) << '\t'
            << FormatShares(f.Shares, settings) << '\t' << money(f.SharePrice) << '\t'
            << (fund.Price ? FormatDateShort(fund.Price->PriceDate, settings) : std::string()) << '\t'
            << money(f.Value) << '\t' << money(f.Invested) << '\t' << money(fund.MoneyOut()) << '\t'
            << money(f.TotalReturn) << '\t' << SummaryRateText(f.Rate, settings) << '\t'
            << (old ? PriceAgeText(*fund.Price, settings) : std::string()) << '\n';
    }
    out << "Total\t" << money(total.Value) << '\t' << money(total.Invested) << '\t' << money(total.MoneyOut) << '\t'
        << money(total.TotalReturn) << '\t' << SummaryRateText(total.Rate, settings) << '\n';
    const int written = Finish(out, err);
    const bool anyFailed = firstFailed || std::any_of(funds.begin(), funds.end(), [](const TPortfolioFund& fund) {
                               return !fund.Valued();
                           });
    return anyFailed ? kFailed : written;
}

} // namespace sharetide
