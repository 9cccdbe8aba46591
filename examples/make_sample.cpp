// Writes examples/sample.trx: a few years of one fund's history, made with
// the program's own model so that the file is exactly what it would save.
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/streams.h"

#include <cmath>
#include <fstream>
#include <iostream>

using namespace sharetide;

namespace {

// A share price that drifts upward with a yearly swing, to the cent.
double PriceOn(int day)
{
    // Fractional years since 1 January 1993, the zero point of the curve: on that day both sines
    // are 0 and the price is 11.00. The factor 6.2832 is about two pi, hence one full swing a
    // year.
    const double years = (day - EncodeDayNumber(1993, 1, 1)) / 365.25;
    const double price = 11.0 * std::pow(1.09, years) + 0.6 * std::sin(years * 6.2832) + 0.25 * std::sin(years * 23.0);
    return std::round(price * 100) / 100;
}

// Callers give only the day and the amount; the price always comes from PriceOn, so records of the
// same day agree on it.
void Add(TFund& fund, TTransType type, int day, double amount, bool reinvested = true)
{
    fund.AddTransaction(NewTransaction(type, day, amount, PriceOn(day), reinvested));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_sample OUTPUT.trx\n";
        return 2;
    }
    TFund fund;
    fund.Info.Name.SetText("Harbor Light Balanced Growth Fund");
    fund.Info.Symbol.SetText("HLBGX");
    fund.Info.AccountNumber.SetText("0417-22813-6");
    fund.Info.PhoneNumber.SetText("1-800-555-0142");
    fund.Info.Notes.SetText("Opened with a rollover in January 1993.\r\n"
                            "Monthly automatic investment of $150 from March 1993.\r\n"
                            "Dividends reinvested; 1994 year-end gains taken in cash.");
    fund.Info.FundType = 0;

    Add(fund, ttBuy, EncodeDayNumber(1993, 1, 15), 5000);
    for (int year = 1993; year <= 1996; ++year) {
        // 1993 starts in March because the January purchase is added separately above; 1996 ends
        // after February.
        for (int month = (year == 1993 ? 3 : 1); month <= 12; ++month) {
            if (year == 1996 && month > 2)
                break;
            Add(fund, ttBuy, EncodeDayNumber(year, month, 5), 150);
            if (month % 3 == 0) {
                const bool cash = year == 1994 && month == 12;
                // The amount grows by 4.10 a year: 38.75 in 1993, 42.85 in 1994, 46.95 in 1995.
                Add(fund, ttDividend, EncodeDayNumber(year, month, 28), 38.75 + 4.1 * (year - 1993), !cash);
            }
            if (month == 6 || month == 11)
                Add(fund, ttNAVMarker, EncodeDayNumber(year, month, 30), 0);
        }
        // These gains are added after the dividend of 28 December though dated the 18th, and the
        // sale below follows later purchases too, so the calls do not run in date order.
        if (year <= 1995) {
            const bool cash = year == 1994;
            Add(fund, ttShortTermCG, EncodeDayNumber(year, 12, 18), 22.40 + 7.5 * (year - 1993), !cash);
            Add(fund, ttLongTermCG, EncodeDayNumber(year, 12, 18), 61.15 + 12.8 * (year - 1993), !cash);
        }
    }
    Add(fund, ttSell, EncodeDayNumber(1995, 8, 21), 2500);
    Add(fund, ttNAVMarker, EncodeDayNumber(1996, 3, 1), 0);

    TMemoryOutStream out;
    // Saving to memory first means a failed save returns before an existing output file is
    // truncated.
    if (!fund.SaveToStream(out).Ok())
        return 1;
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.Data().data()), static_cast<std::streamsize>(out.Data().size()));
    // Closing flushes the buffer, so the check below also catches a late write error, as well as a
    // failed open.
    file.close();
    if (!file) {
        std::cerr << "Cannot create file " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
