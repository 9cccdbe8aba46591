// What a fund has earned, how it did period by period, and what several
// have together, as text: the figures of the Fund Summary window.
#include "reportcommon.h"
#include "reportjson.h"

#include "calculators/portfolio.h"
#include "calculators/priceage.h"
#include "calculators/returnstext.h"
#include "calculators/summary.h"
#include "calculators/summarytext.h"
#include "model/charset.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/filework.h"
#include "model/fundio.h"
#include "model/parallel.h"
#include "model/real48.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <ostream>

namespace sharetide {

namespace {

// Works out and prints the figures of one fund or of several, as text lines or a JSON document.
// Summary and Returns both start with SumUp, which reads a fund and fills a TSummed with its
// records and its figures as of a date and price. Summary prints those figures; Returns goes on to
// the returns by period, if asked against a second fund as benchmark. Portfolio takes many files,
// settles one date for them all, values each and adds them up. A fund that fails ends the first
// two commands, while Portfolio reports it and carries on with the rest.
constexpr const char* kNoTransactions = "There are no transaction to process!";

// What went wrong working out a fund's figures, naming the file and, for an
// overflow, the figure.
std::string FiguresFailure(const std::string& path, const std::exception& e)
{
    return NamingFile(path, SummaryFailureText(e));
}

// A fund summed up as of a date at a price: the file's first word, read,
// and --date and --price over the defaults.
struct TSummed {
    TFund Fund;
    // Held beside the fund because the summary, the price's age and the returns are all worked out
    // from this one list.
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
    // Goes in as the default, and ReadDateOption may replace it; the price below depends on the
    // outcome.
    double date = DefaultSummaryDate(summed.Records);
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);
    // Looked up only after the date is final, so that --date without --price takes the default
    // price for that date and not for the default one. Swapping the two steps would pair a price
    // with the wrong day.
    double price = DefaultSummaryPrice(summed.Records, date);
    if (!ReadPriceOption(args, settings, price, error))
        return UsageError(err, error);
    // A negative price would value the shares below nothing; rate finds no
    // rate for it either.
    if (const auto given = args.Value("--price"); given && price < 0) {
        err << "Share price must not be negative! (--price " << *given << ")\n";
        return kFailed;
    }
    try {
        summed.Figures = ComputeSummary(summed.Records, date, price);
    } catch (const std::exception& e) {
        err << FiguresFailure(args.Words[0], e) << '\n';
        return kFailed;
    }
    return std::nullopt;
}

// A table's rows without their titles, each line named by its table.
void Rows(std::ostream& out, const char* name, const TTextTable& table)
{
    // Starting at 1 passes over the title row, and since 1 is not below a size of 0 or 1, an empty
    // table and one with titles alone both print nothing.
    for (std::size_t r = 1; r < table.size(); ++r) {
        out << name;
        for (const std::string& cell : table[r])
            out << '\t' << cell;
        out << '\n';
    }
}

// The returns command's figures, worked out before any is written.
struct TReturnsReport {
    // Name and BenchmarkFile first hold the text form with its escapes; for --json, Returns puts
    // the plain texts in their place before the document is built.
    std::string Name;
    double Date = 0;
    double SharePrice = 0;
    TFundReturns Returns;
    std::string BenchmarkName;  // with a benchmark
    std::string BenchmarkFile;
    std::string OldPrice;  // the mark of an old price; empty for none
};

// Cannot fail the command, so the caller has to settle refusals first. A line with nothing to tell
// is left out: Old price when the mark is empty, Benchmark when there is no replay.
void WriteReturnsText(std::ostream& out, const TReturnsReport& r, const TRegionalSettings& settings)
{
    Line(out, "Name", r.Name);
    for (const auto& [name, text] : SummaryAsOfTexts(r.Date, r.SharePrice, settings))
        Line(out, name, text);
    if (!r.OldPrice.empty())
        Line(out, "Old price", r.OldPrice);
    // The replay decides and not the name, so a benchmark fund without a name is still passed to
    // ReturnsTable as a benchmark.
    const bool benchmark = r.Returns.Benchmark.has_value();
    Rows(out, "Period", ReturnsTable(r.Returns, settings, benchmark ? std::optional(r.BenchmarkName) : std::nullopt));
    if (benchmark) {
        const TBenchmarkReplay& replay = *r.Returns.Benchmark;
        out << "Benchmark\t" << r.BenchmarkName << '\t' << r.BenchmarkFile << '\t'
            << FormatMoney(replay.Value, settings) << '\t' << FormatMoney(replay.TotalReturn, settings) << '\t'
            << SummaryRateText(replay.Rate, settings) << '\n';
    }
}

// Covers only what TFundSummary holds. The name and the old-price mark come from the fund and its
// records, so Summary adds those itself.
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
    // Sales and years are arrays from the start, so a fund without any gives an empty array and
    // not null.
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

// The mark of an old price as the document tells it: the price's date and
// age, or null for a recent price.
TJson OldPriceJson(std::span<const TTransaction> records, double day)
{
    // No age found and a price that is not old both give null, so a reader of the document has one
    // test to make.
    const std::optional<TPriceAge> age = PriceAgeOn(records, day);
    if (!age || !age->IsOld())
        return nullptr;
    return {{"price_date", JsonDate(age->PriceDate)}, {"days_old", age->Days}};
}

// The records are needed for the price's age, since the report carries only the mark as text. With
// priceGiven the age is not worked out at all and old_price is null.
TJson ReturnsJson(const TReturnsReport& r, std::span<const TTransaction> records, bool priceGiven)
{
    TJson document;
    document["name"] = r.Name;
    document["date"] = JsonDate(r.Date);
    document["share_price"] = JsonMoney(r.SharePrice);
    document["old_price"] = priceGiven ? TJson(nullptr) : OldPriceJson(records, r.Date);
    const bool benchmark = r.Returns.Benchmark.has_value();
    TJson periods = TJson::array();
    for (const TReturnPeriod& p : r.Returns.Periods) {
        TJson period = {{"period", p.Label},
                        {"from", JsonDate(p.From)},
                        {"to", JsonDate(p.To)},
                        {"time_weighted", JsonPercent(p.TimeWeighted)},
                        {"time_weighted_a_year", JsonPercent(p.TimeWeightedAYear)},
                        {"money_weighted_a_year", JsonPercent(p.MoneyWeightedAYear)}};
        // A period has this key only with a benchmark, whereas the document's own benchmark key is
        // there in both cases and null without one.
        if (benchmark)
            period["benchmark"] = JsonPercent(p.Benchmark);
        periods.push_back(std::move(period));
    }
    document["periods"] = std::move(periods);
    document["benchmark"] = nullptr;
    if (benchmark) {
        const TBenchmarkReplay& replay = *r.Returns.Benchmark;
        document["benchmark"] = {{"name", r.BenchmarkName},
                                 {"file", r.BenchmarkFile},
                                 {"value", JsonMoney(replay.Value)},
                                 {"total_return", JsonMoney(replay.TotalReturn)},
                                 {"effective_interest_rate", JsonPercent(replay.Rate)}};
    }
    return document;
}

} // namespace

