/*
 * Checks the message boxes and form helpers against real Qt widgets. A message box blocks until it
 * is closed, so each test first arms a callback through AnswerNextBox and then calls MessageBox;
 * the callback runs while the box is open, notes what it shows in a TSeen and presses a button or
 * Esc. The returned handle is asked only after MessageBox has come back, and tells whether the
 * answering worked. The remaining tests need no modal box: they call the filter, hint and focus
 * helpers directly and look at the strings, events or focus that result.
 */
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "modal.h"

#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QVBoxLayout>

using namespace sharetide;
using sharetide::testing::AnswerNextModal;
using sharetide::testing::TModalAnswer;

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestDialogs : public QObject {
    Q_OBJECT

private:
    // Presses the button with the caption on the next modal box (or Esc)
    // and records what the box showed.
    struct TSeen {
        QString Title;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        // Captions are appended and never cleared, so a TSeen used for two boxes holds the
        // captions of both. Use a fresh one where the captions are compared.
        QStringList Buttons;
    };

    // Must be called before the box opens. The callback keeps its own copy of the caption but only
    // a reference to seen, so seen has to live until the box has closed.
    static std::shared_ptr<TModalAnswer> AnswerNextBox(const QString& caption, TSeen& seen, bool escape = false)
    {
        return AnswerNextModal<QMessageBox>([caption, &seen, escape](QMessageBox* box) {
            seen.Title = box->windowTitle();
            seen.Icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen.Buttons << b->text();
            // Esc leaves before the search for a button, so the caption is not used then and
            // callers pass an empty one.
            if (escape) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // The caption must match exactly, with the ampersand of its shortcut: "&No" is found,
            // "No" is not. Without a match nothing is clicked here.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == caption)
                    b->click();
        });
    }

private Q_SLOTS:
    void messageBoxesHaveTheirTitlesIconsAndButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("answer");
        // The enum values are turned into int because a row's values must have exactly the type
        // its column was declared with.
        QTest::newRow("warning OK") << int(TMsgKind::Warning) << int{mbOK} << "&OK" << "Warning"
                                    << int(QMessageBox::Warning) << QStringList{QStringLiteral("&OK")} << int{mbOK};
        QTest::newRow("refusal Abort") << int(TMsgKind::Error) << int{mbAbort} << "Abort" << "Error"
                                       << int(QMessageBox::Critical) << QStringList{QStringLiteral("Abort")}
                                       << int{mbAbort};
        QTest::newRow("information") << int(TMsgKind::Information) << int{mbOK} << "&OK" << "Information"
                                     << int(QMessageBox::Information) << QStringList{QStringLiteral("&OK")} << int{mbOK};
        // Several buttons are joined with | into one int, while the answer is the single flag of
        // the pressed button: Yes, No and Cancel are offered, "&No" is pressed and mbNo comes
        // back.
        QTest::newRow("save prompt No") << int(TMsgKind::Confirmation) << (mbYes | mbNo | mbCancel) << "&No"
                                        << "Confirm" << int(QMessageBox::Question)
                                        << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")}
                                        << int{mbNo};
    }

    void messageBoxesHaveTheirTitlesIconsAndButtons()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QStringList, captions);
        QFETCH(int, answer);
        TQtDialogs dialogs;
        TSeen seen;
        const auto answered = AnswerNextBox(press, seen);
        const TMsgButton pressed = dialogs.MessageBox(nullptr, static_cast<TMsgKind>(kind), QStringLiteral("text"), buttons);
        // Checked before the answer, so that a failure to answer the box is reported with its own
        // text and not as a wrong button.
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(int{pressed}, answer);
        QCOMPARE(seen.Title, title);
        QCOMPARE(int(seen.Icon), icon);
        // Both lists are sorted, so only the set of captions counts and not the order in which the
        // box returns its buttons.
        QStringList shown = seen.Buttons;
        shown.sort();
        captions.sort();
        QCOMPARE(shown, captions);
    }

    void escapeIsCancelOrTheOnlyButton()
    {
        TQtDialogs dialogs;
        TSeen seen;
        auto answered = AnswerNextBox(QString(), seen, true);
        QCOMPARE(int{dialogs.MessageBox(nullptr, TMsgKind::Confirmation, QStringLiteral("q"), mbYes | mbNo | mbCancel)},
                 int{mbCancel});
        QVERIFY2(answered->Ok(), answered->Failure());
        // The first answer served the first box only, so the second box needs a new one. With
        // Abort as its single button, Esc has to give mbAbort.
        answered = AnswerNextBox(QString(), seen, true);
        QCOMPARE(int{dialogs.MessageBox(nullptr, TMsgKind::Error, QStringLiteral("q"), mbAbort)}, int{mbAbort});
        QVERIFY2(answered->Ok(), answered->Failure());
    }

    void filterListsBecomeNameFilters()
    {
        // A label that already shows its pattern is taken as it is; "Text" has none, so its
        // patterns are added in brackets, with blanks in place of the semicolons.
        QCOMPARE(NameFilters(QStringLiteral("All Files (*.*)|*.*|Fund Files (*.trx)|*.trx")),
                 (QStringList{QStringLiteral("All Files (*.*)"), QStringLiteral("Fund Files (*.trx)")}));
        QCOMPARE(NameFilters(QStringLiteral("Text|*.txt;*.text")), QStringList{QStringLiteral("Text (*.txt *.text)")});
    }

    void hintsSplitIntoTooltipAndStatusText()
    {
        QWidget w;
        // The text before the bar becomes the tooltip and the rest the status text, whose leading
        // blank is kept. Without a bar, as for the action below, the whole text is the status
        // text.
        SetHint(&w, QStringLiteral("Open| Opens existing fund account"));
        QCOMPARE(w.toolTip(), QStringLiteral("Open"));
        QCOMPARE(w.statusTip(), QStringLiteral(" Opens existing fund account"));
        QAction a(nullptr);
        SetHint(&a, QStringLiteral(" Creates a new fund account"));
        QCOMPARE(a.statusTip(), QStringLiteral(" Creates a new fund account"));
    }

    void aDialogsHintsReachItsOwnersStatusLine()
    {
        // The owner records the status tips that reach it.
        class TOwner : public QWidget {
        public:
            QString Seen;

        protected:
            bool event(QEvent* event) override
            {
                if (event->type() == QEvent::StatusTip)
                    Seen = static_cast<QStatusTipEvent*>(event)->tip();
                return QWidget::event(event);
            }
        };
        TOwner owner;
        QDialog dialog(&owner);
        auto* edit = new QLineEdit(&dialog);
        SetHint(edit, QStringLiteral(" Enter date the transaction occurred"));
        ForwardHintsToOwner(&dialog);
        // Qt hands an unhandled status tip up through the parents but stops at a window, here the
        // dialog. The owner therefore sees it only because ForwardHintsToOwner passes it on.
        QStatusTipEvent tip(edit->statusTip());
        QCoreApplication::sendEvent(edit, &tip);
        QCOMPARE(owner.Seen, QStringLiteral(" Enter date the transaction occurred"));
    }

    void enterMovesTheFocusLikeTab()
    {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* first = new QLineEdit(&form);
        auto* hidden = new QLineEdit(&form);
        auto* disabled = new QLineEdit(&form);
        auto* last = new QLineEdit(&form);
        auto* button = new QPushButton(QStringLiteral("OK"), &form);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(hidden), static_cast<QWidget*>(disabled),
                           static_cast<QWidget*>(last), static_cast<QWidget*>(button)})
            layout->addWidget(w);
        // The two fields between first and last cannot take the focus, so Enter has to step over
        // both of them.
        hidden->hide();
        disabled->setEnabled(false);
        TEnterMovesFocus::Install(&form);
        form.show();
        // QApplication::focusWidget() reports a widget only while its window is active, so the
        // test cannot go on before that.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), last);
        // The keypad sends Key_Enter and the main keyboard Key_Return; both must move the focus.
        QTest::keyClick(last, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), button);
        bool clicked = false;
        connect(button, &QPushButton::clicked, this, [&clicked] { clicked = true; });
        QTest::keyClick(button, Qt::Key_Return);
        // Either outcome passes, because a push button outside a dialog is not an auto-default
        // button and need not be clicked by Return. What must not happen is that the focus moves
        // on without a click.
        QVERIFY2(clicked || QApplication::focusWidget() == button, "a button keeps Enter");
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, or its meta-object is missing at link time.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
