/*
 * Drives the Interest Wizard and the Future Value Estimator through their real widgets, typing
 * into fields, pressing buttons and comparing the text, visibility and focus that result. A test
 * builds a small fund, opens a dialog on it with the fixture's prompter, leaves a field to have it
 * read, then solves and checks the labels. The fixture holds what the tests share: a fixed present
 * day, a counter of beeps and the prompter, which has to be told of an expected message before the
 * action that raises it. Fixture setup and cleanup run around every data row, so no row sees the
 * state of another.
 */
#include "widgets.h"
#include "windowtest.h"
#include "dialogs/fvcalc.h"
#include "dialogs/fxirr.h"
#include "model/daynumber.h"
#include "model/formats.h"
#include "model/fund.h"
#include "platform/forms.h"
#include "records.h"
#include "regional.h"

#include <QtTest>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace sharetide;
using sharetide::testing::Day;
using sharetide::testing::Focused;
using sharetide::testing::FundOf;
using sharetide::testing::Named;
using sharetide::testing::Shown;
using sharetide::testing::Record;
using sharetide::testing::Retype;

namespace {

// The message both dialogs give when a result does not fit a six-byte real, whose largest value is
// about 1.7e38.
const QString kOverflow = QStringLiteral("Floating point overflow");
// Compared character for character with what the wizard passes to the prompter and with what the
// message box displays, so the wording and the CR LF line ends must change here and in the dialog
// together.
const QString kOutOfRange = QStringLiteral(
    "The computer is limited to working with\r\n"
    "effective interest rates between the ranges\r\n"
    "of -95% and +10,000%. You are outside this\r\n"
    "this range. If your on the positive side\r\n"
    "please let us know what your investing in!");

// One buy of 1000.00 at 10.00 on 01/01/1995: 100 shares.
TFund OneBuy()
{
    // The last transaction is also the only one, so both dialogs open on 01/01/1995, a price of 10
    // and a value of 100 * 10 = 1000.00. Many expected figures below rest on these numbers.
    return FundOf({Record(ttBuy, 1995, 1, 1, 1000, 10, 100)});
}

// Formats a day number in the long form of the United States settings, the same form the wizard's
// date field shows, so the result serves both as typed input and as the expected text.
QString DateText(double day)
{
    return QString::fromStdString(FormatDateLong(day, sharetide::testing::UnitedStates()));
}

// The click is delivered to the button directly and handled before the call returns, so the caller
// can check labels on the next line. Any message it leads to must have been announced to the
// prompter beforehand.
void Click(QWidget* dialog, const char* name)
{
    QTest::mouseClick(Named<QPushButton>(*dialog, name), Qt::LeftButton);
}

} // namespace

