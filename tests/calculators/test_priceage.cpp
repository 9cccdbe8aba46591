#include "calculators/priceage.h"

#include "calculators/portfolio.h"
#include "records.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace sharetide {
namespace {

using testing::Day;
using testing::Record;

// A purchase at $10.00 on 11/29/24, a cash dividend (no price) on 12/20/24
// and a reinvested one at $10.50 on 12/31/24, a sale on 01/10/25.
std::vector<TTransaction> Records()
{
    return {Record(ttBuy, 2024, 11, 29, 1000, 10, 100), Record(ttDividend, 2024, 12, 20, 30, 0, 0, 0),
            Record(ttDividend, 2024, 12, 31, 21, 10.5, 2), Record(ttSell, 2025, 1, 10, 105, 10.5, 10)};
}

TEST(PriceAge, APriceMoreThanAWeekOlderThanTheDayIsOld)
{
    struct TRow {
        const char* Name;
        double Day;
        std::string Mark;  // empty: not old
    };
    const std::vector<TRow> rows = {
        {"the price's own day", Day(2024, 11, 29), ""},
        {"a week after it", Day(2024, 12, 6), ""},
        {"eight days after it", Day(2024, 12, 7), "price of 11/29/24, 8 days old"},
        // The cash dividend shows no price: the purchase's is still the latest.
        {"after a cash dividend", Day(2024, 12, 21), "price of 11/29/24, 22 days old"},
        {"a reinvested dividend shows one", Day(2025, 1, 3), ""},
        // 01/03/25 is 3 days after 12/31/24; 01/08/25 is 8.
        {"old again", Day(2025, 1, 8), "price of 12/31/24, 8 days old"},
        // 11/29/24 to 01/03/25 would be 1 + 31 + 3 = 35 days without the later prices.
        {"the last price before the day", Day(2025, 1, 9), "price of 12/31/24, 9 days old"},
        {"long after the sale", Day(2025, 3, 1), "price of 01/10/25, 50 days old"},
        {"before every record", Day(2024, 11, 1), ""},
        // 01/10/25 to 01/10/28: three years of 365 days, no February 29 between: 1,095 days.
        {"years later, the count grouped", Day(2028, 1, 10), "price of 01/10/25, 1,095 days old"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(OldPriceMark(Records(), row.Day, TRegionalSettings{}), row.Mark);
    }
    EXPECT_FALSE(PriceAgeOn(Records(), Day(2024, 11, 1)));
    const auto age = PriceAgeOn(Records(), Day(2025, 1, 3));
    ASSERT_TRUE(age);
    EXPECT_EQ(age->PriceDate, Day(2024, 12, 31));
    EXPECT_EQ(PriceAgeText(*age, TRegionalSettings{}), "price of 12/31/24, 3 days old");
    EXPECT_EQ(PriceAgeText({Day(2024, 12, 31), 1}, TRegionalSettings{}), "price of 12/31/24, 1 day old");
    // The date is written in the regional form.
    EXPECT_EQ(OldPriceMark(Records(), Day(2025, 1, 3) + 30, testing::European()), "price of 01.10.25, 23 days old");
}

TEST(PortfolioMonths, EachMonthEndValuesTheSharesHeldAtThePriceThen)
{
    // 100 shares on 11/29/24 at $10.00; the cash dividend changes nothing;
    // 2 more at $10.50 on 12/31/24; 10 sold at $10.50 on 01/10/25.
    // Nov 30: 100 x 10.00 = 1,000.00; Dec 31: 102 x 10.50 = 1,071.00;
    // Jan 31: 92 x 10.50 = 966.00; Feb 15 (the day itself): 966.00.
    TPortfolioFund fund;
    const auto path = ::testing::TempDir() + "/months.trx";
    {
        const auto bytes = testing::FundBytes(Records());
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    fund = ValuePortfolioFund(path, Day(2025, 2, 15));
    ASSERT_TRUE(fund.Valued()) << fund.Problem;
    EXPECT_EQ(fund.FirstMonth, 2024 * 12 + 10);
    EXPECT_EQ(fund.MonthValues, (std::vector<double>{1000, 1071, 966, 966}));
    EXPECT_EQ(MonthValueDay(fund.FirstMonth, Day(2025, 2, 15)), Day(2024, 11, 30));
    EXPECT_EQ(MonthValueDay(fund.FirstMonth + 3, Day(2025, 2, 15)), Day(2025, 2, 15));
    // The sale (105.00) and the cash dividend (30.00) are the money out.
    EXPECT_EQ(fund.MoneyOut(), 135);

    // Two of it add up month by month; the second starts a month later.
    TPortfolioFund later = ValuePortfolioFund(path, Day(2025, 2, 15));
    later.FirstMonth += 1;
    later.MonthValues.erase(later.MonthValues.begin());
    std::vector<TPortfolioFund> both{fund, later};
    const TPortfolioTotal total = PortfolioTotal(both, Day(2025, 2, 15));
    EXPECT_EQ(total.FirstMonth, 2024 * 12 + 10);
    EXPECT_EQ(total.MonthValues, (std::vector<double>{1000, 2142, 1932, 1932}));
    EXPECT_EQ(total.Value, 1932);
    EXPECT_EQ(total.MoneyOut, 270);
    std::remove(path.c_str());
}

} // namespace
} // namespace sharetide
