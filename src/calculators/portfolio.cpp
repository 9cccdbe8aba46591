#include "portfolio.h"

#include "interestrate.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "model/parallel.h"
#include "model/real48.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace sharetide {

namespace {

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
    if (records.empty() || !DecodeDayNumber(records.front().Date) || !DecodeDayNumber(day)
        || records.front().Date > day)
        return;
    fund.FirstMonth = MonthOf(records.front().Date);
    const int lastMonth = MonthOf(day);
    fund.MonthValues.reserve(static_cast<std::size_t>(lastMonth - fund.FirstMonth + 1));
    std::size_t next = 0;
    double shares = 0;
    double price = 0;
    for (int month = fund.FirstMonth; month <= lastMonth; ++month) {
        const double end = MonthValueDay(month, day);
        for (; next < records.size() && !(records[next].Date > end); ++next) {
            shares = Add48(shares, records[next].ShareChange());
            if (const auto shown = PriceOn(records.subspan(next, 1), end))
                price = *shown;
        }
        fund.MonthValues.push_back(FundValueOf(price, shares));
    }
}

} // namespace

double TPortfolioFund::MoneyOut() const
{
    return Sum(Figures.Withdrawn, Figures.CashDistributions);
}

double MonthValueDay(int month, double day)
{
    const int year = month / 12;
    const int next = month % 12 + 2;  // the following month, 1 to 13
    const double end = next == 13 ? EncodeDayNumber(year + 1, 1, 1) - 1 : EncodeDayNumber(year, next, 1) - 1;
    return std::min(end, day);
}

TPortfolioFund ValuePortfolioFund(const std::string& path, double day)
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
        entry.Figures = ComputeSummary(records, day, PriceOn(records, day).value_or(0), false);
    } catch (const std::exception& e) {
        entry.Problem = e.what();
        return entry;
    }
    entry.Figures.Sales = {};
    entry.Price = PriceAgeOn(records, day);
    const auto counted = std::span<const TTransaction>(records).first(static_cast<std::size_t>(entry.Figures.Counted));
    ValueMonths(counted, day, entry);
    // The earliest record keeps the search's span of years whatever it is.
    const auto earliest = std::min_element(counted.begin(), counted.end(),
                                           [](const TTransaction& a, const TTransaction& b) { return a.Date < b.Date; });
    for (auto it = counted.begin(); it != counted.end(); ++it)
        if (it == earliest || MovesMoney(*it))
            entry.RateRecords.push_back(*it);
    return entry;
}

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
                         const std::function<void(std::size_t, TPortfolioFund)>& done, const std::atomic<bool>* stop)
{
    std::mutex telling;
    RunInParallel(
        paths.size(),
        [&](std::size_t i) {
            TPortfolioFund fund = ValuePortfolioFund(paths[i], day);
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
    std::vector<TTransaction> combined;
    combined.reserve(records);
    for (TPortfolioFund& fund : funds) {
        if (!fund.Valued())
            continue;
        const TFundSummary& f = fund.Figures;
        total.Value = Sum(total.Value, f.Value);
        total.Invested = Sum(total.Invested, f.Invested);
        total.MoneyOut = Sum(total.MoneyOut, fund.MoneyOut());
        total.TotalReturn = Sum(total.TotalReturn, f.TotalReturn);
        for (std::size_t m = 0; m < fund.MonthValues.size(); ++m) {
            double& sum = total.MonthValues[static_cast<std::size_t>(fund.FirstMonth - total.FirstMonth) + m];
            sum = Sum(sum, fund.MonthValues[m]);
        }
        combined.insert(combined.end(), fund.RateRecords.begin(), fund.RateRecords.end());
        std::vector<TTransaction>().swap(fund.RateRecords);
    }
    StableSortByDate(combined);
    total.Rate = SummaryRate(combined, day, total.Value);
    return total;
}

std::vector<std::string> PortfolioFiles(const std::string& folder, bool subfolders, std::string& error)
{
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    const auto take = [&paths](const fs::directory_entry& entry) {
        std::error_code ignored;
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".trx" && entry.is_regular_file(ignored))
            paths.push_back(entry.path().string());
    };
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
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace sharetide
