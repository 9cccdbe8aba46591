#include "graphpage.h"

#include "platform/chart.h"
#include "platform/forms.h"

#include <QVBoxLayout>

namespace sharetide {

TGraphPage::TGraphPage(QWidget* parent) : QWidget(parent)
{
    // A layout rather than a resize handler: it also catches the page's
    // first layout, which a handler of the window's resizing misses.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chart = new TChartFX(this);
    m_chart->setObjectName(QStringLiteral("Chart"));
    SetHint(m_chart, QStringLiteral(
                         " Double click points! Blue is buy, red is sell, green is reinvested distribution, black is NAV markers"));
    layout->addWidget(m_chart);
    m_chart->SetStartupProperty(149, 16);
    m_chart->SetStartupProperty(146, 128);
}

} // namespace sharetide
