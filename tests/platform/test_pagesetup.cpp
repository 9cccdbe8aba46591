// The real page-setup dialog of the graph, driven from the keyboard.
#include "windowtest.h"
#include "platform/prompter.h"

#include <QtTest>

#include <QDialog>
#include <QPushButton>
#include <QSpinBox>

using namespace sharetide;
using sharetide::testing::AnswerNextModal;

namespace {

QSpinBox* Figure(QDialog* dialog, const char* name)
{
    // findChild gives null for a name the dialog lacks, and Figures calls value() on the result at
    // once, so all four control names must exist.
    return dialog->findChild<QSpinBox*>(QString::fromLatin1(name));
}

// Replaces the figure in the control with the focus and leaves it with Enter.
void Type(QDialog* dialog, const char* text)
{
    // Read anew on each call: Enter has moved the focus on by then, so calls in a row fill the
    // controls one after another.
    QWidget* control = dialog->focusWidget();
    // Selecting the old figure makes the typed digits replace it instead of joining it.
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(control, QString::fromLatin1(text));
    QTest::keyClick(control, Qt::Key_Return);
}

// Left, top, width and height, in whole percent of the page: 0.1 shows as 10.
QList<int> Figures(QDialog* dialog)
{
    return {Figure(dialog, "txtLeft")->value(), Figure(dialog, "txtTop")->value(), Figure(dialog, "txtWidth")->value(),
            Figure(dialog, "txtHeight")->value()};
}

} // namespace

class TestPageSetup : public sharetide::testing::TWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void theUserTypesThePlaceOnThePage()
    {
        TQtPrompter prompter;
        QList<int> offered, afterLeft;
        int widthLimit = 0;
        bool previewFollowed = false;
        // Must be set up before GraphPageSetup, which returns only once the dialog is closed. A
        // failed check in here leaves the lambda, not the test.
        const auto answer = AnswerNextModal<QDialog>([&](QDialog* dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Page Setup for Graph"));
            offered = Figures(dialog);
            QWidget* preview = dialog->findChild<QWidget*>(QStringLiteral("pnlPreview"));
            QVERIFY(preview);
            const QImage before = preview->grab().toImage();
            QCOMPARE(dialog->focusWidget(), Figure(dialog, "txtLeft"));
            // Moving the graph right narrows it to what is left of the page.
            Type(dialog, "30");
            afterLeft = Figures(dialog);
            widthLimit = Figure(dialog, "txtWidth")->maximum();
            previewFollowed = preview->grab().toImage() != before;
            QCOMPARE(dialog->focusWidget(), Figure(dialog, "txtTop"));
            Type(dialog, "20");
            Type(dialog, "60");
            Type(dialog, "40");
            QCOMPARE(dialog->focusWidget(), dialog->findChild<QPushButton*>(QStringLiteral("btnOK")));
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        const auto place = prompter.GraphPageSetup(nullptr, QRectF(0.1, 0.1, 0.8, 0.5), QSizeF(612, 792));
        QVERIFY2(answer->Ok(), answer->Failure());
        QCOMPARE(offered, (QList<int>{10, 10, 80, 50}));
        // A left of 30 and a width of 80 would pass the right edge, so the width and its limit
        // fall to 100 - 30 = 70. Top and height stay.
        QCOMPARE(afterLeft, (QList<int>{30, 10, 70, 50}));
        QCOMPARE(widthLimit, 70);
        QVERIFY(previewFollowed);
        QVERIFY(place);
        QCOMPARE(*place, QRectF(0.3, 0.2, 0.6, 0.4));
    }

    void escapeKeepsThePlaceAndAPlaceOffThePageIsBroughtOnIt()
    {
        TQtPrompter prompter;
        QList<int> offered;
        const auto answer = AnswerNextModal<QDialog>([&](QDialog* dialog) {
            offered = Figures(dialog);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        });
        // The left of 0.98 is offered as 95, which leaves 5 for the width. 0.5 + 0.7 passes the
        // bottom edge, so the height is cut from 70 to 50. QSizeF() is an invalid size, and the
        // figures are offered all the same.
        const auto place = prompter.GraphPageSetup(nullptr, QRectF(0.98, 0.5, 0.8, 0.7), QSizeF());
        QVERIFY2(answer->Ok(), answer->Failure());
        QCOMPARE(offered, (QList<int>{95, 50, 5, 50}));
        QVERIFY(!place);
    }
};

QTEST_MAIN(TestPageSetup)
#include "test_pagesetup.moc"
