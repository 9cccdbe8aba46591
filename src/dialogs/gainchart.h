#pragma once

#include "calculators/returns.h"
#include "platform/chartcontent.h"

#include <QFont>
#include <QWidget>

#include <vector>

class QPainter;

namespace sharetide {

// Each calendar year's time-weighted return in percent, the part years'
// for their part: the fund's bars green above zero and red below, and with
// a benchmark named, its bar beside each, blue. Two series alternate in the
// points, the fund's first, each a quarter year off its year. The labels
// keep the decimals a small range needs.
TChartContent ReturnChartContent(const TFundReturns& returns, const QString& benchmarkName = QString());

// Draws the content as bars from zero, green above and red below, on the
// chart's own ground, axes and labels; `series` bars share each year. Only
// the x labels of whole years are shown.
void PaintGainBars(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QFont& font,
                   int series = 1);

// A widget that shows one content so.
class TGainChart : public QWidget {
public:
    explicit TGainChart(QWidget* parent = nullptr);
    void SetContent(TChartContent content, int series = 1);
    const TChartContent& Content() const { return m_content; }
    int Series() const { return m_series; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TChartContent m_content;
    int m_series = 1;
};

} // namespace sharetide
