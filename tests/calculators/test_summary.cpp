/*
 * Runs small ledgers through the summary calculator and compares the results with figures worked
 * out by hand. The usual path starts from a list of records: DefaultSummaryDate picks the date,
 * DefaultSummaryPrice picks the price on that date, and ComputeSummary turns the three into a
 * TFundSummary with totals, sales and years. Rates are not written out as numbers as a rule: they
 * are compared with what WizardRate finds for the records and closing value that the rate should
 * rest on. Several tests share SummaryAccount and refer to its records by index, so a change in
 * that account's order or amounts shifts expectations here.
 */
#include "calculators/summary.h"

#include "calculators/interestrate.h"
#include "model/fund.h"
#include "model/real48.h"
#include "records.h"
#include "wizardrate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace sharetide {
namespace {

using testing::Day;
using testing::Record;
using testing::WizardRate;
using testing::SummaryAccount;

// One expected total. The pointer to member lets a table choose which double of TFundSummary to
// read, so a test lists just the figures it cares about.
struct TFigure {
    std::string_view Name;
    double TFundSummary::*Member;
    double Expected;
};

// Reads each figure through its member pointer. The checks are EXPECT, not ASSERT, so one wrong
// total still lets the others report, each under its own name.
void ExpectFigures(const TFundSummary& s, const std::vector<TFigure>& figures)
{
    for (const auto& f : figures)
        EXPECT_DOUBLE_EQ(s.*(f.Member), f.Expected) << f.Name;
}

// Total return can be checked two ways: 2915 withdrawn + 50 cash + 0 value - 2100 invested = 865,
// and 575 realised + 50 cash + 240 reinvested = 865. Reinvested money counts towards the basis but
// not towards the amount invested.
TEST(Summary, WholeAccountAtItsLastTransaction)
{
    const auto records = SummaryAccount();
    // The date has to come first, because the default price is looked up for that date.
    const double date = DefaultSummaryDate(records);
    const double price = DefaultSummaryPrice(records, date);
    EXPECT_EQ(date, Day(2023, 6, 1));
    EXPECT_EQ(price, 15);
    const TFundSummary s = ComputeSummary(records, date, price);
    ExpectFigures(s, {
                         {"shares", &TFundSummary::Shares, 0},
                         {"value", &TFundSummary::Value, 0},
                         {"invested", &TFundSummary::Invested, 2100},
                         {"withdrawn", &TFundSummary::Withdrawn, 2915},
                         {"cash", &TFundSummary::CashDistributions, 50},
                         {"reinvested", &TFundSummary::ReinvestedDistributions, 240},
                         {"cost basis", &TFundSummary::CostBasis, 0},
                         {"realised", &TFundSummary::RealisedGain, 575},
                         {"unrealised", &TFundSummary::UnrealisedGain, 0},
                         {"total return", &TFundSummary::TotalReturn, 865},
                     });
    EXPECT_EQ(s.Counted, 8);

    struct TSale {
        double Date, Amount, Shares, Basis, Gain;
    };
    // Basis is the average cost of the shares held. Purchases of 2100 and 240 reinvested make
    // 2340; the first sale takes half of it, 1170, and the next takes half of the remaining 1170,
    // 585. The last sale takes the 585 still left. The gains 260 + 75 + 240 give the 575 realised
    // above.
    const std::vector<TSale> sales = {
        {Day(2020, 11, 2), 1430, 110, 1170, 260},
        {Day(2021, 2, 1), 660, 55, 585, 75},
        {Day(2023, 6, 1), 825, 55, 585, 240},
    };
    // Stops the test on a wrong count, since the loop indexes s.Sales by the length of the
    // expected table.
    ASSERT_EQ(s.Sales.size(), sales.size());
    for (std::size_t i = 0; i < sales.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.Sales[i].Date, sales[i].Date);
        EXPECT_DOUBLE_EQ(s.Sales[i].Amount, sales[i].Amount);
        EXPECT_DOUBLE_EQ(s.Sales[i].Shares, sales[i].Shares);
        EXPECT_DOUBLE_EQ(s.Sales[i].Basis, sales[i].Basis);
        EXPECT_DOUBLE_EQ(s.Sales[i].Gain, sales[i].Gain);
    }

