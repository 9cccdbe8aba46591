/*
 * Builds a window that takes a date and a share price, searches for the interest rate that fits
 * the fund's transactions, and shows it as an effective rate. The inputs live in the m_current
 * members, which the defaults and the field handlers set and the search reads. The search runs on
 * the GUI thread and calls back to Valued after its valuations, where pending events are processed
 * so the window repaints. m_searching guards that re-entry: while it is set, the event filter
 * swallows input, done() refuses to close and a second solve returns at once.
 */
#include "fxirr.h"

#include "calcform.h"
#include "dialogform.h"

#include "model/fund.h"
#include "model/real48.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sharetide {

namespace {

// The height of 184 ends above the iteration group, whose top is at 192. Raising it past that
// would bring the group into view from the start.
constexpr QSize kClientSize(588, 184);

// The wait cursor of a search, put back once on every way out.
class TBusyCursor {
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one matching restore.
    TBusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TBusyCursor() { Restore(); }
    // A copy would pop the cursor stack a second time for a single push.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
    // Called early so that a message box appears with the normal cursor; clearing m_set then makes
    // the destructor's call do nothing.
    void Restore()
    {
        if (m_set)
            QApplication::restoreOverrideCursor();
        m_set = false;
    }

private:
    bool m_set = true;
};

// Names the keyboard, mouse button, wheel and context menu events to be held back during a search.
// Paint and timer events fall to the default, so repainting goes on. Close is not listed either,
// as done() deals with that.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

using namespace calcform;

// Loads no fund figures; FormShow does so on the first show. The fund and the prompter are held by
// reference and must outlive the window. The event filter goes on the application, not on this
// window, because keys are delivered to the focused child control first.
TfrmXIRR::TfrmXIRR(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional, QWidget* parent)
    : QDialog(parent), m_fund(fund), m_prompter(prompter), m_regional(regional)
{
    setObjectName(QStringLiteral("frmXIRR"));
    SetUpDialogForm(this, QStringLiteral("Interest Wizard"), kClientSize, true);
    SetHelpTopic(this, 50);

    m_Image1 = Place(new QLabel(this), "Image1", QRect(8, 12, 161, 161));
    m_Image1->setPixmap(QIcon(QStringLiteral(":/dialogs/xirr_image.svg")).pixmap(QSize(161, 161), devicePixelRatio()));

    m_grpSellInfo = Place(new QGroupBox(QStringLiteral("Enter Current Information"), this), "grpSellInfo",
                        QRect(180, 4, 400, 88));
    m_lblDate = Caption(m_grpSellInfo, "lblDate", "Date", QPoint(10, 26));
    m_txtCurrentDate = Edit(m_grpSellInfo, "txtCurrentDate", QRect(86, 22, 92, 21));
    m_btnDefaultValues = PictureButton(m_grpSellInfo, "btnDefaultValues", ":/dialogs/xirr_reset.svg", "",
                                     QRect(182, 22, 22, 22));
    // Reached with Tab, last, so that Enter from the fields never lands on
    // it; a click leaves the focus where it was.
    m_btnDefaultValues->setFocusPolicy(Qt::TabFocus);
    SetHint(m_btnDefaultValues, QStringLiteral("Reset defaults| Reset date and share price to last transaction values"));
    m_lblCurrentSharePrice = Caption(m_grpSellInfo, "lblCurrentSharePrice", "Share Price", QPoint(10, 58));
    m_txtCurrentSharePrice = Edit(m_grpSellInfo, "txtCurrentSharePrice", QRect(86, 54, 92, 21));
    // The figures take all the room their captions leave.
    const auto beside = [](const QLabel* caption, int top) {
        // Needs the caption's final geometry, since the figure starts from its right edge. With
        // right() at 300, left is 308 and the width 84, ending at 392, eight pixels short of the
        // 400 wide group.
        const int left = caption->geometry().right() + 8;
        return QRect(left, top, 392 - left, 21);
    };
    m_lbl2 = Caption(m_grpSellInfo, "lbl2", "Number Shares", QPoint(214, 26));
    m_lblCurrentNumberOfShares = Figure(m_grpSellInfo, "lblCurrentNumberOfShares", QStringLiteral("0.000"), beside(m_lbl2, 22));
    m_Label11 = Caption(m_grpSellInfo, "Label11", "Fund Value", QPoint(214, 58));
    m_lblCurrentFundValue = Figure(m_grpSellInfo, "lblCurrentFundValue", QStringLiteral("$0.00"), beside(m_Label11, 54));

    m_btnRateReturn = PictureButton(this, "btnRateReturn", ":/dialogs/xirr_solve.svg",
                                  "Solve for Effective Interest Rate >>", QRect(180, 100, 284, 30));
    SetStatusHint(m_btnRateReturn, QStringLiteral(" Computes the effective interest rate your mutual fund has earned"));

    m_lblEffectiveInterestRate =
        Result(this, "lblEffectiveInterestRate", QStringLiteral("0.0%"), QRect(468, 100, 112, 30));
    m_lblEffectiveInterestRate->setAlignment(Qt::AlignCenter);

    // Clear of the corner, where the size grip comes once the border is
    // sizeable.
    m_OKBtn = PictureButton(this, "OKBtn", ":/dialogs/xirr_close.svg", "Close", QRect(474, 146, 90, 28));

    // Below the client area: seen only once the window is made sizeable and
    // enlarged.
    m_GroupBox1 = Place(new QGroupBox(QStringLiteral("Calculated Values at Iterated Interest Rate"), this), "GroupBox1",
                      QRect(24, 192, 313, 145));
    const QString zero = Money(0);
    Caption(m_GroupBox1, "Label1", "Total Buys", QPoint(12, 22));
    m_lblTotalBuysAtI = Figure(m_GroupBox1, "lblTotalBuysAtI", zero, QRect(140, 18, 161, 21));
    Caption(m_GroupBox1, "Label2", "Total Sells", QPoint(12, 44));
    m_lblTotalSellsAtI = Figure(m_GroupBox1, "lblTotalSellsAtI", zero, QRect(140, 40, 161, 21));
    Caption(m_GroupBox1, "Label3", "Total Distributions", QPoint(12, 66));
    m_lblTotalDistributionsAtI = Figure(m_GroupBox1, "lblTotalDistributionsAtI", zero, QRect(140, 62, 161, 21));
    Caption(m_GroupBox1, "Label4", "Fund Value", QPoint(12, 88));
    m_lblFundValueAtI = Figure(m_GroupBox1, "lblFundValueAtI", zero, QRect(140, 84, 161, 21));
    Caption(m_GroupBox1, "Label5", "Simple Interest", QPoint(12, 110));
    m_lblSimpleInterest = Figure(m_GroupBox1, "lblSimpleInterest", Percent(0), QRect(140, 106, 161, 21));
    m_lblNumberOfIterations =
        Place(new QLabel(QStringLiteral("0"), m_GroupBox1), "lblNumberOfIterations", QRect(12, 126, 289, 16));

    // The pairs form one chain and must stay in this order; the reset button, created early, is
    // moved to its end.
    setTabOrder(m_txtCurrentDate, m_txtCurrentSharePrice);
    setTabOrder(m_txtCurrentSharePrice, m_btnRateReturn);
    setTabOrder(m_btnRateReturn, m_OKBtn);
    setTabOrder(m_OKBtn, m_btnDefaultValues);

    m_exits.Add(m_txtCurrentDate, [this] { txtCurrentDateExit(); });
    m_exits.Add(m_txtCurrentSharePrice, [this] { txtCurrentSharePriceExit(); });
    connect(m_btnDefaultValues, &QPushButton::clicked, this, &TfrmXIRR::btnDefaultValuesClick);
    connect(m_btnRateReturn, &QPushButton::clicked, this, &TfrmXIRR::btnRateReturnClick);
    connect(m_OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    // The form sees keys before its controls.
    qApp->installEventFilter(this);
}

// Show events can come again, as after minimising, so the flag keeps the defaults from overwriting
// the user's date and price.
void TfrmXIRR::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// accept(), reject() and the title bar's close all arrive here in QDialog. Ignoring them during a
// search keeps the window open while btnRateReturnClick is still on the call stack.
void TfrmXIRR::done(int result)
{
    if (!m_searching)
        QDialog::done(result);
}

bool TfrmXIRR::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events for the whole application, so this cheap test comes first and lets
    // the bulk of them through.
    if (!IsUserInput(event->type()))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Input for other windows, message boxes included, passes untouched; so do events whose target
    // is not a widget.
    if (!widget || widget->window() != this)
        return false;
    if (m_searching)
        return true;
    // The type test must precede the cast, which is valid for key events alone. Returning true
    // stops the key from reaching the focused control.
    return event->type() == QEvent::KeyPress && FormKeyDown(*static_cast<QKeyEvent*>(event));
}

void TfrmXIRR::FormShow()
{
    SetDefaultValues();
    m_txtCurrentDate->setFocus(Qt::OtherFocusReason);
}

void TfrmXIRR::SetDefaultValues()
{
    // With an empty fund the index would be -1, hence the need for at least one transaction.
    const TTransaction& last = m_fund.Item(m_fund.Count() - 1);
    m_currentDate = last.Date;
    try {
        // The share count must be set before TakeSharePrice, which multiplies the price by it.
        m_currentNumberOfShares = m_fund.TotalShares().ToDouble();
        TakeSharePrice(last.SharePrice.ToDouble());
    } catch (const EOverflow& error) {
        // A damaged fund: more shares, or a value larger, than six bytes hold.
        ReportError(m_prompter, this, error);
    }
    // Also reached after a reported overflow, so the fields show what the members really hold.
    ShowInputs();
    m_lblEffectiveInterestRate->hide();
}

void TfrmXIRR::btnDefaultValuesClick()
{
    SetDefaultValues();
}

void TfrmXIRR::txtCurrentDateExit()
{
    const auto date = ReadDateField(m_txtCurrentDate, QStringLiteral("mm/dd/yyyy"), m_currentDate, m_regional);
    // The old rate was worked out for another date, so it is hidden once a new one is accepted. A
    // refused date leaves both the member and the rate alone.
    if (date) {
        m_currentDate = *date;
        m_lblEffectiveInterestRate->hide();
    }
    m_txtCurrentDate->setText(FromUtf8(FormatDateLong(m_currentDate, m_regional)));
}

void TfrmXIRR::txtCurrentSharePriceExit()
{
    // Too large: the price itself, or the fund value it gives.
    ReadNumberField(m_txtCurrentSharePrice, m_regional, [this](double number) {
        // When this throws, the hide below is skipped: price, fund value and displayed rate all
        // stay as they were.
        TakeSharePrice(Round48(number));
        m_lblEffectiveInterestRate->hide();
    });
    // Both texts are rewritten in either case, which replaces refused input with the current price
    // and its fund value.
    m_txtCurrentSharePrice->setText(FromUtf8(FormatFixed(m_currentSharePrice, 3, m_regional)));
    m_lblCurrentFundValue->setText(Money(m_currentFundValue));
}

void TfrmXIRR::TakeSharePrice(double price)
{
    // The step that can throw comes first; storing the price before it could leave a price without
    // its matching value.
    m_currentFundValue = FundValueOf(price, m_currentNumberOfShares);
    m_currentSharePrice = price;
}

void TfrmXIRR::ShowInputs()
{
    m_txtCurrentDate->setText(FromUtf8(FormatDateLong(m_currentDate, m_regional)));
    m_txtCurrentSharePrice->setText(FromUtf8(FormatFixed(m_currentSharePrice, 3, m_regional)));
    m_lblCurrentNumberOfShares->setText(FromUtf8(FormatShares(m_currentNumberOfShares, m_regional)));
    m_lblCurrentFundValue->setText(Money(m_currentFundValue));
}

void TfrmXIRR::btnRateReturnClick()
{
    // Event processing inside the search could otherwise lead back here and start a second search
    // within the first.
    if (m_searching)
        return;
    if (const auto refusal = SolveRefusal(m_fund, m_currentDate)) {
        // The date is what is wrong.
        RefuseWithBox(m_prompter, this, TMsgKind::Information, FromUtf8(*refusal), m_txtCurrentDate);
        return;
    }
    // Created after the refusal check, so that box is shown with the normal cursor.
    TBusyCursor busy;
    m_lblEffectiveInterestRate->hide();
    TRateSearch search;
    // Set before the first processEvents, so clicks and keys already queued are swallowed too.
    m_searching = true;
    try {
        // Lets the hidden result and the wait cursor reach the screen before the search takes over
        // the thread.
        QCoreApplication::processEvents();
        // Passing this as the observer is what brings the intermediate figures to Valued.
        search = IterateInterestRate(m_fund, m_currentDate, m_currentFundValue, this);
    } catch (const EOverflow& error) {
        // Without this the early return would leave the window deaf to input and impossible to
        // close.
        m_searching = false;
        busy.Restore();
        ReportError(m_prompter, this, error);
        return;
    }
    m_searching = false;
    // An out-of-range search is announced but does not return: the rate it ended on is still
    // displayed below.
    if (search.OutOfRange) {
        busy.Restore();
        m_prompter.MessageBox(this, TMsgKind::Information, FromUtf8(kRateOutOfRangeMessage), mbOK);
    }
    // The group shows the rate as the search found it; the main label shows the same rate passed
    // through EffectiveRate.
    m_lblSimpleInterest->setText(Percent(search.Rate));
    m_lblEffectiveInterestRate->setText(Percent(EffectiveRate(search.Rate)));
    m_lblEffectiveInterestRate->show();
}

// Called back from within IterateInterestRate, so it runs while m_searching is set. The figures
// land in the group below the client area, which keeps the last valuation after the search ends.
void TfrmXIRR::Valued(int iterationCount, const TValuation& valuation)
{
    m_lblTotalBuysAtI->setText(Money(valuation.TotalBuys));
    m_lblTotalSellsAtI->setText(Money(valuation.TotalSells));
    m_lblTotalDistributionsAtI->setText(Money(valuation.TotalDistributions));
    m_lblFundValueAtI->setText(Money(valuation.Value));
    m_lblNumberOfIterations->setText(QString::number(iterationCount));
    // Repaints and the wait cursor show during a long search; the event
    // filter keeps the user's input out until it ends.
    QCoreApplication::processEvents();
}

// Accepts Ctrl+Alt with F1 to F35 and no Shift: Ctrl+Alt+F5 matches, Ctrl+Alt+Shift+F5 does not.
// Other modifiers are not looked at.
bool TfrmXIRR::FormKeyDown(const QKeyEvent& key)
{
    // Ctrl+Alt with any function key: the desktop keeps some of them (on
    // Linux Ctrl+Alt+F1 to F12 switch consoles), so every one that arrives
    // will do.
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (key.key() < Qt::Key_F1 || key.key() > Qt::Key_F35 || !(mods & Qt::ControlModifier) || !(mods & Qt::AltModifier)
        || (mods & Qt::ShiftModifier))
        return false;
    // Lifts the upper size limit so the window can be dragged larger and the iteration group
    // uncovered. Pressing the keys again changes nothing more.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    return true;
}

QString TfrmXIRR::Money(double value) const
{
    return FromUtf8(FormatMoney(value, m_regional));
}

// Takes a fraction, not a percentage: 0.125 becomes 12.5 and is shown as 12.5%, with the regional
// decimal sign. The product is formed in long double and narrowed once, for the formatter.
QString TfrmXIRR::Percent(double rate) const
{
    return FromUtf8(FormatFixed(static_cast<double>(rate * 100.0L), 1, m_regional)) + QLatin1Char('%');
}

} // namespace sharetide
