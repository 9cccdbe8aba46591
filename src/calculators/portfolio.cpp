/*
 * Values fund files as of one day and adds them up. Each file is read and summarised
 * independently, which lets the work run in parallel; a file that fails carries its reason in
 * Problem and is left out of the totals. Adding up needs the finished entries: it lines up their
 * month values by month number, merges the records that matter for the rate into one date-ordered
 * list, and searches one rate for all of them against the summed value. That last step empties the
 * entries' rate records.
 */
#include "portfolio.h"

#include "interestrate.h"
#include "returns.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "model/parallel.h"
#include "model/real48.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

namespace sharetide {

namespace {

// Months are numbered in one running count, so that subtracting two gives the months between them:
// March 2024 is 2024 * 12 + 2 = 24290. A day that cannot be decoded gives 0, which is why
// ValueMonths checks its dates first.
int MonthOf(double day)
{
    const auto date = DecodeDayNumber(day);
    return date ? date->Year * 12 + date->Month - 1 : 0;
}

double Sum(double a, double b)
{
    return Round48(static_cast<long double>(a) + b);
}

// The fund's value at each month's end from its first record's month to
// the day's, the records being in date order.
void ValueMonths(std::span<const TTransaction> records, double day, TPortfolioFund& fund)
{
    // Leaving MonthValues empty is how a fund without a usable span of months is marked;
    // PortfolioTotal skips such a fund when it lines up the months.
    if (records.empty() || !DecodeDayNumber(records.front().Date) || !DecodeDayNumber(day)
        || records.front().Date > day)
        return;
    fund.FirstMonth = MonthOf(records.front().Date);
    const int lastMonth = MonthOf(day);
    fund.MonthValues.reserve(static_cast<std::size_t>(lastMonth - fund.FirstMonth + 1));
    // The position, share count and price carry over from month to month, so each record is read
    // once. A month without records repeats the holding: 10 shares at 5 at the end of January
    // still count as 50 in February.
    std::size_t next = 0;
    double shares = 0;
    double price = 0;
    for (int month = fund.FirstMonth; month <= lastMonth; ++month) {
        const double end = MonthValueDay(month, day);
        for (; next < records.size() && !(records[next].Date > end); ++next) {
            shares = Add48(shares, records[next].ShareChange());
            // The record is asked for a price on its own, so one that shows none leaves the
            // earlier price standing.
            if (const auto shown = PriceOn(records.subspan(next, 1), end))
                price = *shown;
        }
        fund.MonthValues.push_back(FundValueOf(price, shares));
    }
}

// The finite check protects the merge as well as the order: a NaN date does not equal even itself,
// so MergeByDate would never move past it.
bool InDateOrder(std::span<const TTransaction> run)
{
    for (std::size_t i = 0; i < run.size(); ++i)
        if (!std::isfinite(run[i].Date) || (i > 0 && run[i].Date < run[i - 1].Date))
            return false;
    return true;
}

// The runs one after another in date order, records of one date in the
// order of their runs and within a run: what a stable sort of the runs
// joined gives. Runs already in order (every fund but a damaged one) are
// merged, many times faster than sorting them all; the runs are used up.
std::vector<TTransaction> MergeByDate(std::vector<std::vector<TTransaction>>& runs, std::size_t records)
{
    std::vector<TTransaction> merged;
    merged.reserve(records);
    // One run out of order sends all of them to the sort. They are joined in run order first,
    // which is what makes the stable sort settle equal dates the same way as the merge.
    if (!std::all_of(runs.begin(), runs.end(), [](const auto& run) { return InDateOrder(run); })) {
        for (std::vector<TTransaction>& run : runs) {
            merged.insert(merged.end(), run.begin(), run.end());
            std::vector<TTransaction>().swap(run);
        }
        StableSortByDate(merged);
        return merged;
    }
    // A heap of each run's next record, the earliest date and then the
    // earliest run on top.
    using TNext = std::pair<double, std::size_t>;
    // The standard heap keeps its greatest element on top, so the comparison is reversed to bring
    // up the earliest date.
    const auto later = [](const TNext& a, const TNext& b) {
        return a.first > b.first || (a.first == b.first && a.second > b.second);
    };
    std::vector<TNext> heap;
    std::vector<std::size_t> position(runs.size(), 0);
    for (std::size_t r = 0; r < runs.size(); ++r)
        if (!runs[r].empty())
            heap.emplace_back(runs[r].front().Date, r);
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const std::size_t r = heap.back().second;
        heap.pop_back();
        std::vector<TTransaction>& run = runs[r];
        // A run's records of the date all go at once: no later run's record
        // of that date may come between them.
        const double date = run[position[r]].Date;
        // With dates 10, 10, 12 in run 0 and 10, 11 in run 1, both tens of run 0 go first, then
        // the 10 and 11 of run 1, then the 12. At least one record is taken each time, so the loop
        // ends.
        while (position[r] < run.size() && run[position[r]].Date == date)
            merged.push_back(run[position[r]++]);
        if (position[r] < run.size()) {
            heap.emplace_back(run[position[r]].Date, r);
            std::push_heap(heap.begin(), heap.end(), later);
        } else {
            std::vector<TTransaction>().swap(run);
        }
    }
    return merged;
}

} // namespace

