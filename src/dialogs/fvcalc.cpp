/*
 * Builds a window that takes four inputs, projects them forward and shows one money result.
 * m_projection is the shared state: the first show fills it, the field handlers update it and
 * write the accepted value back as text, and the solve button hands it to FutureValue. The result
 * label is hidden when a value is accepted or the defaults are reset, so a figure on screen
 * belongs to the inputs beside it. An EOverflow from the fund value or the projection is reported
 * through the prompter and changes no input.
 */
#include "fvcalc.h"

#include "calcform.h"
#include "dialogform.h"

#include "model/real48.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sharetide {

using namespace calcform;

// Lays out the controls and wires them, but loads no figures; FormShow does that on the first
// show. The fund and the prompter are kept as references, so both must outlive the window, while
// the regional settings are copied.
TfrmFutureValueCalculator::TfrmFutureValueCalculator(const TFund& fund, IPrompter& prompter,
                                                     const TRegionalSettings& regional, QWidget* parent)
    : QDialog(parent), m_fund(fund), m_prompter(prompter), m_regional(regional)
{
    setObjectName(QStringLiteral("frmFutureValueCalculator"));
    SetUpDialogForm(this, QStringLiteral("Future Value Estimator"), QSize(407, 226), true);
    SetHelpTopic(this, 52);

    // Right edges line up at 399, eight pixels inside the 407 wide client area: 8 + 391 here, 230
    // + 169 for the result and 309 + 90 for Close. A change of width has to be carried through all
    // three.
    m_GroupBox1 = new QGroupBox(QStringLiteral("Enter Initial Amounts"), this);
    m_GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    m_GroupBox1->setGeometry(8, 4, 391, 152);

    Caption(m_GroupBox1, "Label1", "Starting Principle", QPoint(12, 26));
    m_txtCurrentPrinciple = Edit(m_GroupBox1, "txtCurrentPrinciple", QRect(150, 22, 120, 21));
    SetStatusHint(m_txtCurrentPrinciple, QStringLiteral(" Enter the current amount of money you are investing"));
    m_btnDefaultValues =
        PictureButton(m_GroupBox1, "btnDefaultValues", ":/dialogs/xirr_reset.svg", "", QRect(274, 22, 22, 22));
    // Reached with Tab, last, so that Enter from the fields never lands on
    // it; a click leaves the focus where it was.
    m_btnDefaultValues->setFocusPolicy(Qt::TabFocus);
    SetHint(m_btnDefaultValues, QStringLiteral("Reset defaults| Reset starting principle to current fund value"));

    // One caption split over two labels 14 pixels apart; the field at 56 sits between their tops
    // at 52 and 66.
    Caption(m_GroupBox1, "Label2", "Effective Interest", QPoint(12, 52));
    Caption(m_GroupBox1, "Label5", "Rate", QPoint(12, 66));
    m_txtEffectiveInterestRate = Edit(m_GroupBox1, "txtEffectiveInterestRate", QRect(150, 56, 120, 21));
    SetStatusHint(m_txtEffectiveInterestRate, QStringLiteral(" Enter the effective interest rate to use"));

    Caption(m_GroupBox1, "Label4", "Regular Monthly", QPoint(12, 86));
    Caption(m_GroupBox1, "Label3", "Investment", QPoint(12, 100));
    m_txtPeriodicInvestment = Edit(m_GroupBox1, "txtPeriodicInvestment", QRect(150, 90, 120, 21));
    SetStatusHint(m_txtPeriodicInvestment,
                  QStringLiteral(" Enter the regulat amount of money you are investing each month"));

    Caption(m_GroupBox1, "Label6", "Number of Years", QPoint(12, 124));
    m_txtNumberOfYears = Edit(m_GroupBox1, "txtNumberOfYears", QRect(150, 120, 120, 21));
    SetStatusHint(m_txtNumberOfYears, QStringLiteral(" Enter the number of years to solve"));

    m_btnSolveFutureAmount = PictureButton(this, "btnSolveFutureAmount", ":/dialogs/fv_solve.svg",
                                         "Solve for Future Amount >>", QRect(8, 164, 214, 30));
    SetStatusHint(m_btnSolveFutureAmount,
                  QStringLiteral(" Computes the future value of an investment with the parameters specified"));
    m_lblFutureValue = Result(this, "lblFutureValue", QStringLiteral("$0.00"), QRect(230, 164, 169, 30));
    m_lblFutureValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_BitBtn1 = PictureButton(this, "BitBtn1", ":/dialogs/xirr_close.svg", "Close", QRect(309, 196, 90, 26));

    // Each call places the second widget right after the first, so the pairs must stay in chain
    // order. The reset button was created second and comes last only through the final pair.
    setTabOrder(m_txtCurrentPrinciple, m_txtEffectiveInterestRate);
    setTabOrder(m_txtEffectiveInterestRate, m_txtPeriodicInvestment);
    setTabOrder(m_txtPeriodicInvestment, m_txtNumberOfYears);
    setTabOrder(m_txtNumberOfYears, m_btnSolveFutureAmount);
    setTabOrder(m_btnSolveFutureAmount, m_BitBtn1);
    setTabOrder(m_BitBtn1, m_btnDefaultValues);

    m_exits.Add(m_txtCurrentPrinciple, [this] { txtCurrentPrincipleExit(); });
    m_exits.Add(m_txtEffectiveInterestRate, [this] { txtEffectiveInterestRateExit(); });
    m_exits.Add(m_txtPeriodicInvestment, [this] { txtPeriodicInvestmentExit(); });
    m_exits.Add(m_txtNumberOfYears, [this] { txtNumberOfYearsExit(); });
    connect(m_btnDefaultValues, &QPushButton::clicked, this, &TfrmFutureValueCalculator::btnDefaultValuesClick);
    connect(m_btnSolveFutureAmount, &QPushButton::clicked, this, &TfrmFutureValueCalculator::btnSolveFutureAmountClick);
    connect(m_BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

// Qt can send a show event again, for instance when a minimised window is restored. m_shown limits
// FormShow to the first one, so what the user has entered is not zeroed.
void TfrmFutureValueCalculator::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The three zeroes come before SetDefaultValues because that ends in ShowFields, which writes all
// four fields from m_projection.
void TfrmFutureValueCalculator::FormShow()
{
    m_projection.EffectiveInterestRate = 0;
    m_projection.PeriodicInvestment = 0;
    m_projection.NumberOfYears = 0;
    SetDefaultValues();
    m_lblFutureValue->hide();
    m_txtCurrentPrinciple->setFocus(Qt::OtherFocusReason);
}

// Resets the principle alone; rate, monthly investment and years keep their values. If the fund
// value overflows, the assignment never happens, so the previous principle stays and is shown
// again.
void TfrmFutureValueCalculator::SetDefaultValues()
{
    try {
        m_projection.CurrentPrinciple = CurrentFundValue(m_fund);
    } catch (const EOverflow& error) {
        ReportError(m_prompter, this, error);
    }
    ShowFields();
    m_lblFutureValue->hide();
}

void TfrmFutureValueCalculator::btnDefaultValuesClick()
{
    SetDefaultValues();
}

void TfrmFutureValueCalculator::ReadAmount(QLineEdit* edit, double& value, int decimals)
{
    // The callback stores the number and drops the old result. Should Round48 throw, neither has
    // happened yet, so the value and its result stay together.
    ReadNumberField(edit, m_regional, [this, &value](double number) {
        value = Round48(number);
        m_lblFutureValue->hide();
    });
    // Runs whether or not the text was accepted, so refused text gives way to the last good value.
    // The decimals shape this text alone: 1234.567 with 2 is shown to two places, while value
    // keeps what Round48 returned.
    edit->setText(FromUtf8(FormatFixed(value, decimals, m_regional)));
}

void TfrmFutureValueCalculator::txtCurrentPrincipleExit()
{
    ReadAmount(m_txtCurrentPrinciple, m_projection.CurrentPrinciple, 2);
}

void TfrmFutureValueCalculator::txtEffectiveInterestRateExit()
{
    ReadAmount(m_txtEffectiveInterestRate, m_projection.EffectiveInterestRate, 1);
}

void TfrmFutureValueCalculator::txtPeriodicInvestmentExit()
{
    ReadAmount(m_txtPeriodicInvestment, m_projection.PeriodicInvestment, 2);
}

void TfrmFutureValueCalculator::txtNumberOfYearsExit()
{
    // Copied before anything can rewrite the field, since the refusal reason is built from the
    // text as typed.
    const QString typed = m_txtNumberOfYears->text();
    if (const auto years = ReadYears(typed.toStdString())) {
        m_projection.NumberOfYears = *years;
        m_lblFutureValue->hide();
        FieldTookText(m_txtNumberOfYears);
    } else {
        RefuseInField(m_txtNumberOfYears, NotYearsReason(typed));
    }
    // After a refusal this puts back the last accepted number of years.
    m_txtNumberOfYears->setText(QString::number(m_projection.NumberOfYears));
}

// The decimals (2, 1, 2) match those the exit handlers pass to ReadAmount; if they differed, a
// field would change its look on being left.
void TfrmFutureValueCalculator::ShowFields()
{
    m_txtCurrentPrinciple->setText(FromUtf8(FormatFixed(m_projection.CurrentPrinciple, 2, m_regional)));
    m_txtEffectiveInterestRate->setText(FromUtf8(FormatFixed(m_projection.EffectiveInterestRate, 1, m_regional)));
    m_txtPeriodicInvestment->setText(FromUtf8(FormatFixed(m_projection.PeriodicInvestment, 2, m_regional)));
    m_txtNumberOfYears->setText(QString::number(m_projection.NumberOfYears));
}

// Inputs that CanProject turns down end the click without a message, and the label stays as it
// was.
void TfrmFutureValueCalculator::btnSolveFutureAmountClick()
{
    if (!CanProject(m_projection))
        return;
    try {
        // FutureValue runs before the label is touched, so an overflow leaves its text unchanged
        // and skips show().
        m_lblFutureValue->setText(FromUtf8(FormatMoney(FutureValue(m_projection), m_regional)));
        m_lblFutureValue->show();
    } catch (const EOverflow& error) {
        ReportError(m_prompter, this, error);
    }
}

} // namespace sharetide
