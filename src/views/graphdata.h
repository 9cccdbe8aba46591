#pragma once

#include "model/formats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sharetide {

class TFund;
struct TTransaction;

enum class TGraph { SharePrice, FundValue };

struct TRgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    bool operator==(const TRgb&) const = default;
};

inline constexpr TRgb kBuyColor{0, 0, 255};
inline constexpr TRgb kSellColor{255, 0, 0};
inline constexpr TRgb kMarkerColor{0, 0, 0};
inline constexpr TRgb kDistributionColor{0, 255, 0};

struct TGraphPoint {
    double Y = 0;
    double X = 0;  // the transaction's day number
    TRgb Color;
    int Index = 0;  // the transaction's position in the fund
    bool operator==(const TGraphPoint&) const = default;
};

// An x-axis label: the first day of a month, "mmm yy" ("Jan 95").
struct TGraphTick {
    double X = 0;
    std::string Text;
    bool Major = false;  // the first day of a year: where a sparser row of labels lines up
    bool operator==(const TGraphTick&) const = default;
};

// The most intervals between y-axis labels: a wider range takes a round
// multiple of the graph's step.
inline constexpr int kMaxYLabelIntervals = 20;

// Everything the chart is given for one graph.
struct TGraphData {
    std::vector<TGraphPoint> Points;
    double XMin = 0;
    double XMax = 0;
    double YMin = 0;
    double YMax = 0;
    double YStep = 0;
    double YLabelStep = 0;     // where the y-axis labels fall: YStep, times 2, 5, 10... past kMaxYLabelIntervals
    int Decimals = 0;          // of the y-axis labels
    std::vector<TGraphTick> XTicks;  // XAxisTicks of the x axis
    std::string TopTitle;      // the fund's name, its own (Windows Western) bytes
    std::string LeftTitle;     // "Share Price" or "Fund Value"
    std::string BottomTitle;   // "Transaction Date"
};

// The graph of the fund, or nothing for a fund of fewer than two
// transactions: the chart is then cleared and keeps no titles or bounds.
//
// Every transaction whose reinvested flag is set is a point, in list order:
// purchases, sales and markers as the editor makes them, and reinvested
// distributions; a distribution taken in cash is not. The share-price point
// is the record's price; the fund-value point its price times the shares
// held so far, counting the plotted records alone. The x axis spans the
// first to the last transaction whatever they are, and the first one seeds
// the lowest and highest value even when it is not plotted.
//
// A record with a type code above 5 (only a damaged file holds one) is
// treated as the marker it most resembles: plotted by its flag like any
// record, black, and moving no shares - the way the shares held and the
// statistics treat it.
//
// Throws EOverflow when a value is too large for a six-byte real, which only
// the absurd figures of a damaged file reach.
std::optional<TGraphData> BuildGraphData(const TFund& fund, TGraph graph);

// Which transaction each point of the last graph stands for, so that a
// double-click can name it. It has room for a point per record of the
// largest fund. A fund too small to graph leaves the map as it was, and so
// does the chart: it keeps the points it last drew.
class TPointMap {
public:
    TPointMap();

    void Write(const TGraphData& graph);
    // The transaction's position; nothing for -1 or a point the last graph
    // written did not have.
    std::optional<int> Entry(int point) const;

private:
    std::vector<std::int16_t> m_entries;
    int m_points = 0;
};

// The text shown for a double-clicked point: "Buy $1,000.00 on Jan 5,1995",
// "Reinvested Dividend $12.34 on Mar 31,1995", or just "NAV Marker".
std::string PointText(const TTransaction& t, const TRegionalSettings& settings);

struct TPointClick {
    int Index = 0;  // the transaction's position; the ledger row is Index + 1
    std::string Text;
};

// A double-click on point `point` (-1 for none) of the graph last built:
// nothing when there is no point or the map names no transaction of the
// fund.
std::optional<TPointClick> PointDoubleClick(const TFund& fund, const TPointMap& map, int point,
                                            const TRegionalSettings& settings);

// Where the x-axis labels may stand from `xMin` to `xMax` (day numbers):
// the first day of each month, or of each year (every few years) for a span
// of more than ten years, each once. A span that holds no such day gets
// one label at its start, naming its month; a day outside years 1 to 9999
// gets an empty label.
std::vector<TGraphTick> XAxisTicks(double xMin, double xMax);

// The step the y-axis labels fall on for a range and the graph's own step:
// the step itself, or its smallest multiple of 2, 5, 10, 20, 50... that
// leaves at most kMaxYLabelIntervals intervals.
double YLabelStep(double range, double step);

} // namespace sharetide
