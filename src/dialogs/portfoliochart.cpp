/*
 * Shows two charts side by side in one widget: SetContent stores what they hold and asks for a
 * repaint, and Paint draws both into whatever painter and bounds it is given.
 */
#include "portfoliochart.h"

#include "platform/chartbars.h"
#include "platform/chartpaint.h"

#include <QPainter>

namespace sharetide {

TPortfolioChart::TPortfolioChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chtPortfolio"));
    setMinimumHeight(180);
}

void TPortfolioChart::SetContent(TChartContent bars, QStringList names, TChartContent line)
{
    m_bars = std::move(bars);
    m_names = std::move(names);
    m_line = std::move(line);
    update();
}

void TPortfolioChart::Paint(QPainter& painter, const QRectF& bounds) const
{
    // The bars take 45 percent of the width and the line the rest: 400 wide gives 180 and 220.
    const QRectF left(bounds.left(), bounds.top(), bounds.width() * 0.45, bounds.height());
    const QRectF right(left.right(), bounds.top(), bounds.width() - left.width(), bounds.height());
    PaintValueBars(painter, left, m_bars, m_names, font());
    DrawChart(painter, right, m_line, font());
}

void TPortfolioChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, QRectF(rect()));
}

} // namespace sharetide
