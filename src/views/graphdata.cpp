/*
 * Turns a fund's records into the points, bounds, steps and labels of a chart, and ties a clicked
 * point back to its record. BuildGraphData walks the list once, carrying the shares held, then
 * derives the axes from the extremes it met. The point map has to be written from the same graph
 * the chart was given, because a click arrives only as a point number. That number goes through
 * the map to a position in the fund and from there to the text shown. Skipped records make point
 * numbers and fund positions differ.
 */
#include "graphdata.h"

#include "model/daynumber.h"
#include "model/fund.h"
#include "model/real48.h"

#include <algorithm>
#include <cmath>

namespace sharetide {

namespace {

TRgb PointColor(std::uint8_t type)
{
    switch (type) {
    case ttBuy:
        return kBuyColor;
    case ttSell:
        return kSellColor;
    case ttDividend:
    case ttShortTermCG:
    case ttLongTermCG:
        return kDistributionColor;
    // Takes the NAV marker as well as codes with no name, so a colour comes back for whatever byte
    // the record holds.
    default:
        return kMarkerColor;
    }
}

double SharePriceStep(double range)
{
    return range < 10 ? 0.5 : 2;
}

// Each bound belongs to the next band: a range of 99 steps by 10, one of exactly 100 by 100, one
// of 1000 by 200. From 10000 up the step stays at 1000, so wide ranges count on YLabelStep to thin
// their labels.
double FundValueStep(double range)
{
    if (range < 100)
        return 10;
    if (range < 1000)
        return 100;
    if (range < 5000)
        return 200;
    if (range < 10000)
        return 500;
    return 1000;
}

} // namespace

std::optional<TGraphData> BuildGraphData(const TFund& fund, TGraph graph)
{
    const int count = fund.Count();
    if (count < 2)
        return std::nullopt;

    const bool sharePrice = graph == TGraph::SharePrice;
    TGraphData data;
    data.TopTitle = fund.Info.Name.Text();
    data.LeftTitle = sharePrice ? "Share Price" : "Fund Value";
    data.BottomTitle = "Transaction Date";

    const TTransaction& first = fund.Item(0);
    // The product is formed in long double so that Round48 below does the rounding to a six-byte
    // real.
    const long double firstValue = sharePrice ? static_cast<long double>(first.SharePrice.ToDouble())
                                              : static_cast<long double>(first.SharePrice.ToDouble())
                                                    * first.NumberShares.ToDouble();
    double lowest = Round48(firstValue);
    double highest = lowest;

    // Nearly every record of a fund is plotted: one allocation for them all.
    data.Points.reserve(static_cast<std::size_t>(count));
    double shares = 0;
    for (int i = 0; i < count; ++i) {
        const TTransaction& t = fund.Item(i);
        // Skipped before the share count is touched, so an unplotted record adds nothing to the
        // shares behind later fund values.
        if (t.Reinvested == 0)
            continue;
        const double price = t.SharePrice.ToDouble();
        double y = price;
        if (!sharePrice) {
            // Only the records that move shares change the count; adding
            // nothing would round a value that is already a six-byte one.
            if (const double change = t.ShareChange(); change != 0)
                shares = Add48(shares, change);
            y = static_cast<double>(static_cast<long double>(price) * shares);
        }
        // The point keeps y as a plain double; only the extremes go through Round48. A y too large
        // for a six-byte real is still caught, because it exceeds `highest` and is rounded there.
        data.Points.push_back({y, t.Date, PointColor(t.TransType), i});
        // Lowest and highest are six-byte reals, as the rest of the figures.
        if (y > highest)
            highest = Round48(y);
        if (y < lowest)
            lowest = Round48(y);
    }

    // The ends come from list order, not from a search for the earliest and latest day, so XMin
    // can be the larger one; XAxisTicks swaps its own copies in that case.
    data.XMin = first.Date;
    data.XMax = fund.Item(count - 1).Date;
    // The integer part truncates toward zero; adding 0 turns -0 into 0.
    data.YMin = std::trunc(lowest) + 0.0;
    data.YMax = static_cast<double>(std::trunc(static_cast<long double>(highest) + (sharePrice ? 0.5L : 1.0L))) + 0.0;
    // Fund values from 950.40 to 1234.56 give bounds 950 and 1235, a range of 285 and so a step of
    // 100. The range can also be 0, which YLabelStep answers with the plain step.
    const double range = data.YMax - data.YMin;
    data.YStep = sharePrice ? SharePriceStep(range) : FundValueStep(range);
    data.YLabelStep = YLabelStep(range, data.YStep);
    data.Decimals = sharePrice ? 2 : 0;
    data.XTicks = XAxisTicks(data.XMin, data.XMax);
    return data;
}

// With m_points at 0, Entry refuses every point until the first Write, so the -1 filling is not
// handed out.
TPointMap::TPointMap() : m_entries(TFund::kMaxCount, -1) {}

void TPointMap::Write(const TGraphData& graph)
{
    // A fund holds no more records than the map has entries; the bound
    // still keeps a refresh inside the map whatever it is given.
    const std::size_t n = std::min(graph.Points.size(), m_entries.size());
    // Positions are narrowed to sixteen bits here, so a fund's largest position has to fit in one.
    for (std::size_t g = 0; g < n; ++g)
        m_entries[g] = static_cast<std::int16_t>(graph.Points[g].Index);
    // Entries past n still hold an earlier, longer graph; this count is what hides them from
    // Entry.
    m_points = static_cast<int>(n);
}

std::optional<int> TPointMap::Entry(int point) const
{
    if (point < 0 || point >= m_points)
        return std::nullopt;
    return m_entries[static_cast<std::size_t>(point)];
}

std::string PointText(const TTransaction& t, const TRegionalSettings& settings)
{
    std::string text;
    switch (t.TransType) {
    case ttBuy:
        text = "Buy ";
        break;
    case ttSell:
        text = "Sell ";
        break;
    case ttDividend:
        text = "Reinvested Dividend ";
        break;
    case ttShortTermCG:
        text = "Reinvested Short Term CG ";
        break;
    case ttLongTermCG:
        text = "Reinvested Long Term CG ";
        break;
    // Returns at once, since a marker is named without an amount or a date.
    case ttNAVMarker:
        return "NAV Marker";
    default:
        break;  // an unknown code has no name; its amount and date still say what it is
    }
    return text + FormatMoney(t.DollarAmount.ToDouble(), settings) + " on " + FormatMonthDayYear(t.Date);
}

std::optional<TPointClick> PointDoubleClick(const TFund& fund, const TPointMap& map, int point,
                                            const TRegionalSettings& settings)
{
    const std::optional<int> index = map.Entry(point);
    // The map keeps its contents when the fund changes, so a position it holds may now lie past
    // the end of the list. One still inside it names whatever record stands there now.
    if (!index || *index >= fund.Count())
        return std::nullopt;
    return TPointClick{*index, PointText(fund.Item(*index), settings)};
}

std::vector<TGraphTick> XAxisTicks(double xMin, double xMax)
{
    if (xMax < xMin)
        std::swap(xMin, xMax);
    std::vector<TGraphTick> ticks;
    const auto first = DecodeDayNumber(xMin);
    const auto last = DecodeDayNumber(xMax);
    if (first && last) {
        // Counts calendar months and ignores the days: January 15 to March 2 gives 2, so January,
        // February and March are tried. January 1 then fails the bounds test below, leaving two
        // labels.
        const int months = (last->Year - first->Year) * 12 + (last->Month - first->Month);
        if (months <= 120) {
            for (int m = 0; m <= months; ++m) {
                // Months are counted from zero so that the division carries into the year:
                // November with m = 2 gives (10 + 2) / 12 = 1 year on and 12 % 12 + 1 = 1,
                // January.
                const int year = first->Year + (first->Month - 1 + m) / 12;
                const int month = (first->Month - 1 + m) % 12 + 1;
                const double day = EncodeDayNumber(year, month, 1);
                if (day >= xMin && day <= xMax)
                    ticks.push_back({day, FormatMonthYear(day), month == 1});
            }
        } else {
            // A round number of years between labels, so that a long span
            // still offers only a dozen or so places.
            const int years = last->Year - first->Year;
            // Tries 1, 2, 5, 10, 20 and so on, and the inner test holds the first that fits. For
            // 40 years, 40 / 2 = 20 is still too many and 40 / 5 = 8 is accepted.
            int every = 1;
            for (int magnitude = 1; years / every > 15; magnitude *= 10)
                for (const int m : {1, 2, 5})
                    if (years / every > 15)
                        every = m * magnitude;
            // Two-digit years repeat after a century.
            const bool fullYears = years >= 100;
            for (int year = first->Year; year <= last->Year; ++year) {
                // Labels fall on multiples of `every` in the calendar, not counted from the first
                // year: with 5, a span starting in 1993 is first labelled at 1995.
                if (year % every != 0)
                    continue;
                const double day = EncodeDayNumber(year, 1, 1);
                if (day >= xMin && day <= xMax)
                    ticks.push_back({day, fullYears ? std::to_string(year) : FormatMonthYear(day), true});
            }
        }
    }
    // Also reached when either end does not decode as a day, so callers always get at least one
    // label.
    if (ticks.empty())
        ticks.push_back({xMin, FormatMonthYear(xMin)});
    return ticks;
}

double YLabelStep(double range, double step)
{
    // The negated comparisons also turn away NaN. Together with the finite quotient they guarantee
    // that the loop below, which has no end condition, finds a multiple that fits.
    if (!(step > 0) || !(range > 0) || !std::isfinite(range / step))
        return step;
    // A range of 25000 with step 1000 makes 25 intervals, above the limit of 20; doubling the step
    // makes 12.5, so labels fall every 2000. The small tolerance keeps a quotient that should be
    // exactly 20 from being rejected for rounding.
    for (double magnitude = 1;; magnitude *= 10)
        for (const double m : {1.0, 2.0, 5.0})
            if (range / (step * m * magnitude) <= kMaxYLabelIntervals + 1e-9)
                return step * m * magnitude;
}

} // namespace sharetide
