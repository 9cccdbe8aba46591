#include "fedfund.h"

#include "dialogform.h"
#include "model/charset.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"

#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>

namespace sharetide {

namespace {

// Set while the user has changed an edit's text since the program showed it.
constexpr const char* kTyped = "sharetideTyped";

// The fund file holds single bytes of the Windows Western set: a character
// without a byte there could only be changed or lost on its way to the file.
// Control characters have bytes but no place in a name or a note: a tab or
// an escape would break every line the texts are printed in.
bool Storable(char32_t c)
{
    return IsWindows1252(c) && c >= 0x20 && !(c >= 0x7F && c <= 0x9F);
}

QString Visible(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return QStringLiteral("U+")
               + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QString::fromUcs4(&c, 1);
}

// Takes out of `text` what the fund file cannot hold (the notes keep their
// line breaks) and moves `cursor` with the text before it; the reason to
// tell the user, empty when nothing was taken out. What `before` already
// held (an undefined byte from the file) stays, as often as it was there.
QString TakeOutUnstorable(QString& text, int* cursor, bool lineBreaks, const QString& before = {})
{
    QHash<uint, int> held;
    for (const uint code : before.toUcs4())
        ++held[code];
    QString kept;
    QStringList dropped;
    int cursorAfter = cursor ? *cursor : 0;
    const QList<uint> codes = text.toUcs4();
    qsizetype at = 0;  // in UTF-16 units of the text as it came
    for (const uint code : codes) {
        const auto c = static_cast<char32_t>(code);
        const qsizetype units = code > 0xFFFF ? 2 : 1;
        if (Storable(c) || (lineBreaks && c == U'\n') || held.value(code) > 0) {
            if (!Storable(c))
                --held[code];
            kept += QString::fromUcs4(&c, 1);
        } else {
            if (!dropped.contains(Visible(c)))
                dropped << Visible(c);
            if (cursor && at < *cursor)
                cursorAfter -= static_cast<int>(std::min<qsizetype>(units, *cursor - at));
        }
        at += units;
    }
    if (dropped.isEmpty())
        return {};
    text = kept;
    if (cursor)
        *cursor = cursorAfter;
    return QStringLiteral("The fund file cannot hold %1; left out").arg(dropped.join(QLatin1Char(' ')));
}

// Keeps what the file can hold of what is typed or pasted, and says what it
// left out. The program's own texts are shown without it (ShowText), so that
// a field the user does not touch keeps every byte.
class TStorableValidator : public QValidator {
public:
    explicit TStorableValidator(QLineEdit* edit) : QValidator(edit), m_edit(edit) {}

    // The text as the program showed it.
    void Shown(const QString& text) const { m_last = text; }

    State validate(QString& input, int& pos) const override
    {
        const QString reason = TakeOutUnstorable(input, &pos, false, m_last);
        m_last = input;
        // Only the user's changes come here: the program shows its texts
        // with the validator taken off.
        if (!reason.isEmpty() && m_edit->isVisible())
            RefuseInField(m_edit, reason);
        return Acceptable;
    }

private:
    QLineEdit* m_edit;
    mutable QString m_last;
};

bool IsLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The notes' length in the file, where a line break is CR LF.
int FileLength(QStringView text)
{
    return static_cast<int>(text.size() + std::count_if(text.begin(), text.end(), IsLineBreak));
}

// The labels stand right-aligned before their fields, whatever the font.
void AddLabelBefore(QWidget* parent, const QString& name, const QString& caption, const QRect& field)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(field.left() - 12 - label->width(), field.top());
}

QLineEdit* AddField(QWidget* parent, const QString& name, const QString& label, const QString& caption,
                    const QString& hint, const QRect& place)
{
    AddLabelBefore(parent, label, caption, place);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setValidator(new TStorableValidator(edit));
    // A text the validator cut resets the edit's own modified mark.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(kTyped, true); });
    SetHint(edit, hint);
    return edit;
}

// For the edits AddField made, which each have their TStorableValidator.
template <std::size_t N>
void ShowText(QLineEdit* edit, const TShortString<N>& field)
{
    edit->setMaxLength(static_cast<int>(N));
    const auto* validator = static_cast<const TStorableValidator*>(edit->validator());
    const QString text = QString::fromStdString(DecodeWindows1252(field.Text()));
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(validator);
    edit->setProperty(kTyped, false);
    validator->Shown(text);
    FieldTookText(edit);
}

// Text as it was shown leaves every byte of the field as it was, a damaged
// length byte or a byte the set leaves undefined included.
template <std::size_t N>
void ReadText(const QString& text, TShortString<N>& field)
{
    const auto bytes = EncodeWindows1252(text.toStdString());
    if (bytes && *bytes != field.Text())
        field.SetText(*bytes);
}

// Leaving the field, the user has seen why a character was left out.
template <std::size_t N>
void ReadEdit(QLineEdit* edit, TShortString<N>& field)
{
    FieldTookText(edit);
    if (edit->isModified() || edit->property(kTyped).toBool())
        ReadText(edit->text(), field);
}

} // namespace

