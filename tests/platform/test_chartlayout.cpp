/*
 * Checks the arithmetic that places a chart's labels, titles and popup and finds the point near
 * the mouse, with no widget and no real font. TFixedMetrics gives text simple sizes, so the
 * rectangles that LayoutChart returns can be compared with numbers worked out by hand. Most tests
 * walk a table of rows: each row takes a fresh content from GraphPage, changes some fields, lays
 * it out and checks the result, with SCOPED_TRACE adding the row's name to any failure. Where a
 * legend callback is passed, it replaces label texts or counts how often it is asked.
 */
#include "chartcontents.h"
#include "model/daynumber.h"
#include "platform/chartlayout.h"
#include "views/graphdata.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace sharetide {
namespace {

// Text of fixed sizes, so that every place can be worked out by hand: each
// character is half the pixel size wide (0.6 in bold), a line two pixels
// taller than the pixel size.
class TFixedMetrics : public IChartMetrics {
public:
    // At the default of 11, a plain character is 5.5 wide, a bold one 6.6, and a line is 13 high.
    // The expected rectangles in the tests are built from these three numbers.
    explicit TFixedMetrics(int px = 11) : m_px(px) {}

    int PixelSize() const override { return m_px; }
    double Height(int px) const override { return px + 2; }
    double Width(const QString& text, int px, bool bold) const override { return double(text.size()) * Char(px, bold); }
    QString Elided(const QString& text, int px, bool bold, double width) const override
    {
        // Text that fits is returned whole. Otherwise one character's room goes to the ellipsis:
        // 69 pixels at 5.5 each hold 12 characters, so 11 are kept and the ellipsis follows. With
        // room for less than one character, keep is -1 and the result is empty.
        if (Width(text, px, bold) <= width)
            return text;
        const auto keep = qsizetype(std::floor(width / Char(px, bold))) - 1;
        return keep < 0 ? QString() : text.left(keep) + QChar(0x2026);
    }
    QSizeF WrappedSize(const QString& text, int px, double width) const override
    {
        // Fills lines greedily, as word wrap does. A word wider than the limit stays whole on a
        // line of its own, because a break needs something on the line already. Twenty words of 22
        // pixels with 5.5 between them, in a width that holds 14, give lines of 379.5 and 159.5:
        // the size is 379.5 by 26.
        double widest = 0, line = 0;
        int lines = 1;
        for (const QString& word : text.split(QLatin1Char(' '))) {
            const double w = Width(word, px, false);
            const double joined = line > 0 ? line + Char(px, false) + w : w;
            if (line > 0 && joined > width) {
                ++lines;
                line = w;
            } else {
                line = joined;
            }
            widest = std::max(widest, line);
        }
        return {widest, lines * Height(px)};
    }

private:
    static double Char(int px, bool bold) { return px * (bold ? 0.6 : 0.5); }
    int m_px;
};

// Together with the plot below this fixes the margins: 58 left, 40 above, 50 right and 45 under. A
// change to them in the layout moves nearly all numbers in these tests.
const QRectF kBounds(0, 0, 400, 300);
const QRectF kPlot(58, 40, 292, 215); // inside the design margins

using chartcontents::Texts;

// Returns a new content on each call, so what one row changes does not reach the next. Its x axis
// runs from 728294 to 729000 and its y axis from 9 to 13 in steps of 0.5.
TChartContent GraphPage()
{
    return chartcontents::PricesOf1995();
}

// An overload beside the Texts brought in above, which builds a list from literals; this one reads
// a layout's labels, including those not shown.
QStringList Texts(const std::vector<TAxisLabel>& labels)
{
    QStringList texts;
    for (const TAxisLabel& label : labels)
        texts << label.Text;
    return texts;
}

std::vector<bool> Shown(const std::vector<TAxisLabel>& labels)
{
    std::vector<bool> shown;
    for (const TAxisLabel& label : labels)
        shown.push_back(label.Shown);
    return shown;
}

std::string Describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The tolerance takes up rounding in sums such as 204 - 56.1, which have no exact binary value.
// Both rectangles are printed on failure, since a bare true or false would not tell which side is
// off.
void ExpectRect(const QRectF& got, const QRectF& want, const std::string& what)
{
    constexpr double tolerance = 1e-6;
    EXPECT_TRUE(std::abs(got.x() - want.x()) < tolerance && std::abs(got.y() - want.y()) < tolerance
                && std::abs(got.width() - want.width()) < tolerance && std::abs(got.height() - want.height()) < tolerance)
        << what << ": " << Describe(got) << ", expected " << Describe(want);
}

// The bounds and the step are floats, so that inexact values like 9.1 reach the layout with their
// rounding error.
struct TYRow {
    const char* Name;
    float Min, Max, Step;
    int Decimals;
    QStringList Expected;
};

TEST(ChartLayout, YLabelsFallEveryStepWithTheirDecimals)
{
    const std::vector<TYRow> rows = {
        {"half steps, 2 decimals", 9, 12, 0.5f, 2, Texts({"9.00", "9.50", "10.00", "10.50", "11.00", "11.50", "12.00"})},
        {"whole numbers", 0, 100, 25, 0, Texts({"0", "25", "50", "75", "100"})},
        {"step not dividing the range", 0, 1, 0.3f, 1, Texts({"0.0", "0.3", "0.6", "0.9"})},
        // 9.1 and 0.1 are not exact as floats; 9.50 must not be lost.
        {"inexact float bounds", 9.1f, 9.5f, 0.1f, 2, Texts({"9.10", "9.20", "9.30", "9.40", "9.50"})},
        {"through zero, no minus zero", -1, 1, 0.5f, 1, Texts({"-1.0", "-0.5", "0.0", "0.5", "1.0"})},
        {"reversed bounds", 13, 9, 1, 0, Texts({"9", "10", "11", "12", "13"})},
        {"zero step: the bounds", 9, 12, 0, 2, Texts({"9.00", "12.00"})},
        {"negative step: the bounds", 9, 12, -1, 2, Texts({"9.00", "12.00"})},
        {"equal bounds: one label", 10, 10, 1, 2, Texts({"10.00"})},
        // 215 pixels hold 15 steps of 14-pixel labels; 100 steps of 1 become
        // 10 steps of 10.
        {"crowded steps widen to a round multiple", 0, 100, 1, 0,
         Texts({"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"})},
    };
    for (const TYRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TChartContent content = GraphPage();
        content.YMin = row.Min;
        content.YMax = row.Max;
        content.YStep = row.Step;
        content.Decimals = row.Decimals;
        // LayoutChart gets no legend here, so the labels carry the chart's own figures.
        const TChartLayout layout = LayoutChart(content, kBounds, TFixedMetrics());
        EXPECT_EQ(Texts(layout.YLabels), row.Expected);
        // Each label is centred on its tick, right-aligned 5 pixels left of
        // the plot.
        for (const TAxisLabel& label : layout.YLabels) {
            EXPECT_DOUBLE_EQ(label.Pos, layout.Frame.MapY(label.Value));
            EXPECT_DOUBLE_EQ(label.Rect.right(), kPlot.left() - 5);
            // Half a line is 6.5, so centring is asked of labels whose upper half fits below the
            // chart's top edge.
            if (label.Pos - 6.5 >= 0) {
                EXPECT_DOUBLE_EQ(label.Rect.center().y(), label.Pos);
            }
        }
    }
}

TEST(ChartLayout, YLabelsAtTheirPlaces)
{
    const TChartLayout layout = LayoutChart(GraphPage(), kBounds, TFixedMetrics());
    // Nine labels because (13 - 9) / 0.5 is 8 steps. ASSERT ends the test on another count, before
    // front() and back() are used.
    ASSERT_EQ(layout.YLabels.size(), 9u);
    EXPECT_EQ(layout.YLabelPx, 11);
    // Four characters are 22 wide and end at 58 - 5 = 53, so they start at 31; the x axis at 255
    // less half a line gives 248.5. The five characters of 13.00 are 27.5 wide and start at 25.5.
    ExpectRect(layout.YLabels.front().Rect, QRectF(31, 248.5, 22, 13), "9.00 at the x axis");
    ExpectRect(layout.YLabels.back().Rect, QRectF(25.5, 33.5, 27.5, 13), "13.00 at the top of the plot");
}

struct TXRow {
    const char* Name;
    float Min, Max;
    double Width; // of the chart
    QStringList Expected;
};

// The number of intervals depends on the plot's width. At 800 pixels the plot is 692 wide and
// takes eight labels, and 700 days in seven intervals give round hundreds. Between 0 and 1 the
// labels keep their fractions, since whole numbers would repeat.
TEST(ChartLayout, XLabelsSpanTheAxisEvenly)
{
    const std::vector<TXRow> rows = {
        // 292 plot pixels give four intervals of 176.5 days, rounded.
        {"five day numbers across 400 pixels", 728294, 729000, 400,
         Texts({"728294", "728471", "728647", "728824", "729000"})},
        {"eight at most across 800 pixels", 728300, 729000, 800,
         Texts({"728300", "728400", "728500", "728600", "728700", "728800", "728900", "729000"})},
        {"fractions between close bounds", 0, 1, 400, Texts({"0", "0.25", "0.5", "0.75", "1"})},
        {"equal bounds: one label", 728294, 728294, 400, Texts({"728294"})},
        {"reversed bounds", 729000, 728294, 400, Texts({"728294", "728471", "728647", "728824", "729000"})},
    };
    for (const TXRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TChartContent content = GraphPage();
        content.XMin = row.Min;
        content.XMax = row.Max;
        const TChartLayout layout = LayoutChart(content, QRectF(0, 0, row.Width, 300), TFixedMetrics());
        EXPECT_EQ(Texts(layout.XLabels), row.Expected);
        // Below the plot, past the ticks and the lowest y label's lower half.
        for (const TAxisLabel& label : layout.XLabels) {
            EXPECT_TRUE(label.Shown);
            // The lowest y label reaches 6.5 below the plot, and one more pixel keeps the two rows
            // of text apart.
            EXPECT_DOUBLE_EQ(label.Rect.top(), kPlot.bottom() + 7.5);
            EXPECT_DOUBLE_EQ(label.Pos, layout.Frame.MapX(label.Value));
        }
    }
}

struct TShownRow {
    const char* Name;
    double Width;
    const char* Legend;
    const char* ShownText;
    std::vector<bool> Shown;
};

// A label can be hidden and still be part of the layout, so the test compares the Shown flags and
// not the number of labels.
TEST(ChartLayout, XLabelsThatWouldMeetAreLeftOut)
{
    const std::vector<TShownRow> rows = {
        {"dates all show", 400, "Jan 95", "Jan 95", {true, true, true, true, true}},
        // Each label has its share of the axis: 73 pixels less 4 between.
        {"long texts are cut to their share", 400, "September 1995", "September 1…", {true, true, true, true, true}},
        // A 12-pixel plot has room for one label: the first.
        {"a plot too narrow for two", 120, "Jan 95", "Jan 95", {true, false}},
    };
    for (const TShownRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // Counts requests for the x axis. The legend is asked once per label, even for one that is
        // then left out for lack of room.
        int asked = 0;
        const TChartLegend legend = [&](TChartAxis axis, const QString& text) {
            if (axis == TChartAxis::Y)
                return text;
            ++asked;
            return QString::fromUtf8(row.Legend);
        };
        const TChartLayout layout = LayoutChart(GraphPage(), QRectF(0, 0, row.Width, 300), TFixedMetrics(), legend);
        EXPECT_EQ(Shown(layout.XLabels), row.Shown);
        EXPECT_EQ(asked, int(row.Shown.size()));
        for (const TAxisLabel& label : layout.XLabels)
            EXPECT_EQ(label.Text, QString::fromUtf8(row.ShownText));
    }
}

struct TTickRow {
    const char* Name;
    TCivilDate From, To;
    double Width;
    QStringList Shown;
};

// Here the labels stand at ticks given with the content instead of at even distances, and the
// layout picks which to show. A year on a 292-pixel plot leaves about 24 pixels a month, too few
// for the 33 of "Jan 95", so every other month is shown; at 800 pixels there are about 57 and all
// twelve fit.
TEST(ChartLayout, XLabelsOfTheGraphsTicksShowEachOnceAndEvenly)
{
    const std::vector<TTickRow> rows = {
        {"three days name their month once", {1990, 1, 10}, {1990, 1, 12}, 400, Texts({"Jan 90"})},
        {"a year's months, every other one", {1995, 1, 1}, {1995, 12, 31}, 400,
         Texts({"Jan 95", "Mar 95", "May 95", "Jul 95", "Sep 95", "Nov 95"})},
        {"a wider chart shows every month", {1995, 1, 1}, {1995, 12, 31}, 800,
         Texts({"Jan 95", "Feb 95", "Mar 95", "Apr 95", "May 95", "Jun 95", "Jul 95", "Aug 95", "Sep 95", "Oct 95",
                "Nov 95", "Dec 95"})},
        {"years over a long span", {1990, 6, 1}, {1996, 6, 1}, 400,
         Texts({"Jan 91", "Jan 92", "Jan 93", "Jan 94", "Jan 95", "Jan 96"})},
        {"every other month lines up on January", {1994, 11, 15}, {1996, 1, 15}, 400,
         Texts({"Jan 95", "Mar 95", "May 95", "Jul 95", "Sep 95", "Nov 95", "Jan 96"})},
        {"three years, every half year", {1993, 1, 15}, {1996, 2, 10}, 400,
         Texts({"Jul 93", "Jan 94", "Jul 94", "Jan 95", "Jul 95", "Jan 96"})},
        {"the same across a wide chart", {1993, 1, 15}, {1996, 2, 10}, 1400,
         Texts({"Mar 93", "May 93", "Jul 93", "Sep 93", "Nov 93", "Jan 94", "Mar 94", "May 94", "Jul 94", "Sep 94",
                "Nov 94", "Jan 95", "Mar 95", "May 95", "Jul 95", "Sep 95", "Nov 95", "Jan 96"})},
        {"twelve years, every other year", {1984, 6, 1}, {1996, 6, 1}, 400,
         Texts({"Jan 85", "Jan 87", "Jan 89", "Jan 91", "Jan 93", "Jan 95"})},
        {"a plot too narrow for two", {1995, 1, 1}, {1995, 12, 31}, 120, Texts({"Jan 95"})},
    };
    for (const TTickRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TChartContent content = GraphPage();
        // Day numbers of these years are near 730000, far below the 16777216 up to which a float
        // holds every whole number, so the conversion loses nothing.
        content.XMin = float(EncodeDayNumber(row.From));
        content.XMax = float(EncodeDayNumber(row.To));
        // The layout knows nothing of dates: the ticks come from the graph's own code and are
        // copied over with their text and their Major flag.
        for (const TGraphTick& tick : XAxisTicks(content.XMin, content.XMax))
            content.XTicks.push_back({tick.X, QString::fromStdString(tick.Text), tick.Major});
        const TChartLayout layout = LayoutChart(content, QRectF(0, 0, row.Width, 300), TFixedMetrics());
        QStringList shown;
        // Points into layout.XLabels, which does not change during the loop. Labels not shown are
        // passed over, so each one is measured against the last that is really visible.
        const TAxisLabel* previous = nullptr;
        for (const TAxisLabel& label : layout.XLabels) {
            if (!label.Shown)
                continue;
            shown << label.Text;
            // Under its tick, clear of the label before it.
            EXPECT_DOUBLE_EQ(label.Pos, layout.Frame.MapX(label.Value));
            if (previous) {
                // Equality is allowed: two labels may touch but not overlap.
                EXPECT_GE(label.Rect.left(), previous->Rect.right());
            }
            previous = &label;
        }
        EXPECT_EQ(shown, row.Shown);
        // removeDuplicates returns how many entries it took out, so 0 means no text appears twice.
        // It changes the list and therefore comes after the comparison.
        EXPECT_EQ(shown.removeDuplicates(), 0);
    }
}

TEST(ChartLayout, TitlesStandAroundThePlot)
{
    TChartContent content = GraphPage();
    content.TopTitle = QStringLiteral("Harbor Light Fund");
    content.LeftTitle = QStringLiteral("Share Price");
    content.BottomTitle = QStringLiteral("Transaction Date");
    const TChartLayout layout = LayoutChart(content, kBounds, TFixedMetrics());
    // Bold, centred over the plot, midway between the edge and the top y
    // label.
    EXPECT_EQ(layout.Top.Text, content.TopTitle);
    ExpectRect(layout.Top.Rect, QRectF(204 - 56.1, 10.25, 112.2, 13), "top");
    // Centred under the plot, midway between the x labels and the edge.
    EXPECT_EQ(layout.Bottom.Text, content.BottomTitle);
    // Sixteen characters are 88 wide, 44 to either side of 204. The x labels end at 275.5, and the
    // title's centre at 288.75 is halfway between 277.5, two pixels below them, and the edge at
    // 300.
    ExpectRect(layout.Bottom.Rect, QRectF(160, 282.25, 88, 13), "bottom");
    // Upright along the plot's middle, midway between the edge and the y
    // labels.
    EXPECT_EQ(layout.Left.Text, content.LeftTitle);
    // The rectangle is that of the turned text, so its height is the text's length of 60.5 and its
    // width one line. It is centred on 147.5, the middle of the plot's height.
    ExpectRect(layout.Left.Rect, QRectF(5.25, 117.25, 13, 60.5), "left");
}

// Box has no value where no popup may appear.
struct TPopupRow {
    const char* Name;
    TChartPoint Point;
    QString Text;
    std::optional<QRectF> Box;
};

TEST(ChartLayout, PopupStandsBesideItsPointInsideTheChart)
{
    // The box adds 3 pixels on each side, making 154.5 by 19 for this text, and stands 8 pixels
    // off its point. The middle point is at (204, 147.5), so the box starts at 212 and ends at
    // 139.5. For the point at (350, 40) it would run past the edge on the right, so it ends at 342
    // instead.
    const QString oneLine = QStringLiteral("Buy $1,000.00 on Jan 5,1995"); // 148.5 wide
    QString twoLines = QStringLiteral("word");                              // 14 words a line
    for (int i = 1; i < 20; ++i)
        twoLines += QStringLiteral(" word");
    const std::vector<TPopupRow> rows = {
        {"right of and above a point in the middle", {728647, 11}, oneLine, QRectF(212, 120.5, 154.5, 19)},
        {"turned left at the right edge", {729000, 13}, oneLine, QRectF(187.5, 13, 154.5, 19)},
        {"too wide for either side, below a point at the top", {728294, 13}, twoLines, QRectF(1, 48, 385.5, 32)},
        {"at the plot's edge for a point beyond the bounds", {728647, 14}, oneLine, QRectF(212, 13, 154.5, 19)},
        {"not for a point that cannot be placed", {728647, std::numeric_limits<float>::quiet_NaN()}, oneLine,
         std::nullopt},
        {"not without a text", {728647, 11}, QString(), std::nullopt},
    };
    for (const TPopupRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TChartContent content = GraphPage();
        content.Points.push_back(row.Point);
        // The row's point was added last, so its index is the size less one.
        content.PopupPoint = int(content.Points.size()) - 1;
        content.PopupText = row.Text;
        const TChartLayout layout = LayoutChart(content, kBounds, TFixedMetrics());
        // An assertion, because the lines below dereference both; past it, one check for an empty
        // Box covers the two.
        ASSERT_EQ(layout.Popup.has_value(), row.Box.has_value());
        if (!row.Box)
            continue;
        ExpectRect(layout.Popup->Box, *row.Box, "box");
        EXPECT_EQ(layout.Popup->Text, row.Text);
        ExpectRect(layout.Popup->TextRect, row.Box->adjusted(3, 3, -3, -3), "text");
    }
}

struct TFitRow {
    const char* Name;
    QRectF Bounds;
    int FontPx;
    float YMax;
    QString Titles;
    QString XLabel; // empty: the day numbers
};

bool Overlap(const QRectF& a, const QRectF& b)
{
    // Rectangles that share an edge have a common part of no width or height. The small threshold
    // keeps rounding from turning such contact into an overlap.
    const QRectF common = a.intersected(b);
    return common.width() > 1e-9 && common.height() > 1e-9;
}

// Whatever the texts, each stays inside the chart and off the plot, and no
// two meet.
TEST(ChartLayout, TextStaysInsideAndClearOfThePlot)
{
    const QString longText = QStringLiteral("A title far too long for the chart it stands beside, and longer still");
    const std::vector<TFitRow> rows = {
        {"the Graph page", kBounds, 11, 13, QStringLiteral("Harbor Light Fund"), QString()},
        {"wide y labels", kBounds, 11, 99999999.f, QString(), QString()},
        {"wide y labels beside a left title", kBounds, 11, 99999999.f, QStringLiteral("Share Price"), QString()},
        {"long titles and x labels", kBounds, 11, 13, longText, longText},
        {"a large font", kBounds, 24, 13, QStringLiteral("Share Price"), QStringLiteral("Jan 95")},
        {"a small chart", QRectF(0, 0, 160, 120), 11, 13, QStringLiteral("Share Price"), QStringLiteral("Jan 95")},
        {"a large chart", QRectF(0, 0, 1600, 1000), 11, 13, QStringLiteral("Share Price"), QStringLiteral("Jan 95")},
        {"away from the origin", QRectF(100, 50, 400, 300), 11, 13, longText, QStringLiteral("Jan 95")},
    };
    for (const TFitRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TChartContent content = GraphPage();
        content.YMax = row.YMax;
        // Gives about four labels for small and huge bounds alike, so the rows differ in the width
        // of the labels and not in how many there are.
        content.YStep = row.YMax / 4;
        content.TopTitle = content.LeftTitle = content.BottomTitle = row.Titles;
        const TChartLegend legend = [&row](TChartAxis axis, const QString& text) {
            return axis == TChartAxis::X && !row.XLabel.isEmpty() ? row.XLabel : text;
        };
        const TChartLayout layout = LayoutChart(content, row.Bounds, TFixedMetrics(row.FontPx), legend);
        std::vector<QRectF> texts;
        for (const TAxisLabel& label : layout.YLabels)
            texts.push_back(label.Rect);
        // Labels left out are not drawn, so their rectangles may lie over others and are not
        // collected.
        for (const TAxisLabel& label : layout.XLabels)
            if (label.Shown)
                texts.push_back(label.Rect);
        for (const TChartText* title : {&layout.Top, &layout.Bottom, &layout.Left})
            if (!title->Text.isEmpty())
                texts.push_back(title->Rect);
        // Too few texts would let the loops below pass without having compared much.
        ASSERT_GE(texts.size(), 3u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(row.Bounds.contains(texts[i])) << Describe(texts[i]);
            EXPECT_FALSE(Overlap(texts[i], layout.Frame.Plot)) << Describe(texts[i]);
            // Stopping before i takes each pair once and keeps a text from being compared with
            // itself.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(texts[i], texts[j])) << Describe(texts[i]) << " meets " << Describe(texts[j]);
        }
    }
}

TEST(ChartLayout, WideYLabelsTakeASmallerFont)
{
    TChartContent content = GraphPage();
    content.YMin = 0;
    content.YMax = 1e8f;
    content.YStep = content.YMax / 4;
    content.LeftTitle = QStringLiteral("Share Price");
    // "100000000.00" is 66 pixels wide at 11 pixels; the 36 pixels beside
    // the left title hold it at 6.
    const TChartLayout layout = LayoutChart(content, kBounds, TFixedMetrics());
    EXPECT_EQ(layout.LabelPx, 11);
    // Twelve characters at 6 pixels are 36 wide, an exact fit; at 7 they would need 42. LabelPx
    // stays at 11, so the y labels shrink without the general label size.
    EXPECT_EQ(layout.YLabelPx, 6);
    EXPECT_EQ(layout.YLabels.back().Text, QStringLiteral("100000000.00"));
    // Ends at 53 like any y label and so starts at 17. A line is now 8 high, which puts its top 4
    // above the plot's top at 40.
    ExpectRect(layout.YLabels.back().Rect, QRectF(17, 36, 36, 8), "the widest label");
}

TEST(ChartLayout, AChartWithoutPointsHasNoFigures)
{
    struct TRow {
        const char* Name;
        TChartContent Content;
    };
    TChartContent titled = GraphPage();
    titled.Points.clear();
    titled.TopTitle = QStringLiteral("Harbor Light Fund");
    titled.LeftTitle = QStringLiteral("Share Price");
    // Names a point that was just cleared away, so the layout must not use the index without
    // checking it against the list.
    titled.PopupPoint = 0;
    titled.PopupText = QStringLiteral("Buy");
    const std::vector<TRow> rows = {{"never filled", TChartContent()}, {"cleared, with titles", titled}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        int asked = 0;
        const TChartLayout layout = LayoutChart(row.Content, kBounds, TFixedMetrics(), [&](TChartAxis, const QString& t) {
            ++asked;
            return t;
        });
        // With no points, the legend isn't asked at all, so a handler sees no made-up figures.
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(layout.HasFigures());
        EXPECT_TRUE(layout.XLabels.empty());
        EXPECT_TRUE(layout.Top.Text.isEmpty() && layout.Left.Text.isEmpty() && layout.Bottom.Text.isEmpty());
        EXPECT_FALSE(layout.Popup);
        // The plot keeps its place even so, which lets the empty axes be drawn.
        EXPECT_EQ(layout.Frame.Plot, kPlot);
    }
}

TEST(ChartLayout, ThePointNearTheMouse)
{
    TChartContent content = GraphPage();
    content.Points = {
        {728294, 9},    // 0: (58, 255), the lower-left corner
        {728647, 11},   // 1: (204, 147.5)
        {728662, 11},   // 2: about 6 pixels right of 1
        {728647, 13.2f}, // 3: just above the plot, at (204, 29.25)
        {std::numeric_limits<float>::infinity(), 11},
    };
    // Finding a point needs the frame alone, without labels or text metrics.
    const TChartFrame frame = ChartFrame(content, kBounds);
    struct TRow {
        const char* Name;
        QPointF At;
        int Point;
    };
    // Point 2 maps to about x = 210.2. A click at 206 is 2 from point 1 and 4.2 from point 2, and
    // one at 209 is 5 from the first and 1.2 from the second. The point above the plot counts as
    // being on its edge at (204, 40), so a click at (204, 29), where its value would map, is 11
    // pixels away and finds nothing. The infinite point must not upset any search.
    const std::vector<TRow> rows = {
        {"on the corner point", {58, 255}, 0},
        {"a few pixels off", {61, 251}, 0},
        {"nearer the first of two", {206, 147}, 1},
        {"nearer the second of two", {209, 148}, 2},
        {"empty plot", {300, 100}, -1},
        {"on a point beyond the bounds", {204, 29}, -1},
        {"outside the plot", {5, 5}, -1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(PointNear(content, frame, row.At), row.Point);
    }
    // The margins need 108 by 85 pixels, so a chart of 60 by 50 has no plot and no point can be
    // chosen, even where the lower-numbered points would otherwise be looked for.
    EXPECT_EQ(PointNear(content, ChartFrame(content, QRectF(0, 0, 60, 50)), QPointF(58, 40)), -1);
}

} // namespace
} // namespace sharetide
