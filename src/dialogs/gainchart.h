#pragma once

#include "calculators/summary.h"
#include "platform/chartcontent.h"

#include <QFont>
#include <QWidget>

#include <vector>

class QPainter;

namespace sharetide {

// The years' gains as the chart's content: one point a year, x the year
// and y the gain, the axes spanning half a year either side and zero; the
// labels in whole dollars, or in cents when the steps are under a dollar.
TChartContent GainChartContent(const std::vector<TSummaryYear>& years);

// Draws the content as bars from zero, green above and red below, on the
// chart's own ground, axes and labels. Only the x labels of whole years are
// shown.
void PaintGainBars(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QFont& font);

// A widget that shows one content so.
class TGainChart : public QWidget {
public:
    explicit TGainChart(QWidget* parent = nullptr);
    void SetContent(TChartContent content);
    const TChartContent& Content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TChartContent m_content;
};

} // namespace sharetide
