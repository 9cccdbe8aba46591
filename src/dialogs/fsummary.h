#pragma once

#include "calculators/summary.h"
#include "model/formats.h"

#include "dialogform.h"
#include "reportform.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace sharetide {

class IPrompter;
class TFund;
class TGainChart;

// The Fund Summary: what the account has earned as of a date at a share
// price the user may change, read as the Interest Wizard reads them; the
// sales, the years and a bar chart of each year's gain; Copy puts the
// tables on the clipboard as tab-separated text and Print prints them. It
// only reads the fund, which must hold at least one transaction. Created
// for one use and shown with exec().
class TfrmFundSummary : public QDialog {
    Q_OBJECT

public:
    TfrmFundSummary(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional, TPrinterSource printer,
                    QWidget* parent = nullptr);

    const TFundSummary& Summary() const { return m_summary; }
    // Every table as the clipboard takes it: the figures, the sales, the years.
    std::string Text() const;

private:
    void txtDateExit();
    void txtSharePriceExit();
    void btnCopyClick();
    void btnPrintClick();
    // Works the figures out afresh and shows them; keeps the last figures
    // after reporting a figure too large to hold.
    void Recalculate();
    // The date and price fields, from what they hold.
    void ShowFields();
    QString PrintedHtml() const;

    const TFund& m_fund;
    IPrompter& m_prompter;
    TRegionalSettings m_regional;
    TPrinterSource m_printer;
    TFieldExits m_exits{this};
    std::vector<TTransaction> m_records;
    double m_date = 0;
    double m_sharePrice = 0;
    bool m_priceTyped = false;  // a price the user gave stays when the date changes
    TFundSummary m_summary;

    QLineEdit* m_txtDate = nullptr;
    QLineEdit* m_txtSharePrice = nullptr;
    std::vector<QLabel*> m_figures;
    QTableWidget* m_tblSales = nullptr;
    QTableWidget* m_tblYears = nullptr;
    TGainChart* m_chtGains = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace sharetide
