#include "calculators/returns.h"

#include "calculators/returnstext.h"
#include "calculators/summary.h"
#include "records.h"
#include "wizardrate.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace sharetide {
namespace {

using testing::Day;
using testing::Record;
using testing::WizardRate;

// The returns as of `date` at the day's price, as the report tool makes them.
TFundReturns ReturnsOf(const std::vector<TTransaction>& records, double date,
                       const std::vector<TTransaction>* benchmark = nullptr)
{
    const TFundSummary summary = ComputeSummary(records, date, DefaultSummaryPrice(records, date));
    return ComputeReturns(records, summary, benchmark);
}

// One period as its row reads: label, from, to and the three rates.
struct TRow {
    std::string Label, From, To, TimeWeighted, AYear, MoneyWeighted;
};

void ExpectRows(const TFundReturns& returns, const std::vector<TRow>& rows)
{
    const TTextTable table = ReturnsTable(returns, TRegionalSettings{});
    ASSERT_EQ(table.size(), rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRow& r = rows[i];
        EXPECT_EQ(table[i + 1], (std::vector<std::string>{r.Label, r.From, r.To, r.TimeWeighted, r.AYear,
                                                          r.MoneyWeighted}))
            << r.Label;
    }
}

const TReturnPeriod& Period(const TFundReturns& returns, const std::string& label)
{
    for (const TReturnPeriod& p : returns.Periods)
        if (p.Label == label)
            return p;
    ADD_FAILURE() << "no period " << label;
    return returns.Periods.front();
}

TEST(Returns, YearsAndTrailingStartsCountByTheCalendar)
{
    struct TCase {
        const char* Name;
        double Anchor, Last, Years;
    };
    const std::vector<TCase> years = {
        {"a calendar year", Day(2020, 12, 31), Day(2021, 12, 31), 1},
        {"29 February to 28 February", Day(2020, 2, 29), Day(2021, 2, 28), 1},
        // The trailing year to 29 February 2024 starts after 28 February 2023.
        {"the end of February to the end of February", Day(2023, 2, 28), Day(2024, 2, 29), 1},
        {"28 February of a leap year to 28 February", Day(2024, 2, 28), Day(2025, 2, 28), 1},
        {"28 February of a leap year to 1 March", Day(2024, 2, 28), Day(2025, 3, 1), 1 + 1 / 365.25},
        {"three years and a day", Day(2019, 12, 30), Day(2022, 12, 31), 3 + 1 / 365.25},
        {"46 days", Day(2021, 1, 14), Day(2021, 3, 1), 46 / 365.25},
        {"a day short of a year", Day(2021, 3, 1), Day(2022, 2, 28), 364 / 365.25},
    };
    for (const TCase& c : years)
        EXPECT_DOUBLE_EQ(YearsBetween(c.Anchor, c.Last), c.Years) << c.Name;

    struct TStart {
        const char* Name;
        double Date;
        int Years;
        double Start;
    };
    const std::vector<TStart> starts = {
        {"the year to 31 December", Day(2021, 12, 31), 1, Day(2021, 1, 1)},
        {"three years to 1 March 1996", Day(1996, 3, 1), 3, Day(1993, 3, 2)},
        {"29 February goes back to 28 February", Day(2024, 2, 29), 1, Day(2023, 3, 1)},
        {"28 February goes back to 28 February", Day(2025, 2, 28), 1, Day(2024, 2, 29)},
        {"ten years to 29 February", Day(2024, 2, 29), 10, Day(2014, 3, 1)},
    };
    for (const TStart& s : starts)
        EXPECT_EQ(TrailingStart(s.Date, s.Years), s.Start) << s.Name;

    // Rates a year only for a year or more; a loss of everything is -100 %.
    EXPECT_EQ(ReturnAYear(0.44, 1 - 1e-9), std::nullopt);
    EXPECT_EQ(ReturnAYear(0.1, 0.5), std::nullopt);
    EXPECT_NEAR(*ReturnAYear(0.44, 2), 0.2, 1e-12);
    EXPECT_EQ(ReturnAYear(-1, 2), -1.0);
}

// One purchase and a reinvested dividend: no money moves after the first
// day, so both rates measure the same growth.
//   V(31 Dec 2020) = 0; 1 Jan: 100 shares @ $10 = $1,000; 30 June the $50
//   dividend buys 4 @ $12.50 (not a flow); 31 Dec: 104 @ $11 = $1,144.
//   Time-weighted: 1,144 / 1,000 = 1.144, 14.4 %; a calendar year is exactly
//   1 year, so 14.4 % a year.
//   Money-weighted: $1,000 from 1 January grows to $1,144 over 364 days:
//   1.144^(365/364) - 1 = 14.44 %, which shows as 14.4 % too.
TEST(Returns, OnePurchaseAndReinvestedDistributionsGiveBothRatesAlike)
{
    const auto records = testing::ReinvestingAccount();
    const TFundReturns r = ReturnsOf(records, Day(2021, 12, 31));
    // The first record is on 1 January: 2021 is a whole year; a trailing
    // year would start on that day, not after it, so there is none.
    ExpectRows(r, {
                      {"2021", "01/01/21", "12/31/21", "14.4%", "14.4%", "14.4%"},
                      {"Since start", "01/01/21", "12/31/21", "14.4%", "14.4%", "14.4%"},
                  });
    const TReturnPeriod& year = Period(r, "2021");
    EXPECT_FALSE(year.PartYear);
    EXPECT_NEAR(year.TimeWeighted, 0.144, 1e-12);
    ASSERT_TRUE(year.MoneyWeightedAYear);
    EXPECT_NEAR(*year.MoneyWeightedAYear, std::pow(1.144, 365.0 / 364) - 1, 0.0005);
    EXPECT_NEAR(*year.MoneyWeightedAYear, *year.TimeWeightedAYear, 0.001);
}

// A sale and a cash distribution in one year, which part the two rates.
//   V(31 Dec 2020) = 100 @ $10 = $1,000.
//   30 Apr: 100 @ $12 = $1,200 and $40 paid out, F = -40:
//     (1,200 + 40) / 1,000 = 1.24
//   30 Sep: 50 sold for $550, 50 @ $11 = $550 left, F = -550:
//     (550 + 550) / 1,200 = 0.91667
//   31 Dec: 50 @ $13 = $650: 650 / 550 = 1.18182
//   1.24 x 1,100/1,200 x 650/550 = 1.24 x 650/600 = 1.34333: 34.3 %.
//   Since start adds 31 December 2020, whose anchor (30 December) held
//   nothing: the same 34.3 %, over 1 year and 1 day: 1.34333^(1/1.00274)
//   - 1 = 34.2 % a year.
//   Money-weighted: the Wizard over $1,000 on 1 January, $40 and $550 out,
//   valued $650 on 31 December; the trailing year is the same days.
TEST(Returns, SaleAndCashDistributionInOneYear)
{
    const auto records = testing::SaleAndCashAccount();
    const TFundReturns r = ReturnsOf(records, Day(2021, 12, 31));
    const std::optional<double> year = WizardRate(
        {Record(ttBuy, 2021, 1, 1, 1000, 0, 0), records[2], records[3]}, Day(2021, 12, 31), 650);
    const std::optional<double> whole = WizardRate(records, Day(2021, 12, 31), 650);
    ASSERT_TRUE(year && whole);
    const std::string yearText = SummaryRateText(year, TRegionalSettings{});
    // The one day of 2020: a flow on the last day counts at its end.
    ExpectRows(r, {
                      {"2020", "12/31/20", "12/31/20", "0.0%", "", ""},
                      {"2021", "01/01/21", "12/31/21", "34.3%", "34.3%", yearText},
                      {"1 year", "01/01/21", "12/31/21", "34.3%", "34.3%", yearText},
                      {"Since start", "12/31/20", "12/31/21", "34.3%", "34.2%",
                       SummaryRateText(whole, TRegionalSettings{})},
                  });
    EXPECT_NEAR(Period(r, "2021").TimeWeighted, 1.24 * 650 / 600 - 1, 1e-12);
    EXPECT_EQ(Period(r, "2021").MoneyWeightedAYear, year);
    EXPECT_EQ(Period(r, "1 year").MoneyWeightedAYear, year);
    EXPECT_EQ(Period(r, "Since start").MoneyWeightedAYear, whole);
    EXPECT_NEAR(*Period(r, "Since start").TimeWeightedAYear, std::pow(1.24 * 650 / 600, 1 / (1 + 1 / 365.25)) - 1,
                1e-12);
    // Money taken out when the price was high lifts the money-weighted rate
    // below the fund's own: less money was in for the best of the year.
    EXPECT_LT(*year, Period(r, "2021").TimeWeighted);
}

// A fund that empties and starts again, with a year between of no records.
//   2020: V(31 Dec 2019) = $1,000; 30 June all sold for $1,200, V = 0:
//     (0 + 1,200) / 1,000 = 1.2; from then on nothing is invested, so no
//     factor: 20.0 %. Money-weighted: $1,000 on 1 January, $1,200 out 181
//     days later: 1.2^(365/181) - 1 = 44.4 % a year.
//   2021: nothing held, no records: 0.0 %; no money-weighted rate.
//   2022: $500 on 1 March (the anchor held nothing), 100 @ $6 = $600 on 31
//     December: 20.0 %. Money-weighted over 305 days: 1.2^(365/305) - 1 =
//     24.4 %.
//   3 years (1 Jan 2020 on): 1.2 x 1.2 = 1.44, 44.0 %; 1.44^(1/3) - 1 =
//     12.9 % a year. Since start the same 44.0 % over 3 years and a day.
TEST(Returns, FundThatEmptiesAndStartsAgain)
{
    const auto records = testing::RestartingAccount();
    const TFundReturns r = ReturnsOf(records, Day(2022, 12, 31));
    const auto text = [](const std::optional<double>& rate) { return SummaryRateText(rate, TRegionalSettings{}); };
    const std::optional<double> threeYears =
        WizardRate({Record(ttBuy, 2020, 1, 1, 1000, 0, 0), records[1], records[2]}, Day(2022, 12, 31), 600);
    ExpectRows(r, {
                      {"2019", "12/31/19", "12/31/19", "0.0%", "", ""},
                      {"2020", "01/01/20", "12/31/20", "20.0%", "20.0%", "44.4%"},
                      {"2021", "01/01/21", "12/31/21", "0.0%", "0.0%", ""},
                      {"2022", "01/01/22", "12/31/22", "20.0%", "20.0%", "24.4%"},
                      {"1 year", "01/01/22", "12/31/22", "20.0%", "20.0%", "24.4%"},
                      {"3 years", "01/01/20", "12/31/22", "44.0%", "12.9%", text(threeYears)},
                      {"Since start", "12/31/19", "12/31/22", "44.0%", "12.9%",
                       text(WizardRate(records, Day(2022, 12, 31), 600))},
                  });
    EXPECT_NEAR(*Period(r, "2020").MoneyWeightedAYear, std::pow(1.2, 365.0 / 181) - 1, 0.0005);
    EXPECT_NEAR(*Period(r, "2022").MoneyWeightedAYear, std::pow(1.2, 365.0 / 305) - 1, 0.0005);
    // The whole years' rates are the summary's own; worked out afresh from
    // a summary without its years they come out the same.
    for (const auto& account : {records, testing::SaleAndCashAccount(), testing::SummaryAccount()}) {
        const double date = DefaultSummaryDate(account);
        const double price = DefaultSummaryPrice(account, date);
        const TFundReturns withYears = ComputeReturns(account, ComputeSummary(account, date, price));
        const TFundReturns without = ComputeReturns(account, ComputeSummary(account, date, price, false));
        ASSERT_EQ(withYears.Periods.size(), without.Periods.size());
        for (std::size_t i = 0; i < without.Periods.size(); ++i)
            EXPECT_EQ(withYears.Periods[i].MoneyWeightedAYear, without.Periods[i].MoneyWeightedAYear)
                << without.Periods[i].Label;
    }
    EXPECT_NEAR(Period(r, "3 years").TimeWeighted, 0.44, 1e-12);
    EXPECT_NEAR(*Period(r, "3 years").TimeWeightedAYear, std::cbrt(1.44) - 1, 1e-12);

    // The plain function the portfolio asks: the year to 31 December 2022 is
    // 2022's; to 30 June 2022 nothing priced it after the purchase, 0 %;
    // the year to 30 June 2021 held nothing, 0 %; the year to 30 June 2020
    // starts before the first record, so none.
    EXPECT_NEAR(*LastYearTimeWeighted(records, Day(2022, 12, 31)), 0.2, 1e-12);
    EXPECT_NEAR(*LastYearTimeWeighted(records, Day(2022, 6, 30)), 0, 1e-12);
    EXPECT_NEAR(*LastYearTimeWeighted(records, Day(2021, 6, 30)), 0, 1e-12);
    EXPECT_EQ(LastYearTimeWeighted(records, Day(2020, 6, 30)), std::nullopt);
}

// A year with no records while shares are held: the summary's account
// holds 55 shares through 2022 at the $12 of its last sale (1 February
// 2021), so the year starts and ends at $660: 0.0 % both ways. The part
// years around it give their part alone.
TEST(Returns, YearWithNoRecordsWhileHolding)
{
    const TFundReturns r = ReturnsOf(testing::SummaryAccount(), Day(2023, 6, 1));
    const TTextTable table = ReturnsTable(r, TRegionalSettings{});
    ASSERT_GE(table.size(), 4u);
    EXPECT_EQ(table[3], (std::vector<std::string>{"2022", "01/01/22", "12/31/22", "0.0%", "0.0%", "0.0%"}));
    // 2023: a marker @ $14 on 1 March, then all 55 sold for $825 @ $15 on
    // 1 June, the date: (0 + 825) / 660 = 1.25, 25.0 % for the part.
    EXPECT_EQ(table[4], (std::vector<std::string>{"2023", "01/01/23", "06/01/23", "25.0%", "", ""}));
}

// The as-of date before 31 December makes its year a part year, whose rate
// for the part stands alone; the summary's year row has no rate either.
TEST(Returns, PartYearsAreNeverAnnualised)
{
    const auto records = testing::SaleAndCashAccount();
    // To 30 April 2021: (1,200 + 40) / 1,000 = 24.0 % in four months.
    const TFundReturns r = ReturnsOf(records, Day(2021, 4, 30));
    const TReturnPeriod& year = Period(r, "2021");
    EXPECT_TRUE(year.PartYear);
    EXPECT_NEAR(year.TimeWeighted, 0.24, 1e-12);
    EXPECT_EQ(year.TimeWeightedAYear, std::nullopt);
    EXPECT_EQ(year.MoneyWeightedAYear, std::nullopt);
    const TFundSummary s = ComputeSummary(records, Day(2021, 4, 30), 12);
    ASSERT_EQ(s.Years.size(), 2u);
    EXPECT_TRUE(s.Years[1].PartYear);
    EXPECT_EQ(s.Years[1].Rate, std::nullopt);
    // A given price on the date values that day's holding.
    const TFundReturns priced = ComputeReturns(records, ComputeSummary(records, Day(2021, 4, 30), 13));
    EXPECT_NEAR(Period(priced, "2021").TimeWeighted, (1300.0 + 40) / 1000 - 1, 1e-12);
    // Before the first record there is nothing to measure.
    EXPECT_TRUE(ReturnsOf(records, Day(2020, 12, 30)).Periods.empty());
}

// The benchmark replay with three prices.
//   The benchmark holds 100 shares from 1 January at $10, $12 on 1 April,
//   $9 from 1 July: its index is 1, 1.2, then 0.9.
//   This fund's flows: +1,000 on 1 January buys 1,000 units; +600 on
//   1 April buys 600 / 1.2 = 500; -900 on 1 July sells 900 / 0.9 = 1,000:
//   500 units, worth 500 x 0.9 = $450.00 on 31 December. Total return:
//   450 - 1,600 in + 900 out = -$250.00.
//   The benchmark's 2021: 900 / 1,000 = -10.0 %. This fund's own 2021:
//   (1,800 - 600) / 1,000 x (450 + 900) / 1,800 x 500 / 450 = 1.2 x 0.75 x
//   1.1111 = 1: 0.0 %.
TEST(Returns, BenchmarkReplayWithThreePrices)
{
    const auto records = testing::BenchmarkedAccount();
    const auto benchmark = testing::ThreePriceBenchmark();
    const TFundReturns r = ReturnsOf(records, Day(2021, 12, 31), &benchmark);
    ASSERT_TRUE(r.Benchmark);
    EXPECT_NEAR(r.Benchmark->Value, 450, 1e-9);
    EXPECT_NEAR(r.Benchmark->TotalReturn, -250, 1e-9);
    EXPECT_EQ(r.Benchmark->Rate, WizardRate(records, Day(2021, 12, 31), r.Benchmark->Value));
    EXPECT_LT(*r.Benchmark->Rate, 0);
    const TReturnPeriod& year = Period(r, "2021");
    EXPECT_NEAR(year.TimeWeighted, 0, 1e-12);
    ASSERT_TRUE(year.Benchmark);
    EXPECT_NEAR(*year.Benchmark, -0.1, 1e-12);

    const TTextTable table = ReturnsTable(r, TRegionalSettings{}, "Index Fund");
    EXPECT_EQ(table.front().back(), "Index Fund");
    EXPECT_EQ(table[1].back(), "-10.0%");
    EXPECT_EQ(SameMoneyText("Index Fund", *r.Benchmark, TRegionalSettings{}),
              "The same money in Index Fund would be worth $450.00, a total return of ($250.00), "
                  + SummaryRateText(r.Benchmark->Rate, TRegionalSettings{}) + " a year money-weighted.");
}

TEST(Returns, BenchmarkThatCannotValueTheFirstFlowIsRefused)
{
    // This fund's money first moves on 1 December 2020, a month before the
    // benchmark's first price.
    auto records = testing::BenchmarkedAccount();
    records.insert(records.begin(), Record(ttBuy, 2020, 12, 1, 100, 20, 5));
    const auto benchmark = testing::ThreePriceBenchmark();
    const TFundReturns r = ReturnsOf(records, Day(2021, 12, 31), &benchmark);
    EXPECT_FALSE(r.Benchmark);
    EXPECT_EQ(r.BenchmarkUnvaluedOn, Day(2020, 12, 1));
    EXPECT_EQ(BenchmarkRefusalText("index.trx", r, TRegionalSettings{}),
              "The benchmark index.trx cannot value this fund's money on 12/01/20: it has no share price on or "
              "before that day.");
    for (const TReturnPeriod& p : r.Periods)
        EXPECT_EQ(p.Benchmark, std::nullopt) << p.Label;

    // A benchmark whose value has gone to nothing cannot take money later.
    const std::vector<TTransaction> gone = {Record(ttBuy, 2020, 1, 1, 1000, 10, 100),
                                            Record(ttNAVMarker, 2021, 3, 1, 0, 0, 0)};
    const TFundReturns lost = ReturnsOf(records, Day(2021, 12, 31), &gone);
    EXPECT_EQ(lost.BenchmarkUnvaluedOn, Day(2021, 4, 1));
    EXPECT_FALSE(lost.BenchmarkHasNoPrice);
}

// A fund as its own benchmark: the replay buys back exactly its own
// holding, and every period's benchmark return is its own, to the digit.
TEST(Returns, FundAsItsOwnBenchmark)
{
    struct TCase {
        const char* Name;
        std::vector<TTransaction> Records;
    };
    const std::vector<TCase> cases = {
        {"reinvesting", testing::ReinvestingAccount()},
        {"a sale and cash", testing::SaleAndCashAccount()},
        {"emptied and started again", testing::RestartingAccount()},
        {"the benchmarked fund", testing::BenchmarkedAccount()},
        {"the summary's account", testing::SummaryAccount()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const double date = DefaultSummaryDate(c.Records);
        const TFundSummary s = ComputeSummary(c.Records, date, DefaultSummaryPrice(c.Records, date));
        const TFundReturns r = ComputeReturns(c.Records, s, &c.Records);
        ASSERT_TRUE(r.Benchmark);
        EXPECT_EQ(FormatMoney(r.Benchmark->Value, TRegionalSettings{}), FormatMoney(s.Value, TRegionalSettings{}));
        EXPECT_EQ(FormatMoney(r.Benchmark->TotalReturn, TRegionalSettings{}),
                  FormatMoney(s.TotalReturn, TRegionalSettings{}));
        EXPECT_EQ(SummaryRateText(r.Benchmark->Rate, TRegionalSettings{}),
                  SummaryRateText(r.Periods.back().MoneyWeightedAYear, TRegionalSettings{}));
        for (const TReturnPeriod& p : r.Periods)
            EXPECT_EQ(p.Benchmark, p.TimeWeighted) << p.Label;
    }
}

} // namespace
} // namespace sharetide
