#pragma once

#include "model/daynumber.h"
#include "model/fund.h"
#include "model/transaction.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sharetide::testing {

using TBytes = std::vector<std::uint8_t>;

inline double Day(int year, int month, int day)
{
    return EncodeDayNumber(year, month, day);
}

// Fixes the program's today for the life of the object.
class TFixedToday {
public:
    explicit TFixedToday(double day) { SetTodaySource([d = static_cast<int>(day)] { return d; }); }
    ~TFixedToday() { SetTodaySource({}); }
    TFixedToday(const TFixedToday&) = delete;
    TFixedToday& operator=(const TFixedToday&) = delete;
};

// A record with every field exactly as given: nothing is recomputed, so a
// test can make shapes that the editor never hands back.
TTransaction MakeTransaction(std::uint8_t type, double date, double amount, double price, double shares,
                             std::uint8_t reinvested = 1);

inline TTransaction Record(std::uint8_t type, int year, int month, int day, double amount, double price,
                           double shares, std::uint8_t reinvested = 1)
{
    return MakeTransaction(type, Day(year, month, day), amount, price, shares, reinvested);
}

// A fund of these records, added as the editor adds them.
inline TFund FundOf(const std::vector<TTransaction>& records)
{
    TFund fund;
    for (const TTransaction& t : records)
        fund.AddTransaction(t);
    return fund;
}

// A fund of these records under a name and, when one is given, a symbol.
inline TFund NamedFund(const std::vector<TTransaction>& records, const char* name, const char* symbol = nullptr)
{
    TFund fund = FundOf(records);
    fund.Info.Name.SetText(name);
    if (symbol)
        fund.Info.Symbol.SetText(symbol);
    return fund;
}

// The file the program writes for the fund; a fund it cannot write throws.
TBytes BytesOf(const TFund& fund);

// The file the program writes for a fund of these records.
TBytes FundBytes(const std::vector<TTransaction>& records);

// A file as another writer may have left it: the header of `header`, then the
// records raw and in the order given, under a record count that may disagree
// with them.
TBytes RawFundFile(const std::vector<TTransaction>& records, std::optional<int> count = std::nullopt,
                   const TFund& header = TFund());

// The account of the fund summary's hand-worked figures, its records in order.
// Buys, a reinvested dividend, a cash gain, two partial sales, a year with
// no transactions, a price marker and a sale of everything. The figures are
// chosen so that every basis divides evenly:
//   2020  buy 100 @ 10, buy 100 @ 11, reinvest 20 @ 12, cash 50,
//         sell 110 @ 13: basis 2340 x 110 / 220 = 1170 out, gain 260
//   2021  sell 55 @ 12: basis 1170 x 55 / 110 = 585 out, gain 75
//   2022  nothing
//   2023  marker @ 14, sell the last 55 @ 15: the rest, 585, out, gain 240
std::vector<TTransaction> SummaryAccount();

// The account of the tax report's hand-worked figures, its records in order.
// Lots go first in, first out; each sale's basis is the average cost:
//   05/15/08  buy 200 @ 10 = 2000                          lot A 200
//   05/14/09  buy 200 @ 12 = 2400                          lot B 200
//   11/10/09  sell 300 @ 15 = 4500, basis 4400 x 300 / 400 = 3300:
//             200 from A, a year past 05/15/09: long, 4500 x 2/3 = 3000,
//             basis 2200, gain 800; 100 from B: short, 1500 - 1100 = 400
//   12/15/09  dividend reinvested 150 @ 15                  lot C 10
//   12/15/09  long-term gain in cash 40
//   06/01/10  short-term gain reinvested 130 @ 13           lot D 10
//             held 120, basis 1100 + 150 + 130 = 1380
//   03/01/11  sell 115 @ 20 = 2300, basis 1380 x 115 / 120 = 1322.50:
//             B's 100 and C's 10 are long (VARIOUS): 2300 x 110 / 115 =
//             2200, basis 1322.50 x 110 / 115 = 1265, gain 935; D's 5 are
//             short (06/01/10): 100 - 57.50 = 42.50
// Distributions: 2009 ordinary 150, capital gain 40; 2010 ordinary 130.
std::vector<TTransaction> TaxAccount();

// The accounts of the returns' hand-worked figures (test_returns.cpp works
// them out); every share count is the amount over the price exactly.
// One purchase and a reinvested dividend in 2021: $1,000 @ $10 on 1 January,
// $50 @ $12.50 on 30 June, a marker @ $11 on 31 December.
std::vector<TTransaction> ReinvestingAccount();
// $1,000 @ $10 on 31 December 2020; in 2021 a marker @ $12 and $40 paid in
// cash on 30 April, a sale of $550 @ $11 on 30 September, a marker @ $13 on
// 31 December.
std::vector<TTransaction> SaleAndCashAccount();
// $1,000 @ $10 on 31 December 2019, all sold for $1,200 @ $12 on 30 June
// 2020, nothing in 2021, $500 @ $5 on 1 March 2022, a marker @ $6 on 31
// December 2022.
std::vector<TTransaction> RestartingAccount();
// A benchmark of three prices: 100 shares bought @ $10 on 1 January 2021,
// markers @ $12 on 1 April and @ $9 on 1 July.
std::vector<TTransaction> ThreePriceBenchmark();
// The fund measured against it: $1,000 @ $20 on 1 January 2021, $600 @ $24
// on 1 April, a sale of $900 @ $18 on 1 July, a marker @ $20 on 31 December.
std::vector<TTransaction> BenchmarkedAccount();

} // namespace sharetide::testing
