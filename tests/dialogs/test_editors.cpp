/*
 * Drives the transaction editor and the fund information editor through real clicks and keys, then
 * checks what they show and what record they hand back. A typical test loads a record, shows the
 * dialog, types or clicks, presses OK and compares the result with an expected record, for
 * transactions by way of a text description. Text is read when the focus leaves a field, so the
 * helpers move on with Tab or a click before a result is examined. Scripted messages and modal
 * handlers have to be set up before the action that triggers them. The beep counter is reset for
 * each test, while one dialog object is often shown several times on purpose, because some of its
 * state lasts from one showing to the next.
 */
#include "windowtest.h"
#include "dialogs/fedfund.h"
#include "dialogs/fedtrans.h"
#include "model/charset.h"
#include "model/formats.h"
#include "platform/forms.h"
#include "records.h"
#include "regional.h"
#include "widgets.h"

#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusTipEvent>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Lets a whole transaction travel through a QVariant, which the data tables need for a
// TTransaction column. It has to stand at global scope and before the first such use.
Q_DECLARE_METATYPE(sharetide::TTransaction)

using namespace sharetide;
using sharetide::testing::AnswerNextModal;
using sharetide::testing::Day;
using sharetide::testing::Enter;
using sharetide::testing::Record;
using sharetide::testing::TFixedToday;
using sharetide::testing::Type;

namespace {

// The shapes of record the transaction editor hands back.
enum TShape { shBuy, shSell, shReinvested, shCash, shMarker };
// Indexed by TShape when the data rows are named, so the order and the count must follow the
// enumeration.
const std::array<const char*, 5> kShapeNames = {"buy", "sell", "reinvested LTCG", "cash dividend", "marker"};

// Builds one consistent record per shape, all dated 15 March 1996. The share counts already equal
// amount divided by price (1000 / 12.5 = 80, 500 / 12.5 = 40, 50 / 12.5 = 4), so OK, which works
// them out again, gives back the same record.
TTransaction ShapeRecord(int shape)
{
    switch (shape) {
    case shBuy:
        return Record(ttBuy, 1996, 3, 15, 1000, 12.5, 80);
    case shSell:
        return Record(ttSell, 1996, 3, 15, 500, 12.5, 40);
    case shReinvested:
        return Record(ttLongTermCG, 1996, 3, 15, 50, 12.5, 4);
    case shCash:
        // The last argument clears the reinvested mark, which the other shapes leave set by
        // omitting it. A cash payment buys nothing, so price and shares are 0 as well.
        return Record(ttDividend, 1996, 3, 15, 50, 0, 0, 0);
    default:
        // A marker carries only a price. An unlisted shape number would land here too.
        return Record(ttNAVMarker, 1996, 3, 15, 0, 14.25, 0);
    }
}

// Turns a record into text so that one comparison covers six fields and a failure prints both
// records in full. Seventeen significant digits tell any two different doubles apart. The date
// gets one decimal, enough to notice when a quarter of a day is lost, but not a difference of a
// few hundredths.
QString Describe(const TTransaction& t)
{
    return QStringLiteral("type %1, day %2, amount %3, price %4, shares %5, reinvested %6")
        .arg(t.TransType)
        .arg(t.Date, 0, 'f', 1)
        .arg(t.DollarAmount.ToDouble(), 0, 'g', 17)
        .arg(t.SharePrice.ToDouble(), 0, 'g', 17)
        .arg(t.NumberShares.ToDouble(), 0, 'g', 17)
        .arg(t.Reinvested);
}

// Searches the whole widget tree below the dialog by object name. The result is null if no child
// has both that name and that type, and the dialog keeps ownership of what is returned.
template <class T>
T* Child(const QWidget& dialog, const QString& name)
{
    return dialog.findChild<T*>(name);
}

QLineEdit* Edit(const QWidget& dialog, const QString& name)
{
    return Child<QLineEdit>(dialog, name);
}

QPushButton* Button(const QWidget& dialog, const char* name)
{
    return Child<QPushButton>(dialog, QString::fromLatin1(name));
}

TRadioGroup* Group(const QWidget& dialog, const char* name)
{
    return Child<TRadioGroup>(dialog, QString::fromLatin1(name));
}

QCheckBox* Reinvest(const QWidget& dialog)
{
    return Child<QCheckBox>(dialog, QStringLiteral("chkReinvest"));
}

// Presses a button or ticks a box where its text is, as a user's click does.
void Click(QAbstractButton* button)
{
    // Six pixels from the left edge lies on the indicator or the caption. Radio buttons and check
    // boxes react only over their contents, so a click in the middle of a wide one with a short
    // caption could miss.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Into the field and out again with Tab, typing nothing.
void Pass(QLineEdit* edit)
{
    // The mouse reason keeps the line edit from selecting its text, as it does when entered by
    // Tab. Leaving with Tab is what makes the dialog look at the field.
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Clicks the type, types the amount and the price (an empty text: none) and
// sets the check mark last, as the user would in that order.
void Fill(const QWidget& dialog, int type, const QString& amount, const QString& price, bool reinvested)
{
    // The type comes first because it decides which fields are visible, and a hidden field cannot
    // be typed into. The price has to precede the check mark for the same reason: clearing the
    // mark of a distribution hides the price.
    Click(Group(dialog, "radioTransType")->Item(type));
    if (!amount.isEmpty())
        Enter(Edit(dialog, QStringLiteral("txtDollarAmount")), amount);
    if (!price.isEmpty())
        Enter(Edit(dialog, QStringLiteral("txtSharePrice")), price);
    // A click toggles, so it is sent only when the state differs. Buys and sales have no visible
    // box to click, so their callers pass the state the box already has, which is true for the
    // records they start from.
    if (Reinvest(dialog)->isChecked() != reinvested)
        Click(Reinvest(dialog));
}

// Radio buttons are reported by caption and other widgets by object name, so a list of stops can
// read "txtSharePrice", "Buy", "OKBtn" and show which item of the group holds the focus.
QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (auto* radio = qobject_cast<QRadioButton*>(focus))
        return radio->text();
    return focus->objectName();
}

// Gives the visible ones of five controls in this fixed order, and expected lists have to use the
// same order to compare equal. The dialog must be on screen first, because isVisible() is false
// for a child of a hidden window.
QStringList Visibility(const QWidget& dialog)
{
    QStringList shown;
    for (const char* name : {"lblDollarAmount", "txtDollarAmount", "lblSharePrice", "txtSharePrice", "chkReinvest"})
        if (Child<QWidget>(dialog, QString::fromLatin1(name))->isVisible())
            shown << QString::fromLatin1(name);
    return shown;
}

} // namespace

// The status-line texts that reach a window.
class THintCatcher : public QObject {
public:
    QStringList Tips;

protected:
    // Sees each event sent to the watched widget before the widget does. Returning false lets the
    // event go on, so watching does not change what the widget does with it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is checked before the cast, since only a status tip event has a tip() to read.
        if (event->type() == QEvent::StatusTip)
            Tips << static_cast<QStatusTipEvent*>(event)->tip();
        return false;
    }
};

