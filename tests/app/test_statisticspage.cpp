/*
 * Tests the page that shows a fund's identification and totals, judging it by its widgets: their
 * places, fonts and texts, and what a mouse click sets off. A test passes a TFund through
 * Refresh() and reads the result back from child widgets found by object name, so those names are
 * part of what is checked. The page is built anew before a test and before a data row, and its
 * edit callback feeds a counter that the click test reads. The twelve figures are addressed by
 * index in one shared table, which the expected texts must follow.
 */
#include "app/statisticspage.h"
#include "model/fund.h"
#include "platform/forms.h"
#include "records.h"
#include "regional.h"
#include "windowtest.h"

#include <QtTest>

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include <vector>

using namespace sharetide;
using sharetide::testing::FundOf;
using sharetide::testing::Record;

namespace {

// The order matters, since expected texts and saved right edges are matched to these names by
// index. Indexes 0, 2, 4, 6 and 8 include the reinvested amounts, and their not reinvested
// partners follow at 3, 5, 7 and 9. Loops that count to 12 must change along with the table.
const char* const kFigureNames[] = {
    "lblTotalBuys",          "lblTotalSells",           "lblTotalRDividends",     "lblTotalNRDividends",
    "lblTotalRShortTermCG",  "lblTotalNRShortTermCG",   "lblTotalRLongTermCG",    "lblTotalNRLongTermCG",
    "lblTotalRDistributions", "lblTotalNRDistributions", "lblAverageSharePrice",   "lblCostPerShare",
};

const char* const kPanelLabels[] = {
    "LabelName", "LabelSymbol", "LabelAccountNumber", "LabelPhoneNumber",
    "lblFundName", "lblFundSymbol", "lblFundAccountNumber", "lblFundPhoneNumber",
};

} // namespace

class TestStatisticsPage : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    // The page as the main window shows it by default.
    std::unique_ptr<TStatisticsPage> m_page;
    int m_edits = 0;

    // The search goes through all descendants, so labels inside the group boxes are found too. A
    // missing label ends the whole run through qFatal(), because QVERIFY cannot be used in a
    // function that returns a value; callers need no null check.
    QLabel* Label(const char* name) const
    {
        auto* label = m_page->findChild<QLabel*>(QString::fromLatin1(name));
        if (!label)
            qFatal("no label %s", name);
        return label;
    }

    // For funds that must compute without error. A failed QVERIFY2 returns from this helper alone,
    // so the calling test still runs on, though it is already marked as failed.
    void Refresh(const TFund& fund)
    {
        const auto error = m_page->Refresh(fund, testing::UnitedStates());
        QVERIFY2(!error, error ? qPrintable(*error) : "");
    }

