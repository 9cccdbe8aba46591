#include "calculators/taxes.h"

#include "calculators/summary.h"
#include "calculators/taxestext.h"
#include "model/fund.h"
#include "records.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sharetide {
namespace {

using testing::Day;
using testing::Record;

constexpr TTaxTerm kLong = TTaxTerm::Long;
constexpr TTaxTerm kShort = TTaxTerm::Short;

struct TLine {
    double Sold;
    TTaxTerm Term;
    double Shares;
    TAcquired From;
    double Acquired;  // 0 unless from one lot
    double Proceeds;
    double Basis;
    double Gain;
};

void ExpectLines(const std::vector<TTaxSaleLine>& got, const std::vector<TLine>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const TTaxSaleLine& g = got[i];
        const TLine& e = expected[i];
        EXPECT_EQ(g.DateSold, e.Sold);
        EXPECT_EQ(g.Term, e.Term);
        EXPECT_NEAR(g.Shares, e.Shares, 1e-9);
        EXPECT_EQ(g.From, e.From);
        if (e.From == TAcquired::OneLot) {
            EXPECT_EQ(g.Acquired, e.Acquired);
        }
        EXPECT_NEAR(g.Proceeds, e.Proceeds, 1e-7);
        EXPECT_NEAR(g.Basis, e.Basis, 1e-7);
        EXPECT_NEAR(g.Gain, e.Gain, 1e-7);
    }
}

constexpr TAcquired kLot = TAcquired::OneLot;
constexpr TAcquired kVarious = TAcquired::Various;
constexpr TAcquired kNone = TAcquired::None;