// Each test builds the dialog it needs and works it through the file's helpers. Message boxes go
// to the base class's m_prompter, where a test can announce the message it expects and count the
// ones asked.
class TestEditors : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    // Beeps heard since init(). Tests compare it exactly, so one refusal that beeped twice would
    // fail.
    int m_beeps = 0;
    // The sound that was installed before the test, kept so that cleanup() can put it back.
    std::function<void()> m_sound;

    // Transactions are loaded separately with SetTransaction(), so a test can look at the dialog
    // before its first record or show it several times. The dialog asks its questions through the
    // prompter, which therefore has to live as long as the dialog is worked.
    std::unique_ptr<TfrmEdTrans> NewEdTrans(const TRegionalSettings& settings = testing::UnitedStates())
    {
        return std::make_unique<TfrmEdTrans>(*m_prompter, settings);
    }

    std::unique_ptr<TfrmEdFund> NewEdFund()
    {
        return std::make_unique<TfrmEdFund>();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row. It hides the base
    // class's slot of the same name, so that one has to be called by hand.
    void init()
    {
        TWindowTest::init();
        m_beeps = 0;
        // SetBeepSound() hands back the sound it replaces. The new one only counts, and it
        // captures this object, so it must not stay installed after the test.
        m_sound = SetBeepSound([this] { ++m_beeps; });
    }

    void cleanup()
    {
        // Puts the old sound back before the base class cleans up, so no counter bound to this
        // object is left behind.
        SetBeepSound(m_sound);
        TWindowTest::cleanup();
    }

    // ---- the transaction editor: the form

    void transactionEditorStandsAsTheFormPlacesIt()
    {
        auto dialog = NewEdTrans();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Transaction Editor"));
        QCOMPARE(dialog->size(), QSize(426, 222));
        // With neither a close button nor a system menu on the frame, leaving the dialog is a
        // matter of OK, Cancel or Esc.
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(dialog->font().bold());

        // One expected control. A rectangle without width and height marks a label that sizes
        // itself by its font, so only its position can be fixed in the table.
        struct TControl {
            const char* Name;
            QString Text;
            QRect Place;  // labels: only the top-left corner counts
            QString Hint;
        };
        const std::vector<TControl> controls = {
            {"lblDate", QStringLiteral("Date (mm/dd/yy)"), QRect(16, 16, 0, 0), {}},
            {"txtDate", {}, QRect(16, 32, 118, 20), QStringLiteral(" Enter date the transaction occurred")},
            {"lblDollarAmount", QStringLiteral("Dollar Amount"), QRect(16, 64, 0, 0), {}},
            {"txtDollarAmount", {}, QRect(16, 80, 118, 20),
             QStringLiteral(" Enter transaction purchase price, sell price or distribution that fund paid")},
            {"lblSharePrice", QStringLiteral("Share Price"), QRect(16, 112, 0, 0), {}},
            {"txtSharePrice", {}, QRect(16, 128, 118, 20),
             QStringLiteral(" Enter share price of mutual fund at date of transaction")},
            {"radioTransType", QStringLiteral("Type"), QRect(152, 13, 145, 156),
             QStringLiteral(" Select the type of transaction")},
            {"chkReinvest", QStringLiteral("Reinvested"), QRect(314, 96, 103, 20),
             QStringLiteral(" Check if distribution was invested back into fund")},
            {"OKBtn", QStringLiteral("OK"), QRect(314, 14, 101, 27), {}},
            {"CancelBtn", QStringLiteral("Cancel"), QRect(314, 52, 101, 26), {}},
            {"lblNAVNote",
             QStringLiteral("*N.A.V. (Net Asset Value) Markers represent the share price of the mutual fund at the "
                            "date specified."),
             QRect(16, 176, 399, 41), {}},
        };
        for (const TControl& c : controls) {
            auto* w = Child<QWidget>(*dialog, QString::fromLatin1(c.Name));
            QVERIFY2(w, c.Name);
            // The dialog is not on screen yet, so isVisible() would be false for every control.
            // isHidden() tells whether a control was hidden explicitly.
            QVERIFY2(!w->isHidden(), c.Name);
            // QRect(16, 16, 0, 0) counts as empty and compares the position alone, while QRect(16,
            // 32, 118, 20) compares the full geometry.
            if (c.Place.isEmpty())
                QCOMPARE(w->pos(), c.Place.topLeft());
            else
                QCOMPARE(w->geometry(), c.Place);
            // Stays empty for the line edits, which match none of the casts below. That agrees
            // with the empty caption in their rows.
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                text = button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                text = group->title();
            QCOMPARE(text, c.Text);
            QCOMPARE(w->statusTip(), c.Hint);
        }
        for (const char* name : {"txtDate", "txtDollarAmount", "txtSharePrice"})
            QCOMPARE(Edit(*dialog, QString::fromLatin1(name))->maxLength(), 15);

        // The order matters beyond the captions: other tests use the transaction type itself as
        // the index of its item, as in Item(ttSell).
        const QStringList items = {QStringLiteral("Buy"),           QStringLiteral("Sell"),
                                   QStringLiteral("Dividend"),      QStringLiteral("Short Term C.G."),
                                   QStringLiteral("Long Term C.G."), QStringLiteral("N.A.V. Marker*")};
        TRadioGroup* types = Group(*dialog, "radioTransType");
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(types->Item(i)->text(), items.at(i));
        // State before any record was loaded: Buy selected and the mark clear. The opening tests
        // below depend on the clear mark.
        QCOMPARE(types->ItemIndex(), int(ttBuy));
        QVERIFY(!Reinvest(*dialog)->isChecked());
        QVERIFY(!Button(*dialog, "OKBtn")->icon().isNull());

        // Whatever font stands in, no text is cut: each caption has the
        // room it asks for, and the note's lines fit its box.
        dialog->SetTransaction(ShapeRecord(shReinvested));
        // The reinvested gain is the shape that shows both fields and the check box together, so
        // the room for captions is measured with everything in view.
        QVERIFY(ShowActive(*dialog));
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(button->text()).arg(button->width()).arg(button->sizeHint().width())));
            QVERIFY2(button->height() >= button->minimumSizeHint().height(), qPrintable(button->text()));
        }
        auto* note = Child<QLabel>(*dialog, QStringLiteral("lblNAVNote"));
        // heightForWidth() gives the height the wrapped note needs at its present width, so a
        // wider font that adds a line fails here.
        QVERIFY(note->heightForWidth(note->width()) <= note->height());
    }

    // ---- opening: the fields that show follow the record, and the share
    // price follows the check mark as its last change left it

    void opensInTheStateOfTheRecord_data()
    {
        QTest::addColumn<QList<int>>("before");  // shapes shown (and cancelled) before
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("shown");

        // All five controls in the order Visibility() reports them. The lambda below removes names
        // from a copy, which keeps that order.
        const QStringList all = {QStringLiteral("lblDollarAmount"), QStringLiteral("txtDollarAmount"),
                                 QStringLiteral("lblSharePrice"), QStringLiteral("txtSharePrice"),
                                 QStringLiteral("chkReinvest")};
        const auto without = [&](std::initializer_list<const char*> hidden) {
            QStringList shown = all;
            for (const char* name : hidden)
                shown.removeAll(QString::fromLatin1(name));
            return shown;
        };
        // Pairs each of the five shapes with six histories: a new dialog (-1) or one earlier
        // showing of each shape. That makes 30 rows, to which two longer histories are added
        // below.
        for (int shape = shBuy; shape <= shMarker; ++shape) {
            for (int before = -1; before <= shMarker; ++before) {
                const QList<int> history = before < 0 ? QList<int>() : QList<int>{before};
                // The mark has never changed while every earlier showing was
                // of a cash distribution: nothing has hidden the share price.
                const bool markNeverChanged = before < 0 || before == shCash;
                QStringList shown;
                switch (shape) {
                case shBuy:
                case shSell:
                    // Buys and sales always have a price and no choice about reinvesting, so just
                    // the box goes.
                    shown = without({"chkReinvest"});
                    break;
                case shReinvested:
                    shown = all;
                    break;
                case shCash:
                    // A new dialog has the mark clear, and a cash dividend leaves it clear, so no
                    // change occurs and the price stays visible. After a buy the mark is set;
                    // loading the cash dividend then clears it, and that change hides the price.
                    // Hence "cash dividend after creation" shows five controls and "cash dividend
                    // after buy" three.
                    shown = markNeverChanged ? all : without({"lblSharePrice", "txtSharePrice"});
                    break;
                default:
                    // Opening a marker leaves the check box visible. Clicking the marker type in
                    // an open dialog hides it, as the rows of clickingATypeShowsItsFields expect.
                    shown = without({"lblDollarAmount", "txtDollarAmount"});
                }
                const QByteArray row = QByteArray(kShapeNames[shape]) + " after "
                                       + (before < 0 ? QByteArray("creation") : QByteArray(kShapeNames[before]));
                QTest::newRow(row.constData()) << history << shape << shown;
            }
        }
        // Repeating the cash dividend still changes no mark, so the price is visible the third
        // time as well.
        QTest::newRow("cash dividend after two cash dividends")
            << QList<int>{shCash, shCash} << int(shCash) << all;
        // The marker sets the mark and the first cash dividend clears it, which hides the price.
        // The second one changes nothing, so the price stays hidden although the record just
        // before was a cash dividend too.
        QTest::newRow("cash dividend after a marker and a cash dividend")
            << QList<int>{shMarker, shCash} << int(shCash) << without({"lblSharePrice", "txtSharePrice"});
    }

    void opensInTheStateOfTheRecord()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, shape);
        QFETCH(QStringList, shown);
        auto dialog = NewEdTrans();
        // The same dialog object goes through the whole history, because what is tested is the
        // state it carries over. Esc closes each showing without the checks that OK makes.
        for (int earlier : before) {
            dialog->SetTransaction(ShapeRecord(earlier));
            QVERIFY(ShowActive(*dialog));
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        }

        const TTransaction record = ShapeRecord(shape);
        dialog->SetTransaction(record);
        QVERIFY(ShowActive(*dialog));
        QCOMPARE(Visibility(*dialog), shown);
        // The item index and the transaction type are the same number, so the type can be compared
        // with the selection directly.
        QCOMPARE(Group(*dialog, "radioTransType")->ItemIndex(), int(record.TransType));
        QCOMPARE(Reinvest(*dialog)->isChecked(), record.Reinvested != 0);
        QCOMPARE(FocusName(), QStringLiteral("txtDate"));
        QCOMPARE(Edit(*dialog, QStringLiteral("txtDate"))->text(), QStringLiteral("03/15/96"));
        // The fields show two decimals for the amount and three for the price: 1000 appears as
        // "1000.00" and 12.5 as "12.500".
        QCOMPARE(Edit(*dialog, QStringLiteral("txtDollarAmount"))->text(),
                 QString::number(record.DollarAmount.ToDouble(), 'f', 2));
        QCOMPARE(Edit(*dialog, QStringLiteral("txtSharePrice"))->text(),
                 QString::number(record.SharePrice.ToDouble(), 'f', 3));

        // Each shape it hands back comes back as it went in, the date read
        // again from the field on the way to OK.
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(Describe(dialog->Transaction()), Describe(record));
    }

    void clickingATypeShowsItsFields_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("checked");

        const QStringList amountAndPrice = {QStringLiteral("lblDollarAmount"), QStringLiteral("txtDollarAmount"),
                                            QStringLiteral("lblSharePrice"), QStringLiteral("txtSharePrice")};
        const QStringList withBox = amountAndPrice + QStringList{QStringLiteral("chkReinvest")};
        // From a clear mark, clicking the marker type sets the mark, shows the price again and
        // hides both the amount and the box.
        QTest::newRow("marker from a cash dividend")
            << int(shCash) << int(ttNAVMarker) << QStringList{QStringLiteral("lblSharePrice"), QStringLiteral("txtSharePrice")}
            << true;
        // Buying always brings shares in, so the click sets the mark that the cash dividend had
        // cleared, and with it the price returns.
        QTest::newRow("buy from a cash dividend") << int(shCash) << int(ttBuy) << amountAndPrice << true;
        QTest::newRow("sell from a marker") << int(shMarker) << int(ttSell) << amountAndPrice << true;
        // The buy was loaded with its mark set, and changing to a type that shows the box does not
        // clear it.
        QTest::newRow("dividend from a buy keeps the mark") << int(shBuy) << int(ttDividend) << withBox << true;
        // Changing from one distribution to another leaves the mark as it was. It is clear here,
        // so the price stays hidden.
        QTest::newRow("long term from a cash dividend keeps no mark")
            << int(shCash) << int(ttLongTermCG)
            << QStringList{QStringLiteral("lblDollarAmount"), QStringLiteral("txtDollarAmount"),
                           QStringLiteral("chkReinvest")}
            << false;
    }

    void clickingATypeShowsItsFields()
    {
        QFETCH(int, shape);
        QFETCH(int, type);
        QFETCH(QStringList, shown);
        QFETCH(bool, checked);
        auto dialog = NewEdTrans();
        // A first showing of a buy makes the cash dividend hide its price.
        dialog->SetTransaction(ShapeRecord(shBuy));
        QVERIFY(ShowActive(*dialog));
        dialog->reject();
        // Loaded into the dialog that has just shown a buy, so for the cash dividend the mark goes
        // from set to clear.
        dialog->SetTransaction(ShapeRecord(shape));
        QVERIFY(ShowActive(*dialog));

        Click(Group(*dialog, "radioTransType")->Item(type));
        QCOMPARE(Visibility(*dialog), shown);
        QCOMPARE(Reinvest(*dialog)->isChecked(), checked);
        QLineEdit* amount = Edit(*dialog, QStringLiteral("txtDollarAmount"));
        // The marker record has an amount of 0, which OK would refuse once the type is a sale.
        // Where the amount is hidden it is neither typed nor needed.
        if (amount->isVisible())
            Enter(amount, QStringLiteral("10"));
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(int(dialog->Transaction().TransType), type);
        // The record stores the mark as exactly 1 or 0, whatever the type.
        QCOMPARE(int(dialog->Transaction().Reinvested), checked ? 1 : 0);
    }

    void aTypeNoItemStandsForSelectsNoneUntilTheUserPicks()
    {
        // Only a damaged file carries such a code.
        auto dialog = NewEdTrans();
        // Showing a marker first hides the amount, so the visibility check below proves that the
        // unknown type brings those fields back and does not merely leave them alone.
        dialog->SetTransaction(ShapeRecord(shMarker));
        QVERIFY(ShowActive(*dialog));
        dialog->reject();
        dialog->SetTransaction(Record(9, 1996, 3, 15, 100, 10, 10));
        QVERIFY(ShowActive(*dialog));
        TRadioGroup* types = Group(*dialog, "radioTransType");
        // The six items stand for the types 0 to 5, so a type of 9 has no item and the selection
        // is empty.
        QCOMPARE(types->ItemIndex(), -1);
        QCOMPARE(Visibility(*dialog).size(), 5);
        // The group is still one stop, on its first item.
        Edit(*dialog, QStringLiteral("txtSharePrice"))->setFocus();
        // The group follows the share price in the tab order. With no item selected there is still
        // one that takes the focus, or keyboard users could not reach the group.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusName(), QStringLiteral("Buy"));
        Click(types->Item(ttSell));
        Click(Button(*dialog, "OKBtn"));
        // Only the type differs from the record that was loaded. The 10 shares fit 100 / 10 again.
        QCOMPARE(Describe(dialog->Transaction()), Describe(Record(ttSell, 1996, 3, 15, 100, 10, 10)));
    }

    // The box acts at the click itself: neither leaving a field nor pressing OK is needed for the
    // price to go and to return.
    void uncheckingReinvestedHidesTheSharePrice()
    {
        auto dialog = NewEdTrans();
        dialog->SetTransaction(ShapeRecord(shReinvested));
        QVERIFY(ShowActive(*dialog));
        QCheckBox* box = Reinvest(*dialog);
        Click(box);
        QVERIFY(!box->isChecked());
        QVERIFY(!Edit(*dialog, QStringLiteral("txtSharePrice"))->isVisible());
        Click(box);
        QVERIFY(Edit(*dialog, QStringLiteral("txtSharePrice"))->isVisible());
    }

    // ---- reading the fields as the focus leaves them

    void unreadableTextGoesBack_data()
    {
        // Each reason quotes the text as typed, except for an empty field, which has nothing to
        // quote and gets wording of its own.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");

        const QString amount = QStringLiteral("txtDollarAmount");
        const QString price = QStringLiteral("txtSharePrice");
        const QString date = QStringLiteral("txtDate");
        // Refused even with United States settings. Digit grouping is not read, so the comma makes
        // the whole text unreadable instead of being skipped.
        QTest::newRow("thousands separator") << amount << QStringLiteral("1,000.00")
                                             << QStringLiteral("1,000.00 is not a number");
        QTest::newRow("currency sign") << amount << QStringLiteral("$1000") << QStringLiteral("$1000 is not a number");
        QTest::newRow("letters after the number") << amount << QStringLiteral("12abc")
                                                  << QStringLiteral("12abc is not a number");
        QTest::newRow("empty amount") << amount << QString() << QStringLiteral("An empty field is not a number");
        // This text does read as a number and is turned down for its size, hence the different
        // reason.
        QTest::newRow("too large for a stored real") << amount << QStringLiteral("1e39")
                                                     << QStringLiteral("1e39 is too large to store");
        QTest::newRow("two decimal points") << price << QStringLiteral("12.5.1")
                                            << QStringLiteral("12.5.1 is not a number");
        // Days are checked against the month: 1996 is a leap year, but its February still ends at
        // 29.
        QTest::newRow("no 30th of February") << date << QStringLiteral("2/30/96")
                                             << QStringLiteral("2/30/96 is not a date (mm/dd/yy)");
        // The month comes first and is not swapped with the day to rescue a date.
        QTest::newRow("no 13th month") << date << QStringLiteral("13/01/96")
                                       << QStringLiteral("13/01/96 is not a date (mm/dd/yy)");
        QTest::newRow("four numbers") << date << QStringLiteral("3/15/96/1")
                                      << QStringLiteral("3/15/96/1 is not a date (mm/dd/yy)");
        // Years of two and of four digits are read, as the table of readable texts shows; five
        // digits are refused rather than cut.
        QTest::newRow("a year of five digits") << date << QStringLiteral("3/15/19960")
                                               << QStringLiteral("3/15/19960 is not a date (mm/dd/yy)");
        QTest::newRow("empty date") << date << QString() << QStringLiteral("An empty field is not a date (mm/dd/yy)");
    }

    // The text goes back, and the user hears and reads why.
    void unreadableTextGoesBack()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        auto dialog = NewEdTrans();
        const TTransaction record = Record(ttBuy, 1996, 3, 15, 250, 12.5, 20);
        dialog->SetTransaction(record);
        QVERIFY(ShowActive(*dialog));
        QLineEdit* edit = Edit(*dialog, field);
        // Taken from the field after loading, so the same test works for amount, price and date in
        // the form the dialog gave them.
        const QString before = edit->text();
        const QString ownTip = edit->toolTip();

        // Types the text and leaves the field. Leaving is the moment at which the text is judged
        // and put back.
        Enter(edit, typed);
        QCOMPARE(edit->text(), before);
        QCOMPARE(m_beeps, 1);
        QCOMPARE(edit->toolTip(), reason);
        // A text that reads brings the field's own tooltip back, silently.
        Enter(edit, before);
        // The count is still 1, so the accepted text added no beep of its own.
        QCOMPARE(m_beeps, 1);
        QCOMPARE(edit->toolTip(), ownTip);
        Click(Button(*dialog, "OKBtn"));
        // The refused text left no trace in the record either: amount, price, date and the 20
        // shares (250 / 12.5) are as loaded.
        QCOMPARE(Describe(dialog->Transaction()), Describe(record));
    }

    void aRefusedTextIsSaidInTheOwnersHintLine()
    {
        QWidget owner;
        THintCatcher hints;
        owner.installEventFilter(&hints);
        // The dialog is a local object with a parent, so it must be declared after its owner. It
        // is then destroyed first and leaves the owner's child list; in the other order the owner
        // would try to delete an object on the stack.
        TfrmEdTrans dialog(*m_prompter, testing::UnitedStates(), &owner);
        dialog.SetTransaction(Record(ttBuy, 1996, 3, 15, 250, 12.5, 20));
        owner.show();
        QVERIFY(ShowActive(dialog));
        Enter(Edit(dialog, QStringLiteral("txtDate")), QStringLiteral("13/01/96"));
        // Only the presence of the reason is required, as other hints may reach the owner during
        // the same steps.
        QVERIFY(hints.Tips.contains(QStringLiteral("13/01/96 is not a date (mm/dd/yy)")));
        dialog.reject();
    }

    void readableTextIsStoredAndShownInItsForm_data()
    {
        QTest::addColumn<bool>("european");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");  // the day number for the date

        const QString amount = QStringLiteral("txtDollarAmount");
        const QString price = QStringLiteral("txtSharePrice");
        const QString date = QStringLiteral("txtDate");
        QTest::newRow("price 12.5") << false << price << QStringLiteral("12.5") << QStringLiteral("12.500") << 12.5;
        QTest::newRow("amount 100") << false << amount << QStringLiteral("100") << QStringLiteral("100.00") << 100.0;
        // Surrounding blanks, a leading plus and an exponent are all read: 1.5e3 is 1500, and the
        // field then shows it in its plain form.
        QTest::newRow("blanks, sign and exponent")
            << false << amount << QStringLiteral(" +1.5e3 ") << QStringLiteral("1500.00") << 1500.0;
        // The field rounds to 12.346, but the record keeps what was typed. The expected value goes
        // through Round48() because the record holds the number in its own precision.
        QTest::newRow("price rounded in the field only")
            << false << price << QStringLiteral("12.3456") << QStringLiteral("12.346") << Round48(12.3456L);
        // Without a year the current one is used. Today is fixed in June 1997, so the result is
        // 1997 although the record loaded is from 1996.
        QTest::newRow("month and day take this year")
            << false << date << QStringLiteral("3/15") << QStringLiteral("03/15/97") << Day(1997, 3, 15);
        // The record holds January 1996. 2003 is 7 years from it and 1903 is 93, so the two digits
        // 03 become 2003.
        QTest::newRow("two-digit year nearest the date held")
            << false << date << QStringLiteral("1/2/03") << QStringLiteral("01/02/03") << Day(2003, 1, 2);
        // The field shows just "99" afterwards. The second pass through it must not turn that into
        // 1999, which the check of the stored day covers.
        QTest::newRow("four-digit year as written")
            << false << date << QStringLiteral("12/31/1899") << QStringLiteral("12/31/99") << Day(1899, 12, 31);
        // From 1996 the year 1976 is 20 years away and 2076 is 80, so 76 becomes 1976.
        QTest::newRow("blanks around the numbers")
            << false << date << QStringLiteral(" 7 / 4 / 76 ") << QStringLiteral("07/04/76") << Day(1976, 7, 4);
        QTest::newRow("decimal comma") << true << price << QStringLiteral("12,5") << QStringLiteral("12,500") << 12.5;
        // With a decimal comma "9.5" is refused and the loaded price of 10 comes back. "10,000" is
        // therefore ten with three decimals, not ten thousand.
        QTest::newRow("decimal point unreadable with a comma")
            << true << price << QStringLiteral("9.5") << QStringLiteral("10,000") << 10.0;
        // The settings change the separator but not the order: the month still comes first, so
        // 3.15.96 is 15 March.
        QTest::newRow("date separator of the settings")
            << true << date << QStringLiteral("3.15.96") << QStringLiteral("03.15.96") << Day(1996, 3, 15);
    }

    void readableTextIsStoredAndShownInItsForm()
    {
        QFETCH(bool, european);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        // A named object, so that the fixed day lasts for the whole test. A temporary would be
        // gone at the end of its own statement.
        const TFixedToday today(Day(1997, 6, 1));
        auto dialog = NewEdTrans(european ? testing::European() : testing::UnitedStates());
        dialog->SetTransaction(Record(ttBuy, 1996, 1, 5, 250, 10, 25));
        QVERIFY(ShowActive(*dialog));
        QLineEdit* edit = Edit(*dialog, field);

        Enter(edit, typed);
        QCOMPARE(edit->text(), shown);
        // Passing through the field again changes nothing.
        Pass(edit);
        QCOMPARE(edit->text(), shown);
        Click(Button(*dialog, "OKBtn"));
        const TTransaction& t = dialog->Transaction();
        // Picks the one value the row is about. Dates compare as day numbers, which is why a
        // single column of doubles can hold all expectations.
        const double value = field == QStringLiteral("txtDate")          ? t.Date
                             : field == QStringLiteral("txtDollarAmount") ? t.DollarAmount.ToDouble()
                                                                          : t.SharePrice.ToDouble();
        QCOMPARE(value, stored);
    }

    // Every one of these dates loses its century in the field. The last row shows "12/31/99",
    // which would become 1999 if the year were taken nearest to today instead of nearest to the
    // date held.
    void passingThroughTheDateNeverChangesIt_data()
    {
        QTest::addColumn<double>("date");
        QTest::newRow("year 1") << Day(1, 1, 1);
        QTest::newRow("1850") << Day(1850, 7, 4);
        QTest::newRow("1949") << Day(1949, 12, 31);
        QTest::newRow("2050") << Day(2050, 1, 1);
        QTest::newRow("9999") << Day(9999, 12, 31);
    }

    void passingThroughTheDateNeverChangesIt()
    {
        QFETCH(double, date);
        const TFixedToday today(Day(1996, 6, 1));
        auto dialog = NewEdTrans();
        TTransaction record = Record(ttBuy, 1996, 1, 1, 100, 10, 10);
        // Set directly, because the row already holds a day number and Record() takes year, month
        // and day.
        record.Date = date;
        dialog->SetTransaction(record);
        QVERIFY(ShowActive(*dialog));
        QLineEdit* edit = Edit(*dialog, QStringLiteral("txtDate"));
        // Unlike Pass(), this types the shown text anew, so the date really is read again. The
        // second round starts from the result of the first and would show a date that drifts.
        for (int pass = 0; pass < 2; ++pass)
            Enter(edit, edit->text());
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(dialog->Transaction().Date, date);
    }

    void passingThroughKeepsDecimalsTheFieldsCannotShow()
    {
        // As another program may have written them.
        auto dialog = NewEdTrans();
        // Both numbers have more decimals than their fields show, and the shares are left at 0 so
        // that the calculation at OK is visible in the result.
        TTransaction record = Record(ttBuy, 1996, 1, 1, 100.005, 12.3456, 0);
        // A quarter of a day, which the date field cannot show and which reading the field again
        // would lose.
        record.Date += 0.25;
        dialog->SetTransaction(record);
        QVERIFY(ShowActive(*dialog));
        QCOMPARE(Edit(*dialog, QStringLiteral("txtSharePrice"))->text(), QStringLiteral("12.346"));
        for (const char* name : {"txtDate", "txtDollarAmount", "txtSharePrice"})
            Pass(Edit(*dialog, QString::fromLatin1(name)));
        Click(Button(*dialog, "OKBtn"));
        // The expected shares come from the exact amount and price. Had the dialog gone by the
        // rounded texts, its amount and price would differ from these.
        record.NumberShares = CalcNumberShares(record.DollarAmount, record.SharePrice);
        QCOMPARE(Describe(dialog->Transaction()), Describe(record));
    }

    // ---- closing

    void okFinishesTheRecordByItsType_data()
    {
        QTest::addColumn<TTransaction>("start");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("reinvested");
        QTest::addColumn<TTransaction>("finished");

        // Starts with no amount, price or shares, so the figures in the finished record come from
        // what the row types. An empty text in a row means that the field is not touched.
        const TTransaction empty = Record(ttBuy, 1996, 1, 2, 0, 0, 0);
        // 1000 / 12.345 is 81.0044..., and the shares are kept to three decimals.
        QTest::newRow("buy 1000 at 12.345 gives 81.004 shares")
            << empty << int(ttBuy) << QStringLiteral("1000") << QStringLiteral("12.345") << true
            << Record(ttBuy, 1996, 1, 2, 1000, 12.345, 81.004);
        // A price of 0 is accepted; the shares become 0 and nothing is divided by it.
        QTest::newRow("buy at a price of 0 gives no shares")
            << empty << int(ttBuy) << QStringLiteral("100") << QStringLiteral("0") << true
            << Record(ttBuy, 1996, 1, 2, 100, 0, 0);
        // The type alone says that the shares leave the fund: 500 / 12.5 gives 40, not -40.
        QTest::newRow("a sale's shares are positive")
            << empty << int(ttSell) << QStringLiteral("500") << QStringLiteral("12.5") << true
            << Record(ttSell, 1996, 1, 2, 500, 12.5, 40);
        QTest::newRow("reinvested short term gain")
            << empty << int(ttShortTermCG) << QStringLiteral("50") << QStringLiteral("12.5") << true
            << Record(ttShortTermCG, 1996, 1, 2, 50, 12.5, 4);
        // Without reinvestment the price has no meaning, so a negative one is dropped to 0 instead
        // of being refused. It is typed while the mark is still set, since clearing the mark hides
        // the field.
        QTest::newRow("cash dividend with a negative price keeps none")
            << empty << int(ttDividend) << QStringLiteral("50") << QStringLiteral("-3") << false
            << Record(ttDividend, 1996, 1, 2, 50, 0, 0, 0);
        QTest::newRow("marker with an amount of 0")
            << empty << int(ttNAVMarker) << QString() << QStringLiteral("14.25") << true
            << Record(ttNAVMarker, 1996, 1, 2, 0, 14.25, 0);
        // The amount of 100 is hidden by the type and cannot be emptied by the user, so OK has to
        // clear it.
        QTest::newRow("marker drops the amount it was opened with")
            << Record(ttBuy, 1996, 1, 2, 100, 10, 10) << int(ttNAVMarker) << QString() << QStringLiteral("9")
            << true << Record(ttNAVMarker, 1996, 1, 2, 0, 9, 0);
        // The loaded flag is 7. The box can only show it as set, and OK stores 1 for it. The 0
        // shares become 60 / 12 = 5 although nothing was typed.
        QTest::newRow("a damaged flag reads as the box shows it")
            << Record(ttDividend, 1996, 1, 2, 60, 12, 0, 7) << int(ttDividend) << QString() << QString() << true
            << Record(ttDividend, 1996, 1, 2, 60, 12, 5);
    }

    void okFinishesTheRecordByItsType()
    {
        QFETCH(TTransaction, start);
        QFETCH(int, type);
        QFETCH(QString, amount);
        QFETCH(QString, price);
        QFETCH(bool, reinvested);
        QFETCH(TTransaction, finished);
        auto dialog = NewEdTrans();
        dialog->SetTransaction(start);
        QVERIFY(ShowActive(*dialog));

        Fill(*dialog, type, amount, price, reinvested);
        // The click takes the focus from the last field as well, so a text typed there is read
        // before the record is finished.
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(Describe(dialog->Transaction()), Describe(finished));
    }

    void closeChecksKeepTheDialogOpen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("reinvested");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        const QString noAmount = QStringLiteral("Dollar amount must be greater than zero!");
        const QString negativePrice = QStringLiteral("Share price must not be negative!");
        const int information = int(TMsgKind::Information);
        const QString amountField = QStringLiteral("txtDollarAmount");
        const QString priceField = QStringLiteral("txtSharePrice");
        QTest::newRow("sale of 0") << int(ttSell) << true << QStringLiteral("0") << QStringLiteral("10") << information
                                   << noAmount << amountField;
        QTest::newRow("negative purchase") << int(ttBuy) << true << QStringLiteral("-5") << QStringLiteral("10")
                                           << information << noAmount << amountField;
        // The amount rule holds for cash too, while its price of 0 is no obstacle.
        QTest::newRow("cash dividend of 0") << int(ttDividend) << false << QStringLiteral("0") << QStringLiteral("0")
                                            << information << noAmount << amountField;
        // The same negative price that a cash dividend drops is refused here, because the
        // reinvested amount would be divided by it.
        QTest::newRow("reinvested dividend at a negative price")
            << int(ttDividend) << true << QStringLiteral("10") << QStringLiteral("-1") << information << negativePrice
            << priceField;
        // The smallest negative price that three decimals can show, so the limit lies at zero
        // itself.
        QTest::newRow("purchase at a negative price") << int(ttBuy) << true << QStringLiteral("10")
                                                      << QStringLiteral("-0.001") << information << negativePrice
                                                      << priceField;
        // Amount and price can each be stored, but 1e30 / 1e-20 is 1e50 shares. The failure shows
        // only when OK divides, so the message is an error and the focus goes to the price.
        QTest::newRow("more shares than a stored real holds")
            << int(ttBuy) << true << QStringLiteral("1e30") << QStringLiteral("1e-20") << int(TMsgKind::Error)
            << QStringLiteral("Floating point overflow") << priceField;
    }

    void closeChecksKeepTheDialogOpen()
    {
        QFETCH(int, type);
        QFETCH(bool, reinvested);
        QFETCH(QString, amount);
        QFETCH(QString, price);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto dialog = NewEdTrans();
        // Loaded with its mark set, so only the cash dividend row has to click the box.
        dialog->SetTransaction(Record(ttBuy, 1996, 1, 2, 0, 0, 0));
        QVERIFY(ShowActive(*dialog));
        Fill(*dialog, type, amount, price, reinvested);

        // Announced before the click, since the message is asked and answered while OK is being
        // handled.
        m_prompter->ExpectMessage(static_cast<TMsgKind>(kind), message, mbOK, mbOK);
        Click(Button(*dialog, "OKBtn"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(FocusName(), focus);
        // One message at a time: the first failed check stops the closing.
        QCOMPARE(m_prompter->MessagesAsked(), 1);

        // The refused text is selected whole, so what the user types next
        // replaces it: put right with the keys alone, the record closes
        // with what was typed.
        QLineEdit* field = Edit(*dialog, focus);
        QCOMPARE(field->selectedText(), field->text());
        const bool amountRefused = focus == QStringLiteral("txtDollarAmount");
        // Typed over the selection without clearing the field first. A price of 2 mends the
        // overflow row too, as 1e30 / 2 is 5e29.
        Type(field, amountRefused ? QStringLiteral("1000") : QStringLiteral("2"));
        // Leaves the field by key, so the replacement has been read before OK is clicked.
        QTest::keyClick(field, Qt::Key_Tab);
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        if (amountRefused)
            QCOMPARE(dialog->Transaction().DollarAmount.ToDouble(), 1000.0);
        else
            QCOMPARE(dialog->Transaction().SharePrice.ToDouble(), 2.0);
    }

    // ---- keys

    void enterMovesLikeTabSkippingHiddenControls_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("stops");  // from the date on, before OK

        // The radio group is one stop, named by its selected item. A buy hides the check box, so
        // OK follows the group at once.
        QTest::newRow("buy") << int(shBuy)
                             << QStringList{QStringLiteral("txtDollarAmount"), QStringLiteral("txtSharePrice"),
                                            QStringLiteral("Buy"), QStringLiteral("OKBtn")};
        QTest::newRow("reinvested") << int(shReinvested)
                                    << QStringList{QStringLiteral("txtDollarAmount"), QStringLiteral("txtSharePrice"),
                                                   QStringLiteral("Long Term C.G."), QStringLiteral("chkReinvest"),
                                                   QStringLiteral("OKBtn")};
        // The amount is hidden, so the price comes right after the date. The check box is a stop
        // because this marker was opened, not clicked.
        QTest::newRow("marker") << int(shMarker)
                                << QStringList{QStringLiteral("txtSharePrice"), QStringLiteral("N.A.V. Marker*"),
                                               QStringLiteral("chkReinvest"), QStringLiteral("OKBtn")};
    }

    void enterMovesLikeTabSkippingHiddenControls()
    {
        QFETCH(int, shape);
        QFETCH(QStringList, stops);
        auto dialog = NewEdTrans();
        dialog->SetTransaction(ShapeRecord(shape));
        QVERIFY(ShowActive(*dialog));
        QLineEdit* date = Edit(*dialog, QStringLiteral("txtDate"));
        date->selectAll();
        Type(date, QStringLiteral("3/1/96"));

        QStringList visited;
        for (int i = 0; i < stops.size(); ++i) {
            // Sent to whichever widget holds the focus at that moment, so the walk depends on each
            // step having worked. The last step reaches OK without pressing it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited << FocusName();
        }
        QCOMPARE(visited, stops);
        QVERIFY(dialog->isVisible());
        // The date was read on the way.
        QCOMPARE(date->text(), QStringLiteral("03/01/96"));
        // On OK itself, Enter presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->Transaction().Date, Day(1996, 3, 1));
    }

    void tabRunsAroundTheDialog()
    {
        auto dialog = NewEdTrans();
        dialog->SetTransaction(ShapeRecord(shCash));
        QVERIFY(ShowActive(*dialog));
        QStringList forward;
        // A cash dividend in a new dialog shows all five controls, which gives the longest round:
        // seven steps lead from the date back to the date.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << FocusName();
        }
        QCOMPARE(forward, (QStringList{QStringLiteral("txtDollarAmount"), QStringLiteral("txtSharePrice"),
                                       QStringLiteral("Dividend"), QStringLiteral("chkReinvest"),
                                       QStringLiteral("OKBtn"), QStringLiteral("CancelBtn"),
                                       QStringLiteral("txtDate")}));
        // Going back from the first stop wraps around to the last.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(FocusName(), QStringLiteral("CancelBtn"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(FocusName(), QStringLiteral("OKBtn"));
        // Space presses the focused button. The dividend of 50 passes the amount check, so the
        // dialog closes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void arrowsMoveTheTypeSelection()
    {
        auto dialog = NewEdTrans();
        dialog->SetTransaction(ShapeRecord(shBuy));
        QVERIFY(ShowActive(*dialog));
        TRadioGroup* types = Group(*dialog, "radioTransType");
        // Only the focus moves here. The two arrow keys then go from Buy over Sell to Dividend,
        // and the selection goes with them.
        types->Item(ttBuy)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(FocusName(), QStringLiteral("Dividend"));
        QCOMPARE(types->ItemIndex(), int(ttDividend));
        // An arrow key has to have the same effect on the fields as a click: a dividend shows the
        // box that the buy had hidden.
        QVERIFY(Reinvest(*dialog)->isVisible());
        // The group stays one stop, now on the new selection.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusName(), QStringLiteral("Dividend"));
        dialog->reject();
    }

    void escCancelsWithoutChecks()
    {
        // An amount of 0 and unreadable text would both stop OK.
        auto dialog = NewEdTrans();
        dialog->SetTransaction(Record(ttSell, 1996, 1, 2, 0, 0, 0));
        QVERIFY(ShowActive(*dialog));
        QLineEdit* amount = Edit(*dialog, QStringLiteral("txtDollarAmount"));
        amount->setFocus();
        Type(amount, QStringLiteral("$$"));
        // Sent while the unreadable text still has the focus, so neither leaving the field nor OK
        // has come into play.
        QTest::keyClick(amount, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(m_prompter->MessagesAsked(), 0);
    }

    void execAnswersOkAndCancel()
    {
        // As the main window uses it: one dialog, exec() once per record.
        auto dialog = NewEdTrans();
        dialog->SetTransaction(ShapeRecord(shBuy));
        // Armed before exec(), which returns only when the dialog has closed. The handler runs
        // inside exec() and must end by closing the dialog, or the test would hang there.
        auto answered = AnswerNextModal<TfrmEdTrans>([](TfrmEdTrans* d) {
            // A failing QVERIFY leaves only this handler, not the test, which is why the outcome
            // is looked at again after exec().
            QVERIFY(QTest::qWaitForWindowActive(d));
            Enter(Edit(*d, QStringLiteral("txtDollarAmount")), QStringLiteral("125"));
            Click(Button(*d, "OKBtn"));
        });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QVERIFY2(answered->Ok(), answered->Failure());
        // The shares follow the new amount: 125 / 12.5 = 10.
        QCOMPARE(Describe(dialog->Transaction()), Describe(Record(ttBuy, 1996, 3, 15, 125, 12.5, 10)));

        // The same dialog runs a second time, and its result has to change from accepted to
        // rejected.
        answered = AnswerNextModal<TfrmEdTrans>([](TfrmEdTrans* d) { Click(Button(*d, "CancelBtn")); });
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        QVERIFY2(answered->Ok(), answered->Failure());
    }
    // ---- the fund information editor

    void fundEditorStandsAsTheFormPlacesIt()
    {
        auto dialog = NewEdFund();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Fund Information"));
        QCOMPARE(dialog->size(), QSize(507, 292));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));

        // One expected control together with its label. A limit of 0 marks the notes, which are
        // not a line edit and have no maxLength() to compare.
        struct TField {
            const char* Name;
            const char* Label;
            QString Caption;
            QRect Place;
            QString Hint;
            int Limit;
        };
        // The labels' names do not follow the order on screen: Label5 belongs to the phone number
        // and Label4 to the notes.
        const std::vector<TField> fields = {
            {"txtName", "Label1", QStringLiteral("Name"), QRect(102, 13, 251, 20),
             QStringLiteral(" Enter mutual fund account name that you are tracking"), 40},
            {"txtSymbol", "Label2", QStringLiteral("Symbol"), QRect(102, 45, 110, 20),
             QStringLiteral(" Enter mutual fund ticker symbol used on exchange"), 15},
            {"txtAccountNumber", "Label3", QStringLiteral("Account #"), QRect(102, 77, 219, 20),
             QStringLiteral(" Enter mutual fund account number"), 25},
            {"txtPhoneNumber", "Label5", QStringLiteral("Phone #"), QRect(102, 109, 219, 20),
             QStringLiteral(" Enter phone number of mutual fund company"), 15},
            {"memoNotes", "Label4", QStringLiteral("Notes"), QRect(102, 141, 385, 84),
             QStringLiteral(" To insert a carriage return press Ctrl while pressing Return"), 0},
        };
        dialog->SetFundInfo(TFundInfo{});
        QVERIFY(ShowActive(*dialog));
        for (const TField& f : fields) {
            auto* control = Child<QWidget>(*dialog, QString::fromLatin1(f.Name));
            QVERIFY2(control, f.Name);
            QCOMPARE(control->geometry(), f.Place);
            QCOMPARE(control->statusTip(), f.Hint);
            if (f.Limit > 0)
                QCOMPARE(qobject_cast<QLineEdit*>(control)->maxLength(), f.Limit);
            // Each label stands right-aligned before its control, uncut.
            auto* label = Child<QLabel>(*dialog, QString::fromLatin1(f.Label));
            QCOMPARE(label->text(), f.Caption);
            // QRect::right() is the last pixel inside the rectangle, so one more gives the edge.
            // For a control at 102 the label has to end at 90, a gap of 12 pixels.
            QCOMPARE(label->geometry().right() + 1, f.Place.left() - 12);
            QCOMPARE(label->y(), f.Place.top());
            QVERIFY(label->width() >= label->sizeHint().width());
        }
        TRadioGroup* types = Group(*dialog, "radioFundType");
        QCOMPARE(types->geometry(), QRect(102, 230, 385, 46));
        QCOMPARE(types->title(), QStringLiteral("Type of Mutual Fund"));
        QCOMPARE(types->statusTip(), QStringLiteral(" Select the type of mutual fund"));
        QCOMPARE(types->Item(0)->text(), QStringLiteral("No-Load Mutual Fund"));
        QCOMPARE(types->Item(1)->text(), QStringLiteral("Loaded Mutual Fund"));
        // Side by side, in two columns.
        QCOMPARE(types->Item(0)->y(), types->Item(1)->y());
        QCOMPARE(Button(*dialog, "OKBtn")->geometry(), QRect(392, 16, 98, 26));
        QCOMPARE(Button(*dialog, "CancelBtn")->geometry(), QRect(392, 56, 98, 26));
        QVERIFY(!Button(*dialog, "OKBtn")->icon().isNull());
        // Covers the radio items too, since these are buttons like OK and Cancel.
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        QCOMPARE(FocusName(), QStringLiteral("txtName"));
    }

    void fundTypeStartsWithNoneSelected()
    {
        auto dialog = NewEdFund();
        TRadioGroup* types = Group(*dialog, "radioFundType");
        // Before the first SetFundInfo() there is no fund whose type could be selected.
        QCOMPARE(types->ItemIndex(), -1);
        TFundInfo info;
        // The stored type is the index of the item, so 1 selects the second one.
        info.FundType = 1;
        dialog->SetFundInfo(info);
        QVERIFY(ShowActive(*dialog));
        QCOMPARE(types->ItemIndex(), 1);
        Click(types->Item(0));
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(int(dialog->FundInfo().FundType), 0);

        // Each showing selects the record's type again.
        dialog->SetFundInfo(info);
        // The click on the other item in the first showing must not survive into this one.
        QVERIFY(ShowActive(*dialog));
        QCOMPARE(types->ItemIndex(), 1);
        dialog->reject();
    }

    void fundFieldsTakeWhatIsTypedUpToTheirLimits_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");

        QTest::newRow("name") << QStringLiteral("txtName") << QStringLiteral("Sample Growth Fund")
                              << QByteArray("Sample Growth Fund");
        // The limits are those the form check lists: 45 letters typed leave 40.
        QTest::newRow("name cut to 40") << QStringLiteral("txtName") << QString(45, QLatin1Char('n'))
                                        << QByteArray(40, 'n');
        QTest::newRow("symbol cut to 15") << QStringLiteral("txtSymbol") << QString(20, QLatin1Char('s'))
                                          << QByteArray(15, 's');
        QTest::newRow("account cut to 25") << QStringLiteral("txtAccountNumber") << QString(30, QLatin1Char('7'))
                                           << QByteArray(25, '7');
        // The number has 14 characters and the blank after it is the fifteenth. It is kept, as the
        // ends of a text are not trimmed.
        QTest::newRow("phone cut to 15") << QStringLiteral("txtPhoneNumber") << QStringLiteral("1-800-555-0100 x12")
                                         << QByteArray("1-800-555-0100 ");
        QTest::newRow("nothing trimmed") << QStringLiteral("txtSymbol") << QStringLiteral("  SGF  ")
                                         << QByteArray("  SGF  ");
        QTest::newRow("emptied") << QStringLiteral("txtAccountNumber") << QString() << QByteArray();
        // In Windows-1252 the e acute is the byte E9 and the euro sign is 80, so each character
        // counts as one byte in the file.
        QTest::newRow("e acute and euro as single bytes")
            << QStringLiteral("txtName") << QStringLiteral("Caf\u00e9 \u20ac") << QByteArray("Caf\xe9 \x80");
        // Omega and the Chinese character have no byte in that set. They are left out one by one,
        // while the letters around them stay.
        QTest::newRow("characters the file cannot hold refused")
            << QStringLiteral("txtName") << QStringLiteral("A\u03a9B\u4e2d") << QByteArray("AB");
    }

    void fundFieldsTakeWhatIsTypedUpToTheirLimits()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        auto dialog = NewEdFund();
        TFundInfo info;
        // Gives the row that empties the account number something to delete.
        info.AccountNumber.SetText("123-45");
        dialog->SetFundInfo(info);
        QVERIFY(ShowActive(*dialog));
        QLineEdit* edit = Edit(*dialog, control);
        edit->setFocus();
        edit->selectAll();
        // Deletes the selected text by key, because typing an empty text would not replace it.
        QTest::keyClick(edit, Qt::Key_Delete);
        Type(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const TFundInfo& out = dialog->FundInfo();
        // The text comes out as bytes in the file's character set, so it is compared with a byte
        // array and not with a QString.
        const std::string text = control == QStringLiteral("txtName")     ? out.Name.Text()
                                 : control == QStringLiteral("txtSymbol") ? out.Symbol.Text()
                                 : control == QStringLiteral("txtAccountNumber") ? out.AccountNumber.Text()
                                                                                 : out.PhoneNumber.Text();
        QCOMPARE(QByteArray::fromStdString(text), stored);

        // What was stored shows back the same.
        dialog->SetFundInfo(out);
        QVERIFY(ShowActive(*dialog));
        // Loading the record again decodes the bytes. The same field shows what was stored,
        // without the characters that were refused.
        QCOMPARE(edit->text(), QString::fromStdString(DecodeWindows1252(text)));
        dialog->reject();
    }

    void pastingKeepsWhatTheFileCanHoldAndSaysWhatItLeftOut()
    {
        auto dialog = NewEdFund();
        TFundInfo info;
        info.Name.SetText("Fund");
        info.Notes.SetText("Note");
        dialog->SetFundInfo(info);
        QVERIFY(ShowActive(*dialog));
        QLineEdit* name = Edit(*dialog, QStringLiteral("txtName"));
        auto* notes = Child<QPlainTextEdit>(*dialog, QStringLiteral("memoNotes"));

        // Four of these characters belong to the question: the euro sign and the exclamation mark
        // can be stored, omega and the L with stroke cannot.
        QGuiApplication::clipboard()->setText(QStringLiteral(" \u20ac\u03a9\u0141!"));
        name->setFocus();
        // Puts the cursor at the end without selecting, so the paste adds to "Fund" and does not
        // replace it.
        name->end(false);
        name->paste();
        QCOMPARE(name->text(), QStringLiteral("Fund \u20ac!"));
        // One beep for the paste as a whole, although two characters were dropped. The reason
        // names both.
        QCOMPARE(m_beeps, 1);
        QCOMPARE(name->toolTip(), QStringLiteral("The fund file cannot hold \u03a9 \u0141; left out"));
        notes->setFocus();
        notes->moveCursor(QTextCursor::End);
        notes->paste();
        QCOMPARE(notes->toPlainText(), QStringLiteral("Note \u20ac!"));
        // The notes are a different kind of widget from the name, but must filter and report in
        // the same way.
        QCOMPARE(m_beeps, 2);
        QCOMPARE(notes->toolTip(), QStringLiteral("The fund file cannot hold \u03a9 \u0141; left out"));

        // Typed one by one, each is refused with the same reason.
        Type(notes, QStringLiteral("\u03a9"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("Note \u20ac!"));
        QCOMPARE(m_beeps, 3);
        QCOMPARE(notes->toolTip(), QStringLiteral("The fund file cannot hold \u03a9; left out"));

        // All of this can be stored, so the pastes below must leave the beep count at 3.
        QGuiApplication::clipboard()->setText(QStringLiteral(" \u00e9\u20ac"));
        name->setFocus();
        name->paste();
        notes->setFocus();
        notes->paste();
        QCOMPARE(m_beeps, 3);
        // Once left, each field has its own tooltip back.
        QCOMPARE(name->toolTip(), QStringLiteral("Enter mutual fund account name that you are tracking"));
        // The notes were left when the focus went to the name above. The tooltips carry the text
        // of the status hints without their leading blank.
        QCOMPARE(notes->toolTip(), QStringLiteral("To insert a carriage return press Ctrl while pressing Return"));
        QCOMPARE(name->text(), QStringLiteral("Fund \u20ac! \u00e9\u20ac"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("Note \u20ac! \u00e9\u20ac"));
        name->setFocus();
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(dialog->FundInfo().Name.Text(), std::string("Fund \x80! \xe9\x80"));
        QCOMPARE(dialog->FundInfo().Notes.Text(), std::string("Note \x80! \xe9\x80"));
    }

    // A tab, an escape or a bell would break the lines the texts are
    // printed in; the notes keep their line breaks.
    void controlCharactersStayOutOfTheTexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("reason");
        // Only the escape character itself is dropped. The "[31m" behind it is ordinary text and
        // stays. Characters without a printable form are named by their code in the reason.
        QTest::newRow("tab and escape in the name")
            << QStringLiteral("txtName") << QStringLiteral("A\tB\x1b[31mC") << QStringLiteral("AB[31mC")
            << QStringLiteral("The fund file cannot hold U+0009 U+001B; left out");
        QTest::newRow("bell and delete in the symbol") << QStringLiteral("txtSymbol") << QStringLiteral("\aS\x7f")
                                                       << QStringLiteral("S")
                                                       << QStringLiteral("The fund file cannot hold U+0007 U+007F; left out");
        // U+0085 lies in the second range of control characters, above the plain ASCII ones, and
        // is refused like them.
        QTest::newRow("a C1 control in the phone number")
            << QStringLiteral("txtPhoneNumber") << QStringLiteral("555\u0085") << QStringLiteral("555")
            << QStringLiteral("The fund file cannot hold U+0085; left out");
        // A CR LF pair, a lone CR and a lone LF each become one line break. The tab goes without
        // leaving a blank, hence "twothree".
        QTest::newRow("the notes keep their line breaks")
            << QStringLiteral("memoNotes") << QStringLiteral("one\r\ntwo\tthree\rfour\nfive")
            << QStringLiteral("one\ntwothree\nfour\nfive")
            << QStringLiteral("The fund file cannot hold U+0009; left out");
    }

    void controlCharactersStayOutOfTheTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, reason);
        auto dialog = NewEdFund();
        dialog->SetFundInfo(TFundInfo{});
        QVERIFY(ShowActive(*dialog));
        QGuiApplication::clipboard()->setText(pasted);
        auto* field = Child<QWidget>(*dialog, control);
        field->setFocus();
        // Pastes through the keyboard shortcut, so the field's own key handling takes part, which
        // a direct call to paste() would pass by.
        QTest::keySequence(field, QKeySequence::Paste);
        // Null for the line edits, and that decides how the text is read below.
        const auto* notes = qobject_cast<QPlainTextEdit*>(field);
        QCOMPARE(notes ? notes->toPlainText() : qobject_cast<QLineEdit*>(field)->text(), kept);
        QCOMPARE(m_beeps, 1);
        QCOMPARE(field->toolTip(), reason);
        QTest::keyClick(field, Qt::Key_Tab);
        Click(Button(*dialog, "OKBtn"));
        const TFundInfo& out = dialog->FundInfo();
        QString stored = QString::fromStdString(control == QStringLiteral("txtName")          ? out.Name.Text()
                                                : control == QStringLiteral("txtSymbol")      ? out.Symbol.Text()
                                                : control == QStringLiteral("txtPhoneNumber") ? out.PhoneNumber.Text()
                                                                                              : out.Notes.Text());
        // The widget separates lines with a single LF, while the record stores CR LF for each. For
        // the one-line fields the replacement finds nothing.
        QCOMPARE(stored, QString(kept).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    }

    // Ctrl+I types a tab where the notes would otherwise take it.
    void ctrlITypesNoTabIntoTheNotes()
    {
        auto dialog = NewEdFund();
        dialog->SetFundInfo(TFundInfo{});
        QVERIFY(ShowActive(*dialog));
        auto* notes = Child<QPlainTextEdit>(*dialog, QStringLiteral("memoNotes"));
        notes->setFocus();
        Type(notes, QStringLiteral("a"));
        // The event is given the tab as its text explicitly, so the notes receive the character
        // they have to refuse and not just a letter with Ctrl.
        QTest::sendKeyEvent(QTest::Click, notes, Qt::Key_I, QStringLiteral("\t"), Qt::ControlModifier);
        Type(notes, QStringLiteral("b"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("ab"));
        // The tab was refused audibly, like a pasted one.
        QCOMPARE(m_beeps, 1);
    }

    void enterMovesOnAndCtrlEnterBreaksTheNotes()
    {
        auto dialog = NewEdFund();
        dialog->SetFundInfo(TFundInfo{});
        QVERIFY(ShowActive(*dialog));
        // Three times Enter goes from the name over symbol and account number to the phone number;
        // a line edit does not treat it as OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("txtPhoneNumber"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("memoNotes"));

        auto* notes = Child<QPlainTextEdit>(*dialog, QStringLiteral("memoNotes"));
        Type(notes, QStringLiteral("first"));
        // With Ctrl held, Enter breaks the line. Without it, further down, the notes pass the
        // focus on like the other controls.
        QTest::keyClick(notes, Qt::Key_Return, Qt::ControlModifier);
        Type(notes, QStringLiteral("second"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("first\nsecond"));
        QTest::keyClick(notes, Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("No-Load Mutual Fund"));
        // Enter on the fund type moves on too; it does not press OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("OKBtn"));
        QVERIFY(dialog->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The single break typed into the notes is stored as two bytes.
        QCOMPARE(dialog->FundInfo().Notes.Text(), std::string("first\r\nsecond"));
    }

    void notesHoldTwoHundredFiftyFiveCharactersALineBreakCountingTwo()
    {
        auto dialog = NewEdFund();
        dialog->SetFundInfo(TFundInfo{});
        QVERIFY(ShowActive(*dialog));
        auto* notes = Child<QPlainTextEdit>(*dialog, QStringLiteral("memoNotes"));
        notes->setFocus();
        // Leaves room for three more characters: two for the line break and one for the "b".
        Type(notes, QString(252, QLatin1Char('a')));
        QTest::keyClick(notes, Qt::Key_Return, Qt::ControlModifier);
        Type(notes, QStringLiteral("bc"));
        // 252 + 2 + 1: the "c" has no room, nor has another line break.
        QTest::keyClick(notes, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(notes->toPlainText(), QString(252, QLatin1Char('a')) + QStringLiteral("\nb"));
        // A paste is cut to the room, a selection it replaces counting free.
        QTest::keyClick(notes, Qt::Key_Left, Qt::ShiftModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
        notes->paste();
        QCOMPARE(notes->toPlainText(), QString(252, QLatin1Char('a')) + QStringLiteral("\nx"));

        QTest::keyClick(notes, Qt::Key_Tab);
        Click(Button(*dialog, "OKBtn"));
        // 252 + 2 + 1 makes the full 255 stored characters, although the widget itself holds one
        // less.
        QCOMPARE(dialog->FundInfo().Notes.Text(), std::string(252, 'a') + "\r\nx");
        // Notes as long as the file holds them open and come back whole.
        TFundInfo full;
        full.Notes.SetText(std::string(255, 'z'));
        dialog->SetFundInfo(full);
        QVERIFY(ShowActive(*dialog));
        notes->setFocus();
        // The notes are full, so this character has to be refused without displacing one that is
        // there.
        Type(notes, QStringLiteral("z"));
        QTest::keyClick(notes, Qt::Key_Tab);
        Click(Button(*dialog, "OKBtn"));
        QCOMPARE(dialog->FundInfo().Notes.Text(), std::string(255, 'z'));
    }

    void bytesNotEditedComeBackUnchanged()
    {
        // What another writer, or a damaged file, may have left: bytes
        // behind each text, bytes the character set leaves undefined, a
        // length beyond its field, lone line feeds, an unknown fund type.
        std::vector<std::uint8_t> bytes(TFundInfo::kFileSize);
        // Fills the whole record with a pattern before the texts go in. The bytes behind a short
        // text are then not uniform, and one that was cleared or moved would show in the
        // comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        // Writes a text as the file holds it: a length byte, then the characters. There is no
        // terminator, and whatever stood behind the text stays.
        const auto put = [](std::vector<std::uint8_t>& to, std::size_t at, std::string_view text) {
            to[at] = static_cast<std::uint8_t>(text.size());
            std::copy(text.begin(), text.end(), to.begin() + static_cast<std::ptrdiff_t>(at + 1));
        };
        // The offsets follow from the field limits plus one length byte each: the name takes 0 to
        // 40, the symbol starts at 41, the account number at 57, the phone number at 83, the notes
        // at 99 and the fund type stands at 355.
        put(bytes, 0, "Fund\x81\x9d");
        // The length byte of the symbol claims 200 characters where 15 fit. It has to come back as
        // 200 as long as the symbol is not edited.
        bytes[41] = 200;
        put(bytes, 57, "");
        put(bytes, 83, "555-0100");
        put(bytes, 99, "one\ntwo\r\nthree");
        bytes[355] = 7;
        // The byte after the fund type has no control in the dialog and must simply survive.
        bytes[356] = 0x5a;
        const TFundInfo info = TFundInfo::FromBytes(bytes.data());

        auto dialog = NewEdFund();
        dialog->SetFundInfo(info);
        QVERIFY(ShowActive(*dialog));
        // A type of 7 has no item, so none is selected. OK then has to keep the 7 instead of
        // storing the empty selection.
        QCOMPARE(Group(*dialog, "radioFundType")->ItemIndex(), -1);
        // Five steps pass through the four line edits and the notes, so each of them is left once
        // with its text untouched.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Click(Button(*dialog, "OKBtn"));
        std::vector<std::uint8_t> out(TFundInfo::kFileSize);
        dialog->FundInfo().ToBytes(out.data());
        // Compares the entire record, including the bytes behind the texts that no field shows.
        QVERIFY(out == bytes);

        // Editing the name changes its length and text and nothing else.
        dialog->SetFundInfo(info);
        QVERIFY(ShowActive(*dialog));
        QLineEdit* name = Edit(*dialog, QStringLiteral("txtName"));
        // Typing at the start makes the field shift the two undefined bytes along, and they have
        // to come out of the edit as they were.
        QTest::keyClick(name, Qt::Key_Home);
        Type(name, QStringLiteral("X"));
        Click(Group(*dialog, "radioFundType")->Item(1));
        Click(Button(*dialog, "OKBtn"));
        dialog->FundInfo().ToBytes(out.data());
        std::vector<std::uint8_t> expected = bytes;
        // The length goes from 6 to 7 and the text covers one more byte of the pattern. The bytes
        // after it are still expected as they were.
        put(expected, 0, "XFund\x81\x9d");
        expected[355] = 1;
        QVERIFY(out == expected);
    }

    void cancelHandsBackNothingAndTheNextShowingStartsAfresh()
    {
        auto dialog = NewEdFund();
        TFundInfo info;
        info.Name.SetText("Fund");
        dialog->SetFundInfo(info);
        auto answered = AnswerNextModal<TfrmEdFund>([](TfrmEdFund* d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Changes each control before cancelling, so one that kept its typed text would show
            // in the second showing.
            for (const char* name : {"txtName", "txtSymbol", "txtAccountNumber", "txtPhoneNumber"})
                Enter(Edit(*d, QString::fromLatin1(name)), QStringLiteral("typed"));
            Type(Child<QPlainTextEdit>(*d, QStringLiteral("memoNotes")), QStringLiteral("typed"));
            Click(Group(*d, "radioFundType")->Item(1));
            Click(Button(*d, "CancelBtn"));
        });
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        QVERIFY2(answered->Ok(), answered->Failure());

        // The same record is loaded again, as the main flow would do for a new showing; the
        // handler then checks each kind of control for leftovers.
        dialog->SetFundInfo(info);
        answered = AnswerNextModal<TfrmEdFund>([](TfrmEdFund* d) {
            QCOMPARE(Edit(*d, QStringLiteral("txtName"))->text(), QStringLiteral("Fund"));
            QCOMPARE(Edit(*d, QStringLiteral("txtSymbol"))->text(), QString());
            QCOMPARE(Child<QPlainTextEdit>(*d, QStringLiteral("memoNotes"))->toPlainText(), QString());
            // A new TFundInfo has the fund type 0, so the first item is selected and not the
            // second one clicked before.
            QCOMPARE(Group(*d, "radioFundType")->ItemIndex(), 0);
            Click(Button(*d, "OKBtn"));
        });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QVERIFY2(answered->Ok(), answered->Failure());
        // OK without any edit hands back a record equal to the one loaded.
        QVERIFY(dialog->FundInfo() == info);
    }
};

// The moc output is included after the class because it needs the full definition, and Q_OBJECT
// stands in a source file here.
QTEST_MAIN(TestEditors)
#include "test_editors.moc"
