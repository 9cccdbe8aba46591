// File > Export: the save dialog's choice decides the format, and only the
// file chosen is written.
#include "import/export.h"
#include "app/funddocument.h"
#include "files.h"
#include "mainwindowtest.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "widgets.h"

#include <QtTest>

#include <QAction>
#include <QFile>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::ReadAll;
using sharetide::testing::Record;

// Each test queues the save dialog's answer, triggers the export command and compares the files on
// disk.
class TestExportCommand : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    QString m_fund;

private Q_SLOTS:
    // Qt Test calls this before each test. It takes the place of the base class's init, so it has
    // to call that one itself, and then writes a fresh fund of one purchase and one price marker.
    void init()
    {
        TMainWindowTest::init();
        m_fund = WriteFund(QStringLiteral("export.trx"), {Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80),
                                                          Record(ttNAVMarker, 1995, 2, 5, 0, 13.25, 0)});
    }

    void theDialogAsksBeforeReplacingAndTheNameGivesTheFormat()
    {
        auto w = StartMain(m_fund);
        // The upper-case suffix shows that the case of the extension does not matter.
        for (const char* name : {"out.csv", "out.QIF", "out.ofx"}) {
            const QString path = Path(name);
            m_prompter->ExpectSaveFile(path);
            ActionNamed(*w, "mnuFileExport")->trigger();
            const TFileDialogRequest asked = m_prompter->LastFileRequest();
            QCOMPARE(asked.Title, QStringLiteral("Export"));
            QVERIFY(asked.OverwritePrompt);
            const auto format = import::ExportFormatFromWord(QFileInfo(path).suffix().toStdString());
            // Checked before the dereference below, since an unknown suffix gives no format.
            QVERIFY(format);
            // The expected bytes come from calling the exporter directly on the same fund, so this
            // tests the command's choice of format and its writing, not the format's content.
            QCOMPARE(ReadAll(path).toStdString(), import::ExportFund(w->Document().Fund(), *format, Today()).Bytes);
        }
        QCOMPARE(ActionNamed(*w, "mnuFileExport")->text(), QStringLiteral("Expor&t..."));
    }

    void anUnknownNameOrTheFundItselfWritesNothing()
    {
        auto w = StartMain(m_fund);
        const QByteArray fundBytes = ReadAll(m_fund);
        m_prompter->ExpectSaveFile(Path("out.txt"));
        m_prompter->ExpectMessage(TMsgKind::Information,
                                  QStringLiteral("Name the file with .csv, .qif or .ofx to choose the format."), mbOK,
                                  mbOK);
        ActionNamed(*w, "mnuFileExport")->trigger();
        // The refusal must come before the file is created, not leave an empty one behind.
        QVERIFY(!QFile::exists(Path("out.txt")));
        // A link by another name to the fund is still the fund.
        QVERIFY(QFile::link(m_fund, Path("fund.csv")));
        // The .csv name passes the format check, so only recognizing the link's target can stop
        // the export from overwriting the fund.
        m_prompter->ExpectSaveFile(Path("fund.csv"));
        m_prompter->ExpectMessageStartingWith(TMsgKind::Information, Path("fund.csv"), mbOK, mbOK);
        ActionNamed(*w, "mnuFileExport")->trigger();
        QCOMPARE(ReadAll(m_fund), fundBytes);
        // A dialog closed without a name ends the command with no message.
        m_prompter->ExpectSaveFile(std::nullopt);
        ActionNamed(*w, "mnuFileExport")->trigger();
    }
};

QTEST_MAIN(TestExportCommand)
#include "test_exportcommand.moc"