// The notes: at most 255 characters as the file counts them, and only
// characters the file can hold. Plain Enter moves on before it gets here;
// Ctrl+Enter breaks the line.
class TNotesMemo : public QPlainTextEdit {
public:
    static constexpr int kLimit = 255;

    explicit TNotesMemo(QWidget* parent) : QPlainTextEdit(parent) {}

    // Leaves out, and says so, what the file cannot hold; cuts the rest to
    // the room left, as typing would.
    void Insert(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
        if (const QString reason = TakeOutUnstorable(text, nullptr, true); !reason.isEmpty())
            RefuseInField(this, reason);
        if (text.isEmpty())
            return;
        const int room = Room();
        int used = 0;
        qsizetype keep = 0;
        for (; keep < text.size(); ++keep) {
            used += IsLineBreak(text.at(keep)) ? 2 : 1;
            if (used > room)
                break;
        }
        if (keep == 0)
            return;
        QTextCursor cursor = textCursor();
        cursor.insertText(text.left(keep));
        setTextCursor(cursor);
        ensureCursorVisible();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Insert(QStringLiteral("\n"));
            return;
        }
        const QString text = event->text();
        // Ctrl with a letter is a command (Ctrl+V pastes), whatever text the
        // key event carries.
        if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
            Insert(text);
            return;
        }
        // Ctrl+I would type a tab.
        if (text == QStringLiteral("\t") && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
            Insert(text);
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        QString commit = event->commitString();
        const QString reason = TakeOutUnstorable(commit, nullptr, true);
        if (!reason.isEmpty())
            RefuseInField(this, reason);
        if (!reason.isEmpty() || FileLength(commit) > Room()) {
            QInputMethodEvent kept(event->preeditString(), event->attributes());
            if (FileLength(commit) <= Room())
                kept.setCommitString(commit, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&kept);
            return;
        }
        QPlainTextEdit::inputMethodEvent(event);
    }

    // Pasting and dropping.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source->hasText())
            Insert(source->text());
    }

private:
    // What may still be added, the selection that an insertion replaces
    // counted as free.
    int Room() const { return kLimit - FileLength(toPlainText()) + FileLength(textCursor().selectedText()); }
};