    // 2020 ends at the sale's $13 (the cash gain's 0 prices nothing), 2021
    // and the empty 2022 at $12, 2023 at the last price with no shares.
    struct TYear {
        int Year;
        double Start, Invested, Withdrawn, Cash, End, Gain;
    };
    // Gain is end + withdrawn + cash - start - invested: for 2020, 1430 + 1430 + 50 - 0 - 2100 =
    // 810. Each year starts at the end value of the year before, so the gains add up to the total
    // return: 810 - 110 + 0 + 165 = 865. A year without records still gets its row, or that chain
    // would break.
    const std::vector<TYear> years = {
        {2020, 0, 2100, 1430, 50, 1430, 810},
        {2021, 1430, 0, 660, 0, 660, -110},
        {2022, 660, 0, 0, 0, 660, 0},
        {2023, 660, 0, 825, 0, 0, 165},
    };
    ASSERT_EQ(s.Years.size(), years.size());
    for (std::size_t i = 0; i < years.size(); ++i) {
        const TSummaryYear& y = s.Years[i];
        SCOPED_TRACE(years[i].Year);
        EXPECT_EQ(y.Year, years[i].Year);
        EXPECT_DOUBLE_EQ(y.StartValue, years[i].Start);
        EXPECT_DOUBLE_EQ(y.Invested, years[i].Invested);
        EXPECT_DOUBLE_EQ(y.Withdrawn, years[i].Withdrawn);
        EXPECT_DOUBLE_EQ(y.CashDistributions, years[i].Cash);
        EXPECT_DOUBLE_EQ(y.EndValue, years[i].End);
        EXPECT_DOUBLE_EQ(y.Gain, years[i].Gain);
    }
    // A year that starts and ends at the same value earned nothing.
    EXPECT_EQ(s.Years[2].Rate, 0.0);
}

TEST(Summary, RatesAreTheWizardsOnTheRightRecords)
{
    const auto records = SummaryAccount();
    const TFundSummary s = ComputeSummary(records, Day(2023, 6, 1), 15);
    ASSERT_EQ(s.Years.size(), 4u);

    // The closing value is 0 because the last sale leaves no shares. The assertion after it makes
    // sure that there is a rate at all.
    EXPECT_EQ(s.Rate, WizardRate(records, Day(2023, 6, 1), 0));
    ASSERT_TRUE(s.Rate);

    // A whole year opens with a purchase of the start value on 1 January and
    // is valued on 31 December.
    EXPECT_EQ(s.Years[1].Rate, WizardRate({Record(ttBuy, 2021, 1, 1, 1430, 0, 0), records[5]},
                                          Day(2021, 12, 31), 660));
    // The first year starts on 2 January and the last ends on 1 June: parts of
    // years get no rate a year.
    for (const std::size_t part : {0u, 3u}) {
        EXPECT_TRUE(s.Years[part].PartYear) << s.Years[part].Year;
        EXPECT_EQ(s.Years[part].Rate, std::nullopt) << s.Years[part].Year;
    }
    for (const std::size_t whole : {1u, 2u}) {
        EXPECT_FALSE(s.Years[whole].PartYear) << s.Years[whole].Year;
        EXPECT_TRUE(s.Years[whole].Rate) << s.Years[whole].Year;
    }
    // The losing year's rate is below zero.
    EXPECT_LT(*s.Years[1].Rate, 0);

    // A first record on 1 January and a date of 31 December make both whole
    // years: the first then has its own records alone, valued on 31 December.
    std::vector<TTransaction> whole = records;
    // The marker carries no money and no shares, so it moves the start of the first year to 1
    // January without changing any total. It goes in at the front to keep the records in date
    // order, which shifts every index of the account by one.
    whole.insert(whole.begin(), Record(ttNAVMarker, 2020, 1, 1, 0, 10, 0));
    const TFundSummary w = ComputeSummary(whole, Day(2021, 12, 31), 12);
    ASSERT_EQ(w.Years.size(), 2u);
    EXPECT_FALSE(w.Years[0].PartYear);
    EXPECT_FALSE(w.Years[1].PartYear);
    // The marker and the five records of 2020. The next one is the sale of February 2021, which
    // belongs to the second year.
    const std::vector<TTransaction> first(whole.begin(), whole.begin() + 6);
    // 1430 is the 110 shares held at the end of 2020 at $13.
    EXPECT_EQ(w.Years[0].Rate, WizardRate(first, Day(2020, 12, 31), 1430));
    EXPECT_GT(*w.Years[0].Rate, 0);
}

