/*
 * Checks how a fund's transactions become a graph, from the plotted points to the text shown for a
 * double-clicked one. The tests build small funds in memory, pass them to BuildGraphData, and
 * compare points, axis bounds, steps and ticks with values worked out by hand. The point map is
 * then filled from such a graph and must lead from a point's number back to its record, which
 * differs from the point's number once a record is left unplotted. Tables of named cases cover the
 * limits where a step or a label changes.
 */
#include "views/graphdata.h"

#include "model/fund.h"
#include "model/streams.h"
#include "records.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sharetide {
namespace {

using testing::Day;
using testing::FundOf;
using testing::Record;

// A missing graph is recorded as a failure, but the test goes on with an empty TGraphData. A test
// that dereferences the result of BuildGraphData itself needs an ASSERT first.
TGraphData Graph(const TFund& fund, TGraph graph)
{
    auto data = BuildGraphData(fund, graph);
    EXPECT_TRUE(data.has_value());
    return data.value_or(TGraphData{});
}

// Gives the Y values in point order. Callers compare them exactly, so their prices and shares are
// chosen to give products that a double holds without rounding.
std::vector<double> Values(const TGraphData& data)
{
    std::vector<double> y;
    for (const auto& p : data.Points)
        y.push_back(p.Y);
    return y;
}

TEST(GraphData, FewerThanTwoTransactionsGiveNoGraph)
{
    // Two records are the least that give a graph, whichever graph is asked for; none or one gives
    // an empty result.
    for (TGraph graph : {TGraph::SharePrice, TGraph::FundValue}) {
        EXPECT_FALSE(BuildGraphData(TFund{}, graph));
        EXPECT_FALSE(BuildGraphData(FundOf({Record(ttBuy, 1995, 1, 5, 1000, 10, 100)}), graph));
        EXPECT_TRUE(BuildGraphData(
            FundOf({Record(ttBuy, 1995, 1, 5, 1000, 10, 100), Record(ttBuy, 1995, 2, 6, 500, 10, 50)}), graph));
    }
}

TEST(GraphData, PointsAreTheFlaggedRecordsInListOrder)
{
    // The optional last argument of Record is the flag that decides plotting. Records 1 and 6 have
    // it at 0, so the six points carry the list positions 0, 2, 3, 4, 5 and 7.
    TFund fund = FundOf({
        Record(ttBuy, 1995, 1, 5, 1000, 10, 100),
        Record(ttDividend, 1995, 3, 31, 25, 0, 0, 0),    // cash: not plotted
        Record(ttShortTermCG, 1995, 4, 3, 22, 11, 2),
        Record(ttSell, 1995, 5, 2, 480, 12, 40),
        Record(ttNAVMarker, 1995, 6, 30, 0, 11.5, 0),
        Record(7, 1995, 7, 3, 5, 9, 3),                   // unknown code, flagged
        Record(ttBuy, 1995, 8, 1, 100, 10, 10, 0),        // damaged: not flagged
        Record(ttLongTermCG, 1995, 12, 18, 39, 13, 3, 2), // any flag but 0 counts
    });
    // The name holds a single byte above ASCII that is not valid UTF-8 here; the title must carry
    // it through unchanged.
    fund.Info.Name.SetText("Caf\xE9 Fund");

    const TGraphData price = Graph(fund, TGraph::SharePrice);
    const std::vector<TGraphPoint> expected = {
        {10, Day(1995, 1, 5), kBuyColor, 0},
        {11, Day(1995, 4, 3), kDistributionColor, 2},
        {12, Day(1995, 5, 2), kSellColor, 3},
        {11.5, Day(1995, 6, 30), kMarkerColor, 4},
        {9, Day(1995, 7, 3), kMarkerColor, 5},
        {13, Day(1995, 12, 18), kDistributionColor, 7},
    };
    EXPECT_EQ(price.Points, expected);
    EXPECT_EQ(price.TopTitle, "Caf\xE9 Fund");
    EXPECT_EQ(price.LeftTitle, "Share Price");
    EXPECT_EQ(price.BottomTitle, "Transaction Date");
    EXPECT_EQ(price.Decimals, 2);
    EXPECT_EQ(price.XMin, Day(1995, 1, 5));
    EXPECT_EQ(price.XMax, Day(1995, 12, 18));

    // The holding counts the plotted records alone: 100, 102, 62, 62, 62
    // (the unknown code moves nothing), 65.
    const TGraphData value = Graph(fund, TGraph::FundValue);
    // Each value is the holding after the record times that record's price: 102 x 11 = 1122, then
    // 62 x 12 = 744. Had the unflagged buy of 10 shares been counted, the last value would be 75 x
    // 13 = 975 instead of 845.
    EXPECT_EQ(Values(value), (std::vector<double>{1000, 1122, 744, 713, 558, 845}));
    EXPECT_EQ(value.LeftTitle, "Fund Value");
    EXPECT_EQ(value.Decimals, 0);
    // Both graphs plot the same records, so position and color must agree point by point; only Y
    // differs.
    for (std::size_t g = 0; g < expected.size(); ++g) {
        EXPECT_EQ(value.Points[g].Index, expected[g].Index);
        EXPECT_EQ(value.Points[g].Color, expected[g].Color);
    }
}

TEST(GraphData, AnUnplottedFirstOrLastRecordStillSetsTheRanges)
{
    // A buy and a cash dividend: one point, but the dividend ends the x axis.
    const TFund last = FundOf({Record(ttBuy, 1995, 1, 5, 1000, 10, 100), Record(ttDividend, 1995, 3, 31, 25, 0, 0, 0)});
    // Two records are enough for a graph even when only one of them is plotted.
    const TGraphData one = Graph(last, TGraph::SharePrice);
    EXPECT_EQ(one.Points.size(), 1u);
    EXPECT_EQ(one.XMax, Day(1995, 3, 31));

    // A cash distribution first seeds the lowest value with its price of 0.
    const TFund first = FundOf({Record(ttDividend, 1995, 1, 3, 25, 0, 0, 0), Record(ttBuy, 1995, 1, 5, 1000, 10, 100),
                                Record(ttBuy, 1995, 2, 6, 1100, 11, 100)});
    // The points alone would start at 10 for the price and 1000 for the value, and on January 5.
    // The unplotted first record pulls both lower bounds down to its own.
    for (TGraph graph : {TGraph::SharePrice, TGraph::FundValue}) {
        const TGraphData data = Graph(first, graph);
        EXPECT_EQ(data.YMin, 0);
        EXPECT_EQ(data.XMin, Day(1995, 1, 3));
    }

    // A first record above every point keeps the highest value, and the
    // fund-value seed is its price times its own shares.
    const TFund high = FundOf({Record(ttBuy, 1995, 1, 3, 5000, 50, 100, 0), Record(ttBuy, 1995, 1, 5, 1000, 10, 100),
                               Record(ttBuy, 1995, 2, 6, 1200, 12, 100)});
    // The first record is unflagged and gives no point, yet its price of 50 tops the later 10 and
    // 12.
    EXPECT_EQ(Graph(high, TGraph::SharePrice).YMax, 50);
    // The seed is 50 x 100 = 5000, and the upper bound of a fund-value graph is the integer part
    // plus one. The points reach only 200 x 12 = 2400, since the unflagged shares are not held.
    EXPECT_EQ(Graph(high, TGraph::FundValue).YMax, 5001);
}

TEST(GraphData, AxisBoundsAndSteps)
{
    struct TCase {
        const char* Name;
        TGraph Graph;
        double Low;   // the first record's value
        double High;  // a marker's value
        double YMin, YMax, YStep;
    };
    // Share prices truncate the low end and round the high end, halves upward: 9.87 gives 9, 12.34
    // gives 12, and 12.5 gives 13. Fund values truncate both ends and add one to the high end, so
    // 1800.6 gives 1801. The step follows from the range between the finished bounds, so the cases
    // stand in pairs on either side of a limit: 100 to 199 is a range of 99 with step 10, and 100
    // to 200 is a range of 100 with step 100.
    const TCase cases[] = {
        {"prices 9.87 to 12.34", TGraph::SharePrice, 9.87, 12.34, 9, 12, 0.5},
        {"a highest price of 12.5 rounds up", TGraph::SharePrice, 9.87, 12.5, 9, 13, 0.5},
        {"price range 9", TGraph::SharePrice, 5, 14.25, 5, 14, 0.5},
        {"price range 10", TGraph::SharePrice, 5, 14.5, 5, 15, 2},
        {"values 950 to 1800", TGraph::FundValue, 950, 1800, 950, 1801, 100},
        {"value range 99", TGraph::FundValue, 100, 198, 100, 199, 10},
        {"value range 100", TGraph::FundValue, 100, 199, 100, 200, 100},
        {"value range 999", TGraph::FundValue, 950, 1948, 950, 1949, 100},
        {"value range exactly 1000", TGraph::FundValue, 950, 1949, 950, 1950, 200},
        {"values 950 to 2300", TGraph::FundValue, 950, 2300, 950, 2301, 200},
        {"value range 4999", TGraph::FundValue, 1000, 5998, 1000, 5999, 200},
        {"value range 5000", TGraph::FundValue, 1000, 5999, 1000, 6000, 500},
        {"value range 9999", TGraph::FundValue, 1000, 10998, 1000, 10999, 500},
        {"value range 10000", TGraph::FundValue, 1000, 10999, 1000, 11000, 1000},
        {"fractional values truncate", TGraph::FundValue, 950.75, 1800.6, 950, 1801, 100},
    };
    for (const auto& c : cases) {
        // One share, so that a price is a fund value too.
        const TFund fund =
            FundOf({Record(ttBuy, 1995, 1, 5, c.Low, c.Low, 1), Record(ttNAVMarker, 1995, 2, 6, 0, c.High, 0)});
        const TGraphData data = Graph(fund, c.Graph);
        EXPECT_EQ(data.YMin, c.YMin) << c.Name;
        EXPECT_EQ(data.YMax, c.YMax) << c.Name;
        EXPECT_EQ(data.YStep, c.YStep) << c.Name;
    }
}

TEST(GraphData, FundValueFollowsTheHoldingThroughSalesAndMarkers)
{
    const TFund fund = FundOf({Record(ttBuy, 1995, 1, 5, 1000, 10, 100), Record(ttSell, 1995, 2, 1, 480, 12, 40),
                               Record(ttNAVMarker, 1995, 3, 1, 0, 11, 0)});
    // The sale leaves 60 shares, worth 60 x 12 = 720 at its own price; the marker moves no shares
    // and revalues them at 60 x 11 = 660.
    EXPECT_EQ(Values(Graph(fund, TGraph::FundValue)), (std::vector<double>{1000, 720, 660}));
}

TEST(GraphData, NegativeValuesTruncateTowardZero)
{
    // Oversold by 5.25 shares at $10: -52.5, whose integer part is -52.
    const TFund fund = FundOf({Record(ttBuy, 1995, 1, 5, 100, 10, 10), Record(ttSell, 1995, 2, 1, 152.5, 10, 15.25)});
    const TGraphData data = Graph(fund, TGraph::FundValue);
    EXPECT_EQ(Values(data), (std::vector<double>{100, -52.5}));
    // Rounding down would give -53, so this tells truncation from a floor.
    EXPECT_EQ(data.YMin, -52);
    EXPECT_EQ(data.YMax, 101);

    // -0.5 truncates to a plain 0, not -0.
    const TFund small = FundOf({Record(ttBuy, 1995, 1, 5, 1, 1, 1), Record(ttSell, 1995, 2, 1, 1.5, 1, 1.5)});
    // EXPECT_EQ treats -0 and 0 as equal, so the sign bit is tested instead.
    EXPECT_FALSE(std::signbit(Graph(small, TGraph::FundValue).YMin));
}

TEST(GraphData, ValuesTooLargeForASixByteRealOverflow)
{
    // The first record's value is 1e30 x 1e30 = 1e60, which a double holds but a six-byte real,
    // ending near 1.7e38, does not. Its price of 1e30 alone fits, so the share-price graph of the
    // same fund must still build.
    const TFund fund = FundOf({Record(ttBuy, 1995, 1, 5, 1, 1e30, 1e30), Record(ttBuy, 1995, 2, 1, 1, 1, 1)});
    EXPECT_THROW(BuildGraphData(fund, TGraph::FundValue), EOverflow);
    EXPECT_NO_THROW(BuildGraphData(fund, TGraph::SharePrice));
}

TEST(PointText, EachKindOfTransaction)
{
    struct TCase {
        TTransaction Record;
        TRegionalSettings Settings;
        const char* Text;
    };
    const auto us = testing::UnitedStates();
    // The regional settings shape only the amount; the European case keeps the English month and
    // the same date form. A marker has neither amount nor date, and an unknown code leaves out the
    // leading word but keeps both.
    const TCase cases[] = {
        {Record(ttBuy, 1995, 1, 5, 1000, 10, 100), us, "Buy $1,000.00 on Jan 5,1995"},
        {Record(ttSell, 1996, 12, 31, 1234.5, 10, 123.45), us, "Sell $1,234.50 on Dec 31,1996"},
        {Record(ttDividend, 1995, 3, 31, 12.34, 10, 1.234), us, "Reinvested Dividend $12.34 on Mar 31,1995"},
        {Record(ttShortTermCG, 2001, 10, 9, 5, 10, 0.5), us, "Reinvested Short Term CG $5.00 on Oct 9,2001"},
        {Record(ttLongTermCG, 1999, 2, 28, 7.5, 10, 0.75), us, "Reinvested Long Term CG $7.50 on Feb 28,1999"},
        {Record(ttNAVMarker, 1995, 6, 30, 0, 11.5, 0), us, "NAV Marker"},
        {Record(9, 1995, 7, 3, 5, 9, 3), us, "$5.00 on Jul 3,1995"},
        {Record(ttBuy, 1995, 1, 5, 1000, 10, 100), testing::European(), "Buy 1.000,00 \xE2\x82\xAC on Jan 5,1995"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointText(c.Record, c.Settings), c.Text);
}

TEST(PointMap, DoubleClickNamesTheTransactionOfThePoint)
{
    // The dividend is not plotted, so points 0, 1 and 2 stand for records 0, 2 and 3.
    const TFund fund = FundOf({Record(ttBuy, 1995, 1, 5, 1000, 10, 100), Record(ttDividend, 1995, 3, 31, 25, 0, 0, 0),
                               Record(ttNAVMarker, 1995, 6, 30, 0, 11.5, 0), Record(ttBuy, 1995, 7, 3, 500, 10, 50)});
    const auto us = testing::UnitedStates();
    TPointMap map;
    EXPECT_FALSE(PointDoubleClick(fund, map, 0, us)) << "nothing drawn yet";

    map.Write(Graph(fund, TGraph::SharePrice));
    const auto marker = PointDoubleClick(fund, map, 1, us);
    // An ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->Index, 2);
    EXPECT_EQ(marker->Text, "NAV Marker");
    EXPECT_EQ(PointDoubleClick(fund, map, 0, us)->Text, "Buy $1,000.00 on Jan 5,1995");
    EXPECT_FALSE(PointDoubleClick(fund, map, -1, us));
    EXPECT_EQ(PointDoubleClick(fund, map, 2, us)->Index, 3);
    EXPECT_FALSE(PointDoubleClick(fund, map, 3, us)) << "beyond the points";

    // A later graph of fewer points: a point it does not have names nothing.
    const TFund smaller = FundOf({Record(ttBuy, 1995, 1, 5, 1000, 10, 100), Record(ttSell, 1995, 4, 1, 500, 10, 50, 0),
                                  Record(ttNAVMarker, 1995, 6, 30, 0, 11.5, 0)});
    // The unflagged sale leaves two points, for records 0 and 2. Point 2 led to record 3 in the
    // earlier graph, and this fund has no such record, so Write must drop the old entries and not
    // just overwrite the first ones.
    map.Write(Graph(smaller, TGraph::FundValue));
    EXPECT_EQ(map.Entry(1), 2);
    EXPECT_FALSE(PointDoubleClick(smaller, map, 2, us));
}

TEST(PointMap, HoldsEveryPointOfTheLargestFund)
{
    std::vector<TTransaction> records;
    // Dates rise by one day every three records, so the list is in date order with repeated dates.
    // Every fifth record is a marker, and prices cycle from 10 to 16.
    for (int i = 0; i < TFund::kMaxCount; ++i)
        records.push_back(testing::MakeTransaction(i % 5 == 4 ? ttNAVMarker : ttBuy, Day(1960, 1, 4) + i / 3, 100,
                                                   10 + i % 7, 10));
    TFund fund;
    const auto bytes = testing::RawFundFile(records);
    TMemoryInStream stream(bytes);
    // The fund is filled by loading a file image, and the two ASSERTs stop the test if the load
    // fails or drops records, since the later checks count on a full fund.
    ASSERT_TRUE(fund.LoadFromStream(stream).Ok());
    ASSERT_EQ(fund.Count(), TFund::kMaxCount);

    const TGraphData data = Graph(fund, TGraph::SharePrice);
    ASSERT_EQ(data.Points.size(), static_cast<std::size_t>(TFund::kMaxCount));
    TPointMap map;
    map.Write(data);
    // With every record plotted, a point's number equals its record's. The entry for 9999 needs
    // kMaxCount to be at least 10000.
    for (int g : {0, 3000, 3001, 9999, TFund::kMaxCount - 1})
        EXPECT_EQ(map.Entry(g), g);
    EXPECT_FALSE(map.Entry(TFund::kMaxCount));
    EXPECT_EQ(PointDoubleClick(fund, map, TFund::kMaxCount - 1, testing::UnitedStates())->Text,
              PointText(fund.Item(TFund::kMaxCount - 1), testing::UnitedStates()));
}

TEST(XAxisTicks, FallOnMonthOrYearStartsEachOnce)
{
    struct TCase {
        const char* Name;
        double From, To;
        std::vector<std::string> Texts;
        double FirstAt;
    };
    const double jan95 = Day(1995, 1, 1);
    // Month starts are used up to ten years and year starts beyond; longer spans thin these out to
    // round years, so 1950 to 2000 goes by fives. March 1950 comes after that year's start, which
    // makes 1955 the first tick. A span with no month start gets one tick at its own beginning. An
    // empty Texts list means that only the number of ticks is checked.
    const TCase cases[] = {
        {"three days name their month once", Day(1990, 1, 10), Day(1990, 1, 12), {"Jan 90"}, Day(1990, 1, 10)},
        {"a month start inside the span", Day(1995, 1, 20), Day(1995, 3, 5), {"Feb 95", "Mar 95"}, Day(1995, 2, 1)},
        {"the span's own ends count", jan95, Day(1995, 4, 1), {"Jan 95", "Feb 95", "Mar 95", "Apr 95"}, jan95},
        {"past a year's end", Day(1995, 11, 15), Day(1996, 1, 15), {"Dec 95", "Jan 96"}, Day(1995, 12, 1)},
        {"a span of more than ten years takes year starts", Day(1984, 6, 1), Day(1996, 6, 1),
         {"Jan 85", "Jan 86", "Jan 87", "Jan 88", "Jan 89", "Jan 90", "Jan 91", "Jan 92", "Jan 93", "Jan 94", "Jan 95",
          "Jan 96"},
         Day(1985, 1, 1)},
        {"decades take every few years", Day(1950, 3, 1), Day(2000, 3, 1),
         {"Jan 55", "Jan 60", "Jan 65", "Jan 70", "Jan 75", "Jan 80", "Jan 85", "Jan 90", "Jan 95", "Jan 00"},
         Day(1955, 1, 1)},
        {"centuries show whole years", Day(1800, 1, 1), Day(2000, 1, 1),
         {"1800", "1820", "1840", "1860", "1880", "1900", "1920", "1940", "1960", "1980", "2000"}, Day(1800, 1, 1)},
        {"a day of no year has no text", 0, 0, {""}, 0},
        {"ten years of months", Day(1990, 1, 1), Day(1999, 12, 31), {}, Day(1990, 1, 1)},
    };
    for (const TCase& c : cases) {
        const std::vector<TGraphTick> ticks = XAxisTicks(c.From, c.To);
        std::vector<std::string> texts;
        for (const TGraphTick& tick : ticks) {
            texts.push_back(tick.Text);
            EXPECT_GE(tick.X, c.From) << c.Name;
            EXPECT_LE(tick.X, c.To) << c.Name;
        }
        if (!c.Texts.empty()) {
            EXPECT_EQ(texts, c.Texts) << c.Name;
        } else {
            // Ten years of twelve month starts, too many to list.
            EXPECT_EQ(texts.size(), 120u) << c.Name;
        }
        // A year's first day is where sparser labels line up; the one label
        // of a span without a month's start is on no boundary.
        for (const TGraphTick& tick : ticks)
            EXPECT_EQ(tick.Major, ticks.size() > 1 && (tick.Text.starts_with("Jan") || tick.Text.size() == 4))
                << c.Name << " " << tick.Text;
        // Guards the call to front(), which needs at least one tick. A failure here ends the whole
        // test, including the cases still to come.
        ASSERT_FALSE(ticks.empty()) << c.Name;
        EXPECT_EQ(ticks.front().X, c.FirstAt) << c.Name;
    }
}

TEST(YLabelStep, WidensTheGraphsStepToARoundMultiple)
{
    struct TCase {
        const char* Name;
        double Range, Step, Expected;
    };
    // Up to 20 intervals keep the step: 10 / 0.5 is exactly 20, while 10.5 / 0.5 is 21 and doubles
    // it. For a range of 100 in steps of 2, doubling to 4 would still leave 25 intervals, so the
    // step becomes 10. A range of 1e6 ends at 50 times its step, which gives exactly 20 intervals.
    const TCase cases[] = {
        {"few intervals keep the step", 3, 0.5, 0.5},
        {"exactly the most intervals", 10, 0.5, 0.5},
        {"one more interval doubles it", 10.5, 0.5, 1},
        {"a wide share-price range", 100, 2, 10},
        {"fund values far beyond a thousand steps", 1e6, 1000, 50000},
        {"no range", 0, 2, 2},
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(YLabelStep(c.Range, c.Step), c.Expected) << c.Name;
}

TEST(GraphData, LabelStepAndTicksComeWithTheGraph)
{
    TFund fund;
    fund.AddTransaction(testing::MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 10, 100));
    fund.AddTransaction(testing::MakeTransaction(ttNAVMarker, Day(1995, 3, 1), 0, 95.5, 0));
    // The price bounds are 10 and 96, as 95.5 rounds up, so the range is 86. A label step of 4
    // would still give more than 20 intervals, and 10 is the next round multiple.
    const auto graph = BuildGraphData(fund, TGraph::SharePrice);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->YStep, 2);
    EXPECT_EQ(graph->YLabelStep, 10);  // 43 steps of 2 would crowd the axis
    EXPECT_EQ(graph->XTicks, XAxisTicks(graph->XMin, graph->XMax));
}

} // namespace
} // namespace sharetide
