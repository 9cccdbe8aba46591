#pragma once

// Two more ways the chart shows figures: values as horizontal bars, one a
// name, and values over time as a line, both on the chart's own ground,
// axes and labels.
#include "chartcontent.h"
#include "chartlayout.h"

#include <QFont>
#include <QStringList>

#include <utility>
#include <vector>

class QColor;
class QPainter;
class QRectF;

namespace sharetide {

class TFontChartMetrics;

// Lays a bar chart out in `bounds` and paints the chart's ground, axes and
// texts without its joined series, which the bars take the place of.
TChartLayout PaintBarGround(QPainter& painter, const QRectF& bounds, const TChartContent& content,
                            const TFontChartMetrics& fonts, const TChartLegend& legend);

// One bar, filled and outlined.
void PaintBar(QPainter& painter, const QRectF& bar, const QColor& color);

// One bar a value, the first at the top: x the value, y the bar's place
// counted from the bottom, the axes spanning zero and the largest value.
TChartContent ValueBarsContent(const std::vector<double>& values, const QString& title);

// Draws the bars of ValueBarsContent, each named on the y axis by its name
// in `names` (in the order of the values), cut short where it is long.
void PaintValueBars(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QStringList& names,
                    const QFont& font);

// Values on days (day numbers, in order) as the chart's joined series, the
// x axis labelled with months or years as the graphs are.
TChartContent ValueLineContent(const std::vector<std::pair<double, double>>& points, const QString& title);

} // namespace sharetide
