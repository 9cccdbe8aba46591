// A price history in the import preview: its rows are markers, and the
// preview's choice keeps every one, the last of each week or of each month.
#include "dialogs/fimport.h"
#include "files.h"
#include "nomappings.h"
#include "mainwindowtest.h"
#include "model/fund.h"
#include "widgets.h"

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace sharetide;
using sharetide::testing::Named;
using sharetide::testing::WriteAll;

class TestPriceImport : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private Q_SLOTS:
    // Tuesday 31 January and Wednesday 1 February 2023 share a week, the
    // 4th, 5th and 11th of January make two more: 3 weekly, 2 monthly.
    void thePreviewThinsThePricesAsChosen()
    {
        const QString path = Path("prices.csv");
        WriteAll(path, "Date,Open,High,Low,Close,Adj Close,Volume\n"
                       "2023-01-04,1,1,1,10,9,0\n2023-01-05,1,1,1,10.5,9,0\n2023-01-11,1,1,1,11,9,0\n"
                       "2023-01-31,1,1,1,12,9,0\n2023-02-01,1,1,1,13,9,0\n");
        const TFund fund;
        TfrmImport preview(*m_prompter, TRegionalSettings{}, sharetide::testing::NoMappings());
        QVERIFY(preview.Load(path, fund));
        preview.show();
        QCOMPARE(Named<QLabel>(preview, "lblLayout")->text(), QStringLiteral("price history"));
        auto* prices = Named<QComboBox>(preview, "cboPrices");
        QVERIFY(prices->isVisible());
        QCOMPARE(preview.Chosen().ToAdd.size(), 5u);
        const std::pair<int, std::size_t> choices[] = {{1, 3}, {2, 2}, {0, 5}};
        for (const auto& [index, added] : choices) {
            prices->setCurrentIndex(index);
            QCOMPARE(preview.Chosen().ToAdd.size(), added);
        }
        prices->setCurrentIndex(2);
        QCOMPARE(Named<QLabel>(preview, "lblCounts")->text(),
                 QStringLiteral("5 rows read: add 2, present 0, conflict 0, merged 0, not importable 0, "
                                "ignored 3. 2 checked to add."));
        // Tab reaches the choice after the rows, Alt+K at once.
        preview.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        Named<QWidget>(preview, "tblRows")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), prices);
        Named<QWidget>(preview, "tblRows")->setFocus();
        QTest::keyClick(&preview, Qt::Key_K, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), prices);
    }

    // The statement's decimal points are read as such whatever the
    // program's locale.
    void aStatementWithoutPricesOffersNoChoiceAndItsPointsReadInAnyLocale()
    {
        const QString path = Path("buys.qif");
        WriteAll(path, "!Type:Invst\nD01/05/2023\nNBuy\nI12.5\nQ8\nT100.00\n^\n");
        const TFund fund;
        TfrmImport preview(*m_prompter, TRegionalSettings{}, sharetide::testing::NoMappings());
        QVERIFY(preview.Load(path, fund));
        preview.show();
        QVERIFY(!Named<QComboBox>(preview, "cboPrices")->isVisible());
        const import::TImportPlan chosen = preview.Chosen();
        QCOMPARE(chosen.ToAdd.size(), 1u);
        QCOMPARE(chosen.ToAdd[0].DollarAmount.ToDouble(), 100.0);
        QCOMPARE(chosen.ToAdd[0].SharePrice.ToDouble(), 12.5);
    }
};

QTEST_MAIN(TestPriceImport)
#include "test_priceimport.moc"