// With 55 shares left at $12 the value is 660, and less the basis of 585 that is 75 unrealised.
// Total return is then 335 realised + 75 unrealised + 50 cash + 240 reinvested = 700. The sale of
// 2023 must not show in any of these.
TEST(Summary, DateBeforeTheLastTransactionCountsOnlyWhatCameBefore)
{
    const auto records = SummaryAccount();
    const double date = Day(2021, 12, 31);
    const double price = DefaultSummaryPrice(records, date);
    EXPECT_EQ(price, 12);
    const TFundSummary s = ComputeSummary(records, date, price);
    ExpectFigures(s, {
                         {"shares", &TFundSummary::Shares, 55},
                         {"value", &TFundSummary::Value, 660},
                         {"invested", &TFundSummary::Invested, 2100},
                         {"withdrawn", &TFundSummary::Withdrawn, 2090},
                         {"cash", &TFundSummary::CashDistributions, 50},
                         {"reinvested", &TFundSummary::ReinvestedDistributions, 240},
                         {"cost basis", &TFundSummary::CostBasis, 585},
                         {"realised", &TFundSummary::RealisedGain, 335},
                         {"unrealised", &TFundSummary::UnrealisedGain, 75},
                         {"total return", &TFundSummary::TotalReturn, 700},
                     });
    EXPECT_EQ(s.Counted, 6);
    EXPECT_EQ(s.Sales.size(), 2u);
    ASSERT_EQ(s.Years.size(), 2u);
    EXPECT_DOUBLE_EQ(s.Years[1].EndValue, 660);
    // The six records dated up to the summary date, the same number that Counted reports. The rate
    // must rest on these alone.
    const std::vector<TTransaction> before(records.begin(), records.begin() + 6);
    EXPECT_EQ(s.Rate, WizardRate(before, date, 660));
}

