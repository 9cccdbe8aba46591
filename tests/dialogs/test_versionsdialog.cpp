// File > Earlier Versions' dialog, driven from the keyboard.
#include "dialogs/fversions.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "filetimes.h"
#include "records.h"
#include "regional.h"
#include "tempfolder.h"
#include "widgets.h"

#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>


using namespace sharetide;
using sharetide::testing::Focused;
using sharetide::testing::Named;
using sharetide::testing::Record;
using sharetide::testing::Utc;

// Each test works on real fund files in a temporary folder of its own, opens the dialog on them
// and reads the result from the dialog after it closes.
class TestVersionsDialog : public QObject {
    Q_OBJECT

private:
    // Made by init and removed with all its contents by cleanup, so no test sees another's
    // versions.
    std::filesystem::path m_dir;

    // The columns are the time of writing, the number of transactions and the value. The row has
    // to exist, as topLevelItem gives null outside the list; the test checks the count first.
    QStringList RowOf(QTreeWidget* list, int row)
    {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        return {item->text(0), item->text(1), item->text(2)};
    }

private Q_SLOTS:
    void init()
    {
        m_dir = testing::NewTempFolder("sharetide-versionsdialog");
        // The expected times are written in UTC, so the process is put in that zone; tzset makes
        // the C library take up the changed variable.
        qputenv("TZ", "UTC");
        ::tzset();
    }
    void cleanup()
    {
        std::filesystem::remove_all(m_dir);
    }

    void eachVersionShowsWhenItWasWrittenItsTransactionsAndItsValue()
    {
        const std::string path = (m_dir / "growth.trx").string();
        const TBackups backups{(m_dir / "backups").string(), 10};
        // 80 shares at $12.50 is $1,000.00; with 40 more, 120 shares, $1,500.00.
        TFund fund;
        fund.AddTransaction(Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80));
        // Written without backups, so this first save keeps no version.
        QVERIFY(WriteFundFile(fund, path).Ok());
        // A version is listed under the modification time its file had before it was replaced.
        // Setting that time between the saves gives each version a known one.
        QVERIFY(testing::SetModified(path, Utc(2026, 12, 25, 5)));
        fund.AddTransaction(Record(ttBuy, 1995, 2, 5, 500, 12.5, 40));
        // This save keeps the file it replaces, with 1 transaction from 12/25. The next keeps the
        // one with 2 transactions from 12/26. Three saves therefore leave two versions, and the
        // third state is the current file, which is not listed.
        QVERIFY(WriteFundFile(fund, path, nullptr, &backups).Ok());
        QVERIFY(testing::SetModified(path, Utc(2026, 12, 26, 6)));
        fund.AddTransaction(Record(ttBuy, 1995, 3, 5, 500, 12.5, 40));
        QVERIFY(WriteFundFile(fund, path, nullptr, &backups).Ok());

        TfrmVersions dialog(backups.Folder, path, testing::UnitedStates());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Earlier Versions"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* list = Named<QTreeWidget>(dialog, "lstVersions");
        QCOMPARE(Focused(), QStringLiteral("lstVersions"));
        QCOMPARE(list->topLevelItemCount(), 2);
        // The newest version comes first.
        QCOMPARE(RowOf(list, 0), (QStringList{QStringLiteral("12/26/2026 06:00:00"), QStringLiteral("2"),
                                              QStringLiteral("$1,500.00")}));
        QCOMPARE(RowOf(list, 1), (QStringList{QStringLiteral("12/25/2026 05:00:00"), QStringLiteral("1"),
                                              QStringLiteral("$1,000.00")}));
        QVERIFY(Named<QPushButton>(dialog, "btnRestore")->isDefault());
        // The whole dialog on the screen, also at twice the scale.
        QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        // Tab goes from the list to Restore and Cancel, and back.
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("btnRestore"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("btnCancel"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("lstVersions"));

        // Down moves from the newest version to the older one, and Return accepts it through the
        // default button. The fund taken has 1 transaction; the first row's would have 2.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The caller becomes the owner of the chosen fund.
        const std::unique_ptr<TFund> chosen = dialog.TakeChosen();
        QVERIFY(chosen);
        QCOMPARE(chosen->Count(), 1);
    }

    void aFundWithoutVersionsHasNothingToRestore()
    {
        struct TRow {
            std::string Fund;
            QString Text;
        };
        // An empty path is a fund never saved; the other has a path, but nothing has been kept
        // under its name. The backups folder itself does not exist in this test.
        const TRow rows[] = {
            {"", QStringLiteral("This fund has not been saved yet, so no earlier version of it is kept.")},
            {(m_dir / "new.trx").string(), QStringLiteral("No earlier version of new.trx is kept.")},
        };
        for (const TRow& row : rows) {
            TfrmVersions dialog((m_dir / "backups").string(), row.Fund, testing::UnitedStates());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QCOMPARE(Named<QLabel>(dialog, "lblFund")->text(), row.Text);
            QVERIFY(!Named<QPushButton>(dialog, "btnRestore")->isEnabled());
            // Return is tried while Restore is disabled; Escape then leaves the dialog rejected
            // and TakeChosen gives null.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(!dialog.TakeChosen());
        }
    }
};

QTEST_MAIN(TestVersionsDialog)
#include "test_versionsdialog.moc"
