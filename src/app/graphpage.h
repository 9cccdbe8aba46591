#pragma once

#include "model/formats.h"
#include "views/graphdata.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sharetide {

class TChartFX;
class TFundDocument;

// The Graph page: the chart at the page's top left and its whole size, fed
// with the share-price or the fund-value graph of the fund.
class TGraphPage : public QWidget {
    Q_OBJECT

public:
    // The graphs are of the document's fund, whichever it holds.
    TGraphPage(const TFundDocument& document, const TRegionalSettings& settings, QWidget* parent = nullptr);

    // Rebuilds the chart; false for a fund of fewer than two transactions,
    // which clears it (the point map keeps what it had). A graph that cannot
    // be built clears the chart too, and throws. The chart keeps the graph
    // it shows while the fund's revision, its name and the graph asked for
    // stay the same.
    bool Refresh(TGraph graph);

    // Refreshes the page for `graph` once the window is idle, while it is
    // not shown, and draws its picture at the size the page will have when
    // it is: showing the page first after a fund is read then costs no more
    // for a large fund than for a small one. The graph is the fund's as it
    // is then; one changed after that is built again when the page shows.
    void RefreshWhenIdle(TGraph graph);

    TChartFX& Chart() { return *m_chart; }

    // Runs when a double-click names a transaction: its position in the fund.
    std::function<void(int position)> OnPointChosen;

private:
    void Clear();
    void RefreshAhead();
    // The chart's double-click: the text shown beside the point.
    QString ChartLButtonDblClk(int point);

    const TFundDocument& m_document;
    TRegionalSettings m_settings;
    TChartFX* m_chart = nullptr;
    TPointMap m_pointMap;

    // What the chart shows now, when it shows a graph this page built.
    struct TShown {
        std::uint64_t Revision = 0;
        TGraph Graph = TGraph::SharePrice;
        std::string Name;
    };
    std::optional<TShown> m_shown;

    QTimer* m_idle = nullptr;
    TGraph m_aheadGraph = TGraph::SharePrice;
};

} // namespace sharetide
