#pragma once

#include "calculators/futurevalue.h"
#include "dialogform.h"
#include "model/formats.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sharetide {

class IPrompter;
class TFund;

// The Future Value Estimator: what a starting principle (at first the
// fund's current value) grows to at an effective annual rate with a sum
// invested every month. It only reads the fund, which may be empty. Created
// for one use and shown with exec().
class TfrmFutureValueCalculator : public QDialog {
    Q_OBJECT

public:
    TfrmFutureValueCalculator(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional,
                              QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetDefaultValues();
    void btnDefaultValuesClick();
    void txtCurrentPrincipleExit();
    void txtEffectiveInterestRateExit();
    void txtPeriodicInvestmentExit();
    void txtNumberOfYearsExit();
    void btnSolveFutureAmountClick();

    // Reads a money or rate field into its value; an unreadable text, or
    // one too large to hold (reported), leaves the value as it was.
    void ReadAmount(QLineEdit* edit, double& value, int decimals);
    void ShowFields();

    const TFund& m_fund;
    IPrompter& m_prompter;
    TRegionalSettings m_regional;
    bool m_shown = false;
    TProjection m_projection;
    TFieldExits m_exits{this};

    QGroupBox* m_GroupBox1 = nullptr;
    QLineEdit* m_txtCurrentPrinciple = nullptr;
    QPushButton* m_btnDefaultValues = nullptr;
    QLineEdit* m_txtEffectiveInterestRate = nullptr;
    QLineEdit* m_txtPeriodicInvestment = nullptr;
    QLineEdit* m_txtNumberOfYears = nullptr;
    QPushButton* m_btnSolveFutureAmount = nullptr;
    QLabel* m_lblFutureValue = nullptr;
    QPushButton* m_BitBtn1 = nullptr;
};

} // namespace sharetide
