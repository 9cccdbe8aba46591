#include "graphpage.h"

#include "funddocument.h"
#include "model/fund.h"
#include "platform/chart.h"
#include "platform/chartcontent.h"
#include "platform/forms.h"
#include "platform/text.h"

#include <QVBoxLayout>

namespace sharetide {

TGraphPage::TGraphPage(const TFundDocument& document, const TRegionalSettings& settings, QWidget* parent)
    : QWidget(parent), m_document(document), m_settings(settings)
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
    m_chart->OnPointDoubleClicked = [this](int point) { return ChartLButtonDblClk(point); };
    // A timer of no interval runs once the events already waiting are
    // handled, the paints of what the change showed among them.
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &TGraphPage::RefreshAhead);
}

void TGraphPage::RefreshWhenIdle(TGraph graph)
{
    m_aheadGraph = graph;
    m_idle->start();
}

void TGraphPage::RefreshAhead()
{
    // Shown, the page is refreshed by whatever showed it.
    if (isVisible() || !parentWidget())
        return;
    try {
        if (!Refresh(m_aheadGraph))
            return;
    } catch (...) {
        // The page is cleared and builds the graph again when shown, which
        // tells of the fault then, to a user who asked for the graph.
        return;
    }
    // The page fills its place in the window, and the chart the page.
    m_chart->DrawAhead(parentWidget()->contentsRect().size());
}

void TGraphPage::Clear()
{
    m_shown.reset();
    TChartContent content = m_chart->Content();
    content.Points.clear();
    m_chart->SetContent(std::move(content));
    m_chart->repaint();
}

bool TGraphPage::Refresh(TGraph graph)
{
    const TFund& fund = m_document.Fund();
    // The name is compared as well: it is the one part of the fund that can
    // be written without an edit the revision counts.
    if (m_shown && m_shown->Revision == fund.Revision() && m_shown->Graph == graph
        && m_shown->Name == fund.Info.Name.Text()) {
        // A rebuilt graph would close the text a double-click left beside a
        // point; the kept one does the same.
        m_chart->HidePopup();
        m_chart->update();
        return true;
    }
    std::optional<TGraphData> graphData;
    try {
        graphData = BuildGraphData(fund, graph);
    } catch (...) {
        Clear();
        throw;
    }
    if (!graphData) {
        Clear();
        return false;
    }
    m_chart->SetContent(GraphChartContent(*graphData));
    m_pointMap.Write(*graphData);
    m_shown = TShown{fund.Revision(), graph, fund.Info.Name.Text()};
    return true;
}

QString TGraphPage::ChartLButtonDblClk(int point)
{
    const auto click = PointDoubleClick(m_document.Fund(), m_pointMap, point, m_settings);
    if (!click)
        return {};
    if (OnPointChosen)
        OnPointChosen(click->Index);
    return FromUtf8(click->Text);
}

} // namespace sharetide
