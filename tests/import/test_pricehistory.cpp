#include "import/pricehistory.h"

#include "importtest.h"
#include "pricehistoryfile.h"

#include <gtest/gtest.h>

namespace sharetide::import::testing {
namespace {

struct TMark {
    int Day;
    double Price;
    bool operator==(const TMark&) const = default;
};

std::vector<TMark> Marks(const TStatement& statement)
{
    std::vector<TMark> marks;
    for (const TStatementRow& row : statement.Rows)
        if (row.Kind == TRowKind::Mark)
            marks.push_back({row.Day, row.Price});
    return marks;
}

TStatement ReadText(const std::string& text, const TReadOptions& options = {})
{
    return StatementOf(ReadStatement(text, "prices.csv", options));
}

// Recognised by its header alone; Close, not Adj Close; ISO and regional
// dates, the day first when a date says so.
TEST(PriceHistory, ReadsTheCloseOfEachDayInEitherLayout)
{
    const struct {
        const char* Name;
        const char* Text;
        std::vector<TMark> Marks;
    } cases[] = {
        {"date and close", "Date,Close\n2024-01-05,12.34\n2024-01-08,12.5\n",
         {{D(2024, 1, 5), 12.34}, {D(2024, 1, 8), 12.5}}},
        {"the daily layout takes Close",
         "Date,Open,High,Low,Close,Adj Close,Volume\n2024-01-05,12.00,12.50,11.90,12.34,11.0123,1500\n",
         {{D(2024, 1, 5), 12.34}}},
        {"regional, month first", "Date,Close\n01/05/2024,12.34\n12/31/2024,13\n",
         {{D(2024, 1, 5), 12.34}, {D(2024, 12, 31), 13}}},
        {"regional, the day first", "Date,Close\n05.01.2024,12.34\n31.01.2024,13\n",
         {{D(2024, 1, 5), 12.34}, {D(2024, 1, 31), 13}}},
        {"a day with no price and a blank line", "date,close\n2024-01-05,null\n\n2024-01-08,12.5\n",
         {{D(2024, 1, 8), 12.5}}},
        {"newest first, with a title line", "Prices of HLBGX\nDate,Close\n2024-01-08,12.5\n2024-01-05,12.34\n",
         {{D(2024, 1, 8), 12.5}, {D(2024, 1, 5), 12.34}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TStatement statement = ReadText(c.Text);
        EXPECT_EQ(statement.Layout, "price history");
        EXPECT_EQ(Marks(statement), c.Marks);
    }
    const TStatement skipped = ReadText("date,close\n2024-01-05,null\n");
    ASSERT_EQ(skipped.Rows.size(), 1u);
    EXPECT_EQ(skipped.Rows[0].Kind, TRowKind::Ignored);
    EXPECT_EQ(skipped.Rows[0].Reason, "no price that day");
}

TEST(PriceHistory, ABadRowIsNamedByLineAndColumn)
{
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"Date,Close\n2024-01-05,12.34\n2024-02-30,12\n",
         "prices.csv, line 3, column \"Date\": \"2024-02-30\" is not a date (tried OFX/QFX, QIF, CSV)"},
        {"Date,Close\n2024-01-05,twelve\n",
         "prices.csv, line 2, column \"Close\": \"twelve\" is not a price above zero (tried OFX/QFX, QIF, CSV)"},
        {"Date,Close\n2024-01-05,-1\n",
         "prices.csv, line 2, column \"Close\": \"-1\" is not a price above zero (tried OFX/QFX, QIF, CSV)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadStatement(c.Text, "prices.csv", {}).Error, c.Error);
}

// Any other layout reads through a mapping of a date and a price column,
// with the mapping's decimal mark.
TEST(PriceHistory, AMappingOfDateAndPriceReadsAnyLayout)
{
    const TCsvMappingResult mapping = ReadCsvMapping(
        "date: Datum\nprice: Schlusskurs\ndate order: day first\ndecimal mark: ,\n", "prices.mapping");
    ASSERT_TRUE(mapping.Ok()) << mapping.Error;
    TReadOptions options;
    options.Mapping = mapping.Mapping;
    const TStatement statement = ReadText("Datum,Er\xc3\xb6" "ffnung,Schlusskurs\n"
                                          "05.01.2024,\"12,00\",\"12,34\"\n"
                                          "08.01.2024,\"12,40\",\"1.012,5\"\n",
                                          options);
    EXPECT_EQ(Marks(statement), (std::vector<TMark>{{D(2024, 1, 5), 12.34}, {D(2024, 1, 8), 1012.5}}));
    // A mapping that names neither an action nor a price is still refused.
    EXPECT_FALSE(ReadCsvMapping("date: Datum\n", "dates.mapping").Ok());
}

// Against a fund with two markers: the same price that day is present,
// another price a conflict, the rest added.
TEST(PriceHistory, EachPriceGoesToAddPresentOrConflict)
{
    const TFund fund = FundOf({Typed(ttBuy, 2024, 1, 2, 1000, 12), Typed(ttNAVMarker, 2024, 1, 5, 0, 12.34),
                               Typed(ttNAVMarker, 2024, 1, 8, 0, 12.40)});
    const TImportPlan plan = Plan(ReadText("Date,Close\n2024-01-05,12.34\n2024-01-08,12.5\n2024-01-09,12.6\n"), fund);
    EXPECT_EQ(Buckets(plan), (std::map<std::size_t, std::string>{{2, "present"}, {3, "conflict"}, {4, "add"}}));
    ASSERT_EQ(plan.ToAdd.size(), 1u);
    EXPECT_EQ(plan.ToAdd[0], NewTransaction(ttNAVMarker, Day(2024, 1, 9), 0, 12.6, true));
}

// Friday 6 January 2023 ends the week of the 2nd; the 9th to the 13th are a
// week; Monday 30 January to Wednesday 1 February cross a month within a
// week. Weekly keeps the 6th, the 13th and the 1st; monthly the 31st and the
// 1st. The file is newest first: the latest date is kept, not the last line.
TEST(PriceHistory, ThinningKeepsTheLastPriceOfEachWeekOrMonth)
{
    const std::string text = "Date,Close\n2023-02-01,7\n2023-01-31,6\n2023-01-30,5\n2023-01-13,4\n"
                             "2023-01-11,3\n2023-01-09,2\n2023-01-06,1\n";
    const struct {
        TPriceThinning Thinning;
        std::vector<TMark> Kept;
    } cases[] = {
        {TPriceThinning::Daily,
         {{D(2023, 2, 1), 7}, {D(2023, 1, 31), 6}, {D(2023, 1, 30), 5}, {D(2023, 1, 13), 4}, {D(2023, 1, 11), 3},
          {D(2023, 1, 9), 2}, {D(2023, 1, 6), 1}}},
        {TPriceThinning::Weekly, {{D(2023, 2, 1), 7}, {D(2023, 1, 13), 4}, {D(2023, 1, 6), 1}}},
        {TPriceThinning::Monthly, {{D(2023, 2, 1), 7}, {D(2023, 1, 31), 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PriceThinningWord(c.Thinning)));
        TStatement statement = ReadText(text);
        ThinPrices(statement, c.Thinning);
        EXPECT_EQ(Marks(statement), c.Kept);
        EXPECT_EQ(statement.Rows.size(), 7u);
    }
    TStatement monthly = ReadText(text);
    ThinPrices(monthly, TPriceThinning::Monthly);
    EXPECT_EQ(monthly.Rows[2].Reason, "a later price of the month is kept");
    EXPECT_EQ(PriceThinningFromWord("Weekly"), TPriceThinning::Weekly);
    EXPECT_FALSE(PriceThinningFromWord("yearly"));
}

// Thirty years from Saturday 1 January 1994 are 10,957 days, 1,565 weeks
// and a weekend: 1,565 x 5 = 7,825 prices, far more than a nearly full fund
// takes; one a month is 30 x 12 = 360.
TEST(PriceHistory, ThirtyYearsMonthlyAreThreeHundredSixtyMarkersAndDailyTooManyToFit)
{
    const std::string history = bench::DailyPriceHistory(1994, 30);
    TStatement monthly = ReadText(history);
    ThinPrices(monthly, TPriceThinning::Monthly);
    EXPECT_EQ(Plan(monthly, TFund()).ToAdd.size(), 360u);

    std::vector<TTransaction> records(16000, Typed(ttBuy, 1990, 1, 2, 100, 10));
    TFund nearlyFull;
    nearlyFull.RestoreTransactions(records);
    const TImportPlan daily = Plan(ReadText(history), nearlyFull);
    EXPECT_EQ(daily.ToAdd.size(), 7825u);
    EXPECT_EQ(ImportRefusal(daily, nearlyFull),
              "The fund would hold 23,825 transactions, more than the 16,368 a fund can hold: 368 of the 7,825 rows "
              "to add would fit (keep weekly or monthly prices); nothing was added");
}

} // namespace
} // namespace sharetide::import::testing
