// F1 in a dialog opens the help topic of that dialog.
#include "dialogs/fedfund.h"
#include "dialogs/fedtrans.h"
#include "dialogs/fimport.h"
#include "dialogs/fportfolio.h"
#include "dialogs/fsummary.h"
#include "dialogs/ftaxes.h"
#include "dialogs/fversions.h"
#include "dialogs/fvcalc.h"
#include "dialogs/fxirr.h"
#include "model/fund.h"
#include "modal.h"
#include "nomappings.h"
#include "platform/helpviewer.h"
#include "platform/prompter.h"
#include "records.h"
#include "regional.h"
#include "scriptedprompter.h"

#include <QtTest>

#include <QApplication>
#include <QTemporaryDir>
#include <QMessageBox>

#include <functional>
#include <memory>

using namespace sharetide;
using sharetide::testing::AnswerNextModal;
using sharetide::testing::Record;
using sharetide::testing::TScriptedPrompter;

// Each check builds a dialog, sends F1 and reads the topic number back from a help object local to
// that test. A test creates its own THelp, so a topic left by one cannot satisfy the next.
class TestDialogHelp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs f1OpensTheDialogsTopic once for each row here. The first column does two jobs:
    // it picks the dialog to build and is the title that dialog must show.
    void f1OpensTheDialogsTopic_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("topic");
        QTest::newRow("transaction editor") << "Transaction Editor" << 30;
        QTest::newRow("fund information") << "Fund Information" << 34;
        QTest::newRow("interest wizard") << "Interest Wizard" << 50;
        QTest::newRow("future value estimator") << "Future Value Estimator" << 52;
        QTest::newRow("fund summary") << "Fund Summary" << 60;
        QTest::newRow("tax report") << "Tax Report" << 66;
        QTest::newRow("import preview") << "Import Transactions" << 61;
        QTest::newRow("earlier versions") << "Earlier Versions" << 29;
        QTest::newRow("portfolio") << "Portfolio" << 72;
    }

    // A failed check ends this row and the remaining rows still run, because Qt Test's macros
    // return from the function they stand in.
    void f1OpensTheDialogsTopic()
    {
        QFETCH(QString, dialog);
        QFETCH(int, topic);
        // The help, the prompter, the folder and the fund are declared before `shown`. Locals are
        // destroyed in reverse order, so the dialog goes first and these outlive it.
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        TScriptedPrompter prompter;
        const QTemporaryDir empty;  // the portfolio's folder
        TFund fund;
        // One purchase, 1000 at 10 for 100 shares, gives the dialogs that take a fund a record to
        // work on.
        fund.AddTransaction(Record(ttBuy, 1995, 1, 1, 1000, 10, 100));
        std::unique_ptr<QDialog> shown;
        if (dialog == QStringLiteral("Transaction Editor"))
            shown = std::make_unique<TfrmEdTrans>(prompter, testing::UnitedStates());
        else if (dialog == QStringLiteral("Fund Information"))
            shown = std::make_unique<TfrmEdFund>();
        else if (dialog == QStringLiteral("Interest Wizard"))
            shown = std::make_unique<TfrmXIRR>(fund, prompter, testing::UnitedStates());
        else if (dialog == QStringLiteral("Future Value Estimator"))
            shown = std::make_unique<TfrmFutureValueCalculator>(fund, prompter, testing::UnitedStates());
        else if (dialog == QStringLiteral("Fund Summary"))
            shown = std::make_unique<TfrmFundSummary>(fund, prompter, testing::UnitedStates(), TPrinterSource{});
        else if (dialog == QStringLiteral("Tax Report"))
            shown = std::make_unique<TfrmTaxReport>(fund, prompter, testing::UnitedStates(), TPrinterSource{});
        else if (dialog == QStringLiteral("Earlier Versions"))
            shown = std::make_unique<TfrmVersions>(std::string(), std::string(), testing::UnitedStates());
        else if (dialog == QStringLiteral("Portfolio"))
            shown = std::make_unique<TfrmPortfolio>(TPortfolioServices{&prompter, testing::UnitedStates(), nullptr,
                                                                       TPrinterSource{}, {}, empty.path().toStdString()});
        else
            shown = std::make_unique<TfrmImport>(prompter, testing::UnitedStates(), testing::NoMappings());
        // The last branch above catches any name the others do not match, so a misspelled row
        // would build the import preview. Its title would then differ from `dialog` and fail here.
        QCOMPARE(shown->windowTitle(), dialog);
        shown->show();
        // QApplication::focusWidget() is null until a window of the program is active, so the wait
        // has to come before the focus is read.
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The key goes to the field that has the focus, as a user's would. A field that kept F1
        // for itself would fail the checks below.
        QTest::keyClick(focus, Qt::Key_F1);
        // Window() is tested first because the two checks after it dereference the result.
        QVERIFY(help.Window());
        QVERIFY(help.Window()->isVisible());
        QCOMPARE(help.Window()->CurrentContext(), topic);
        // The key went to the help, not into the field.
        QVERIFY(shown->isVisible());
        shown->reject();
    }

    // The program's common dialogs carry topics too.
    void f1InTheCommonDialogs()
    {
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        TQtPrompter prompter;
        // The topic is copied out while the box is open and compared after it has closed. Zero
        // stands for no help window.
        int messageTopic = 0;
        // The answer is set up before MessageBox is called, since that call returns only after the
        // box is closed, and the closing happens in this lambda.
        auto answered = AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_F1);
            messageTopic = help.Window() ? help.Window()->CurrentContext() : 0;
            box->reject();
        });
        prompter.MessageBox(nullptr, TMsgKind::Information, QStringLiteral("Print Graph?"), mbOK);
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(messageTopic, 14);

        // The help object still holds topic 14 from the message box, so 25 can appear only if F1
        // in the font dialog changed it.
        int fontTopic = 0;
        answered = AnswerNextModal<QDialog>([&](QDialog* frame) {
            QTest::keyClick(frame, Qt::Key_F1);
            fontTopic = help.Window() ? help.Window()->CurrentContext() : 0;
            frame->reject();
        });
        prompter.ChooseFont(nullptr, TFontChoice{QFont(), QColor(Qt::black)});
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(fontTopic, 25);
    }
};

// The class uses Q_OBJECT in a .cpp file, so the .moc file included below must follow the class
// for its slots to be known.
QTEST_MAIN(TestDialogHelp)
#include "test_dialoghelp.moc"
