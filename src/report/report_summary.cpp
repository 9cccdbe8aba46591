// What a fund has earned, and what several have together, as text: the
// figures of the Fund Summary window.
#include "reportcommon.h"

#include "calculators/summary.h"
#include "calculators/summarytext.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/filework.h"
#include "model/fundio.h"
#include "model/real48.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <ostream>

namespace sharetide {

namespace {

constexpr const char* kNoTransactions = "There are no transaction to process!";

// What went wrong working out a fund's figures, naming the file and, for an
// overflow, the figure.
std::string FiguresFailure(const std::string& path, const std::exception& e)
{
    std::string message = e.what();
    if (const auto* overflow = dynamic_cast<const ESummaryOverflow*>(&e))
        message += " in the " + overflow->Figure;
    return NamingFile(path, message);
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
    // A negative price would value the shares below nothing; rate finds no
    // rate for it either.
    if (const auto given = args.Value("--price"); given && price < 0) {
        err << "Share price must not be negative! (--price " << *given << ")\n";
        return kFailed;
    }
    TFundSummary s;
    try {
        s = ComputeSummary(records, date, price);
    } catch (const std::exception& e) {
        err << FiguresFailure(args.Words[0], e) << '\n';
        return kFailed;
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
    // A file named twice (by two paths, through a link, as dir/../) is one
    // fund: counted once, the repeat left out with a warning.
    std::vector<std::optional<std::pair<std::uint64_t, std::uint64_t>>> seen(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto identity = IdentityOf(paths[i]);
        if (!identity)
            continue;
        seen[i] = std::pair(identity->Device, identity->Inode);
        for (std::size_t j = 0; j < i; ++j)
            if (!failed[j] && seen[j] == seen[i]) {
                err << "Warning: " << paths[i] << " is the same file as " << paths[j] << "; it is counted once\n";
                failed[i] = true;
                break;
            }
    }
    const std::vector<bool> repeated = failed;
    const auto read = [&](std::size_t i, TFund& fund) {
        const TFileResult result = ReadFundFile(paths[i], fund);
        if (!result.Ok()) {
            err << NamingFile(paths[i], result.Message) << '\n';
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
            if (!failed[i] && read(i, fund) && fund.Count() > 0) {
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
        std::string Name;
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
        TListed entry{i, VisibleText(fund.Info.Name.Text()), VisibleText(fund.Info.Symbol.Text()), {}};
        try {
            entry.Figures = ComputeSummary(own, date, PriceOn(own, date).value_or(0), false);
            value = Round48(static_cast<long double>(value) + entry.Figures.Value);
            invested = Round48(static_cast<long double>(invested) + entry.Figures.Invested);
            totalReturn = Round48(static_cast<long double>(totalReturn) + entry.Figures.TotalReturn);
        } catch (const std::exception& e) {
            err << FiguresFailure(paths[i], e) << '\n';
            failed[i] = true;
            continue;
        }
        entry.Figures.Sales = {};
        combined.insert(combined.end(), own.begin(), own.begin() + entry.Figures.Counted);
        listed.push_back(std::move(entry));
    }
    StableSortByDate(combined);

    const auto money = [&settings](double amount) { return FormatMoney(amount, settings); };
    for (const TListed& entry : listed) {
        const TFundSummary& f = entry.Figures;
        out << "Fund\t" << paths[entry.Path] << '\t' << entry.Name << '\t' << entry.Symbol << '\t'
            << FormatShares(f.Shares, settings) << '\t' << money(f.SharePrice) << '\t' << money(f.Value) << '\t'
            << money(f.Invested) << '\t' << money(f.TotalReturn) << '\t' << SummaryRateText(f.Rate, settings) << '\n';
    }
    out << "Total\t" << money(value) << '\t' << money(invested) << '\t' << money(totalReturn) << '\t'
        << SummaryRateText(SummaryRate(combined, date, value), settings) << '\n';
    const int written = Finish(out, err);
    bool anyFailed = false;
    for (std::size_t i = 0; i < paths.size(); ++i)
        anyFailed = anyFailed || (failed[i] && !repeated[i]);
    return anyFailed ? kFailed : written;
}

} // namespace sharetide
