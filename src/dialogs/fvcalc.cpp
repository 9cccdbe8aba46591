#include "fvcalc.h"

#include "dialogform.h"

#include "model/real48.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/prompter.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sharetide {

using namespace calcform;

TfrmFutureValueCalculator::TfrmFutureValueCalculator(const TFund& fund, IPrompter& prompter,
                                                     const TRegionalSettings& regional, QWidget* parent)
    : QDialog(parent), m_fund(fund), m_prompter(prompter), m_regional(regional)
{
    setObjectName(QStringLiteral("frmFutureValueCalculator"));
    SetUpDialogForm(this, QStringLiteral("Future Value Estimator"), QSize(407, 226), true);
    SetHelpTopic(this, 52);

    GroupBox1 = new QGroupBox(QStringLiteral("Enter Initial Amounts"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, 391, 152);

    Caption(GroupBox1, "Label1", "Starting Principle", QPoint(12, 26));
    txtCurrentPrinciple = Edit(GroupBox1, "txtCurrentPrinciple", QRect(150, 22, 120, 21));
    SetStatusHint(txtCurrentPrinciple, QStringLiteral(" Enter the current amount of money you are investing"));
    btnDefaultValues =
        PictureButton(GroupBox1, "btnDefaultValues", ":/dialogs/xirr_reset.svg", "", QRect(274, 22, 22, 22));
    // Reached with Tab, last, so that Enter from the fields never lands on
    // it; a click leaves the focus where it was.
    btnDefaultValues->setFocusPolicy(Qt::TabFocus);
    SetHint(btnDefaultValues, QStringLiteral("Reset defaults| Reset starting principle to current fund value"));

    Caption(GroupBox1, "Label2", "Effective Interest", QPoint(12, 52));
    Caption(GroupBox1, "Label5", "Rate", QPoint(12, 66));
    txtEffectiveInterestRate = Edit(GroupBox1, "txtEffectiveInterestRate", QRect(150, 56, 120, 21));
    SetStatusHint(txtEffectiveInterestRate, QStringLiteral(" Enter the effective interest rate to use"));

    Caption(GroupBox1, "Label4", "Regular Monthly", QPoint(12, 86));
    Caption(GroupBox1, "Label3", "Investment", QPoint(12, 100));
    txtPeriodicInvestment = Edit(GroupBox1, "txtPeriodicInvestment", QRect(150, 90, 120, 21));
    SetStatusHint(txtPeriodicInvestment,
                  QStringLiteral(" Enter the regulat amount of money you are investing each month"));

    Caption(GroupBox1, "Label6", "Number of Years", QPoint(12, 124));
    txtNumberOfYears = Edit(GroupBox1, "txtNumberOfYears", QRect(150, 120, 120, 21));
    SetStatusHint(txtNumberOfYears, QStringLiteral(" Enter the number of years to solve"));

    btnSolveFutureAmount = PictureButton(this, "btnSolveFutureAmount", ":/dialogs/fv_solve.svg",
                                         "Solve for Future Amount >>", QRect(8, 164, 214, 30));
    SetStatusHint(btnSolveFutureAmount,
                  QStringLiteral(" Computes the future value of an investment with the parameters specified"));
    lblFutureValue = Result(this, "lblFutureValue", QStringLiteral("$0.00"), QRect(230, 164, 169, 30));
    lblFutureValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BitBtn1 = PictureButton(this, "BitBtn1", ":/dialogs/xirr_close.svg", "Close", QRect(309, 196, 90, 26));

    setTabOrder(txtCurrentPrinciple, txtEffectiveInterestRate);
    setTabOrder(txtEffectiveInterestRate, txtPeriodicInvestment);
    setTabOrder(txtPeriodicInvestment, txtNumberOfYears);
    setTabOrder(txtNumberOfYears, btnSolveFutureAmount);
    setTabOrder(btnSolveFutureAmount, BitBtn1);
    setTabOrder(BitBtn1, btnDefaultValues);

    m_exits.Add(txtCurrentPrinciple, [this] { txtCurrentPrincipleExit(); });
    m_exits.Add(txtEffectiveInterestRate, [this] { txtEffectiveInterestRateExit(); });
    m_exits.Add(txtPeriodicInvestment, [this] { txtPeriodicInvestmentExit(); });
    m_exits.Add(txtNumberOfYears, [this] { txtNumberOfYearsExit(); });
    connect(btnDefaultValues, &QPushButton::clicked, this, &TfrmFutureValueCalculator::btnDefaultValuesClick);
    connect(btnSolveFutureAmount, &QPushButton::clicked, this, &TfrmFutureValueCalculator::btnSolveFutureAmountClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmFutureValueCalculator::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmFutureValueCalculator::FormShow()
{
    m_projection.EffectiveInterestRate = 0;
    m_projection.PeriodicInvestment = 0;
    m_projection.NumberOfYears = 0;
    SetDefaultValues();
    lblFutureValue->hide();
    txtCurrentPrinciple->setFocus(Qt::OtherFocusReason);
}

void TfrmFutureValueCalculator::SetDefaultValues()
{
    try {
        m_projection.CurrentPrinciple = CurrentFundValue(m_fund);
    } catch (const EOverflow& error) {
        ReportError(error);
    }
    ShowFields();
    lblFutureValue->hide();
}

void TfrmFutureValueCalculator::btnDefaultValuesClick()
{
    SetDefaultValues();
}

void TfrmFutureValueCalculator::ReadAmount(QLineEdit* edit, double& value, int decimals)
{
    const QString typed = edit->text();
    if (const auto number = ReadNumber(typed.toStdString(), m_regional)) {
        try {
            value = Round48(*number);
            lblFutureValue->hide();
            FieldTookText(edit);
        } catch (const EOverflow&) {
            RefuseInField(edit, TooLargeReason(typed));
        }
    } else {
        RefuseInField(edit, NotANumberReason(typed));
    }
    edit->setText(FromUtf8(FormatFixed(value, decimals, m_regional)));
}

void TfrmFutureValueCalculator::txtCurrentPrincipleExit()
{
    ReadAmount(txtCurrentPrinciple, m_projection.CurrentPrinciple, 2);
}

void TfrmFutureValueCalculator::txtEffectiveInterestRateExit()
{
    ReadAmount(txtEffectiveInterestRate, m_projection.EffectiveInterestRate, 1);
}

void TfrmFutureValueCalculator::txtPeriodicInvestmentExit()
{
    ReadAmount(txtPeriodicInvestment, m_projection.PeriodicInvestment, 2);
}

void TfrmFutureValueCalculator::txtNumberOfYearsExit()
{
    const QString typed = txtNumberOfYears->text();
    if (const auto years = ReadYears(typed.toStdString())) {
        m_projection.NumberOfYears = *years;
        lblFutureValue->hide();
        FieldTookText(txtNumberOfYears);
    } else {
        RefuseInField(txtNumberOfYears, QStringLiteral("%1 is not a whole number of years from -32768 to 32767")
                                            .arg(typed.trimmed().isEmpty() ? QStringLiteral("An empty field")
                                                                           : typed.trimmed()));
    }
    txtNumberOfYears->setText(QString::number(m_projection.NumberOfYears));
}

void TfrmFutureValueCalculator::ShowFields()
{
    txtCurrentPrinciple->setText(FromUtf8(FormatFixed(m_projection.CurrentPrinciple, 2, m_regional)));
    txtEffectiveInterestRate->setText(FromUtf8(FormatFixed(m_projection.EffectiveInterestRate, 1, m_regional)));
    txtPeriodicInvestment->setText(FromUtf8(FormatFixed(m_projection.PeriodicInvestment, 2, m_regional)));
    txtNumberOfYears->setText(QString::number(m_projection.NumberOfYears));
}

void TfrmFutureValueCalculator::btnSolveFutureAmountClick()
{
    if (!CanProject(m_projection))
        return;
    try {
        lblFutureValue->setText(FromUtf8(FormatMoney(FutureValue(m_projection), m_regional)));
        lblFutureValue->show();
    } catch (const EOverflow& error) {
        ReportError(error);
    }
}

void TfrmFutureValueCalculator::ReportError(const std::exception& error)
{
    m_prompter.MessageBox(this, TMsgKind::Error, QString::fromUtf8(error.what()), mbOK);
    TakeKeyboardBack(this);
}

} // namespace sharetide
