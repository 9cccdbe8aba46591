// Every window shows whole on its screen, frame and all, as the program
// fits them: the main window at a size saved on a larger screen, the Fund
// Summary, the import preview (a known layout and one to map) and the help
// window. ctest runs it at twice the scale of a 1600 x 1000 screen too,
// where the screen is 800 x 500 to the windows.
#include "dialogs/fimport.h"
#include "dialogs/fsummary.h"
#include "files.h"
#include "mainwindowtest.h"
#include "modal.h"
#include "platform/helpviewer.h"
#include "platform/screenfit.h"
#include "records.h"
#include "widgets.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QScreen>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::AnswerNextModal;
using sharetide::testing::Record;
using sharetide::testing::WriteAll;

namespace {

// Where the window with its frame does not lie inside its screen's free
// area; empty when it does.
QString Outside(const QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect framed = window->geometry().marginsAdded(FrameMargins(window));
    if (area.contains(framed))
        return {};
    return QStringLiteral("%1 with its frame is %2,%3 %4x%5, the screen's free area %6,%7 %8x%9")
        .arg(window->objectName())
        .arg(framed.x())
        .arg(framed.y())
        .arg(framed.width())
        .arg(framed.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

} // namespace

class TestScreenFit : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<TfrmMain> StartLarge()
    {
        // As saved by a run on a screen larger than this one, or at half
        // this scale.
        const QString ini = Path("SHRTIDE.INI");
        WriteAll(ini, "[General]\r\nAppWindowWidth=1600\r\nAppWindowHeight=1000\r\nAppWindowTop=0\r\n"
                      "AppWindowLeft=0\r\n");
        TMainServices services;
        services.ProfilePath = ini;
        const QString fund = WriteFund(QStringLiteral("fund.trx"), {Record(ttBuy, 2020, 1, 2, 1000, 10, 100),
                                                                   Record(ttSell, 2021, 2, 1, 550, 11, 50)});
        return StartMain(fund, services, TShow::Exposed);
    }

    // Where the modal window the command opens lies outside the screen,
    // once the window system has framed it.
    template <class TModal>
    QString OutsideOfModal(TfrmMain& w, const char* command)
    {
        QString outside = QStringLiteral("the window never opened");
        auto answered = AnswerNextModal<TModal>([&outside](TModal* modal) {
            static_cast<void>(QTest::qWaitFor([modal] { return Outside(modal).isEmpty(); }));
            outside = Outside(modal);
            modal->close();
        });
        ActionNamed(w, command)->trigger();
        return answered->Ok() ? outside : QString::fromUtf8(answered->Failure());
    }

private Q_SLOTS:
    void initTestCase() { FitEveryWindowOnScreen(); }

    // A window with its frame, shrunk and moved into the free area.
    void aFramedWindowIsShrunkAndMovedInside()
    {
        const QRect area(0, 30, 800, 470);  // a panel along the top
        struct TCase {
            const char* Name;
            QRect Outer;
            QRect Fitted;
        };
        const TCase cases[] = {
            {"inside already", QRect(10, 40, 400, 300), QRect(10, 40, 400, 300)},
            {"too large both ways", QRect(0, 0, 1608, 1030), QRect(0, 30, 800, 470)},
            {"too tall, left where it was across", QRect(100, 30, 500, 480), QRect(100, 30, 500, 470)},
            {"hanging off the right and the bottom", QRect(500, 400, 400, 200), QRect(400, 300, 400, 200)},
            {"above the panel", QRect(20, 0, 300, 200), QRect(20, 30, 300, 200)},
        };
        for (const TCase& c : cases)
            QVERIFY2(FitInside(c.Outer, area) == c.Fitted, c.Name);
    }

    void theMainWindowAtALargerSavedSizeFits()
    {
        auto w = StartLarge();
        QTRY_VERIFY2(Outside(w.get()).isEmpty(), qPrintable(Outside(w.get())));
        // The status line is on the screen, not below it.
        auto* status = w->findChild<QWidget*>(QStringLiteral("StatusLine"));
        QVERIFY(status && status->isVisible());
        const QRect shown(status->mapToGlobal(QPoint(0, 0)), status->size());
        QVERIFY(w->screen()->availableGeometry().contains(shown));
    }

    void theFundSummaryFits()
    {
        auto w = StartLarge();
        const QString outside = OutsideOfModal<TfrmFundSummary>(*w, "mnuToolsFundSummary");
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    void theImportPreviewFits_data()
    {
        QTest::addColumn<QByteArray>("statement");
        QTest::newRow("a known layout") << QByteArray(
            "Run Date,Account,Action,Symbol,Security Description,Security Type,Quantity,Price ($),Commission ($),"
            "Fees ($),Accrued Interest ($),Amount ($),Settlement Date\n"
            "02/03/2023, Ind, YOU BOUGHT X (TMIX), TMIX, X,Mutual Fund,10.5,100.00,,,,-1050.00,02/06/2023\n");
        QTest::newRow("a layout to map") << QByteArray("When,What,Money,Units,Each,Ticker\n"
                                                       "01/05/2023,Bought,100.00,10,10.00,TMIX\n");
    }

    void theImportPreviewFits()
    {
        QFETCH(QByteArray, statement);
        auto w = StartLarge();
        m_prompter->ExpectOpenFile(Write(QStringLiteral("statement.csv"), statement));
        const QString outside = OutsideOfModal<TfrmImport>(*w, "mnuFileImport");
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    void theHelpWindowFits()
    {
        auto w = StartLarge();
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        help.SetOwner(w.get());
        QVERIFY(help.ShowContext(1));
        THelpWindow* window = help.Window();
        QVERIFY(window && window->isVisible());
        // Once the window system has framed it, which may take a moment.
        QTRY_VERIFY2(Outside(window).isEmpty(), qPrintable(Outside(window)));
        window->close();
    }
};

QTEST_MAIN(TestScreenFit)
#include "test_screenfit.moc"