double TPortfolioFund::MoneyOut() const
{
    return Sum(Figures.Withdrawn, Figures.CashDistributions);
}

// Takes the first day of the following month less one, which spares a table of month lengths. For
// 24290 the remainder is 2, next is 4, and the day before 1 April is 31 March; December gives 13
// and so goes through 1 January of the next year.
double MonthValueDay(int month, double day)
{
    const int year = month / 12;
    const int next = month % 12 + 2;  // the following month, 1 to 13
    const double end = next == 13 ? EncodeDayNumber(year + 1, 1, 1) - 1 : EncodeDayNumber(year, next, 1) - 1;
    return std::min(end, day);
}

// A failed read or summary returns early with Problem set. After a failed summary the name and
// symbol are already filled in; after a failed read they are empty.
TPortfolioFund ValuePortfolioFund(const std::string& path, double day, bool lastYear)
{
    TPortfolioFund entry;
    entry.Path = path;
    TFund fund;
    const TFileResult read = ReadFundFile(path, fund);
    if (!read.Ok()) {
        entry.Problem = read.Message;
        return entry;
    }
    entry.Name = fund.Info.Name.Text();
    entry.Symbol = fund.Info.Symbol.Text();
    const std::vector<TTransaction> records = fund.Transactions();
    try {
        // Without a price on or before the day the shares are valued at 0, and the fund still
        // counts as valued.
        entry.Figures = ComputeSummary(records, day, PriceOn(records, day).value_or(0), false);
    } catch (const std::exception& e) {
        entry.Problem = SummaryFailureText(e);
        return entry;
    }
    entry.Figures.Sales = {};
    entry.Price = PriceAgeOn(records, day);
    // A failure here leaves only the last year's return empty and does not set Problem, so the
    // fund stays in the totals.
    try {
        if (lastYear)
            entry.LastYearReturn = LastYearTimeWeighted(records, day);
    } catch (const std::exception&) {
        // A value beyond a stored figure's range has no return to show.
    }
    // Only the records the summary counted go into the month values and the rate. The span points
    // into records, which must outlive it.
    const auto counted = std::span<const TTransaction>(records).first(static_cast<std::size_t>(entry.Figures.Counted));
    ValueMonths(counted, day, entry);
    // The earliest record keeps the search's span of years whatever it is.
    const auto earliest = std::min_element(counted.begin(), counted.end(),
                                           [](const TTransaction& a, const TTransaction& b) { return a.Date < b.Date; });
    // The first record is kept even if it moves no money, because the limit on years is measured
    // from it. Of several records on the earliest date, the first is kept for this.
    for (auto it = counted.begin(); it != counted.end(); ++it)
        if (it == earliest || MovesMoney(*it))
            entry.RateRecords.push_back(*it);
    return entry;
}

// Two cases return none: a file that was not read, which sets problem, and a fund without records,
// which leaves it untouched.
std::optional<double> LastRecordDate(const std::string& path, std::string& problem)
{
    TFund fund;
    const TFileResult read = ReadFundFile(path, fund);
    if (!read.Ok()) {
        problem = read.Message;
        return std::nullopt;
    }
    if (fund.Count() == 0)
        return std::nullopt;
    return fund.Item(fund.Count() - 1).Date;
}

