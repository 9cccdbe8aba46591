/*
 * Opens the real modal dialogs of TQtPrompter and plays the user in them. A dialog call blocks
 * until its dialog closes, so a test first arms AnswerNextModal with a callback; the callback runs
 * while the dialog is open, reads or presses controls, and stores what it saw in locals captured
 * by reference. After the call returns, the test checks the handle's Ok() and then compares the
 * stored values and the result. The later tests need no modal dialog: they check filter lists,
 * hints and the way Enter moves the focus directly on widgets.
 */
#include "platform/forms.h"
#include "platform/prompter.h"
#include "platform/qtprinter.h"
#include "windowtest.h"

#include <QtTest>
#include <QUrl>
#include <QDir>
#include <QListView>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

using namespace sharetide;
using sharetide::testing::AnswerNextModal;
using sharetide::testing::TModalAnswer;

// Qt Test runs the private slots as test functions, and a slot named with the suffix _data fills
// the table for the slot of the same name without it. A rename must therefore change both.
class TestPrompter : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    // Presses the button with the caption on the next modal box (or Esc)
    // and records what the box showed.
    struct TSeen {
        QString Title;
        // None of the expected icons is NoIcon, so a box that was never seen cannot pass the icon
        // check.
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QStringList Buttons;
    };

    // The callback keeps a reference to seen, so seen must outlive the modal call. The caption and
    // the escape flag are copied into the callback and may be temporaries.
    static std::shared_ptr<TModalAnswer> AnswerNextBox(const QString& caption, TSeen& seen, bool escape = false)
    {
        return AnswerNextModal<QMessageBox>([caption, &seen, escape](QMessageBox* box) {
            seen.Title = box->windowTitle();
            seen.Icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen.Buttons << b->text();
            // Esc returns before the search for a button, so the caption is ignored then and
            // callers pass an empty one.
            if (escape) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // The text is compared with its mnemonic sign, so a row has to say "&OK" and not "OK".
            // A caption that matches no button clicks nothing here.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == caption)
                    b->click();
        });
    }

