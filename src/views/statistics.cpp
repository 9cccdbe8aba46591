/*
 * Adds up a fund's purchases, sales and distributions in one pass and derives two per-share
 * figures from the sums. Running totals are rounded to a six-byte real after every addition, so
 * the order of the additions is part of the result. Purchases and reinvested distributions also
 * count as acquisitions, which feed the average price and the cost per share.
 */
#include "statistics.h"

#include "model/fund.h"
#include "model/real48.h"

namespace sharetide {

namespace {

// A running total held as a six-byte real.
void Add(double& total, double value)
{
    total = Add48(total, value);
}

} // namespace

TFundStatistics ComputeStatistics(const TFund& fund)
{
    TFundStatistics s;
    s.Name = fund.Info.Name.Text();
    s.Symbol = fund.Info.Symbol.Text();
    s.AccountNumber = fund.Info.AccountNumber.Text();
    s.PhoneNumber = fund.Info.PhoneNumber.Text();

    double priceSum = 0;
    double sharesSum = 0;
    int counted = 0;
    // Prices are summed without weighting by shares. Buying 100 shares at 10 and 50 at 20 gives an
    // average price of 15, but a cost per share of 2000 / 150, about 13.33.
    const auto acquire = [&](const TTransaction& t) {
        Add(priceSum, t.SharePrice.ToDouble());
        Add(sharesSum, t.NumberShares.ToDouble());
        ++counted;
    };

    for (int i = 0; i < fund.Count(); ++i) {
        const TTransaction& t = fund.Item(i);
        const double amount = t.DollarAmount.ToDouble();
        const bool reinvested = t.Reinvested != 0;
        switch (t.TransType) {
        case ttBuy:
            Add(s.TotalBuys, amount);
            acquire(t);
            break;
        case ttSell:
            Add(s.TotalSells, amount);
            break;
        case ttDividend:
            Add(reinvested ? s.ReinvestedDividends : s.CashDividends, amount);
            break;
        case ttShortTermCG:
            Add(reinvested ? s.ReinvestedShortTermCG : s.CashShortTermCG, amount);
            break;
        case ttLongTermCG:
            Add(reinvested ? s.ReinvestedLongTermCG : s.CashLongTermCG, amount);
            break;
        // Markers and unknown type codes add to no total.
        default:
            break;
        }
        // A distribution taken in cash brings no shares, so it stays out of the acquisitions.
        if (reinvested && (t.TransType == ttDividend || t.TransType == ttShortTermCG || t.TransType == ttLongTermCG))
            acquire(t);
    }

    // Summed left to right, each partial sum stored, as the totals are.
    s.ReinvestedDistributions = Add48(Add48(s.ReinvestedDividends, s.ReinvestedShortTermCG), s.ReinvestedLongTermCG);
    s.CashDistributions = Add48(Add48(s.CashDividends, s.CashShortTermCG), s.CashLongTermCG);
    // Starts again from the purchases instead of adding ReinvestedDistributions to them, since a
    // different grouping could round differently.
    const double invested =
        Add48(Add48(Add48(s.TotalBuys, s.ReinvestedDividends), s.ReinvestedShortTermCG), s.ReinvestedLongTermCG);

    // With fewer than two records both figures keep their initial values; the inner tests prevent
    // a division by zero in a fund without acquisitions.
    if (fund.Count() >= 2) {
        if (counted != 0)
            s.AverageSharePrice = static_cast<double>(static_cast<long double>(priceSum) / counted);
        if (sharesSum != 0)
            s.CostPerShare = static_cast<double>(static_cast<long double>(invested) / sharesSum);
    }
    return s;
}

} // namespace sharetide