TEST(Summary, PriceOnADayIsTheLatestThatTheLedgerShows)
{
    // A cash distribution stores no price; an unknown code counts for nothing.
    std::vector<TTransaction> records = {
        Record(ttBuy, 2020, 1, 2, 1000, 10, 100),
        Record(ttDividend, 2020, 2, 3, 30, 0, 0, 0),
        Record(6, 2020, 2, 4, 70, 99, 7),
        Record(ttDividend, 2020, 3, 2, 22, 11, 2),
        Record(ttNAVMarker, 2020, 4, 1, 0, 12.5, 0),
    };
    struct TCase {
        const char* Name;
        double Day;
        std::optional<double> Price;
    };
    // A record counts from its own day on. The cash dividend's 0 and the unknown code's 99 must
    // both be passed over, so the purchase's 10 stands until the reinvested dividend brings 11.
    // Before the first record there is no price, which is an empty result and not 0.
    const std::vector<TCase> cases = {
        {"before any record", Day(2020, 1, 1), std::nullopt},
        {"on the purchase", Day(2020, 1, 2), 10},
        {"on the cash dividend", Day(2020, 2, 3), 10},
        {"on the unknown code", Day(2020, 2, 4), 10},
        {"on the reinvested dividend", Day(2020, 3, 2), 11},
        {"after the marker", Day(2021, 1, 1), 12.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PriceOn(records, c.Day), c.Price) << c.Name;

    // Only the cash dividend is last: the default price is still $10.00.
    records.resize(2);
    EXPECT_EQ(DefaultSummaryPrice(records, DefaultSummaryDate(records)), 10);
}

// A sale takes basis in proportion to the shares sold, unless what remains would show as 0.000;
// then it takes everything. 99.9996 of 100 leaves 0.0004 and takes all 1000, while 99.999 leaves
// 0.001 and takes about 999.99.
TEST(Summary, SalesOfEverythingTakeTheWholeBasis)
{
    struct TCase {
        const char* Name;
        double Sold;
        double Basis;  // taken out by the sale
        double Shares; // held after it
    };
    // 100 shares bought for $1,000.00, then one sale for $1,500.00.
    const std::vector<TCase> cases = {
        {"half", 50, 500, 50},
        {"exactly all", 100, 1000, 0},
        // 0.0004 shows as 0.000: the ledger holds nothing left.
        {"all but a hair", 99.9996, 1000, Round48(100 - Round48(99.9996L))},
        {"a thousandth short", 99.999, Round48(1000.0L * Round48(99.999L) / 100), Round48(100 - Round48(99.999L))},
        {"oversold", 150, 1000, -50},
    };
    for (const auto& c : cases) {
        const std::vector<TTransaction> records = {
            Record(ttBuy, 2020, 1, 2, 1000, 10, 100),
            Record(ttSell, 2020, 5, 1, 1500, 10, c.Sold),
        };
        const TFundSummary s = ComputeSummary(records, Day(2020, 5, 1), 10);
        ASSERT_EQ(s.Sales.size(), 1u) << c.Name;
        EXPECT_DOUBLE_EQ(s.Sales[0].Basis, c.Basis) << c.Name;
        // The gain comes from the record's amount, 1500 in every case, and not from shares times
        // price: half sold gives 1500 - 500 = 1000.
        EXPECT_DOUBLE_EQ(s.Sales[0].Gain, 1500 - c.Basis) << c.Name;
        EXPECT_DOUBLE_EQ(s.CostBasis, Round48(1000.0L - c.Basis)) << c.Name;
        // The share count keeps its tiny remainder even when the whole basis is gone, and goes
        // below zero when more was sold than held.
        EXPECT_DOUBLE_EQ(s.Shares, c.Shares) << c.Name;
    }
}

// The 50 shares short are valued at the price like any holding, -50 x 10 = -500, against a basis
// of 0. This cancels the 500 realised, so the total return is 0: 1500 - 500 - 1000.
TEST(Summary, OversoldFundValuesTheShortfall)
{
    const std::vector<TTransaction> records = {
        Record(ttBuy, 2020, 1, 2, 1000, 10, 100),
        Record(ttSell, 2020, 5, 1, 1500, 10, 150),
    };
    const TFundSummary s = ComputeSummary(records, Day(2020, 5, 1), 10);
    ExpectFigures(s, {
                         {"shares", &TFundSummary::Shares, -50},
                         {"value", &TFundSummary::Value, -500},
                         {"cost basis", &TFundSummary::CostBasis, 0},
                         {"realised", &TFundSummary::RealisedGain, 500},
                         {"unrealised", &TFundSummary::UnrealisedGain, -500},
                         {"total return", &TFundSummary::TotalReturn, 0},
                     });
    ASSERT_EQ(s.Years.size(), 1u);
    EXPECT_DOUBLE_EQ(s.Years[0].EndValue, -500);
    EXPECT_DOUBLE_EQ(s.Years[0].Gain, 0);
}

TEST(Summary, PurchaseAndSaleCodesIgnoreTheFlagAndUnknownCodesCountForNothing)
{
    const std::vector<TTransaction> records = {
        Record(ttBuy, 2020, 1, 2, 1000, 10, 100, 0),
        Record(7, 2020, 1, 3, 5000, 50, 100),
        Record(ttSell, 2020, 2, 3, 200, 10, 20, 0),
    };
    // 20 of 100 shares take 200 of the 1000 basis, so a sale for 200 realises nothing and leaves
    // 800. Were code 7 counted, its 5000 and 100 shares would upset these figures.
    const TFundSummary s = ComputeSummary(records, Day(2020, 2, 3), 10);
    ExpectFigures(s, {
                         {"shares", &TFundSummary::Shares, 80},
                         {"invested", &TFundSummary::Invested, 1000},
                         {"withdrawn", &TFundSummary::Withdrawn, 200},
                         {"cost basis", &TFundSummary::CostBasis, 800},
                         {"realised", &TFundSummary::RealisedGain, 0},
                     });
}

TEST(Summary, RatesThatCannotBeFoundAreEmpty)
{
    // 1,000 to 10,000,000 in a year and a half is beyond any rate the
    // search tries; so is the half year in which most of it happened.
    const std::vector<TTransaction> soaring = {
        Record(ttBuy, 2020, 1, 2, 1000, 10, 100),
        Record(ttNAVMarker, 2021, 6, 30, 0, 100000, 0),
    };
    const TFundSummary s = ComputeSummary(soaring, Day(2021, 6, 30), 100000);
    EXPECT_EQ(s.Rate, std::nullopt);
    ASSERT_EQ(s.Years.size(), 2u);
    // The first year, from 2 January, is a part year.
    EXPECT_EQ(s.Years[0].Rate, std::nullopt);
    // This year ends on 30 June, so it is a part year too.
    EXPECT_EQ(s.Years[1].Rate, std::nullopt);

    // More than 75 years after the first record the Wizard refuses the date.
    const std::vector<TTransaction> old = {Record(ttBuy, 1940, 1, 2, 1000, 10, 100)};
    // The years from 1940 to 2020, both included, make 81 rows. The limit of 75 years affects the
    // rate of the whole period only: 2019 is a full year at an unchanged price and still has its
    // rate of 0.
    const TFundSummary late = ComputeSummary(old, Day(2020, 1, 2), 10);
    EXPECT_EQ(late.Rate, std::nullopt);
    ASSERT_EQ(late.Years.size(), 81u);
    EXPECT_EQ(late.Years[late.Years.size() - 2].Rate, 0.0);

    // A valuation beyond the six-byte range.
    const std::vector<TTransaction> huge = {Record(ttBuy, 2010, 1, 2, 1e38, 1, 1e38)};
    EXPECT_EQ(ComputeSummary(huge, Day(2020, 1, 2), 1.5, false).Rate, std::nullopt);
}

// With no record counted, the price passed in has nothing to value. Sales and years are empty
// lists, and the rate is empty, not 0.
TEST(Summary, DateBeforeEveryTransactionCountsNothing)
{
    const auto records = SummaryAccount();
    const TFundSummary s = ComputeSummary(records, Day(2019, 12, 31), 10);
    EXPECT_EQ(s.Counted, 0);
    EXPECT_EQ(s.Shares, 0);
    EXPECT_EQ(s.Invested, 0);
    EXPECT_TRUE(s.Sales.empty());
    EXPECT_TRUE(s.Years.empty());
    EXPECT_EQ(s.Rate, std::nullopt);
}

TEST(Summary, WithoutYearsTheOtherFiguresAreTheSame)
{
    const auto records = SummaryAccount();
    const TFundSummary full = ComputeSummary(records, Day(2023, 1, 1), 12);
    // The last argument leaves out the years. The totals and the rate are compared exactly, as
    // they must not depend on whether the years are worked out.
    const TFundSummary brief = ComputeSummary(records, Day(2023, 1, 1), 12, false);
    EXPECT_TRUE(brief.Years.empty());
    EXPECT_EQ(brief.Shares, full.Shares);
    EXPECT_EQ(brief.CostBasis, full.CostBasis);
    EXPECT_EQ(brief.TotalReturn, full.TotalReturn);
    EXPECT_EQ(brief.Rate, full.Rate);
    EXPECT_EQ(full.Years.size(), 4u);  // 2023 itself holds no record before the date
}

// Compares the result with std::stable_sort. Each record's amount is its original position, so two
// records of the same day that changed places would make the lists differ.
TEST(Summary, StableSortByDateKeepsTheOrderOfEachDate)
{
    struct TCase {
        const char* Name;
        std::vector<int> Days;
    };
    // In the mixed case the 1s at positions 0 and 8 must come out in that order, and so must the
    // 4s at 1, 2 and 5. In the long cycle every record has to move: the last goes to the front and
    // the others go one place back.
    const std::vector<TCase> cases = {
        {"empty", {}},
        {"one", {5}},
        {"sorted", {1, 2, 2, 3}},
        {"reversed", {9, 7, 5, 3, 1}},
        {"two funds in turn", {1, 4, 4, 9, 2, 4, 9, 9, 1, 3}},
        {"one long cycle", {2, 3, 4, 5, 6, 7, 1}},
    };
    for (const auto& c : cases) {
        std::vector<TTransaction> records;
        for (std::size_t i = 0; i < c.Days.size(); ++i)
            records.push_back(Record(ttBuy, 2020, 1, c.Days[i], static_cast<double>(i), 10, 1));
        // Copied before the call below, which sorts the records in place.
        std::vector<TTransaction> expected = records;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const TTransaction& a, const TTransaction& b) { return a.Date < b.Date; });
        StableSortByDate(records);
        EXPECT_EQ(records, expected) << c.Name;
    }
}

} // namespace
} // namespace sharetide