private Q_SLOTS:
    void messageBoxesHaveTheirTitlesIconsAndButtons_data()
    {
        // Enumerators travel through the table as int. Qt Test requires the type streamed into a
        // row to match its column exactly, which is why the rows write int{mbOK} or
        // int(TMsgKind::Warning).
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("answer");
        QTest::newRow("warning OK") << int(TMsgKind::Warning) << int{mbOK} << "&OK" << "Warning"
                                    << int(QMessageBox::Warning) << QStringList{QStringLiteral("&OK")} << int{mbOK};
        QTest::newRow("refusal Abort") << int(TMsgKind::Error) << int{mbAbort} << "Abort" << "Error"
                                       << int(QMessageBox::Critical) << QStringList{QStringLiteral("Abort")}
                                       << int{mbAbort};
        QTest::newRow("information") << int(TMsgKind::Information) << int{mbOK} << "&OK" << "Information"
                                     << int(QMessageBox::Information) << QStringList{QStringLiteral("&OK")} << int{mbOK};
        // The button set is an or of flags, while the answer is one flag: pressing "&No" in a box
        // with Yes, No and Cancel must return mbNo alone.
        QTest::newRow("save prompt No") << int(TMsgKind::Confirmation) << (mbYes | mbNo | mbCancel) << "&No"
                                        << "Confirm" << int(QMessageBox::Question)
                                        << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")}
                                        << int{mbNo};
    }

    // Enter takes the default button: the first, or the last when asked.
    void enterGivesTheDefaultButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("save prompt: Yes") << (mbYes | mbNo | mbCancel) << int{mbYes};
        // mbDefaultLast travels in the same int as the buttons but adds no button of its own. It
        // moves the default from the first to the last, so with Yes and No the Enter key gives No.
        QTest::newRow("replace another program's file: No") << (mbYes | mbNo | mbDefaultLast) << int{mbNo};
    }

    void enterGivesTheDefaultButton()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        TQtPrompter prompter;
        // The answer has to be armed before MessageBox is called, because that call does not
        // return until something closes the box.
        const auto answered = AnswerNextModal<QMessageBox>([](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_Return);
        });
        const TMsgButton pressed = prompter.MessageBox(nullptr, TMsgKind::Confirmation, QStringLiteral("text"), buttons);
        // A failure inside the callback is reported first, with its own text. Otherwise it would
        // show up as a puzzling mismatch of the returned button.
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(int{pressed}, answer);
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
        TQtPrompter prompter;
        TSeen seen;
        const auto answered = AnswerNextBox(press, seen);
        // The table's int becomes a TMsgKind again here; the kind alone decides the title and the
        // icon expected in the row.
        const TMsgButton pressed = prompter.MessageBox(nullptr, static_cast<TMsgKind>(kind), QStringLiteral("text"), buttons);
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(int{pressed}, answer);
        QCOMPARE(seen.Title, title);
        QCOMPARE(int(seen.Icon), icon);
        // Both lists are sorted before they are compared, so the test asks which buttons are there
        // and not in what order the box lists them. The save prompt becomes "&Cancel", "&No",
        // "&Yes" on both sides.
        QStringList shown = seen.Buttons;
        shown.sort();
        captions.sort();
        QCOMPARE(shown, captions);
    }

    void escapeIsCancelOrTheOnlyButton()
    {
        TQtPrompter prompter;
        TSeen seen;
        // With Yes, No and Cancel present, Esc must count as Cancel, not as the default button
        // Yes.
        auto answered = AnswerNextBox(QString(), seen, true);
        QCOMPARE(int{prompter.MessageBox(nullptr, TMsgKind::Confirmation, QStringLiteral("q"), mbYes | mbNo | mbCancel)},
                 int{mbCancel});
        QVERIFY2(answered->Ok(), answered->Failure());
        // An armed answer serves one modal dialog, so the second box needs a new one. Its only
        // button is Abort, and Esc must return that although it is no cancel button.
        answered = AnswerNextBox(QString(), seen, true);
        QCOMPARE(int{prompter.MessageBox(nullptr, TMsgKind::Error, QStringLiteral("q"), mbAbort)}, int{mbAbort});
        QVERIFY2(answered->Ok(), answered->Failure());
    }

    void aLongPathMakesABoxOfReadableSize()
    {
        TQtPrompter prompter;
        QString path;
        // The piece has 24 characters, so the loop stops after 209 of them with a path of 5016
        // characters and no spaces at which a label could wrap.
        while (path.size() < 5000)
            path += QStringLiteral("/folder-with-a-long-name");
        QSize seen;
        QString shown;
        const auto answered = AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
            // The size hint is the room the layout asks for, so it shows the effect of the long
            // text whatever size the window system gives the box.
            seen = box->sizeHint();
            // U+200B is the zero width space, an invisible place where a line may break. Removing
            // it lets the checks below compare plain text; text() returns a copy, so the box
            // itself does not change.
            shown = box->text().remove(QChar(0x200B));
            box->accept();
        });
        prompter.MessageBox(nullptr, TMsgKind::Error, QStringLiteral("Cannot open file ") + path, mbOK);
        QVERIFY2(answered->Ok(), answered->Failure());
        // The limits are in pixels, and the message prints the size found, since a bare false
        // would not tell which side is too large.
        QVERIFY2(seen.height() < 400 && seen.width() < 1200, qPrintable(QStringLiteral("%1 x %2").arg(seen.width()).arg(seen.height())));
        QVERIFY(shown.startsWith(QStringLiteral("Cannot open file /folder")));
        // U+2026 is the ellipsis. With the checks before and after it, this means that the path is
        // cut in the middle: the words of the message, the start of the path and its last folder
        // stay readable.
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.endsWith(QStringLiteral("long-name")));
    }

    void openDialogListsEveryFileAndOpensANameAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");
        // The folder holds "plain" and "fund.trx". "plain" exists as typed and must not turn into
        // "plain.trx", while "fund" does not exist and is found only with the default extension.
        QTest::newRow("a name without an extension") << "plain" << "plain";
        QTest::newRow("the extension added") << "fund" << "fund.trx";
        QTest::newRow("the name in full") << "fund.trx" << "fund.trx";
    }

    void openDialogListsEveryFileAndOpensANameAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        // The files must be on disk before the dialog opens. Each QFile closes at the end of its
        // turn of the loop, which also flushes its one byte.
        for (const char* name : {"plain", "fund.trx"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        TFileDialogRequest request;
        request.Title = QStringLiteral("Open");
        request.Filter = QStringLiteral("All Files (*.*)|*.*|Fund Files (*.trx)|*.trx");
        // The callback selects the first filter itself before it reads the listing, so the list of
        // files it checks does not depend on this index.
        request.FilterIndex = 2;
        request.DefaultExt = QStringLiteral("trx");
        request.FileMustExist = true;
        // These results live outside the callback because a failed QVERIFY or QCOMPARE leaves only
        // the function it stands in. Compared after the call, they end the test itself.
        QStringList filtersShown;
        QStringList listedUnderAll;
        bool columnsWhole = false;
        const auto answered = AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
            dialog->setDirectory(dir.path());
            // The object names are those of Qt's own file dialog, so the lookups work only when
            // the prompter shows that one and not the platform's native dialog.
            auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // Without the combo box the loop does not run and the list stays empty, which fails
            // the comparison later instead of crashing here.
            for (int i = 0; filters && i < filters->count(); ++i)
                filtersShown << filters->itemText(i);
            dialog->selectNameFilter(dialog->nameFilters().at(0));
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            // The file system model reads a folder in the background, so its rows arrive after
            // setDirectory returns. Reading them without this wait could find an empty or
            // half-filled list.
            QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) == 2, 5000);
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                listedUnderAll << view->model()->index(r, 0, view->rootIndex()).data().toString();
            listedUnderAll.sort();
            // Every column gets the room its texts need.
            columnsWhole = true;
            // Column 0, the name, is left out and the others are measured row by row. One cell
            // that is too narrow turns the flag false, and the conjunction keeps it false.
            for (int c = 1; c < view->header()->count(); ++c)
                for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                    columnsWhole = columnsWhole
                                   && view->columnWidth(c)
                                          >= view->sizeHintForIndex(view->model()->index(r, c, view->rootIndex())).width();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(typed);
            // Return in the name edit accepts the dialog as a user would, so the text goes through
            // the dialog's own handling of typed names.
            QTest::keyClick(name, Qt::Key_Return);
        });
        TQtPrompter prompter;
        const auto chosen = prompter.OpenFileName(nullptr, request);
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(filtersShown, (QStringList{QStringLiteral("All Files (*.*)"), QStringLiteral("Fund Files (*.trx)")}));
        // Under "*.*" even "plain" must be listed, although its name has no dot.
        QCOMPARE(listedUnderAll, (QStringList{QStringLiteral("fund.trx"), QStringLiteral("plain")}));
        QVERIFY(columnsWhole);
        QVERIFY(chosen);
        // The folder is a temporary one with a different path in each run, so only the file name
        // is compared.
        QCOMPARE(QFileInfo(*chosen).fileName(), opened);
    }

    void saveDialogGivesANameTheChosenKindsExtension_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("the first kind") << 0 << "out" << "out.csv";
        QTest::newRow("the second kind chosen") << 1 << "out" << "out.qif";
        // The pattern "*.*" gives no extension to add, so DefaultExt decides and "out" becomes
        // "out.csv".
        QTest::newRow("every file: the default") << 2 << "out" << "out.csv";
        // The chosen kind is QIF, yet "out.ofx" must not become "out.ofx.qif" or "out.qif".
        QTest::newRow("an extension typed stays") << 1 << "out.ofx" << "out.ofx";
    }

    void saveDialogGivesANameTheChosenKindsExtension()
    {
        QFETCH(int, downs);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        TFileDialogRequest request;
        request.Title = QStringLiteral("Export");
        request.Filter = QStringLiteral("CSV Files (*.csv)|*.csv|QIF Files (*.qif)|*.qif|All Files (*.*)|*.*");
        request.DefaultExt = QStringLiteral("csv");
        const auto answered = AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
            dialog->setDirectory(dir.path());
            auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // A key press changes the item and emits the combo box's activated signal, as a user's
            // choice does; setCurrentIndex would leave out that signal. Two presses lead from CSV
            // past QIF to All Files.
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(filters, Qt::Key_Down);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        TQtPrompter prompter;
        // The temporary folder is empty, so no question about replacing a file can open on top of
        // the dialog.
        const auto chosen = prompter.SaveFileName(nullptr, request);
        QVERIFY2(answered->Ok(), answered->Failure());
        QVERIFY(chosen);
        QCOMPARE(QFileInfo(*chosen).fileName(), saved);
    }

    void printSetupIsTitledSoAndPrintsNothing()
    {
        QString title;
        QString accept;
        const auto answered = AnswerNextModal<QPrintDialog>([&](QPrintDialog* dialog) {
            title = dialog->windowTitle();
            // The button is found by its role and not by its caption, because the caption is what
            // the test wants to know.
            for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
                for (QAbstractButton* button : box->buttons())
                    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        accept = button->text();
            dialog->reject();
        });
        TQtPrinter printer;
        TQtPrompter prompter;
        // The callback rejects the dialog, so PrinterSetup must report false.
        QVERIFY(!prompter.PrinterSetup(nullptr, printer));
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(title, QStringLiteral("Print Setup"));
        QCOMPARE(accept, QStringLiteral("&OK"));
    }

    void theSidebarShowsPlacesUnderTheirOwnNames()
    {
        QTemporaryDir dir;
        const QString backups = dir.filePath(QStringLiteral("backups"));
        // The place must be a real folder: the file system model then delivers details for it, and
        // that late delivery is what the test waits for.
        QVERIFY(QDir().mkpath(backups));
        TFileDialogRequest request;
        request.Title = QStringLiteral("Open");
        request.Filter = QStringLiteral("All Files (*.*)|*.*");
        request.Places.push_back({QStringLiteral("Backups"), backups});
        QString shown;
        const auto answered = AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
            auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
            // A failure here leaves only the callback; it reaches the test through
            // answered->Failure().
            QVERIFY(sidebar);
            // The row is found by the URL it stores under Qt::UserRole + 1, since its shown name
            // is the very thing that may change. No matching row gives an empty string.
            const auto nameOfPlace = [sidebar, &backups] {
                for (int r = 0; r < sidebar->model()->rowCount(); ++r) {
                    const QModelIndex index = sidebar->model()->index(r, 0);
                    if (index.data(Qt::UserRole + 1).toUrl().toLocalFile() == backups)
                        return index.data().toString();
                }
                return QString();
            };
            // The folder's details arrive late and name it again; the
            // program's name must come back at once.
            QTest::qWait(300);
            (void)QTest::qWaitFor([&] { return nameOfPlace() == QLatin1String("Backups"); }, 2000);
            // The name is read again even when the wait ran out, so the comparison at the end can
            // show which name was there instead.
            shown = nameOfPlace();
            dialog->reject();
        });
        TQtPrompter prompter;
        QVERIFY(!prompter.OpenFileName(nullptr, request));
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(shown, QStringLiteral("Backups"));
        // The place was this dialog's only: later dialogs do not keep it.
        QFileDialog later;
        // Qt keeps the sidebar of its own file dialog between dialogs. A native dialog would have
        // no such list to give, and the check below would pass without testing anything.
        later.setOption(QFileDialog::DontUseNativeDialog);
        QVERIFY(!later.sidebarUrls().contains(QUrl::fromLocalFile(backups)));
    }

    // The font chooser inside the frame must not close alone and leave an
    // empty frame: Esc cancels the whole dialog and Enter chooses, from
    // wherever in it the focus is.
    void fontDialogKeysActOnTheWholeDialog_data()
    {
        QTest::addColumn<QString>("focus");  // a control of the chooser
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Esc in an edit") << "edit" << int(Qt::Key_Escape) << false;
        QTest::newRow("Esc in a list") << "list" << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter in an edit") << "edit" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter in a list") << "list" << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter in an edit") << "edit" << int(Qt::Key_Enter) << true;
    }

    void fontDialogKeysActOnTheWholeDialog()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, chosen);
        // Starts false, so the test fails if the callback stops before it reaches the key press.
        bool chooserStayed = false;
        // The modal window is the frame, a plain QDialog; the font chooser is one of its children,
        // so the callback has to look for it inside.
        const auto answered = AnswerNextModal<QDialog>([&](QDialog* frame) {
            auto* chooser = frame->findChild<QFontDialog*>();
            QVERIFY(chooser);
            QWidget* control = nullptr;
            for (QWidget* w : chooser->findChildren<QWidget*>()) {
                const bool kind = focus == QStringLiteral("edit") ? qobject_cast<QLineEdit*>(w) != nullptr
                                                                  : qobject_cast<QListView*>(w) != nullptr;
                // Only a visible control can take the focus, and a hidden one such as the list of
                // a closed combo box must not be picked. The first match is kept.
                if (kind && w->isVisible() && !control)
                    control = w;
            }
            QVERIFY2(control, qPrintable(focus));
            control->setFocus();
            // A keyboard reports the Enter of its number pad with the keypad modifier, so the
            // simulated press carries it too.
            const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            QTest::keyClick(control, static_cast<Qt::Key>(key), mods);
            // isHidden() asks whether the chooser itself was hidden. isVisible() would not do,
            // because it is also false once the whole frame has closed, which is the right outcome
            // here.
            chooserStayed = !chooser->isHidden();
        });
        TQtPrompter prompter;
        const auto choice = prompter.ChooseFont(nullptr, TFontChoice{QFont(), QColor(Qt::red)});
        QVERIFY2(answered->Ok(), answered->Failure());
        QVERIFY(chooserStayed);
        QCOMPARE(choice.has_value(), chosen);
        // Enter without any other change must hand back the colour that went in.
        if (choice)
            QCOMPARE(choice->Color, QColor(Qt::red));
    }

    void filterListsBecomeNameFilters()
    {
        // The list holds pairs of a label and its patterns. A label that already ends in its
        // patterns in parentheses stays as it is; otherwise they are added, with the semicolons
        // turned into the spaces Qt expects, as in "Text (*.txt *.text)".
        QCOMPARE(NameFilters(QStringLiteral("All Files (*.*)|*.*|Fund Files (*.trx)|*.trx")),
                 (QStringList{QStringLiteral("All Files (*.*)"), QStringLiteral("Fund Files (*.trx)")}));
        QCOMPARE(NameFilters(QStringLiteral("Text|*.txt;*.text")), QStringList{QStringLiteral("Text (*.txt *.text)")});
    }

    void hintsSplitIntoTooltipAndStatusText()
    {
        QWidget w;
        // The bar divides the hint: "Open" becomes the tooltip, and the rest becomes the status
        // text with its leading space kept. A hint without a bar, as for the action below, is
        // status text as a whole.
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
        // The owner is declared before the dialog so that the dialog is destroyed first. The other
        // way round, the owner would delete a child that lives on the stack.
        TOwner owner;
        QDialog dialog(&owner);
        auto* edit = new QLineEdit(&dialog);
        SetHint(edit, QStringLiteral(" Enter date the transaction occurred"));
        // Qt hands an unhandled status tip from a widget to its parent but stops at a window, and
        // the dialog is one. Without this call the tip would end there.
        ForwardHintsToOwner(&dialog);
        QStatusTipEvent tip(edit->statusTip());
        // sendEvent delivers before it returns, so the owner's record can be checked at once.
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
        auto* check = new QCheckBox(QStringLiteral("Reinvested"), &form);
        auto* radio = new QRadioButton(QStringLiteral("Buy"), &form);
        auto* button = new QPushButton(QStringLiteral("OK"), &form);
        // The casts give the braced list one element type, without which the loop would not
        // compile.
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(hidden), static_cast<QWidget*>(disabled),
                           static_cast<QWidget*>(last), static_cast<QWidget*>(check), static_cast<QWidget*>(radio),
                           static_cast<QWidget*>(button)})
            layout->addWidget(w);
        // The hidden and the disabled edit stand between first and last, so the first Enter has to
        // pass over both.
        hidden->hide();
        disabled->setEnabled(false);
        TEnterMovesFocus::Install(&form);
        form.show();
        // The application has a focus widget only while one of its windows is active, so the
        // checks below would fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), last);
        QTest::keyClick(last, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), check);
        // A check box or a radio button passes Enter on like an edit.
        QTest::keyClick(check, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), radio);
        // Enter must only move on; a check box that also toggled would change data unnoticed.
        QVERIFY(!check->isChecked());
        QTest::keyClick(radio, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), button);
        bool clicked = false;
        connect(button, &QPushButton::clicked, this, [&clicked] { clicked = true; });
        QTest::keyClick(button, Qt::Key_Return);
        // Either result is accepted: the button may take Enter as a click, or do nothing and keep
        // the focus. What must not happen is that Enter moves on without a click.
        QVERIFY2(clicked || QApplication::focusWidget() == button, "a button keeps Enter");
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc include has to follow
// the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_MAIN(TestPrompter)
#include "test_prompter.moc"