int Summary(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TSummed summed;
    // The value is the exit code, and SumUp has already sent its message to err, so there is
    // nothing more to print.
    if (const auto failed = SumUp(args, settings, err, summed))
        return *failed;
    const TFundSummary& s = summed.Figures;
    if (args.Has("--json")) {
        TJson document = {{"name", JsonFundText(summed.Fund.Info.Name.Text())}};
        // Merges the figures into the document that already has the name, leaving one flat object
        // instead of a nested summary.
        document.update(SummaryJson(s));
        // A price given on the command line is the user's own, however old.
        document["old_price"] = args.Value("--price") ? TJson(nullptr) : OldPriceJson(summed.Records, s.Date);
        return WriteJson(out, err, document);
    }
    Line(out, "Name", VisibleText(summed.Fund.Info.Name.Text()));
    for (const auto& [name, text] : SummaryFigureTexts(s, settings))
        Line(out, name, text);
    // A price given on the command line is the user's own, however old.
    if (const std::string old = OldPriceMark(summed.Records, s.Date, settings); !old.empty() && !args.Value("--price"))
        Line(out, "Old price", old);
    // The titles are dropped, so the first word, Sale or Year, is what tells a reader which table
    // a line belongs to.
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
    // A price given on the command line is the user's own, however old.
    if (!args.Value("--price"))
        report.OldPrice = OldPriceMark(summed.Records, report.Date, settings);
    // Lives outside the block below because ComputeReturns gets a pointer to it, and the fund it
    // is taken from ends with that block.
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
        // The option decides whether the pointer is null, not the vector's size. A benchmark file
        // without records is thus still handed over as a benchmark instead of passing for none
        // given.
        report.Returns = ComputeReturns(summed.Records, summed.Figures, benchmarkPath ? &benchmark : nullptr);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kFailed;
    }
    // Comes after ComputeReturns because it judges the returns just worked out, and before any
    // output, so a refused benchmark leaves out untouched. It is asked without a benchmark too.
    if (const auto refused = BenchmarkRefusalText(report.BenchmarkFile, report.Returns, settings)) {
        err << *refused << '\n';
        return kFailed;
    }
    if (args.Has("--json")) {
        // The document's texts are the fund's own, not the text form's escapes.
        report.Name = DecodeWindows1252(summed.Fund.Info.Name.Text());
        if (benchmarkPath)
            report.BenchmarkFile = *benchmarkPath;
        return WriteJson(out, err, ReturnsJson(report, summed.Records, args.Value("--price").has_value()));
    }
    WriteReturnsText(out, report, settings);
    return Finish(out, err);
}