void ValuePortfolioFunds(const std::vector<std::string>& paths, double day,
                         const std::function<void(std::size_t, TPortfolioFund)>& done, const std::atomic<bool>* stop,
                         bool lastYear)
{
    std::mutex telling;
    RunInParallel(
        paths.size(),
        [&](std::size_t i) {
            TPortfolioFund fund = ValuePortfolioFund(paths[i], day, lastYear);
            // The lock is taken after the valuing, so files are worked on side by side and only
            // the telling waits its turn. Files are told of in the order they finish; the index
            // says which path each belongs to.
            const std::lock_guard lock(telling);
            done(i, std::move(fund));
        },
        stop);
}

TPortfolioTotal PortfolioTotal(std::span<TPortfolioFund> funds, double day)
{
    TPortfolioTotal total;
    std::size_t records = 0;
    std::optional<int> firstMonth;
    int lastMonth = 0;
    // A first pass finds the widest span of months and the record count, so that the month sums
    // have their full size before the second pass adds into them.
    for (const TPortfolioFund& fund : funds) {
        if (!fund.Valued())
            continue;
        records += fund.RateRecords.size();
        if (!fund.MonthValues.empty()) {
            firstMonth = std::min(firstMonth.value_or(fund.FirstMonth), fund.FirstMonth);
            lastMonth = std::max(lastMonth, fund.FirstMonth + static_cast<int>(fund.MonthValues.size()) - 1);
        }
    }
    if (firstMonth) {
        total.FirstMonth = *firstMonth;
        total.MonthValues.assign(static_cast<std::size_t>(lastMonth - *firstMonth + 1), 0.0);
    }
    std::vector<std::vector<TTransaction>> runs;
    for (TPortfolioFund& fund : funds) {
        if (!fund.Valued())
            continue;
        const TFundSummary& f = fund.Figures;
        total.Value = Sum(total.Value, f.Value);
        total.Invested = Sum(total.Invested, f.Invested);
        total.MoneyOut = Sum(total.MoneyOut, fund.MoneyOut());
        total.TotalReturn = Sum(total.TotalReturn, f.TotalReturn);
        for (std::size_t m = 0; m < fund.MonthValues.size(); ++m) {
            // Funds may start in different months. If the total starts at 24288 and a fund at
            // 24290, its first value goes to position 2, and the months before it get nothing from
            // this fund.
            double& sum = total.MonthValues[static_cast<std::size_t>(fund.FirstMonth - total.FirstMonth) + m];
            sum = Sum(sum, fund.MonthValues[m]);
        }
        // The runs keep the order of the funds, which decides how records of one date are ordered
        // in the merge.
        runs.push_back(std::move(fund.RateRecords));
        fund.RateRecords = {};
    }
    const std::vector<TTransaction> combined = MergeByDate(runs, records);
    // Has to follow the loop: the summed value is the target the rate is searched for.
    total.Rate = SummaryRate(combined, day, total.Value);
    return total;
}

std::vector<std::string> PortfolioFiles(const std::string& folder, bool subfolders, std::string& error)
{
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    // An entry whose kind cannot be determined counts as no regular file and is passed over,
    // without ending the listing.
    const auto take = [&paths](const fs::directory_entry& entry) {
        std::error_code ignored;
        std::string extension = entry.path().extension().string();
        // The character goes through unsigned char because tolower is undefined for negative
        // values other than EOF.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".trx" && entry.is_regular_file(ignored))
            paths.push_back(entry.path().string());
    };
    // With an error code the iterators report failure instead of throwing. The loop then stops,
    // and the paths found so far are still returned along with the error.
    std::error_code code;
    if (subfolders) {
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, code);
        for (; !code && it != fs::recursive_directory_iterator(); it.increment(code))
            take(*it);
    } else {
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, code);
        for (; !code && it != fs::directory_iterator(); it.increment(code))
            take(*it);
    }
    if (code)
        error = folder + ": " + code.message();
    // Directory iteration has no specified order, so the sort is what makes the list, and sums
    // taken in its order, repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace sharetide
