#pragma once

#include <QWidget>

namespace sharetide {

class TChartFX;

// The Graph page: the chart, at the page's top left and its whole size.
class TGraphPage : public QWidget {
    Q_OBJECT

public:
    explicit TGraphPage(QWidget* parent = nullptr);

    TChartFX& Chart() { return *m_chart; }

private:
    TChartFX* m_chart = nullptr;
};

} // namespace sharetide
