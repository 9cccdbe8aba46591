#pragma once

#include "model/formats.h"
#include "views/statistics.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QLabel;

namespace sharetide {

class TFund;

// The Statistics page: the fund's name, symbol, account and phone number on
// a yellow panel, and the totals and per-share figures in two groups. A
// click on the panel or any label in it asks to edit the fund information.
class TStatisticsPage : public QWidget {
    Q_OBJECT

public:
    explicit TStatisticsPage(QWidget* parent = nullptr);

    // Rewrites every label from the fund. Nothing when all went well; the
    // error's text when the figures are too large to compute (only a damaged
    // file gets there), after the identification is written and the figures
    // are blanked, for the caller to show.
    [[nodiscard]] std::optional<QString> Refresh(const TFund& fund, const TRegionalSettings& settings);

    // Runs on a click on the panel or a label in it: Fund Information.
    std::function<void()> OnEditFund;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TFigure {
        QLabel* Label = nullptr;
        int Right = 0;  // the label keeps this right edge as it sizes itself
        double TFundStatistics::*Value = nullptr;
    };

    void CreatePanel();
    void CreateTotals();
    void CreateShareStatistics();
    void AddFigure(QWidget* group, const char* name, int left, int top, int right, double TFundStatistics::*value);
    void Show(const TFundStatistics& statistics, const TRegionalSettings* settings);

    QFrame* m_panel = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_symbol = nullptr;
    QLabel* m_accountNumber = nullptr;
    QLabel* m_phoneNumber = nullptr;
    std::vector<TFigure> m_figures;
};

} // namespace sharetide
