#pragma once

#include "calculators/interestrate.h"
#include "dialogform.h"
#include "model/formats.h"

#include <QDialog>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sharetide {

class IPrompter;
class TFund;

// The Interest Wizard: the effective annual rate the account has really
// earned up to a valuation date, at a share price the user may change. It
// only reads the fund, which must hold at least one transaction. Created for
// one use and shown with exec().
//
// While a search runs the window repaints, but takes no keys or clicks and
// cannot be closed: no button acts and no field changes until the search has
// ended.
class TfrmXIRR : public QDialog, private IValuationObserver {
    Q_OBJECT

public:
    TfrmXIRR(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    // Refused while a search runs.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void SetDefaultValues();
    void btnDefaultValuesClick();
    void txtCurrentDateExit();
    void txtCurrentSharePriceExit();
    void btnRateReturnClick();
    // The diagnostic combination; true when the key was it.
    bool FormKeyDown(const QKeyEvent& key);

    void Valued(int iterationCount, const TValuation& valuation) override;
    // Takes a price and the fund value it gives, or neither when that value
    // is too large to hold (EOverflow).
    void TakeSharePrice(double price);
    void ShowInputs();
    QString Money(double value) const;
    QString Percent(double rate) const;

    const TFund& m_fund;
    IPrompter& m_prompter;
    TRegionalSettings m_regional;
    bool m_shown = false;
    bool m_searching = false;
    TFieldExits m_exits{this};

    double m_currentDate = 0;
    double m_currentSharePrice = 0;
    double m_currentNumberOfShares = 0;
    double m_currentFundValue = 0;

    QLabel* m_Image1 = nullptr;
    QGroupBox* m_grpSellInfo = nullptr;
    QLabel* m_lblDate = nullptr;
    QLineEdit* m_txtCurrentDate = nullptr;
    QPushButton* m_btnDefaultValues = nullptr;
    QLabel* m_lblCurrentSharePrice = nullptr;
    QLineEdit* m_txtCurrentSharePrice = nullptr;
    QLabel* m_lbl2 = nullptr;
    QLabel* m_lblCurrentNumberOfShares = nullptr;
    QLabel* m_Label11 = nullptr;
    QLabel* m_lblCurrentFundValue = nullptr;
    QPushButton* m_btnRateReturn = nullptr;
    QLabel* m_lblEffectiveInterestRate = nullptr;
    QPushButton* m_OKBtn = nullptr;
    QGroupBox* m_GroupBox1 = nullptr;
    QLabel* m_lblTotalBuysAtI = nullptr;
    QLabel* m_lblTotalSellsAtI = nullptr;
    QLabel* m_lblTotalDistributionsAtI = nullptr;
    QLabel* m_lblFundValueAtI = nullptr;
    QLabel* m_lblSimpleInterest = nullptr;
    QLabel* m_lblNumberOfIterations = nullptr;
};


} // namespace sharetide