TfrmEdFund::TfrmEdFund(QWidget* parent) : TEditorForm(parent)
{
    setObjectName(QStringLiteral("frmEdFund"));
    SetUpDialogForm(this, QStringLiteral("Fund Information"), QSize(507, 292), false);
    SetHelpTopic(this, 34);

    // Made in tab order: the focus chain follows the order of making.
    m_txtName = AddField(this, QStringLiteral("txtName"), QStringLiteral("Label1"), QStringLiteral("Name"),
                         QStringLiteral(" Enter mutual fund account name that you are tracking"),
                         QRect(102, 13, 251, 20));
    m_txtSymbol = AddField(this, QStringLiteral("txtSymbol"), QStringLiteral("Label2"), QStringLiteral("Symbol"),
                           QStringLiteral(" Enter mutual fund ticker symbol used on exchange"), QRect(102, 45, 110, 20));
    m_txtAccountNumber = AddField(this, QStringLiteral("txtAccountNumber"), QStringLiteral("Label3"),
                                  QStringLiteral("Account #"), QStringLiteral(" Enter mutual fund account number"),
                                  QRect(102, 77, 219, 20));
    m_txtPhoneNumber = AddField(this, QStringLiteral("txtPhoneNumber"), QStringLiteral("Label5"),
                                QStringLiteral("Phone #"), QStringLiteral(" Enter phone number of mutual fund company"),
                                QRect(102, 109, 219, 20));
    const QRect notesPlace(102, 141, 385, 84);
    AddLabelBefore(this, QStringLiteral("Label4"), QStringLiteral("Notes"), notesPlace);
    m_memoNotes = new TNotesMemo(this);
    m_memoNotes->setObjectName(QStringLiteral("memoNotes"));
    m_memoNotes->setGeometry(notesPlace);
    m_memoNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memoNotes->setTabChangesFocus(true);
    SetHint(m_memoNotes, QStringLiteral(" To insert a carriage return press Ctrl while pressing Return"));

    m_radioFundType = new TRadioGroup(QStringLiteral("Type of Mutual Fund"),
                                      {QStringLiteral("No-Load Mutual Fund"), QStringLiteral("Loaded Mutual Fund")},
                                      2, this);
    m_radioFundType->setObjectName(QStringLiteral("radioFundType"));
    m_radioFundType->setGeometry(102, 230, 385, 46);
    const QString typeHint = QStringLiteral(" Select the type of mutual fund");
    SetHint(m_radioFundType, typeHint);
    SetHint(m_radioFundType->Item(0), typeHint);
    SetHint(m_radioFundType->Item(1), typeHint);

    AddButtons(QRect(392, 16, 98, 26), QRect(392, 56, 98, 26));

    OnControlExit(m_txtName, [this] { txtNameExit(); });
    OnControlExit(m_txtSymbol, [this] { txtSymbolExit(); });
    OnControlExit(m_txtAccountNumber, [this] { txtAccountNumberExit(); });
    OnControlExit(m_txtPhoneNumber, [this] { txtPhoneNumberExit(); });
    OnControlExit(m_memoNotes, [this] { memoNotesExit(); });
    connect(m_radioFundType, &TRadioGroup::Click, this, &TfrmEdFund::radioFundTypeClick);
}

void TfrmEdFund::FormShow()
{
    ShowText(m_txtName, m_info.Name);
    ShowText(m_txtSymbol, m_info.Symbol);
    ShowText(m_txtAccountNumber, m_info.AccountNumber);
    ShowText(m_txtPhoneNumber, m_info.PhoneNumber);
    m_memoNotes->setPlainText(QString::fromStdString(DecodeWindows1252(m_info.Notes.Text())));
    m_memoNotes->document()->setModified(false);
    FieldTookText(m_memoNotes);
    // A type no item stands for, from a damaged file, selects none and stays.
    m_radioFundType->SetItemIndex(m_info.FundType);
    m_txtName->setFocus();
}

void TfrmEdFund::txtNameExit()
{
    ReadEdit(m_txtName, m_info.Name);
}

void TfrmEdFund::txtSymbolExit()
{
    ReadEdit(m_txtSymbol, m_info.Symbol);
}

void TfrmEdFund::txtAccountNumberExit()
{
    ReadEdit(m_txtAccountNumber, m_info.AccountNumber);
}

void TfrmEdFund::txtPhoneNumberExit()
{
    ReadEdit(m_txtPhoneNumber, m_info.PhoneNumber);
}

void TfrmEdFund::memoNotesExit()
{
    FieldTookText(m_memoNotes);
    if (!m_memoNotes->document()->isModified())
        return;
    QString text = m_memoNotes->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    ReadText(text, m_info.Notes);
}

void TfrmEdFund::radioFundTypeClick()
{
    m_info.FundType = static_cast<std::uint8_t>(m_radioFundType->ItemIndex());
}

} // namespace sharetide
