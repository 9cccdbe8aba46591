#pragma once

// Several funds, one file each, valued together as of one day: what the
// report tool's portfolio prints and the Portfolio window shows.
#include "priceage.h"
#include "summary.h"

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sharetide {

// One file of a portfolio, read and valued as of a day.
struct TPortfolioFund {
    std::string Path;
    // Why the file is not valued: it cannot be read, is not a fund, is
    // damaged, or a figure overflows. Empty for a fund valued.
    std::string Problem;
    std::string Name, Symbol;  // as the fund holds them: Windows Western bytes
    TFundSummary Figures;      // without its sales and years
    std::optional<TPriceAge> Price;  // none when no record on or before the day shows one
    // The time-weighted return of the year to the day; none for a fund
    // younger than that.
    std::optional<double> LastYearReturn;
    // The fund's value at the end of each month from its first record's
    // month, the last one at the day itself: what the window's line of the
    // total value adds up.
    int FirstMonth = 0;  // year * 12 + month - 1
    std::vector<double> MonthValues;
    // What the rate of all funds together needs of this one's records: those
    // that move money and its first, in date order. Taken by PortfolioTotal.
    std::vector<TTransaction> RateRecords;

    bool Valued() const { return Problem.empty(); }
    // What the fund has paid out: sales and distributions taken in cash.
    double MoneyOut() const;
};

// Reads the fund file and values it as of `day`, every share at the latest
// price on or before it; the last year's return only when asked for.
TPortfolioFund ValuePortfolioFund(const std::string& path, double day, bool lastYear = true);

// The date of the latest record of the file, for a portfolio without a
// date; none for a fund without records. Sets `problem` for a file that is
// not read.
std::optional<double> LastRecordDate(const std::string& path, std::string& problem);

// Values every file on a worker of its own (see RunInParallel), telling
// `done` of each as it is valued; `done` is called on the workers, one
// file at a time. Stops handing out files once `stop` is set.
void ValuePortfolioFunds(const std::vector<std::string>& paths, double day,
                         const std::function<void(std::size_t, TPortfolioFund)>& done,
                         const std::atomic<bool>* stop = nullptr, bool lastYear = true);

struct TPortfolioTotal {
    double Value = 0;
    double Invested = 0;
    double MoneyOut = 0;
    double TotalReturn = 0;
    std::optional<double> Rate;  // the search over all funds' records at once
    // The total value at each month's end, as the funds' MonthValues.
    int FirstMonth = 0;
    std::vector<double> MonthValues;
};

// The funds valued, summed in the order given, each sum rounded as stored,
// and the rate of all their records taken together. The funds' rate records
// are moved out.
TPortfolioTotal PortfolioTotal(std::span<TPortfolioFund> funds, double day);

// The day a month value stands for: the month's last day, or `day` in the
// day's own month.
double MonthValueDay(int month, double day);

// The fund files of a folder (files named *.trx in any case), and of its
// subfolders when asked, sorted by path; `error` says why a folder could not
// be listed.
std::vector<std::string> PortfolioFiles(const std::string& folder, bool subfolders, std::string& error);

} // namespace sharetide
