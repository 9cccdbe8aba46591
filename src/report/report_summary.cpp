// What a fund has earned, and what several have together, as text: the
// figures of the Fund Summary window.
#include "reportcommon.h"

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
    // Adds the path only when the message does not hold it already: for a.dat, "bad header"
    // becomes "a.dat: bad header", while "a.dat: bad header" stays as it is.
    return message.find(path) == std::string::npos ? path + ": " + message : message;
}

} // namespace

// Computes all figures before the first line is written, so a failed calculation leaves out empty.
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
    // The default price depends on the date, so --date has to be read first; the other way round,
    // the price would belong to the default date.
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
    // The tables' rows without their titles, each line named by its table.
    const auto rows = [&out](const char* name, const TTextTable& table) {
        // Starts at 1 to pass over the title row. A table without any rows skips the loop as well.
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

// A fund that fails is reported and left out of the list and the totals, and the others are still
// written. The exit code then says failed although there is a report.
int Portfolio(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    const std::vector<std::string>& paths = args.Words;
    std::vector<bool> failed(paths.size(), false);
    // Used by both passes. Marking the failure lets the second pass skip that path, so its message
    // does not appear twice.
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
    // Serves only to reserve room for the combined list. With --date the first pass is skipped and
    // it stays 0, which costs some reallocation but changes no result.
    std::size_t records = 0;
    if (!args.Value("--date")) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            TFund fund;
            if (read(i, fund) && fund.Count() > 0) {
                records += static_cast<std::size_t>(fund.Count());
                // Takes the date of the last record, relying on records being kept in date order.
                // For funds that end on days 100 and 130 the result is 130; an empty fund has no
                // say.
                const double last = fund.Item(fund.Count() - 1).Date;
                latest = latest ? std::max(*latest, last) : last;
            }
        }
    }
    // Today stands in when no fund had a transaction. It is also the start value when --date was
    // given, and is then replaced just below.
    double date = latest.value_or(Today());
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);

    struct TListed {
        // An index into paths, not the path itself, since skipped funds make the positions in the
        // two lists differ.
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
            // Each sum is formed in long double and rounded to the six-byte real at every step, so
            // the last digits can depend on the order of the files.
            value = Round48(static_cast<long double>(value) + entry.Figures.Value);
            invested = Round48(static_cast<long double>(invested) + entry.Figures.Invested);
            totalReturn = Round48(static_cast<long double>(totalReturn) + entry.Figures.TotalReturn);
        } catch (const std::exception& e) {
            err << Naming(paths[i], e.what()) << '\n';
            failed[i] = true;
            continue;
        }
        // The list of sales is not printed here, so it is dropped and not kept for each fund until
        // the end.
        entry.Figures.Sales = {};
        // Only the leading records that the summary counted are passed on, so that the combined
        // rate rests on the same records as the funds' own figures.
        combined.insert(combined.end(), own.begin(), own.begin() + entry.Figures.Counted);
        listed.push_back(std::move(entry));
    }
    // The records were appended fund by fund and have to be merged by date for the combined rate.
    // The stable sort keeps records of one day in file order, and funds in the order given.
    StableSortByDate(combined);

    const auto money = [&settings](double amount) { return FormatMoney(amount, settings); };
    for (const TListed& entry : listed) {
        const TFundSummary& f = entry.Figures;
        out << "Fund\t" << paths[entry.Path] << '\t' << entry.Name << '\t' << entry.Symbol << '\t'
            << FormatShares(f.Shares, settings) << '\t' << money(f.SharePrice) << '\t' << money(f.Value) << '\t'
            << money(f.Invested) << '\t' << money(f.TotalReturn) << '\t' << SummaryRateText(f.Rate, settings) << '\n';
    }
    // The total rate is worked out from all the records against the summed value; it is not an
    // average of the rates above. The line is written even when no fund could be read, with sums
    // of zero.
    out << "Total\t" << money(value) << '\t' << money(invested) << '\t' << money(totalReturn) << '\t'
        << SummaryRateText(SummaryRate(combined, date, value), settings) << '\n';
    // Called before the failures are looked at, so that the output is flushed and a write error
    // reported in any case.
    const int written = Finish(out, err);
    const bool anyFailed = std::find(failed.begin(), failed.end(), true) != failed.end();
    return anyFailed ? kFailed : written;
}

} // namespace sharetide
