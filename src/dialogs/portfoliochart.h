#pragma once

#include "platform/chartcontent.h"

#include <QStringList>
#include <QWidget>

class QPainter;
class QRectF;

namespace sharetide {

// The funds' values as bars, named, beside the total value month by month
// as a line.
class TPortfolioChart : public QWidget {
public:
    explicit TPortfolioChart(QWidget* parent);
    void SetContent(TChartContent bars, QStringList names, TChartContent line);
    const TChartContent& Bars() const { return m_bars; }
    const QStringList& Names() const { return m_names; }
    const TChartContent& Line() const { return m_line; }
    void Paint(QPainter& painter, const QRectF& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TChartContent m_bars;
    QStringList m_names;
    TChartContent m_line;
};

} // namespace sharetide