// Goes in four steps: mark repeated files, settle the date, value the remaining funds and total
// them, then write. A file that fails is named on err and left out of the listing; the command
// still writes the others and ends with kFailed.
int Portfolio(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    const std::vector<std::string>& paths = args.Words;
    // A file named twice (by two paths, through a link, as dir/../) is one
    // fund: counted once, the repeat left out with a warning.
    std::vector<bool> repeated(paths.size(), false);
    // Device and inode together tell a file whatever path leads to it. The entry stays empty where
    // no identity was found.
    std::vector<std::optional<std::pair<std::uint64_t, std::uint64_t>>> seen(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto identity = IdentityOf(paths[i]);
        // A path without an identity is not taken for a repeat; it stays in the list, and what is
        // wrong with it is left for the reading to report.
        if (!identity)
            continue;
        seen[i] = std::pair(identity->Device, identity->Inode);
        // Passing over earlier repeats makes each warning name the first mention: for a, b, a, a
        // both later ones are matched with the first path. seen[i] is set by now, so an empty
        // seen[j] cannot equal it.
        for (std::size_t j = 0; j < i; ++j)
            if (!repeated[j] && seen[j] == seen[i]) {
                err << "Warning: " << paths[i] << " is the same file as " << paths[j] << "; it is counted once\n";
                repeated[i] = true;
                break;
            }
    }
    // One slot for each path, empty for no problem. Parallel readers write to separate elements,
    // and the messages come out in the order of the command line, whichever reading ends first.
    std::vector<std::string> problems(paths.size());
    const auto reportProblems = [&] {
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (!problems[i].empty())
                err << NamingFile(paths[i], problems[i]) << '\n';
    };
    // Without a date, a first reading finds the latest last transaction; the
    // funds are read again for their figures, so that only the records the
    // combined search needs are held at once.
    double date = Today();
    if (!args.Value("--date")) {
        std::vector<std::optional<double>> lasts(paths.size());
        // Each call writes only the elements at its own index. repeated is merely read here:
        // vector<bool> packs its values into shared bits, so writing to it from several calls at
        // once would be a data race.
        RunInParallel(paths.size(), [&](std::size_t i) {
            if (!repeated[i])
                lasts[i] = LastRecordDate(paths[i], problems[i]);
        });
        // Printed at once, so that the refused files are named even if the date option then turns
        // out to be unreadable.
        reportProblems();
        std::optional<double> latest;
        for (const std::optional<double>& last : lasts)
            if (last)
                latest = latest ? std::max(*latest, *last) : *last;
        // Today stays the date when no file gave a last record, so that the steps below have a day
        // to work with.
        date = latest.value_or(date);
    }
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);

    // A file the first reading refused is not read again, nor a repeat.
    std::vector<std::size_t> readable;
    // The two lists run in step, and readable leads back from a position here or in funds to the
    // one in paths. With three paths and the second refused, readable holds 0 and 2, so funds[1]
    // belongs to paths[2].
    std::vector<std::string> readablePaths;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (problems[i].empty() && !repeated[i]) {
            readable.push_back(i);
            readablePaths.push_back(paths[i]);
        }
    const auto repeats = static_cast<std::size_t>(std::count(repeated.begin(), repeated.end(), true));
    // Repeats are no failures, so they are added back before comparing. Of four paths with one
    // repeat and one refused, 2 + 1 is below 4 and the reading failed; with the repeat alone, 3 +
    // 1 is not.
    const bool firstFailed = readable.size() + repeats < paths.size();
    // Sized beforehand so that the callback can put each fund at its own index, in whatever order
    // the results arrive.
    std::vector<TPortfolioFund> funds(readable.size());
    // The tool prints no time-weighted return.
    ValuePortfolioFunds(
        readablePaths, date, [&funds](std::size_t i, TPortfolioFund fund) { funds[i] = std::move(fund); }, nullptr,
        false);
    // The messages of the first reading are already out; without this the second call of
    // reportProblems would print them again.
    std::fill(problems.begin(), problems.end(), std::string());
    for (std::size_t j = 0; j < funds.size(); ++j)
        problems[readable[j]] = funds[j].Problem;
    reportProblems();
    const TPortfolioTotal total = PortfolioTotal(funds, date);
    // A file refused in the first reading is not among the funds, so both readings have to be
    // asked. With --date there was no first reading, and the funds alone decide.
    const bool anyFailed = firstFailed || std::any_of(funds.begin(), funds.end(), [](const TPortfolioFund& fund) {
                               return !fund.Valued();
                           });

    if (args.Has("--json")) {
        TJson listed = TJson::array();
        for (const TPortfolioFund& fund : funds) {
            if (!fund.Valued())
                continue;
            const TFundSummary& f = fund.Figures;
            // Price is tested before it is used, as it may be absent. Such a fund gets a null
            // price_date and counts as not old.
            const bool old = fund.Price && fund.Price->IsOld();
            listed.push_back({{"file", fund.Path},
                              {"name", JsonFundText(fund.Name)},
                              {"symbol", JsonFundText(fund.Symbol)},
                              {"shares", JsonShares(f.Shares)},
                              {"share_price", JsonMoney(f.SharePrice)},
                              {"price_date", fund.Price ? JsonDate(fund.Price->PriceDate) : TJson(nullptr)},
                              {"value", JsonMoney(f.Value)},
                              {"invested", JsonMoney(f.Invested)},
                              {"money_out", JsonMoney(fund.MoneyOut())},
                              {"total_return", JsonMoney(f.TotalReturn)},
                              {"effective_interest_rate", JsonPercent(f.Rate)},
                              {"old_price", old ? TJson({{"price_date", JsonDate(fund.Price->PriceDate)},
                                                         {"days_old", fund.Price->Days}})
                                                : TJson(nullptr)}});
        }
        const int written = WriteJson(out, err,
                                      TJson{{"date", JsonDate(date)},
                                            {"funds", std::move(listed)},
                                            {"total",
                                             {{"value", JsonMoney(total.Value)},
                                              {"invested", JsonMoney(total.Invested)},
                                              {"money_out", JsonMoney(total.MoneyOut)},
                                              {"total_return", JsonMoney(total.TotalReturn)},
                                              {"effective_interest_rate", JsonPercent(total.Rate)}}}});
        // The document is written even when a fund failed, and the failure then outranks the
        // result of the writing.
        return anyFailed ? kFailed : written;
    }
    const auto money = [&settings](double amount) { return FormatMoney(amount, settings); };
    for (const TPortfolioFund& fund : funds) {
        if (!fund.Valued())
            continue;
        const TFundSummary& f = fund.Figures;
        const bool old = fund.Price && fund.Price->IsOld();
        // A missing price date is written as an empty field, which keeps the columns after it in
        // place; the last field is empty unless the price is old.
        out << "Fund\t" << fund.Path << '\t' << VisibleText(fund.Name) << '\t' << VisibleText(fund.Symbol) << '\t'
            << FormatShares(f.Shares, settings) << '\t' << money(f.SharePrice) << '\t'
            << (fund.Price ? FormatDateShort(fund.Price->PriceDate, settings) : std::string()) << '\t'
            << money(f.Value) << '\t' << money(f.Invested) << '\t' << money(fund.MoneyOut()) << '\t'
            << money(f.TotalReturn) << '\t' << SummaryRateText(f.Rate, settings) << '\t'
            << (old ? PriceAgeText(*fund.Price, settings) : std::string()) << '\n';
    }
    // Five figures follow the word directly, without the file, name, symbol, shares and price
    // fields, so they do not line up with the columns of the Fund lines.
    out << "Total\t" << money(total.Value) << '\t' << money(total.Invested) << '\t' << money(total.MoneyOut) << '\t'
        << money(total.TotalReturn) << '\t' << SummaryRateText(total.Rate, settings) << '\n';
    const int written = Finish(out, err);
    return anyFailed ? kFailed : written;
}

} // namespace sharetide