private Q_SLOTS:
    // Runs once, ahead of the first init(), so the substitutes are in place before a page is built
    // or a text measured.
    void initTestCase() { InstallFontSubstitutes(); }

    void init()
    {
        TWindowTest::init();
        m_page = std::make_unique<TStatisticsPage>();
        m_edits = 0;
        m_page->OnEditFund = [this] { ++m_edits; };
        // The place table depends on this size: Panel1 is expected to be as wide as the page, 680
        // pixels.
        m_page->resize(680, 385);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    void cleanup()
    {
        // The page goes before the base class cleans up, the reverse of the order in init().
        m_page.reset();
        TWindowTest::cleanup();
    }

    // ---- layout

    void controlsStandAtTheirPlaces_data()
    {
        // QFETCH finds a column by name and type, so both must agree with the test function below.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");  // a width or height of 0 is not checked
        QTest::newRow("Panel1 spans the page") << "Panel1" << QRect(0, 0, 680, 113);
        // Captions of the panel end at one x: 24 + 93 and 8 + 109 both give 117, five pixels
        // before the values at 122.
        QTest::newRow("LabelName") << "LabelName" << QRect(24, 8, 93, 20);
        QTest::newRow("LabelAccountNumber") << "LabelAccountNumber" << QRect(8, 56, 109, 20);
        QTest::newRow("lblFundName") << "lblFundName" << QRect(122, 8, 551, 25);
        QTest::newRow("lblFundPhoneNumber") << "lblFundPhoneNumber" << QRect(122, 80, 287, 25);
        QTest::newRow("grpTotals") << "grpTotals" << QRect(8, 128, 345, 177);
        QTest::newRow("grpDollarCostAverage") << "grpDollarCostAverage" << QRect(368, 128, 241, 89);
        QTest::newRow("LabelTotalSells") << "LabelTotalSells" << QRect(16, 48, 96, 0);
        QTest::newRow("LabelNotReinvested") << "LabelNotReinvested" << QRect(233, 72, 0, 0);
        QTest::newRow("LabelTotals") << "LabelTotals" << QRect(48, 152, 64, 0);
        QTest::newRow("LabelCostPerShare") << "LabelCostPerShare" << QRect(16, 52, 136, 21);
    }

    void controlsStandAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        auto* w = m_page->findChild<QWidget*>(name);
        QVERIFY(w);
        // pos() is relative to the parent widget, so a label in a group box is given in that box's
        // coordinates, not the page's.
        QCOMPARE(w->pos(), place.topLeft());
        if (place.width() > 0)
            QCOMPARE(w->width(), place.width());
        if (place.height() > 0)
            QCOMPARE(w->height(), place.height());
    }

    void fontsAndColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QColor>("color");
        const QColor blue(0, 0, 255);
        const QColor black(0, 0, 0);
        QTest::newRow("panel caption") << "LabelSymbol" << 16 << black;
        QTest::newRow("panel text") << "lblFundSymbol" << 16 << blue;
        QTest::newRow("group title") << "grpTotals" << 11 << black;
        QTest::newRow("row caption") << "LabelShortTermCG" << 11 << black;
        QTest::newRow("column heading") << "LabelReinvested" << 11 << black;
        QTest::newRow("total") << "lblTotalNRLongTermCG" << 12 << blue;
        QTest::newRow("per share") << "lblCostPerShare" << 12 << blue;
    }

    void fontsAndColours()
    {
        QFETCH(QString, name);
        QFETCH(int, pixels);
        QFETCH(QColor, color);
        auto* w = m_page->findChild<QWidget*>(name);
        QVERIFY(w);
        // pixelSize() is -1 for a font set in points, so this also demands that the size was set
        // in pixels.
        QCOMPARE(w->font().pixelSize(), pixels);
        QVERIFY(w->font().bold());
        // family() returns the family that was asked for, not the one found for it, so this holds
        // even where a substitute is drawn.
        QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(w->palette().color(QPalette::WindowText), color);
    }

    void panelIsYellowAndEveryPartOfItHints()
    {
        auto* panel = m_page->findChild<QFrame*>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        QVERIFY(panel->autoFillBackground());
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(255, 255, 0));
        const QImage shot = m_page->grab().toImage();
        // The point lies inside lblFundPhoneNumber, which covers x 122 to 408 and y 80 to 104.
        // Yellow here shows that the label lets the panel's colour through.
        QCOMPARE(shot.pixelColor(400, 100), QColor(255, 255, 0));

        std::vector<QWidget*> parts{panel};
        for (const char* name : kPanelLabels)
            parts.push_back(Label(name));
        for (QWidget* w : parts) {
            QCOMPARE(w->statusTip(), QStringLiteral(" Click to edit information"));
            // The panel is itself in the list, hence the first half of the condition; the labels
            // must be its direct children.
            QVERIFY(w == panel || w->parentWidget() == panel);
        }
    }

    // ---- texts

    void identificationIsDecodedFromTheFundsBytes()
    {
        TFund fund;
        // Bytes as a Windows-1252 text holds them: 0x80 is the euro sign there, but a control
        // character in Latin-1. A hex escape takes in all hex digits that follow, so the next
        // letter must not be one, as the u and the X here are not.
        fund.Info.Name.SetText("Caf\xE9 \x80uro Fund");
        fund.Info.Symbol.SetText("CAF\xC9X");
        fund.Info.AccountNumber.SetText("N\xBA 12-345");
        fund.Info.PhoneNumber.SetText("800-555-0199");
        Refresh(fund);
        QCOMPARE(Label("lblFundName")->text(), QStringLiteral("Caf\u00e9 \u20acuro Fund"));
        QCOMPARE(Label("lblFundSymbol")->text(), QStringLiteral("CAF\u00c9X"));
        QCOMPARE(Label("lblFundAccountNumber")->text(), QStringLiteral("N\u00ba 12-345"));
        QCOMPARE(Label("lblFundPhoneNumber")->text(), QStringLiteral("800-555-0199"));
        QCOMPARE(Label("LabelName")->text(), QStringLiteral("Name:"));
        QCOMPARE(Label("lblFundName")->font().pixelSize(), 16);
    }

    void theLongestTextsAreShownWhole()
    {
        TFund fund;
        // A run of W makes a very wide text for its length, so at full size it may not fit the
        // fixed box. The label must then use a smaller font, still bold, and keep its own size.
        fund.Info.Name.SetText(std::string(40, 'W'));
        fund.Info.Symbol.SetText(std::string(15, 'W'));
        fund.Info.AccountNumber.SetText(std::string(25, 'W'));
        fund.Info.PhoneNumber.SetText(std::string(15, 'W'));
        Refresh(fund);
        for (const char* name : {"lblFundName", "lblFundSymbol", "lblFundAccountNumber", "lblFundPhoneNumber"}) {
            QLabel* label = Label(name);
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(), name);
            QVERIFY(label->font().bold());
        }
        QCOMPARE(Label("lblFundName")->size(), QSize(551, 25));

        // A shorter name gets the full size back.
        fund.Info.Name.SetText("Growth Fund");
        // Refresh() has to start again from 16 pixels; shrinking from the font left by the last
        // fund would keep the name small.
        Refresh(fund);
        QCOMPARE(Label("lblFundName")->font().pixelSize(), 16);
    }

    void everyFigureOfASmallFund()
    {
        // Reinvested distributions are 50 + 39 = 89, the others 4 + 6 = 10. The average price is
        // (10 + 20 + 25 + 13) / 4 = 17, leaving out the sale at 25 and the marker at 26. The cost
        // is (100 + 1800 + 50 + 39) / (10 + 90 + 2 + 3) = 1989 / 105 = 18.94, and the 20 shares
        // sold are not taken off.
        TFund fund = FundOf({
            Record(ttBuy, 1995, 1, 5, 100, 10, 10),
            Record(ttBuy, 1995, 2, 6, 1800, 20, 90),
            Record(ttDividend, 1995, 3, 31, 50, 25, 2),
            Record(ttShortTermCG, 1995, 6, 30, 4, 0, 0, 0),
            Record(ttLongTermCG, 1995, 12, 18, 39, 13, 3),
            Record(ttLongTermCG, 1995, 12, 18, 6, 0, 0, 0),
            Record(ttSell, 1996, 2, 1, 500, 25, 20),
            Record(ttNAVMarker, 1996, 3, 1, 0, 26, 0),
        });
        Refresh(fund);
        // The mean of 10, 20, 25 and 13; 1989 put in for 105 shares.
        const char* const expected[] = {
            "$1,900.00", "$500.00", "$50.00", "$0.00", "$0.00",  "$4.00",
            "$39.00",    "$6.00",   "$89.00", "$10.00", "$17.00", "$18.94",
        };
        for (int i = 0; i < 12; ++i)
            QCOMPARE(Label(kFigureNames[i])->text(), QString::fromLatin1(expected[i]));

        // An empty fund afterwards leaves nothing of it behind.
        Refresh(TFund{});
        // The two averages have no prices and no shares to divide by here, and must still read
        // $0.00.
        for (const char* name : kFigureNames)
            QCOMPARE(Label(name)->text(), QStringLiteral("$0.00"));
        QCOMPARE(Label("lblFundName")->text(), QString());
    }

    void figuresSizeToTheirTextAgainstAFixedRightEdge()
    {
        Refresh(TFund{});
        // Right edges while the figures are at their shortest, kept to compare with the long ones
        // below.
        std::vector<int> rights;
        for (const char* name : kFigureNames)
            rights.push_back(Label(name)->geometry().right());
        // A column is one right edge.
        QCOMPARE(rights[0], rights[8]);
        QCOMPARE(rights[3], rights[9]);

        // Long figures everywhere: same right edges, the whole text shown.
        const double big = 1234567.89;
        std::vector<TTransaction> records = {Record(ttBuy, 1995, 1, 5, big, big, 1),
                                             Record(ttSell, 1995, 1, 6, big, big, 1)};
        // The type also serves as the day of the month. Three reinvested amounts add up to
        // $3,703,703.67 in the distributions total, while both averages stay at 1234567.89, as
        // amounts and prices are equal and each count of shares is 1.
        for (std::uint8_t type : {ttDividend, ttShortTermCG, ttLongTermCG}) {
            records.push_back(Record(type, 1995, 2, type, big, big, 1));
            records.push_back(Record(type, 1995, 3, type, big, 0, 0, 0));
        }
        Refresh(FundOf(records));
        QCOMPARE(Label("lblTotalNRDividends")->text(), QStringLiteral("$1,234,567.89"));
        QCOMPARE(Label("lblAverageSharePrice")->text(), QStringLiteral("$1,234,567.89"));
        for (int i = 0; i < 12; ++i) {
            QLabel* figure = Label(kFigureNames[i]);
            QCOMPARE(figure->geometry().right(), rights[static_cast<std::size_t>(i)]);
            // A figure is exactly as large as its text needs, so with the right edge fixed it
            // grows to the left.
            QCOMPARE(figure->size(), figure->sizeHint());
            QVERIFY(figure->fontMetrics().horizontalAdvance(figure->text()) <= figure->width());
            QVERIFY2(figure->parentWidget()->contentsRect().contains(figure->geometry()), kFigureNames[i]);
        }

        // Nothing runs into its neighbour: the captions on the left, the
        // other column, the rows above and below.
        const std::vector<std::pair<const char*, const char*>> neighbours = {
            {"lblTotalRDividends", "lblTotalNRDividends"},   {"lblTotalRDistributions", "lblTotalNRDistributions"},
            {"LabelDividends", "lblTotalRDividends"},         {"LabelTotals", "lblTotalRDistributions"},
            {"LabelTotalBuys", "lblTotalBuys"},               {"lblTotalBuys", "lblTotalSells"},
            {"lblTotalRDividends", "lblTotalRShortTermCG"},   {"LabelNotReinvested", "lblTotalNRDividends"},
            {"LabelAverageSharePrice", "lblAverageSharePrice"}, {"lblAverageSharePrice", "lblCostPerShare"},
            {"LabelCostPerShare", "lblCostPerShare"},
        };
        // geometry() is in the parent's coordinates, so the two names of a pair must belong to the
        // same parent for this to mean anything.
        for (const auto& [a, b] : neighbours) {
            const QString pair = QStringLiteral("%1 meets %2").arg(QString::fromLatin1(a), QString::fromLatin1(b));
            QVERIFY2(!Label(a)->geometry().intersects(Label(b)->geometry()), qPrintable(pair));
        }
    }

    void figuresTooLargeToComputeAreBlankedAndReported()
    {
        // The sales add up to 3e38, which a double could hold, yet the page must report an
        // overflow.
        TFund fund = FundOf({Record(ttSell, 1995, 1, 5, 1.5e38, 1, 1), Record(ttSell, 1995, 1, 6, 1.5e38, 1, 1)});
        fund.Info.Name.SetText("Damaged");
        // Calls the page directly, as the Refresh() helper would fail the test on an error.
        const auto error = m_page->Refresh(fund, testing::UnitedStates());
        QCOMPARE(error.value_or(QString()), QStringLiteral("Floating point overflow"));
        QCOMPARE(Label("lblFundName")->text(), QStringLiteral("Damaged"));
        // Blank, not $0.00, which is what an empty fund shows.
        for (const char* name : kFigureNames)
            QCOMPARE(Label(name)->text(), QString());
    }

    // ---- clicks

    void aClickOnThePanelOrItsLabelsEditsTheFund()
    {
        TFund fund;
        fund.Info.Name.SetText("Growth Fund");
        Refresh(fund);
        auto* panel = m_page->findChild<QFrame*>(QStringLiteral("Panel1"));
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(660, 100));
        QCOMPARE(m_edits, 1);
        int expected = 1;
        for (const char* name : kPanelLabels) {
            QTest::mouseClick(Label(name), Qt::LeftButton, {}, QPoint(3, 3));
            // Exactly one more edit for a label: a click handled by the label and then again by
            // the panel would count twice. After the eight labels the count is 9.
            QVERIFY2(m_edits == ++expected, name);
        }

        // Elsewhere on the page, or another button, is not a click to edit.
        const int edits = m_edits;
        // Without a position the click goes to the middle of the widget.
        QTest::mouseClick(Label("lblTotalBuys"), Qt::LeftButton);
        QTest::mouseClick(m_page->findChild<QGroupBox*>(QStringLiteral("grpTotals")), Qt::LeftButton);
        QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(660, 100));
        QCOMPARE(m_edits, edits);

        // Without a handler a click does nothing.
        m_page->OnEditFund = nullptr;
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(660, 100));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after it.
QTEST_MAIN(TestStatisticsPage)
#include "test_statisticspage.moc"
