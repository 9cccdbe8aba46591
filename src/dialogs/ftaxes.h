#pragma once

#include "calculators/taxes.h"
#include "model/formats.h"

#include "reportform.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace sharetide {

class IPrompter;
class TFund;

// The Tax Report: for the year chosen (the years with a sale or a
// distribution, the latest first), each sale's lines by holding period, the
// totals of each term and the year's distributions by kind. Copy puts them
// on the clipboard as tab-separated text, Print prints them (into a PDF file
// when there is no printer), Save as CSV writes the year's sales for the
// tax form. It only reads the fund. Created for one use and shown with
// exec().
class TfrmTaxReport : public QDialog {
    Q_OBJECT

public:
    TfrmTaxReport(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional, TPrinterSource printer,
                  QWidget* parent = nullptr);

    // The whole fund's figures, and those of the year shown.
    const TTaxReport& Report() const { return m_report; }
    const TTaxReport& Shown() const { return m_year; }
    // The year's tables as the clipboard takes them: the sales, the totals,
    // the distributions.
    std::string Text() const;

private:
    void cboYearChange();
    void btnCopyClick();
    void btnPrintClick();
    void btnSaveCsvClick();
    QString PrintedHtml() const;
    TTextTable DistributionsFigures() const;

    const TFund& m_fund;
    IPrompter& m_prompter;
    TRegionalSettings m_regional;
    TPrinterSource m_printer;
    TTaxReport m_report;
    TTaxReport m_year;
    int m_shownYear = 0;

    QComboBox* m_cboYear = nullptr;
    QTableWidget* m_tblSales = nullptr;
    QTableWidget* m_tblTotals = nullptr;
    QLabel* m_lblOrdinary = nullptr;
    QLabel* m_lblCapitalGain = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnSaveCsv = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace sharetide
