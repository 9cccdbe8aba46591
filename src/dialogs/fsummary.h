#pragma once

#include "calculators/returns.h"
#include "calculators/summary.h"
#include "model/formats.h"
#include "calculators/summarytext.h"

#include "dialogform.h"
#include "reportform.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace sharetide {

class IBenchmarkMemory;
class IPrompter;
class TFund;
class TGainChart;

// The Fund Summary: what the account has earned as of a date at a share
// price the user may change, read as the Interest Wizard reads them; the
// sales, the years, the returns period by period (against a benchmark fund
// the user picks, remembered for the fund in `benchmarks`, when
// given) and a bar chart of each year's time-weighted return; Copy
// puts the tables on the clipboard as tab-separated text and Print prints
// them. It only reads the fund, which must hold at least one transaction.
// Created for one use and shown with exec().
class TfrmFundSummary : public QDialog {
    Q_OBJECT

public:
    TfrmFundSummary(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional, TPrinterSource printer,
                    IBenchmarkMemory* benchmarks = nullptr, QWidget* parent = nullptr);

    const TFundSummary& Summary() const { return m_summary; }
    const TFundReturns& Returns() const { return m_returns; }
    // Every table as the clipboard takes it: the figures, the sales, the
    // years, the returns and the benchmark's line.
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
    TTextTable YearsTable() const;

    // The returns and the benchmark.
    void MakeReturnsSection(QBoxLayout* layout);
    QPushButton* MakeBenchmarkButton();
    QPushButton* MakeNoBenchmarkButton();
    void btnBenchmarkClick();
    void btnNoBenchmarkClick();
    // The benchmark the settings file remembers for this fund, if any; a
    // file no longer readable is named under the table, not asked about.
    void UseRememberedBenchmark();
    // Writes the benchmark in use, or that there is none, for the fund.
    void RememberBenchmark() const;
    // Reads the file as the benchmark; why it cannot be one otherwise.
    std::optional<std::string> ReadBenchmark(const QString& path);
    void ShowReturns();
    TTextTable ReturnsCells() const;
    // The line under the table: what this fund's money would be in the
    // benchmark, or why the benchmark is of no use.
    std::string SameMoneyLine() const;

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
    TFundReturns m_returns;
    IBenchmarkMemory* m_benchmarks;
    struct TBenchmark {
        QString Path;
        std::string Name;  // UTF-8
        std::vector<TTransaction> Records;
    };
    std::optional<TBenchmark> m_benchmark;
    std::string m_benchmarkProblem;  // why the remembered benchmark is not used

    QLineEdit* m_txtDate = nullptr;
    QLineEdit* m_txtSharePrice = nullptr;
    QLabel* m_lblOldPrice = nullptr;  // the price's date and age when it is old
    std::vector<QLabel*> m_figures;
    QTableWidget* m_tblSales = nullptr;
    QTableWidget* m_tblYears = nullptr;
    TGainChart* m_chtGains = nullptr;
    QTableWidget* m_tblReturns = nullptr;
    QLabel* m_lblSameMoney = nullptr;
    QPushButton* m_btnBenchmark = nullptr;
    QPushButton* m_btnNoBenchmark = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace sharetide
