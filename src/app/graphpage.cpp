#include "graphpage.h"

#include "model/charset.h"
#include "model/fund.h"
#include "platform/chart.h"
#include "platform/forms.h"
#include "platform/text.h"

#include <QVBoxLayout>

namespace sharetide {

namespace {

} // namespace

TGraphPage::TGraphPage(std::function<const TFund&()> fund, const TRegionalSettings& settings, QWidget* parent)
    : QWidget(parent), m_fund(std::move(fund)), m_settings(settings)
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
    m_chart->OnGetLegend = [this](int& bYLegend, int& nRes) { ChartGetLegend(bYLegend, nRes); };
    m_chart->OnLButtonDblClk = [this](int x, int y, int nSerie, int nPoint, int& nRes) {
        ChartLButtonDblClk(x, y, nSerie, nPoint, nRes);
    };
}

void TGraphPage::Clear()
{
    m_chart->ClearData();
    m_chart->Repaint();
}

void TGraphPage::Refresh(TGraph graph)
{
    std::optional<TGraphData> graphData;
    try {
        graphData = BuildGraphData(m_fund(), graph);
    } catch (...) {
        Clear();
        throw;
    }
    if (!graphData)
        return Clear();

    m_chart->SetTitle(TChartFX::titleTop, FromUtf8(DecodeWindows1252(graphData->TopTitle)));
    m_chart->SetTitle(TChartFX::titleLeft, FromUtf8(graphData->LeftTitle));
    m_chart->SetTitle(TChartFX::titleBottom, FromUtf8(graphData->BottomTitle));
    const int count = static_cast<int>(graphData->Points.size());
    m_chart->OpenData(1, count);
    m_chart->ThisSerie(0);
    for (int g = 0; g < count; ++g) {
        const TGraphPoint& point = graphData->Points[static_cast<std::size_t>(g)];
        m_chart->SetValue(g, static_cast<float>(point.Y));
        m_chart->SetXValue(g, static_cast<float>(point.X));
        m_chart->SetColor(g, QColor(point.Color.Red, point.Color.Green, point.Color.Blue));
    }
    m_chart->CloseData();
    m_pointMap.Write(*graphData);
    m_chart->Adm(TChartFX::admXMin, static_cast<float>(graphData->XMin));
    m_chart->Adm(TChartFX::admXMax, static_cast<float>(graphData->XMax));
    m_chart->Adm(TChartFX::admYMin, static_cast<float>(graphData->YMin));
    m_chart->Adm(TChartFX::admYMax, static_cast<float>(graphData->YMax));
    m_chart->Adm(TChartFX::admYStep, static_cast<float>(graphData->YStep));
    m_chart->SetDecimals(graphData->Decimals);
}

void TGraphPage::ChartGetLegend(int& bYLegend, int& nRes)
{
    if (bYLegend == 0)
        m_chart->SetExchangeText(FromUtf8(XAxisLabel(m_chart->ExchangeText().toStdString())));
    nRes = 1;
}

void TGraphPage::ChartLButtonDblClk(int, int, int, int nPoint, int&)
{
    const auto click = PointDoubleClick(m_fund(), m_pointMap, nPoint, m_settings);
    if (!click)
        return;
    if (OnPointChosen)
        OnPointChosen(click->Index);
    m_chart->SetExchangeText(FromUtf8(click->Text));
}

} // namespace sharetide
