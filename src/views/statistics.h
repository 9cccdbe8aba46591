#pragma once

#include <string>

namespace sharetide {

class TFund;

// What the Statistics page shows of a fund. The identification texts are the
// fund's own bytes (Windows Western); the page decodes them for the screen.
struct TFundStatistics {
    std::string Name{};
    std::string Symbol{};
    std::string AccountNumber{};
    std::string PhoneNumber{};

    double TotalBuys = 0;
    double TotalSells = 0;
    double ReinvestedDividends = 0;
    double CashDividends = 0;
    double ReinvestedShortTermCG = 0;
    double CashShortTermCG = 0;
    double ReinvestedLongTermCG = 0;
    double CashLongTermCG = 0;
    double ReinvestedDistributions = 0;
    double CashDistributions = 0;
    double AverageSharePrice = 0;
    double CostPerShare = 0;
};

// The statistics of the fund, afresh from its transactions in list order.
//
// A purchase, and a distribution that was reinvested, "acquires" shares: the
// average share price is the plain mean of the prices of those records and
// the cost per share is everything put in (purchases and reinvested
// distributions) over the shares so acquired. Sales and cash distributions
// change neither. Every total is rounded as a six-byte real after each
// addition, as the record's amounts are.
//
// Both per-share figures are zero unless the fund holds at least two
// transactions of any type (markers, sales and even the unknown type codes
// of a damaged file count here, though nothing else of them does).
// Where a per-share figure would divide by zero - two or more transactions
// of which none acquired shares, or acquisitions holding no shares in sum -
// it is zero as well, so the page shows zero currency as it does for a fund
// of fewer than two, rather than a figure that means nothing.
//
// Throws EOverflow when a total is too large for a six-byte real, which only
// the absurd amounts of a damaged file reach.
TFundStatistics ComputeStatistics(const TFund& fund);

} // namespace sharetide
