#pragma once

#include "model/formats.h"
#include "views/graphdata.h"

#include <QWidget>

#include <functional>

namespace sharetide {

class TChartFX;
class TFund;

// The Graph page: the chart at the page's top left and its whole size, fed
// with the share-price or the fund-value graph of the fund.
class TGraphPage : public QWidget {
    Q_OBJECT

public:
    // `fund` gives the fund a double-click names a transaction of; the
    // window replaces its fund on New and Open.
    TGraphPage(std::function<const TFund&()> fund, const TRegionalSettings& settings, QWidget* parent = nullptr);

    // Rebuilds the chart. A fund of fewer than two transactions clears it
    // (titles and bounds stay, the point map keeps what it had). A graph that
    // cannot be built clears the chart too, and throws.
    void Refresh(TGraph graph);

    TChartFX& Chart() { return *m_chart; }

    // Runs when a double-click names a transaction: its position in the fund.
    std::function<void(int position)> OnPointChosen;

private:
    void Clear();
    void ChartGetLegend(int& bYLegend, int& nRes);
    void ChartLButtonDblClk(int x, int y, int nSerie, int nPoint, int& nRes);

    std::function<const TFund&()> m_fund;
    TRegionalSettings m_settings;
    TChartFX* m_chart = nullptr;
    TPointMap m_pointMap;
};

} // namespace sharetide