// Each fund worked by hand: the lots taken first in, first out for the
// holding period, the basis the average cost of the Fund Summary.
TEST(Taxes, SalesSplitByHoldingPeriod)
{
    struct TCase {
        const char* Name;
        std::vector<TTransaction> Records;
        std::vector<TLine> Lines;
    };
    const std::vector<TCase> cases = {
        // 200 @ 10 and 200 @ 12; 300 sold @ 15 = 4500, basis 4400 x 300 / 400
        // = 3300. The first lot's 200 were held past 05/15/09: long, 4500 x
        // 200 / 300 = 3000, basis 3300 x 200 / 300 = 2200. The second's 100:
        // short, 1500 and 1100.
        {"the publication example, a sale across both terms",
         {Record(ttBuy, 2008, 5, 15, 2000, 10, 200), Record(ttBuy, 2009, 5, 14, 2400, 12, 200),
          Record(ttSell, 2009, 11, 10, 4500, 15, 300)},
         {{Day(2009, 11, 10), kLong, 200, kLot, Day(2008, 5, 15), 3000, 2200, 800},
          {Day(2009, 11, 10), kShort, 100, kLot, Day(2009, 5, 14), 1500, 1100, 400}}},
        // 100 @ 10 on 01/10/20, 366 days before its anniversary. 50 sold on
        // the anniversary @ 12: short, basis 1000 x 50 / 100 = 500. The other
        // 50 the day after @ 13 = 650: long, the rest of the basis, 500.
        {"on the anniversary short, the day after long",
         {Record(ttBuy, 2020, 1, 10, 1000, 10, 100), Record(ttSell, 2021, 1, 10, 600, 12, 50),
          Record(ttSell, 2021, 1, 11, 650, 13, 50)},
         {{Day(2021, 1, 10), kShort, 50, kLot, Day(2020, 1, 10), 600, 500, 100},
          {Day(2021, 1, 11), kLong, 50, kLot, Day(2020, 1, 10), 650, 500, 150}}},
        // Bought on February 29: its anniversary is 02/28/21. 40 sold then @ 11
        // = 440, basis 400: short; 60 on 03/01/21 @ 12 = 720, basis 600: long.
        {"a lot bought on February 29",
         {Record(ttBuy, 2020, 2, 29, 1000, 10, 100), Record(ttSell, 2021, 2, 28, 440, 11, 40),
          Record(ttSell, 2021, 3, 1, 720, 12, 60)},
         {{Day(2021, 2, 28), kShort, 40, kLot, Day(2020, 2, 29), 440, 400, 40},
          {Day(2021, 3, 1), kLong, 60, kLot, Day(2020, 2, 29), 720, 600, 120}}},
        // 100 bought, 10 from a reinvested dividend, 10 from a reinvested
        // long-term gain; a cash gain adds no shares. 115 sold @ 13 = 1495 on
        // 07/01/22, basis 1230 x 115 / 120 = 1178.75. The purchase and the
        // dividend are past their anniversaries (01/04/22, 06/30/22): 110
        // long from two lots, 1495 x 110 / 115 = 1430, basis 1127.50; the
        // gain's 5 of 10 short, 65 and 51.25.
        {"reinvested distributions are lots",
         {Record(ttBuy, 2021, 1, 4, 1000, 10, 100), Record(ttDividend, 2021, 6, 30, 110, 11, 10),
          Record(ttLongTermCG, 2021, 12, 15, 120, 12, 10), Record(ttShortTermCG, 2021, 12, 15, 30, 0, 0, 0),
          Record(ttSell, 2022, 7, 1, 1495, 13, 115)},
         {{Day(2022, 7, 1), kLong, 110, kVarious, 0, 1430, 1127.5, 302.5},
          {Day(2022, 7, 1), kShort, 5, kLot, Day(2021, 12, 15), 65, 51.25, 13.75}}},
        // Everything sold long-term; the shares bought again are a new lot
        // and their sale short-term, from that lot alone.
        {"a fund sold out and bought again",
         {Record(ttBuy, 2018, 2, 1, 1000, 10, 100), Record(ttSell, 2019, 3, 1, 1200, 12, 100),
          Record(ttBuy, 2019, 6, 3, 1000, 20, 50), Record(ttSell, 2019, 9, 3, 1100, 22, 50)},
         {{Day(2019, 3, 1), kLong, 100, kLot, Day(2018, 2, 1), 1200, 1000, 200},
          {Day(2019, 9, 3), kShort, 50, kLot, Day(2019, 6, 3), 1100, 1000, 100}}},
        // Three lots of 33.333 sold as 99.999 leave nothing behind, not a
        // thousandth's remainder that a later sale would take as well.
        {"thousandths empty a lot exactly",
         {Record(ttBuy, 2021, 1, 5, 333.33, 10, 33.333), Record(ttBuy, 2021, 2, 5, 333.33, 10, 33.333),
          Record(ttBuy, 2021, 3, 5, 333.33, 10, 33.333), Record(ttSell, 2021, 4, 5, 1099.99, 11, 99.999),
          Record(ttBuy, 2021, 5, 5, 120, 12, 10), Record(ttSell, 2021, 6, 7, 120, 12, 10)},
         {{Day(2021, 4, 5), kShort, 99.999, kVarious, 0, 1099.99, 999.99, 100},
          {Day(2021, 6, 7), kShort, 10, kLot, Day(2021, 5, 5), 120, 120, 0}}},
        // 150 sold @ 12 = 1800 of 100 held: the line shows the 100 the lot
        // held, with the whole proceeds and the whole basis, 1000. Then 10
        // sold with no lot left: one short line of its own shares, no date,
        // and the summary takes no basis out (none is left).
        {"more sold than the lots hold, then a sale with no lot",
         {Record(ttBuy, 2020, 1, 2, 1000, 10, 100), Record(ttSell, 2020, 6, 1, 1800, 12, 150),
          Record(ttSell, 2020, 7, 1, 120, 12, 10)},
         {{Day(2020, 6, 1), kShort, 100, kLot, Day(2020, 1, 2), 1800, 1000, 800},
          {Day(2020, 7, 1), kShort, 10, kNone, 0, 120, 0, 120}}},
        // 300 sold @ 12 = 3600 of two lots of 100: the whole proceeds and
        // basis (2000) are shared by the 200 shares found, half each.
        {"more sold than the lots hold, across both terms",
         {Record(ttBuy, 2019, 1, 2, 1000, 10, 100), Record(ttBuy, 2020, 1, 2, 1000, 10, 100),
          Record(ttSell, 2020, 6, 1, 3600, 12, 300)},
         {{Day(2020, 6, 1), kLong, 100, kLot, Day(2019, 1, 2), 1800, 1000, 800},
          {Day(2020, 6, 1), kShort, 100, kLot, Day(2020, 1, 2), 1800, 1000, 800}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectLines(ComputeTaxes(c.Records).Sales, c.Lines);
    }
}

// The basis of a sale's lines together is the Fund Summary's, to the cent.
TEST(Taxes, BasisIsTheSummarysAverageCost)
{
    const auto records = testing::TaxAccount();
    const TTaxReport report = ComputeTaxes(records);
    const TFundSummary summary = ComputeSummary(records, records.back().Date, 20);
    ASSERT_EQ(summary.Sales.size(), 2u);
    ASSERT_EQ(report.Sales.size(), 4u);
    EXPECT_NEAR(report.Sales[0].Basis + report.Sales[1].Basis, summary.Sales[0].Basis, 1e-7);
    EXPECT_NEAR(report.Sales[2].Basis + report.Sales[3].Basis, summary.Sales[1].Basis, 1e-7);
    EXPECT_NEAR(summary.Sales[1].Basis, 1322.5, 1e-7);
}

// The account of records.h: its years, distributions and totals by term.
TEST(Taxes, YearsDistributionsAndTotals)
{
    const TTaxReport report = ComputeTaxes(testing::TaxAccount());
    ExpectLines(report.Sales, {{Day(2009, 11, 10), kLong, 200, kLot, Day(2008, 5, 15), 3000, 2200, 800},
                               {Day(2009, 11, 10), kShort, 100, kLot, Day(2009, 5, 14), 1500, 1100, 400},
                               {Day(2011, 3, 1), kLong, 110, kVarious, 0, 2200, 1265, 935},
                               {Day(2011, 3, 1), kShort, 5, kLot, Day(2010, 6, 1), 100, 57.5, 42.5}});
    // Dividends and short-term gains are ordinary, long-term gains capital
    // gain distributions, cash or reinvested alike.
    ASSERT_EQ(report.Distributions.size(), 2u);
    EXPECT_EQ(report.Distributions[0].Year, 2009);
    EXPECT_DOUBLE_EQ(report.Distributions[0].Ordinary, 150);
    EXPECT_DOUBLE_EQ(report.Distributions[0].CapitalGain, 40);
    EXPECT_EQ(report.Distributions[1].Year, 2010);
    EXPECT_DOUBLE_EQ(report.Distributions[1].Ordinary, 130);
    EXPECT_DOUBLE_EQ(report.Distributions[1].CapitalGain, 0);

    struct TYear {
        int Year;
        double ShortTerm, LongTerm, Ordinary, CapitalGain;
    };
    const std::vector<TYear> years = {{2009, 400, 800, 150, 40}, {2010, 0, 0, 130, 0}, {2011, 42.5, 935, 0, 0}};
    ASSERT_EQ(report.Years.size(), years.size());
    for (std::size_t i = 0; i < years.size(); ++i) {
        SCOPED_TRACE(years[i].Year);
        EXPECT_EQ(report.Years[i].Year, years[i].Year);
        EXPECT_NEAR(report.Years[i].ShortTermGain, years[i].ShortTerm, 1e-7);
        EXPECT_NEAR(report.Years[i].LongTermGain, years[i].LongTerm, 1e-7);
        EXPECT_DOUBLE_EQ(report.Years[i].Ordinary, years[i].Ordinary);
        EXPECT_DOUBLE_EQ(report.Years[i].CapitalGain, years[i].CapitalGain);
    }
    EXPECT_EQ(TaxYears(report), (std::vector<int>{2011, 2010, 2009}));

    // 2011's terms: long 110 shares, 2200 - 1265 = 935; short 5, 100 - 57.50.
    const TTaxReport y2011 = TaxReportOfYear(report, 2011);
    EXPECT_EQ(y2011.Sales.size(), 2u);
    EXPECT_TRUE(y2011.Distributions.empty());
    ASSERT_EQ(y2011.Years.size(), 1u);
    const TTaxTotals longTerm = TotalsOfTerm(y2011.Sales, kLong);
    EXPECT_DOUBLE_EQ(longTerm.Shares, 110);
    EXPECT_DOUBLE_EQ(longTerm.Proceeds, 2200);
    EXPECT_DOUBLE_EQ(longTerm.Basis, 1265);
    EXPECT_DOUBLE_EQ(longTerm.Gain, 935);
    const TTaxTotals shortTerm = TotalsOfTerm(y2011.Sales, kShort);
    EXPECT_DOUBLE_EQ(shortTerm.Shares, 5);
    EXPECT_DOUBLE_EQ(shortTerm.Gain, 42.5);
    EXPECT_TRUE(TaxReportOfYear(report, 2012).Years.empty());
}

TEST(Taxes, FundWithoutSalesOrDistributionsHasNoYears)
{
    EXPECT_TRUE(ComputeTaxes({}).Years.empty());
    const TTaxReport report =
        ComputeTaxes(std::vector{Record(ttBuy, 2020, 1, 2, 1000, 10, 100), Record(ttNAVMarker, 2021, 1, 4, 0, 12, 0)});
    EXPECT_TRUE(report.Sales.empty());
    EXPECT_TRUE(report.Years.empty());
    EXPECT_TRUE(TaxYears(report).empty());
}

TEST(TaxesText, TablesAndCsv)
{
    const TTaxReport report = ComputeTaxes(testing::TaxAccount());
    const TTextTable sales = TaxSalesTable(report, testing::UnitedStates());
    ASSERT_EQ(sales.size(), 5u);
    EXPECT_EQ(sales[0], (std::vector<std::string>{"Date Sold", "Term", "Shares", "Acquired", "Proceeds", "Basis", "Gain"}));
    EXPECT_EQ(sales[3], (std::vector<std::string>{"03/01/11", "long", "110.000", "VARIOUS", "$2,200.00", "$1,265.00",
                                                  "$935.00"}));
    EXPECT_EQ(TaxSalesTable(report, testing::European())[4],
              (std::vector<std::string>{"03.01.11", "short", "5,000", "06.01.10", "100,00 €", "57,50 €", "42,50 €"}));

    // Short-term rows first, each section under its own row; a gain below
    // zero with a minus sign, whatever the regional forms; a description
    // with a comma in quotes.
    std::vector<TTransaction> records = testing::TaxAccount();
    // The last 5 of lot D sold @ 9 = 45 against the rest of the basis,
    // 1380 - 1322.50 = 57.50: a loss of 12.50, short-term.
    records.push_back(Record(ttSell, 2011, 4, 1, 45, 9, 5));
    const TTaxReport withLoss = TaxReportOfYear(ComputeTaxes(records), 2011);
    EXPECT_EQ(TaxCsv(withLoss, "QZTGX", false),
              "Description,Date Acquired,Date Sold,Proceeds,Cost Basis,Gain or Loss\r\n"
              "Short-term,,,,,\r\n"
              "5.000 sh QZTGX,06/01/2010,03/01/2011,100.00,57.50,42.50\r\n"
              "5.000 sh QZTGX,06/01/2010,04/01/2011,45.00,57.50,-12.50\r\n"
              "Long-term,,,,,\r\n"
              "110.000 sh QZTGX,VARIOUS,03/01/2011,2200.00,1265.00,935.00\r\n");
    // The shares are described by the fund's symbol, or by its name (a
    // Windows Western text) when it has none.
    TFundInfo info;
    info.Name.SetText("Growth, Inc. \xA9");
    EXPECT_EQ(TaxSecurityName(info), "Growth, Inc. \u00A9");
    info.Symbol.SetText("GRWX");
    EXPECT_EQ(TaxSecurityName(info), "GRWX");
    EXPECT_EQ(TaxCsv(TaxReportOfYear(report, 2009), "Growth, Inc.", true),
              "Description,Date Acquired,Date Sold,Proceeds,Cost Basis,Gain or Loss\r\n"
              "Short-term,,,,,\r\n"
              "\"100.000 sh Growth, Inc.\",2009-05-14,2009-11-10,1500.00,1100.00,400.00\r\n"
              "Long-term,,,,,\r\n"
              "\"200.000 sh Growth, Inc.\",2008-05-15,2009-11-10,3000.00,2200.00,800.00\r\n");
}

} // namespace
} // namespace sharetide
