/*
 * Checks that the printing library can be opened at run time, that the printer it makes draws into
 * a PDF file, and that a library that cannot be opened ends in an exception. OpenPrintingLibrary
 * hands back a function that makes the printer, which the test then owns. The output file is named
 * before painting starts and read only after the painter has ended.
 */
#include "files.h"
#include "platform/printer.h"
#include "windowtest.h"

#include <QtTest>

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

using namespace sharetide;

// The printing library the program opens the first time it prints, as the
// build leaves it beside the program.
class TestPrinter : public sharetide::testing::TWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void theProgramsPrintingLibraryPrintsIntoAFile()
    {
        const TMakePrinter make = OpenPrintingLibrary(QStringLiteral(SHARETIDE_PRINTING_LIBRARY));
        QVERIFY(make);
        const std::unique_ptr<IPrinter> printer(make());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        printer->SetOutputFileName(pdf);
        QVERIFY(!printer->HasNoPrinter());
        {
            QPainter painter;
            QVERIFY(painter.begin(&printer->Device()));
            painter.drawRect(QRect(10, 10, 200, 100));
            // Ending the painter completes the document; the file read below would otherwise lack
            // its end or its content.
            QVERIFY(painter.end());
        }
        QVERIFY(!printer->Failed());
        // Only the five bytes that open a PDF are compared, not the drawing.
        QCOMPARE(sharetide::testing::ReadAll(pdf).left(5), QByteArray("%PDF-"));
    }

    void aPrintingLibraryThatCannotBeOpenedIsNamed()
    {
        const QString missing = QStringLiteral("/nonexistent/printing.so");
        try {
            OpenPrintingLibrary(missing);
            QFAIL("a missing library opened");
        } catch (const std::runtime_error& error) {
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(text.startsWith(QStringLiteral("Cannot open the printing library: ")), qPrintable(text));
            QVERIFY2(text.contains(missing), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestPrinter)
#include "test_printer.moc"
