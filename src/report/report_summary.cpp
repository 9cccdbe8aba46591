// What a fund has earned, how it did period by period, and what several
// have together, as text: the figures of the Fund Summary window.
#include "reportcommon.h"

#include "calculators/returnstext.h"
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

// A fund summed up as of a date at a price: the file's first word, read,
// and --date and --price over the defaults.
struct TSummed {
    TFund Fund;
    std::vector<TTransaction> Records;
    TFundSummary Figures;
};

// The exit code to end with when the fund cannot be summed up; none when
// `summed` holds it.
std::optional<int> SumUp(const TArguments& args, const TRegionalSettings& settings, std::ostream& err,
                         TSummed& summed)
{
    if (!ReadFundToProcess(args.Words[0], summed.Fund, err, kNoTransactions))
        return kFailed;
    summed.Records = summed.Fund.Transactions();
    double date = DefaultSummaryDate(summed.Records);
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);
    double price = DefaultSummaryPrice(summed.Records, date);
    if (!ReadPriceOption(args, settings, price, error))
        return UsageError(err, error);
    try {
        summed.Figures = ComputeSummary(summed.Records, date, price);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kFailed;
    }
    return std::nullopt;
}

// A table's rows without their titles, each line named by its table.
void Rows(std::ostream& out, const char* name, const TTextTable& table)
{
    for (std::size_t r = 1; r < table.size(); ++r) {
        out << name;
        for (const std::string& cell : table[r])
            out << '\t' << cell;
        out << '\n';
    }
}

// The returns command's figures, worked out before any is written.
struct TReturnsReport {
    std::string Name;
    double Date = 0;
    double SharePrice = 0;
    TFundReturns Returns;
    std::string BenchmarkName;  // with a benchmark
    std::string BenchmarkFile;
};

void WriteReturnsText(std::ostream& out, const TReturnsReport& r, const TRegionalSettings& settings)
{
    Line(out, "Name", r.Name);
    for (const auto& [name, text] : SummaryAsOfTexts(r.Date, r.SharePrice, settings))
        Line(out, name, text);
    const bool benchmark = r.Returns.Benchmark.has_value();
    Rows(out, "Period", ReturnsTable(r.Returns, settings, benchmark ? std::optional(r.BenchmarkName) : std::nullopt));
    if (benchmark) {
        const TBenchmarkReplay& replay = *r.Returns.Benchmark;
        out << "Benchmark\t" << r.BenchmarkName << '\t' << r.BenchmarkFile << '\t'
            << FormatMoney(replay.Value, settings) << '\t' << FormatMoney(replay.TotalReturn, settings) << '\t'
            << SummaryRateText(replay.Rate, settings) << '\n';
    }
}

} // namespace

int Summary(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TSummed summed;
    if (const auto failed = SumUp(args, settings, err, summed))
        return *failed;
    const TFundSummary& s = summed.Figures;
    Line(out, "Name", VisibleText(summed.Fund.Info.Name.Text()));
    for (const auto& [name, text] : SummaryFigureTexts(s, settings))
        Line(out, name, text);
    Rows(out, "Sale", SummarySalesTable(s, settings));
    Rows(out, "Year", SummaryYearsTable(s, settings));
    return Finish(out, err);
}

int Returns(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TSummed summed;
    if (const auto failed = SumUp(args, settings, err, summed))
        return *failed;
    TReturnsReport report;
    report.Name = VisibleText(summed.Fund.Info.Name.Text());
    report.Date = summed.Figures.Date;
    report.SharePrice = summed.Figures.SharePrice;
    std::vector<TTransaction> benchmark;
    const std::optional<std::string> benchmarkPath = args.Value("--benchmark");
    if (benchmarkPath) {
        TFund other;
        if (!ReadFund(*benchmarkPath, other, err))
            return kFailed;
        benchmark = other.Transactions();
        report.BenchmarkName = VisibleText(other.Info.Name.Text());
        report.BenchmarkFile = VisibleUtf8(*benchmarkPath);
    }
    try {
        report.Returns = ComputeReturns(summed.Records, summed.Figures, benchmarkPath ? &benchmark : nullptr);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kFailed;
    }
    if (const auto refused = BenchmarkRefusalText(report.BenchmarkFile, report.Returns, settings)) {
        err << *refused << '\n';
        return kFailed;
    }
    WriteReturnsText(out, report, settings);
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
            err << Naming(paths[i], e.what()) << '\n';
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
    const bool anyFailed = std::find(failed.begin(), failed.end(), true) != failed.end();
    return anyFailed ? kFailed : written;
}

} // namespace sharetide