// QtTest runs the private slots as tests, each with the rows of the slot of the same name ending
// in _data, if there is one. The pair is tied by name alone, so renaming one without the other
// cuts the test off from its rows.
class TestCalculators : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    // Pins the present day from init until cleanup resets it; dates typed without a year depend on
    // it.
    std::unique_ptr<testing::TFixedToday> m_today;
    // Counts the beeps since init. A field that goes back to its old text beeps once, one that
    // reads stays silent.
    int m_beeps = 0;
    // The sound that was set before the test, kept so that cleanup can put it back.
    std::function<void()> m_sound;

    // Builds a dialog of either type on the fund, with the fixture's prompter in place of real
    // message boxes, and shows it active, which the focus checks need. Callers keep the fund in a
    // local declared before the dialog, so the dialog is destroyed first and the fund outlives it.
    template <class D>
    std::unique_ptr<D> Open(const TFund& fund, const TRegionalSettings& regional = testing::UnitedStates())
    {
        auto dialog = std::make_unique<D>(fund, *m_prompter, regional);
        ShowActive(*dialog);
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        // The base setup comes first, since the rest of the fixture and Open build on it.
        TWindowTest::init();
        // June 15, 1996 makes 1996 the current year: the typed date 3/4 has to come out as
        // 03/04/1996 whatever the day the tests are run.
        m_today = std::make_unique<testing::TFixedToday>(Day(1996, 6, 15));
        m_beeps = 0;
        // The lambda captures this fixture, so it must not stay installed after the test; the
        // sound it replaces is saved for cleanup.
        m_sound = SetBeepSound([this] { ++m_beeps; });
    }

    void cleanup()
    {
        // Puts the earlier sound back, so that no later beep calls into this fixture.
        SetBeepSound(m_sound);
        m_today.reset();
        // The cursor is looked at before the base cleanup but judged after it. A failing QVERIFY
        // returns from the function at once, and placed here it would skip TWindowTest::cleanup.
        // The check catches a search that ends, by whichever path, without taking its wait cursor
        // away.
        const bool busyCursorLeft = QApplication::overrideCursor() != nullptr;
        TWindowTest::cleanup();
        QVERIFY(!busyCursorLeft);
    }

    // ---- Interest Wizard ----

    void wizardOpensOnTheLastTransaction()
    {
        // A marker last: its price is the default, its date the valuation date.
        const TFund fund = FundOf({Record(ttBuy, 1995, 1, 1, 1000, 10, 100),
                                   Record(ttDividend, 1995, 6, 1, 22, 11, 2, 1),
                                   Record(ttNAVMarker, 1995, 9, 30, 0, 12.345, 0)});
        // The dividend adds 2 shares to the 100 bought, and the marker has a price but no shares.
        // The value is therefore 102 * 12.345 = 1259.19, at the marker's price and not at the 11
        // of the dividend before it.
        auto w = Open<TfrmXIRR>(fund);
        QCOMPARE(w->windowTitle(), QStringLiteral("Interest Wizard"));
        QCOMPARE(w->size(), QSize(588, 184));
        // Equal minimum and maximum sizes fix the window; the key combination tested further down
        // is what releases it.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("09/30/1995"));
        QCOMPARE(Shown(*w, "txtCurrentSharePrice"), QStringLiteral("12.345"));
        QCOMPARE(Shown(*w, "lblCurrentNumberOfShares"), QStringLiteral("102.000"));
        QCOMPARE(Shown(*w, "lblCurrentFundValue"), QStringLiteral("$1,259.19"));
        // The result label exists from the start but stays hidden until a solve, so hidden is the
        // sign for no current result throughout these tests.
        QVERIFY(!Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible());
        QCOMPARE(Focused(), QStringLiteral("txtCurrentDate"));

        const std::vector<std::pair<const char*, const char*>> captions = {
            {"lblDate", "Date"},
            {"lblCurrentSharePrice", "Share Price"},
            {"lbl2", "Number Shares"},
            {"Label11", "Fund Value"},
            {"btnRateReturn", "Solve for Effective Interest Rate >>"},
            {"OKBtn", "Close"},
            {"Label1", "Total Buys"},
            {"Label2", "Total Sells"},
            {"Label3", "Total Distributions"},
            {"Label4", "Fund Value"},
            {"Label5", "Simple Interest"},
        };
        for (const auto& [name, caption] : captions) {
            // The list mixes buttons and labels. A name that is no push button gives null here and
            // is read through Shown instead.
            auto* button = w->findChild<QPushButton*>(QString::fromLatin1(name));
            QCOMPARE(button ? button->text() : Shown(*w, name), QString::fromLatin1(caption));
        }
        QCOMPARE(Named<QGroupBox>(*w, "grpSellInfo")->title(), QStringLiteral("Enter Current Information"));
        auto* diagnostics = Named<QGroupBox>(*w, "GroupBox1");
        QCOMPARE(diagnostics->title(), QStringLiteral("Calculated Values at Iterated Interest Rate"));
        // The group starts at y = 192 while the window is 184 high, so the diagnostics lie below
        // the lower edge and cannot be seen at the normal size.
        QCOMPARE(diagnostics->geometry(), QRect(24, 192, 313, 145));
        QCOMPARE(Named<QLabel>(*w, "Image1")->size(), QSize(161, 161));

        auto* reset = Named<QPushButton>(*w, "btnDefaultValues");
        QCOMPARE(reset->toolTip(), QStringLiteral("Reset defaults"));
        QCOMPARE(reset->statusTip(), QStringLiteral(" Reset date and share price to last transaction values"));
        // Reached with Tab; a click leaves the focus where it was.
        QCOMPARE(reset->focusPolicy(), Qt::TabFocus);
        auto* solve = Named<QPushButton>(*w, "btnRateReturn");
        QCOMPARE(solve->statusTip(), QStringLiteral(" Computes the effective interest rate your mutual fund has earned"));
        QCOMPARE(solve->toolTip(), QString());
        QVERIFY(!solve->icon().isNull());
    }

    // Rows marked as read expect the date rewritten in the long form. The others expect the
    // opening date of the single buy, 01/01/1995, because a text that does not read is replaced by
    // the last good value.
    void wizardReadsTheDateOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("reads");
        QTest::newRow("a full date") << "01/01/1996" << "01/01/1996" << true;
        QTest::newRow("short forms") << "1/2/96" << "01/02/1996" << true;
        QTest::newRow("month and day of this year") << "3/4" << "03/04/1996" << true;
        QTest::newRow("blanks around") << " 2 / 3 / 1996 " << "02/03/1996" << true;
        QTest::newRow("no such day") << "02/30/1996" << "01/01/1995" << false;
        QTest::newRow("no such month") << "13/01/1996" << "01/01/1995" << false;
        QTest::newRow("words") << "today" << "01/01/1995" << false;
        QTest::newRow("nothing") << "" << "01/01/1995" << false;
    }

    // What does not read goes back, as the rows above show, and says why.
    void wizardSaysWhyAFieldWentBack_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such month") << "txtCurrentDate" << "13/01/1996"
                                       << "13/01/1996 is not a date (mm/dd/yyyy)";
        QTest::newRow("no date") << "txtCurrentDate" << "" << "An empty field is not a date (mm/dd/yyyy)";
        QTest::newRow("letters") << "txtCurrentSharePrice" << "abc" << "abc is not a number";
        // 1e39 is itself past the six-byte range of about 1.7e38. In the next row 1e37 would fit,
        // but times the 100 shares held it gives 1e39, so the price is refused on account of the
        // fund value.
        QTest::newRow("a price beyond six bytes") << "txtCurrentSharePrice" << "1e39" << "1e39 is too large to store";
        QTest::newRow("a fund value beyond six bytes") << "txtCurrentSharePrice" << "1e37"
                                                       << "1e37 is too large to store";
    }

    // Checks the three signs of a refused field together: the old text is back, one beep has
    // sounded and the tooltip gives the reason. Then it checks that a good reading clears the
    // tooltip, and that no message box is involved in either pass.
    void wizardSaysWhyAFieldWentBack()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        const QByteArray name = field.toLatin1();
        auto* edit = Named<QLineEdit>(*w, name.constData());
        // Taken before typing, since the field must return to exactly this text and the second
        // pass types it again.
        const QString before = edit->text();
        Retype(w.get(), name.constData(), typed);
        QCOMPARE(edit->text(), before);
        QCOMPARE(m_beeps, 1);
        QCOMPARE(edit->toolTip(), reason);
        // Passing through again reads what the field shows, silently.
        Retype(w.get(), name.constData(), before);
        QCOMPARE(m_beeps, 1);
        QCOMPARE(edit->toolTip(), QString());
        QCOMPARE(m_prompter->MessagesAsked(), 0);
    }

    void wizardReadsTheDateOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, reads);
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        // Date and price are still those of the buy, so the value of 1000.00 equals the deposit
        // and a rate of zero fits. This puts a result on view for the next step to clear or keep.
        Click(w.get(), "btnRateReturn");  // the value of the deposits: solved at once
        QVERIFY(Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible());
        Retype(w.get(), "txtCurrentDate", typed);
        QCOMPARE(Shown(*w, "txtCurrentDate"), shown);
        // A date that reads makes the shown rate stale and hides it. A date that goes back changes
        // nothing, so the rate stays.
        QCOMPARE(Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible(), !reads);
        // The focus moves on in both cases; a refused text does not hold the user in the field.
        QCOMPARE(Focused(), QStringLiteral("txtCurrentSharePrice"));
    }

    // The expected fund value is the price times 100 shares: 12.5 gives $1,250.00, and -3 gives
    // ($300.00), with parentheses for the minus. Zero and negative prices are read, while a
    // currency sign or a thousands separator makes the text no number, although the value label
    // itself shows both.
    void wizardReadsThePriceOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("fundValue");
        QTest::addColumn<bool>("reads");
        QTest::newRow("a price") << "12.5" << "12.500" << "$1,250.00" << true;
        QTest::newRow("an exponent") << " 1.5e1 " << "15.000" << "$1,500.00" << true;
        QTest::newRow("zero") << "0" << "0.000" << "$0.00" << true;
        QTest::newRow("negative") << "-3" << "-3.000" << "($300.00)" << true;
        QTest::newRow("letters") << "abc" << "10.000" << "$1,000.00" << false;
        QTest::newRow("a currency sign") << "$12.50" << "10.000" << "$1,000.00" << false;
        QTest::newRow("a thousands separator") << "1,234.5" << "10.000" << "$1,000.00" << false;
        QTest::newRow("a price beyond six bytes") << "1e39" << "10.000" << "$1,000.00" << false;
        QTest::newRow("a fund value beyond six bytes") << "1e37" << "10.000" << "$1,000.00" << false;
    }

    void wizardReadsThePriceOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, fundValue);
        QFETCH(bool, reads);
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        // Solved first at the opening values, so that a visible rate is there for the typed price
        // to hide, or to leave when it is refused.
        Click(w.get(), "btnRateReturn");
        Retype(w.get(), "txtCurrentSharePrice", typed);
        QCOMPARE(Shown(*w, "txtCurrentSharePrice"), shown);
        QCOMPARE(Shown(*w, "lblCurrentFundValue"), fundValue);
        QCOMPARE(Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible(), !reads);
    }

    // Runs the gain from 10 to 11 over one year with European settings. Input and output both
    // follow them: dots in dates, a comma for decimals and the currency sign after the amount. The
    // rates must be the 9.6% and 10.0% of the United States form, written with commas.
    void wizardFollowsTheRegionalForms()
    {
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund, testing::European());
        QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("01.01.1995"));
        QCOMPARE(Shown(*w, "txtCurrentSharePrice"), QStringLiteral("10,000"));
        Retype(w.get(), "txtCurrentDate", QStringLiteral("1.1.96"));
        Retype(w.get(), "txtCurrentSharePrice", QStringLiteral("11"));
        QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("01.01.1996"));
        QCOMPARE(Shown(*w, "lblCurrentFundValue"), QStringLiteral("1.100,00 €"));
        Click(w.get(), "btnRateReturn");
        QCOMPARE(Shown(*w, "lblSimpleInterest"), QStringLiteral("9,6%"));
        QCOMPARE(Shown(*w, "lblEffectiveInterestRate"), QStringLiteral("10,0%"));
    }

    void wizardResetRestoresTheLastTransaction()
    {
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        // Moves both fields away from the buy's values and solves, so that the reset has a date, a
        // price and a visible rate to undo.
        Retype(w.get(), "txtCurrentDate", QStringLiteral("01/01/1996"));
        Retype(w.get(), "txtCurrentSharePrice", QStringLiteral("11"));
        Click(w.get(), "btnRateReturn");
        QVERIFY(Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible());
        Click(w.get(), "btnDefaultValues");
        QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("01/01/1995"));
        QCOMPARE(Shown(*w, "txtCurrentSharePrice"), QStringLiteral("10.000"));
        QCOMPARE(Shown(*w, "lblCurrentNumberOfShares"), QStringLiteral("100.000"));
        QCOMPARE(Shown(*w, "lblCurrentFundValue"), QStringLiteral("$1,000.00"));
        QVERIFY(!Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible());
        // The diagnostics keep the last calculation's figures.
        QCOMPARE(Shown(*w, "lblNumberOfIterations"), QStringLiteral("11"));
    }

    // The fund value after a year is 100 times the price, against a deposit of 1000. The search
    // stops when it is close enough, not exact: for a price of 11 the target is 1100.00 and the
    // buys grown at the found rate come to 1100.42, which is 10.04% and shows as 10.0%. With no
    // gain the first valuation already fits, hence 1 iteration.
    void wizardShowsTheRatesFound_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("iterations");
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("effective");
        QTest::addColumn<QString>("buys");
        QTest::newRow("a gain") << 11.0 << "11" << "9.6%" << "10.0%" << "$1,100.42";
        QTest::newRow("no gain") << 10.0 << "1" << "0.0%" << "0.0%" << "$1,000.00";
        QTest::newRow("a loss") << 5.0 << "17" << "-69.2%" << "-50.0%" << "$499.96";
    }

    void wizardShowsTheRatesFound()
    {
        QFETCH(double, price);
        QFETCH(QString, iterations);
        QFETCH(QString, nominal);
        QFETCH(QString, effective);
        QFETCH(QString, buys);
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        Retype(w.get(), "txtCurrentDate", QStringLiteral("01/01/1996"));
        // The default format of QString::number gives 11, 10 and 5 with a point-free text, which
        // the field reads as it stands.
        Retype(w.get(), "txtCurrentSharePrice", QString::number(price));
        Click(w.get(), "btnRateReturn");
        auto* result = Named<QLabel>(*w, "lblEffectiveInterestRate");
        QVERIFY(result->isVisible());
        QCOMPARE(result->text(), effective);
        QCOMPARE(Shown(*w, "lblSimpleInterest"), nominal);
        QCOMPARE(Shown(*w, "lblNumberOfIterations"), iterations);
        QCOMPARE(Shown(*w, "lblTotalBuysAtI"), buys);
        // With a single buy and neither sells nor distributions, the fund value at the rate is
        // just the grown buy, so both labels show the same sum.
        QCOMPARE(Shown(*w, "lblFundValueAtI"), buys);
        QCOMPARE(Shown(*w, "lblTotalSellsAtI"), QStringLiteral("$0.00"));
        QCOMPARE(Shown(*w, "lblTotalDistributionsAtI"), QStringLiteral("$0.00"));
    }

    // Covers both ends of the accepted range by a single day. The upper limit counts 75 years of
    // 365 days, 27375 days, and no leap days: from 03/01/1920 that is 02/11/1995, 18 days short of
    // the anniversary. A limit worked out by calendar years would fail the last row.
    void wizardRefusesDatesOutsideTheHistory_data()
    {
        const double first = Day(1920, 3, 1);
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the last transaction's date") << DateText(Day(1990, 6, 30)) << QString();
        QTest::newRow("a day before it") << DateText(Day(1990, 6, 29))
                                         << "Enter a date greater than last transaction!";
        QTest::newRow("75 years of days") << DateText(first + 27375) << QString();
        QTest::newRow("a day more") << DateText(first + 27376)
                                    << "Enter a date less than 75 years from first transaction!";
    }

    void wizardRefusesDatesOutsideTheHistory()
    {
        QFETCH(QString, date);
        QFETCH(QString, refusal);
        // The first buy sets the upper limit and the second the lower one. Both are at a price of
        // 10, so the 200 shares are worth the 2000 paid in and an accepted date solves at a zero
        // rate in one valuation.
        const TFund fund = FundOf({testing::MakeTransaction(ttBuy, Day(1920, 3, 1), 1000, 10, 100),
                                   testing::MakeTransaction(ttBuy, Day(1990, 6, 30), 1000, 10, 100)});
        auto w = Open<TfrmXIRR>(fund);
        Retype(w.get(), "txtCurrentDate", date);
        if (!refusal.isEmpty())
            m_prompter->ExpectMessage(TMsgKind::Information, refusal, mbOK, mbOK);
        Click(w.get(), "btnRateReturn");
        QCOMPARE(Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible(), refusal.isEmpty());
        // A refused date is caught before the first valuation, so the count stays at the 0 it had
        // on opening.
        QCOMPARE(Shown(*w, "lblNumberOfIterations"), refusal.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
        // The refused date stays in the field to be corrected; it reads as a date and is turned
        // down only by the solve.
        QCOMPARE(Shown(*w, "txtCurrentDate"), date);
        if (refusal.isEmpty())
            return;
        // Back on the date, selected whole: the keys typed next replace it.
        QCOMPARE(Focused(), QStringLiteral("txtCurrentDate"));
        // If the old text were not selected, these keys would be added to it and the field would
        // not read as 07/01/1990.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7/1/90"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("07/01/1990"));
    }

    // A price of 2000 turns 1000 into 200,000 within a year, a rate of 19,900%, beyond the upper
    // bound of 10,000%. The search gives up after 51 valuations. Unlike a refused date or an
    // overflow, this outcome does make the rate label visible, with both rates at 0.0%.
    void wizardOutOfRangeSaysSoAndShowsNoRate()
    {
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        Retype(w.get(), "txtCurrentDate", QStringLiteral("01/01/1996"));
        Retype(w.get(), "txtCurrentSharePrice", QStringLiteral("2000"));
        m_prompter->ExpectMessage(TMsgKind::Information, kOutOfRange, mbOK, mbOK);
        Click(w.get(), "btnRateReturn");
        QCOMPARE(Shown(*w, "lblNumberOfIterations"), QStringLiteral("51"));
        QCOMPARE(Shown(*w, "lblSimpleInterest"), QStringLiteral("0.0%"));
        QVERIFY(Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible());
        QCOMPARE(Shown(*w, "lblEffectiveInterestRate"), QStringLiteral("0.0%"));
    }

    void wizardOutOfRangeTextReachesTheMessageBox()
    {
        // The real box shows the five lines as they are, on the normal cursor.
        const TFund fund = OneBuy();
        // The dialog is built by hand because Open would pass the fixture's prompter, and here a
        // real message box has to come up.
        TQtPrompter real;
        TfrmXIRR w(fund, real, testing::UnitedStates());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Retype(&w, "txtCurrentDate", QStringLiteral("01/01/1996"));
        // A worthless fund means a loss of 100%, below the lower bound of -95%, so this takes the
        // search out at the other end from the test above.
        Retype(&w, "txtCurrentSharePrice", QStringLiteral("0"));
        // The search lets events through before the box comes up, so the
        // box is looked for on every turn of the event loop.
        QString text;
        QString title;
        // Starts as true so that the last check fails if no box was ever found; the empty text
        // would fail as well.
        bool busy = true;
        QTimer answer;
        answer.setInterval(0);
        connect(&answer, &QTimer::timeout, this, [&] {
            // The box runs its own event loop inside the click, so the timer fires while the click
            // is still waiting. Accepting the box ends that loop and lets the click return;
            // without it the test would hang here.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                title = box->windowTitle();
                busy = QApplication::overrideCursor() != nullptr;
                box->accept();
            }
        });
        answer.start();
        // Returns only after the timer has closed the box. Until then the locals captured by
        // reference are being written to, and the checks have to follow.
        Click(&w, "btnRateReturn");
        answer.stop();
        QCOMPARE(text, kOutOfRange);
        QCOMPARE(title, QStringLiteral("Information"));
        QVERIFY(!busy);
    }

    void wizardOverflowStopsTheSearch()
    {
        // 75 years at 10 % a year take 10^37 past the six-byte range: the
        // first valuation completes and the second overflows.
        const double first = Day(1920, 3, 1);
        // Ten shares keep the opening value at 1e37 and the typed price of 1.5e37 at 1.5e38, just
        // inside the six-byte range. Reading the fields therefore succeeds and the overflow arises
        // in the search. Growth of 10% over 75 years is about 1270-fold, which takes 1e37 to some
        // 1.3e40.
        const TFund fund = FundOf({testing::MakeTransaction(ttBuy, first, 1e37, 1e36, 10)});
        auto w = Open<TfrmXIRR>(fund);
        Retype(w.get(), "txtCurrentDate", DateText(first + 27375));
        Retype(w.get(), "txtCurrentSharePrice", QStringLiteral("1.5e37"));
        // Remembered to show that the failed search leaves the entered side of the dialog alone.
        const QString lastValue = Shown(*w, "lblCurrentFundValue");
        m_prompter->ExpectMessage(TMsgKind::Error, kOverflow, mbOK, mbOK);
        Click(w.get(), "btnRateReturn");
        QVERIFY(!Named<QLabel>(*w, "lblEffectiveInterestRate")->isVisible());
        QCOMPARE(Shown(*w, "lblNumberOfIterations"), QStringLiteral("1"));
        // The diagnostics keep the figures of the one valuation that was completed, at a zero
        // rate, where the buy still counts for 1e37.
        QCOMPARE(Shown(*w, "lblFundValueAtI"), QString::fromStdString(FormatMoney(1e37, testing::UnitedStates())));
        QCOMPARE(Shown(*w, "lblSimpleInterest"), QStringLiteral("0.0%"));
        QCOMPARE(Shown(*w, "lblCurrentFundValue"), lastValue);
    }

    // Uses a timer as the observer: it fires each time the search lets events through, records the
    // iteration count then shown and, on one turn, tries every way to disturb the dialog.
    void wizardSearchRepaintsButTakesNoInput()
    {
        // While the search walks to its bound (51 valuations) the events are
        // processed once per valuation; the clicks, keys and close that come
        // meanwhile do nothing.
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        Retype(w.get(), "txtCurrentDate", QStringLiteral("01/01/1996"));
        Retype(w.get(), "txtCurrentSharePrice", QStringLiteral("2000"));
        QStringList counts;
        bool alwaysBusy = true;
        QTimer probe;
        // An interval of zero makes the timer due on each pass through the events, so the number
        // of samples equals the number of passes.
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            counts << Shown(*w, "lblNumberOfIterations");
            // Once a sample finds another cursor or none, the flag stays false for good.
            alwaysBusy = alwaysBusy && QApplication::overrideCursor()
                         && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            // By the second sample the search is under way. The input is sent once only, and it
            // includes a second click on the solve button, which would start a search within the
            // search if it were let through.
            if (counts.size() == 2) {
                Click(w.get(), "btnRateReturn");
                Click(w.get(), "btnDefaultValues");
                Click(w.get(), "OKBtn");
                QTest::keyClick(w.get(), Qt::Key_Escape);
                QTest::keyClicks(Named<QLineEdit>(*w, "txtCurrentSharePrice"), QStringLiteral("99"));
                w->close();
            }
        });
        probe.start();
        m_prompter->ExpectMessage(TMsgKind::Information, kOutOfRange, mbOK, mbOK);
        Click(w.get(), "btnRateReturn");
        probe.stop();
        QStringList expected;
        // The expected samples are 0, before the first valuation, and then 1 to 51, one for each.
        // A skipped or repeated number would mean events are processed more or less than once per
        // valuation.
        for (int i = 0; i <= 51; ++i)
            expected << QString::number(i);
        QCOMPARE(counts, expected);
        QVERIFY(alwaysBusy);
        QVERIFY(w->isVisible());
        QCOMPARE(Shown(*w, "txtCurrentSharePrice"), QStringLiteral("2000.000"));
        QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("01/01/1996"));
        // One message in all: the clicks made during the search did not bring up a second.
        QCOMPARE(m_prompter->MessagesAsked(), 1);
    }

    // Ctrl and Alt must be held with a function key and with no other modifier. The rows take the
    // first and last function keys Qt names, F1 and F35, and leave out or add one modifier at a
    // time.
    void wizardKeyCombinationMakesTheBorderSizeable_data()
    {
        const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sizeable");
        QTest::newRow("Ctrl+Alt+F1") << int(Qt::Key_F1) << int(ctrlAlt) << true;
        QTest::newRow("Ctrl+Alt+F9") << int(Qt::Key_F9) << int(ctrlAlt) << true;
        QTest::newRow("Ctrl+Alt+F13") << int(Qt::Key_F13) << int(ctrlAlt) << true;
        QTest::newRow("Ctrl+Alt+F35") << int(Qt::Key_F35) << int(ctrlAlt) << true;
        QTest::newRow("with Shift") << int(Qt::Key_F9) << int(ctrlAlt | Qt::ShiftModifier) << false;
        QTest::newRow("without Alt") << int(Qt::Key_F9) << int(Qt::ControlModifier) << false;
        QTest::newRow("without Ctrl") << int(Qt::Key_F9) << int(Qt::AltModifier) << false;
        QTest::newRow("not a function key") << int(Qt::Key_A) << int(ctrlAlt) << false;
    }

    void wizardKeyCombinationMakesTheBorderSizeable()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, sizeable);
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        QTest::keyClick(Named<QLineEdit>(*w, "txtCurrentDate"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The letter row is left out because the field may take that key as text; function keys
        // must leave the date untouched.
        if (key != Qt::Key_A)
            QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("01/01/1995"));
        // Large enough to uncover the diagnostics, which end at y = 192 + 145 = 337. While the
        // size is still fixed, the request has no effect and the window stays at 588 by 184.
        w->resize(600, 350);
        auto* diagnostics = Named<QGroupBox>(*w, "GroupBox1");
        if (sizeable) {
            QTRY_COMPARE(w->size(), QSize(600, 350));
            QVERIFY(w->rect().contains(diagnostics->geometry()));
            QVERIFY(w->isSizeGripEnabled());
        } else {
            // Shows that nothing happens, so there is no condition to wait for; the pause gives a
            // late resize time to arrive before the size is compared.
            QTest::qWait(20);
            QCOMPARE(w->size(), QSize(588, 184));
            QVERIFY(!w->rect().intersects(diagnostics->geometry()));
        }
    }

    // Walks the whole focus chain in one sitting, forward by Enter and Tab and back by Shift+Tab,
    // and presses buttons by key on the way. The steps depend on each other, as each starts from
    // the focus the last one left.
    void wizardEnterMovesLikeTab()
    {
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        Retype(w.get(), "txtCurrentDate", QStringLiteral("1/1/96"), Qt::Key_Return);
        QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("01/01/1996"));
        QCOMPARE(Focused(), QStringLiteral("txtCurrentSharePrice"));
        Retype(w.get(), "txtCurrentSharePrice", QStringLiteral("11"), Qt::Key_Enter);
        QCOMPARE(Focused(), QStringLiteral("btnRateReturn"));
        QCOMPARE(Shown(*w, "lblCurrentFundValue"), QStringLiteral("$1,100.00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // a button takes Enter
        QCOMPARE(Shown(*w, "lblEffectiveInterestRate"), QStringLiteral("10.0%"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("OKBtn"));
        // The reset button comes last, out of the way of Enter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("btnDefaultValues"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("txtCurrentDate"));
        // Changes the date so that the reset has something to undo. Leaving the field puts the
        // focus on the price, from where two steps back pass the date and wrap round to the reset
        // button.
        Retype(w.get(), "txtCurrentDate", QStringLiteral("1/1/97"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(Focused(), QStringLiteral("btnDefaultValues"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(Shown(*w, "txtCurrentDate"), QStringLiteral("01/01/1995"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(Focused(), QStringLiteral("OKBtn"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    void wizardClosesWithoutReadingTheFieldItLeaves()
    {
        // Esc from a field holding a price too large to take: the dialog
        // closes, and no error comes up after it.
        const TFund fund = OneBuy();
        auto w = Open<TfrmXIRR>(fund);
        auto* price = Named<QLineEdit>(*w, "txtCurrentSharePrice");
        price->setFocus();
        price->selectAll();
        // Typed directly and not through Retype, which would leave the field and so have it read.
        // Here the field must still hold unread text when Esc arrives.
        QTest::keyClicks(price, QStringLiteral("1e39"));
        QTest::keyClick(price, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        // Destroys the dialog before the messages are counted, so that one raised by a focus
        // change during its destruction would be counted too.
        w.reset();
        QCOMPARE(m_prompter->MessagesAsked(), 0);
    }

    void bothOpenOnAFundValueBeyondSixBytes()
    {
        // A price times the shares held that no six-byte real holds: said
        // once on opening, and the dialog goes on from a value of zero.
        const TFund fund = FundOf({Record(ttBuy, 1995, 1, 1, 1000, 1e37, 100)});
        // Announced before Open, because the message comes up while the dialog is being opened.
        // The price of 1e37 times 100 shares gives 1e39.
        m_prompter->ExpectMessage(TMsgKind::Error, kOverflow, mbOK, mbOK);
        auto w = Open<TfrmXIRR>(fund);
        QCOMPARE(Shown(*w, "lblCurrentFundValue"), QStringLiteral("$0.00"));
        // The price falls to zero together with the value, while the number of shares is kept.
        QCOMPARE(Shown(*w, "txtCurrentSharePrice"), QStringLiteral("0.000"));
        QCOMPARE(Shown(*w, "lblCurrentNumberOfShares"), QStringLiteral("100.000"));
        // Closes the wizard before the estimator opens on the same fund, so that the second
        // expected message can come only from the estimator.
        w.reset();
        m_prompter->ExpectMessage(TMsgKind::Error, kOverflow, mbOK, mbOK);
        auto fv = Open<TfrmFutureValueCalculator>(fund);
        QCOMPARE(Shown(*fv, "txtCurrentPrinciple"), QStringLiteral("0.00"));
    }

    // ---- Future Value Estimator ----

    void estimatorOpensWithTheFundValue_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("principle");
        QTest::newRow("a fund") << false << "1275.00";
        QTest::newRow("no transactions") << true << "0.00";
    }

    // Checks the opening state and the fixed texts. The principle is 102 * 12.5 = 1275.00, without
    // a currency sign or separators, so that the field could read its own text back. A fund
    // without transactions has to open as well, at zero.
    void estimatorOpensWithTheFundValue()
    {
        QFETCH(bool, empty);
        QFETCH(QString, principle);
        // A marker's price times the 102 shares held.
        const TFund fund = empty ? TFund() : FundOf({Record(ttBuy, 1995, 1, 1, 1000, 10, 100),
                                                      Record(ttDividend, 1995, 6, 1, 20, 10, 2, 1),
                                                      Record(ttNAVMarker, 1995, 7, 1, 0, 12.5, 0)});
        auto w = Open<TfrmFutureValueCalculator>(fund);
        QCOMPARE(w->windowTitle(), QStringLiteral("Future Value Estimator"));
        QCOMPARE(w->size(), QSize(407, 226));
        QCOMPARE(Shown(*w, "txtCurrentPrinciple"), principle);
        QCOMPARE(Shown(*w, "txtEffectiveInterestRate"), QStringLiteral("0.0"));
        QCOMPARE(Shown(*w, "txtPeriodicInvestment"), QStringLiteral("0.00"));
        QCOMPARE(Shown(*w, "txtNumberOfYears"), QStringLiteral("0"));
        QVERIFY(!Named<QLabel>(*w, "lblFutureValue")->isVisible());
        QCOMPARE(Focused(), QStringLiteral("txtCurrentPrinciple"));

        // The tab order, the reset button last.
        QStringList order;
        // Seven steps for the seven stops. The check after the loop that the focus is on the
        // principle again proves that the chain closes and has no further stop.
        for (int i = 0; i < 7; ++i) {
            order << Focused();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{QStringLiteral("txtCurrentPrinciple"), QStringLiteral("txtEffectiveInterestRate"),
                                     QStringLiteral("txtPeriodicInvestment"), QStringLiteral("txtNumberOfYears"),
                                     QStringLiteral("btnSolveFutureAmount"), QStringLiteral("BitBtn1"),
                                     QStringLiteral("btnDefaultValues")}));
        QCOMPARE(Focused(), QStringLiteral("txtCurrentPrinciple"));

        const std::vector<std::pair<const char*, const char*>> captions = {
            {"Label1", "Starting Principle"}, {"Label2", "Effective Interest"}, {"Label5", "Rate"},
            {"Label4", "Regular Monthly"},    {"Label3", "Investment"},         {"Label6", "Number of Years"},
        };
        for (const auto& [name, caption] : captions)
            QCOMPARE(Shown(*w, name), QString::fromLatin1(caption));
        QCOMPARE(Named<QPushButton>(*w, "btnSolveFutureAmount")->text(), QStringLiteral("Solve for Future Amount >>"));
        QCOMPARE(Named<QPushButton>(*w, "BitBtn1")->text(), QStringLiteral("Close"));
        QCOMPARE(Named<QGroupBox>(*w, "GroupBox1")->title(), QStringLiteral("Enter Initial Amounts"));
        QCOMPARE(Named<QPushButton>(*w, "btnDefaultValues")->toolTip(), QStringLiteral("Reset defaults"));
        QCOMPARE(Named<QPushButton>(*w, "btnDefaultValues")->statusTip(),
                 QStringLiteral(" Reset starting principle to current fund value"));
        QCOMPARE(Named<QLineEdit>(*w, "txtPeriodicInvestment")->statusTip(),
                 QStringLiteral(" Enter the regulat amount of money you are investing each month"));
    }

    // The numeric fields round to what they show: two decimals for money, one for the rate. The
    // years take whole numbers of 16 bits, so 2.5 and 40000 are refused while -3 is read; whether
    // such a value can be solved is decided by the button, not by the field.
    void estimatorReadsEachFieldOnLeaving_data()
    {
        // Each row starts from a principle of 1000.00, a rate of 10.0, no
        // monthly investment and 1 year, solved.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("reason");  // why it went back
        const QString principle = QStringLiteral("txtCurrentPrinciple");
        const QString rate = QStringLiteral("txtEffectiveInterestRate");
        const QString monthly = QStringLiteral("txtPeriodicInvestment");
        const QString years = QStringLiteral("txtNumberOfYears");
        QTest::newRow("principle") << principle << "2500" << "2500.00" << true << QStringLiteral("");
        QTest::newRow("principle rounded") << principle << "1234.567" << "1234.57" << true << QStringLiteral("");
        QTest::newRow("principle negative") << principle << "-50" << "-50.00" << true << QStringLiteral("");
        QTest::newRow("principle with a currency sign") << principle << "$100" << "1000.00" << false << QStringLiteral("$100 is not a number");
        QTest::newRow("principle beyond six bytes") << principle << "1e39" << "1000.00" << false << QStringLiteral("1e39 is too large to store");
        QTest::newRow("rate") << rate << "12" << "12.0" << true << QStringLiteral("");
        QTest::newRow("rate rounded") << rate << "7.96" << "8.0" << true << QStringLiteral("");
        QTest::newRow("rate with a percent sign") << rate << "12%" << "10.0" << false << QStringLiteral("12% is not a number");
        QTest::newRow("monthly") << monthly << "100" << "100.00" << true << QStringLiteral("");
        QTest::newRow("monthly withdrawal") << monthly << "-100" << "-100.00" << true << QStringLiteral("");
        QTest::newRow("monthly with a separator") << monthly << "1,000" << "0.00" << false << QStringLiteral("1,000 is not a number");
        QTest::newRow("years") << years << "10" << "10" << true << QStringLiteral("");
        QTest::newRow("years negative") << years << "-3" << "-3" << true << QStringLiteral("");
        QTest::newRow("years not whole") << years << "2.5" << "1" << false << QStringLiteral("2.5 is not a whole number of years from -32768 to 32767");
        QTest::newRow("years beyond 16 bits") << years << "40000" << "1" << false << QStringLiteral("40000 is not a whole number of years from -32768 to 32767");
        QTest::newRow("years in words") << years << "ten" << "1" << false << QStringLiteral("ten is not a whole number of years from -32768 to 32767");
    }

    void estimatorReadsEachFieldOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, reads);
        QFETCH(QString, reason);
        const TFund fund = OneBuy();
        auto w = Open<TfrmFutureValueCalculator>(fund);
        Retype(w.get(), "txtEffectiveInterestRate", QStringLiteral("10"));
        Retype(w.get(), "txtNumberOfYears", QStringLiteral("1"));
        // The opening principle of 1000 at 10% for a year gives $1,100.00. A field that reads
        // hides this result, one that goes back leaves it.
        Click(w.get(), "btnSolveFutureAmount");
        QCOMPARE(Shown(*w, "lblFutureValue"), QStringLiteral("$1,100.00"));
        const QByteArray name = field.toLatin1();
        Retype(w.get(), name.constData(), typed);
        QCOMPARE(Shown(*w, name.constData()), shown);
        QCOMPARE(Named<QLabel>(*w, "lblFutureValue")->isVisible(), !reads);
        // The total since init is compared, so this also shows that the two entries made before
        // the solve were silent.
        QCOMPARE(m_beeps, reason.isEmpty() ? 0 : 1);
        QCOMPARE(Named<QLineEdit>(*w, name.constData())->toolTip(), reason);
        QCOMPARE(m_prompter->MessagesAsked(), 0);
    }

    // The figures agree with a yearly effective rate turned into a monthly one and investments
    // made at each month's end. At 12% the monthly rate is 1.12^(1/12) - 1 = 0.949%, and 100 a
    // month comes to 100 * 0.12 / 0.00949 = 1264.65. A plain 1% a month, or payment at the start
    // of the month, would give other sums.
    void estimatorProjects_data()
    {
        QTest::addColumn<QString>("principle");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("monthly");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("future");
        QTest::newRow("a year at 10 %") << "1000" << "10" << "0" << "1" << "$1,100.00";
        QTest::newRow("ten years and monthly investments") << "1000" << "10" << "100" << "10" << "$22,580.13";
        QTest::newRow("from nothing at 12 %") << "0" << "12" << "100" << "1" << "$1,264.65";
        QTest::newRow("twenty years") << "5000" << "8" << "250" << "20" << "$165,554.55";
        QTest::newRow("monthly withdrawals") << "1000" << "10" << "-100" << "5" << "($6,045.61)";
        // 2731 years are 32772 months, past the 32767 that 16 bits hold, though the years
        // themselves fit. The tiny rate keeps the sum small, so that only a month count of 16 bits
        // could spoil it.
        QTest::newRow("more months than 16 bits hold") << "1000" << "0.001" << "0" << "2731" << "$1,027.69";
    }

    void estimatorProjects()
    {
        QFETCH(QString, principle);
        QFETCH(QString, rate);
        QFETCH(QString, monthly);
        QFETCH(QString, years);
        QFETCH(QString, future);
        const TFund fund = OneBuy();
        auto w = Open<TfrmFutureValueCalculator>(fund);
        Retype(w.get(), "txtCurrentPrinciple", principle, Qt::Key_Return);
        Retype(w.get(), "txtEffectiveInterestRate", rate, Qt::Key_Return);
        Retype(w.get(), "txtPeriodicInvestment", monthly, Qt::Key_Return);
        Retype(w.get(), "txtNumberOfYears", years, Qt::Key_Return);
        // Enter after each of the four fields has to end on the solve button, where the next Enter
        // presses it.
        QCOMPARE(Focused(), QStringLiteral("btnSolveFutureAmount"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto* result = Named<QLabel>(*w, "lblFutureValue");
        QVERIFY(result->isVisible());
        QCOMPARE(result->text(), future);
    }

    void estimatorResetRestoresOnlyThePrinciple()
    {
        const TFund fund = OneBuy();
        auto w = Open<TfrmFutureValueCalculator>(fund);
        Retype(w.get(), "txtCurrentPrinciple", QStringLiteral("5000"));
        Retype(w.get(), "txtEffectiveInterestRate", QStringLiteral("8"));
        Retype(w.get(), "txtPeriodicInvestment", QStringLiteral("250"));
        Retype(w.get(), "txtNumberOfYears", QStringLiteral("20"));
        Click(w.get(), "btnSolveFutureAmount");
        QVERIFY(Named<QLabel>(*w, "lblFutureValue")->isVisible());
        Click(w.get(), "btnDefaultValues");
        QCOMPARE(Shown(*w, "txtCurrentPrinciple"), QStringLiteral("1000.00"));
        QCOMPARE(Shown(*w, "txtEffectiveInterestRate"), QStringLiteral("8.0"));
        QCOMPARE(Shown(*w, "txtPeriodicInvestment"), QStringLiteral("250.00"));
        QCOMPARE(Shown(*w, "txtNumberOfYears"), QStringLiteral("20"));
        QVERIFY(!Named<QLabel>(*w, "lblFutureValue")->isVisible());
        // Solving again shows that the kept rate, monthly sum and years are still in use and not
        // merely displayed. With the principle back at 1000 the growth over 20 years at 8% is
        // 4660.96 on the principle and 142,249.76 on the investments, together $146,910.72.
        Click(w.get(), "btnSolveFutureAmount");
        QCOMPARE(Shown(*w, "lblFutureValue"), QStringLiteral("$146,910.72"));
    }

    // The overflowing rows are far past the limit: 1000% multiplies by 11 a year, so a century
    // gives about 1e104 times the principle.
    void estimatorShowsNoResultItCannotWorkOut_data()
    {
        // A zero or negative rate or count of years solves nothing, in
        // silence; a projection beyond six bytes is an overflow.
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("years");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("no rate") << "0" << "5" << false;
        QTest::newRow("a negative rate") << "-2" << "5" << false;
        QTest::newRow("no years") << "10" << "0" << false;
        QTest::newRow("negative years") << "10" << "-5" << false;
        QTest::newRow("a century at 1000 %") << "1000" << "100" << true;
        QTest::newRow("more months than 16 bits hold at 10 %") << "10" << "2731" << true;
        QTest::newRow("the most years") << "10" << "32767" << true;
    }

    void estimatorShowsNoResultItCannotWorkOut()
    {
        QFETCH(QString, rate);
        QFETCH(QString, years);
        QFETCH(bool, overflows);
        const TFund fund = OneBuy();
        auto w = Open<TfrmFutureValueCalculator>(fund);
        Retype(w.get(), "txtEffectiveInterestRate", QStringLiteral("10"));
        Retype(w.get(), "txtNumberOfYears", QStringLiteral("1"));
        // A good solve first, so that the label holds a known text. The checks at the end can then
        // tell a hidden old result from a new one.
        Click(w.get(), "btnSolveFutureAmount");
        Retype(w.get(), "txtEffectiveInterestRate", rate);
        Retype(w.get(), "txtNumberOfYears", years);
        if (overflows)
            m_prompter->ExpectMessage(TMsgKind::Error, kOverflow, mbOK, mbOK);
        Click(w.get(), "btnSolveFutureAmount");
        auto* result = Named<QLabel>(*w, "lblFutureValue");
        QVERIFY(!result->isVisible());
        // The old text is still in the hidden label: a solve without a result writes nothing to
        // it, so code reading the label has to look at its visibility too.
        QCOMPARE(result->text(), QStringLiteral("$1,100.00"));
    }
};

// Supplies a main with a QApplication, which widgets need, and runs the class above. As that class
// is declared with Q_OBJECT in a source file, its moc output has to be included here, after the
// declaration.
QTEST_MAIN(TestCalculators)
#include "test_calculators.moc"
