#include "fedtrans.h"

#include "dialogform.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"

#include <QCheckBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>
#include <utility>

namespace sharetide {

namespace {

constexpr int kEditLimit = 15;

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, QPoint place)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(place);
    label->adjustSize();
    return label;
}

QLineEdit* AddEdit(QWidget* parent, const QString& name, const QString& hint, const QRect& place)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setMaxLength(kEditLimit);
    SetHint(edit, hint);
    return edit;
}

// The limit is for typing: a value the program writes is never cut, or the
// next reading of the edit would change it.
void SetEditText(QLineEdit* edit, const QString& text)
{
    edit->setMaxLength(std::max(kEditLimit, static_cast<int>(text.size())));
    edit->setText(text);
}

} // namespace

// ---- the transaction editor

TfrmEdTrans::TfrmEdTrans(IPrompter& prompter, const TRegionalSettings& settings, QWidget* parent)
    : TEditorForm(parent), m_prompter(prompter), m_settings(settings)
{
    setObjectName(QStringLiteral("frmEdTrans"));
    SetUpDialogForm(this, QStringLiteral("Transaction Editor"), QSize(426, 222), false);
    SetHelpTopic(this, 30);

    // Made in tab order: the focus chain follows the order of making.
    m_lblDate = AddLabel(this, QStringLiteral("lblDate"), QStringLiteral("Date (mm/dd/yy)"), QPoint(16, 16));
    m_txtDate = AddEdit(this, QStringLiteral("txtDate"), QStringLiteral(" Enter date the transaction occurred"),
                        QRect(16, 32, 118, 20));
    m_lblDollarAmount =
        AddLabel(this, QStringLiteral("lblDollarAmount"), QStringLiteral("Dollar Amount"), QPoint(16, 64));
    m_txtDollarAmount = AddEdit(
        this, QStringLiteral("txtDollarAmount"),
        QStringLiteral(" Enter transaction purchase price, sell price or distribution that fund paid"),
        QRect(16, 80, 118, 20));
    m_lblSharePrice = AddLabel(this, QStringLiteral("lblSharePrice"), QStringLiteral("Share Price"), QPoint(16, 112));
    m_txtSharePrice =
        AddEdit(this, QStringLiteral("txtSharePrice"),
                QStringLiteral(" Enter share price of mutual fund at date of transaction"), QRect(16, 128, 118, 20));

    m_radioTransType = new TRadioGroup(QStringLiteral("Type"),
                                       {QStringLiteral("Buy"), QStringLiteral("Sell"), QStringLiteral("Dividend"),
                                        QStringLiteral("Short Term C.G."), QStringLiteral("Long Term C.G."),
                                        QStringLiteral("N.A.V. Marker*")},
                                       1, this);
    m_radioTransType->setObjectName(QStringLiteral("radioTransType"));
    m_radioTransType->setGeometry(152, 13, 145, 156);
    const QString typeHint = QStringLiteral(" Select the type of transaction");
    SetHint(m_radioTransType, typeHint);
    for (int i = ttBuy; i <= ttNAVMarker; ++i)
        SetHint(m_radioTransType->Item(i), typeHint);
    m_radioTransType->SetItemIndex(ttBuy);

    m_chkReinvest = new QCheckBox(QStringLiteral("Reinvested"), this);
    m_chkReinvest->setObjectName(QStringLiteral("chkReinvest"));
    m_chkReinvest->setGeometry(314, 96, 103, 20);
    SetHint(m_chkReinvest, QStringLiteral(" Check if distribution was invested back into fund"));

    AddButtons(QRect(314, 14, 101, 27), QRect(314, 52, 101, 26));

    auto* note = new QLabel(QStringLiteral("*N.A.V. (Net Asset Value) Markers represent the share price of the "
                                           "mutual fund at the date specified."),
                            this);
    note->setObjectName(QStringLiteral("lblNAVNote"));
    note->setGeometry(16, 176, 399, 41);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    OnControlExit(m_txtDate, [this] { txtDateExit(); });
    OnControlExit(m_txtDollarAmount, [this] { txtDollarAmountExit(); });
    OnControlExit(m_txtSharePrice, [this] { txtSharePriceExit(); });
    connect(m_radioTransType, &TRadioGroup::Click, this, &TfrmEdTrans::radioTransTypeClick);
    connect(m_chkReinvest, &QCheckBox::toggled, this, &TfrmEdTrans::chkReinvestClick);
}

void TfrmEdTrans::done(int result)
{
    if (result == Accepted && !FormCloseQuery())
        return;
    TEditorForm::done(result);
}

// The rules run only when the selection or the check mark really changes,
// so the share price's visibility follows the mark as its last change left it.
void TfrmEdTrans::FormShow()
{
    m_radioTransType->SetItemIndex(m_record.TransType);
    const int type = m_radioTransType->ItemIndex();
    m_chkReinvest->setVisible(type != ttBuy && type != ttSell);
    if (type < 0) {
        // A code no item stands for, from a damaged file: nothing hides the
        // amount, and the type stays until the user picks one.
        m_lblDollarAmount->show();
        m_txtDollarAmount->show();
    }
    m_chkReinvest->setChecked(m_record.Reinvested != 0);
    // The flag is what the box shows, whatever a damaged file held.
    m_record.Reinvested = m_chkReinvest->isChecked() ? 1 : 0;
    ShowDate();
    ShowAmount(m_txtSharePrice, m_record.SharePrice, 3);
    ShowAmount(m_txtDollarAmount, m_record.DollarAmount, 2);
    m_txtDate->setFocus();
}

void TfrmEdTrans::txtDateExit()
{
    // Only text the user typed is read, so that passing through never
    // changes the date.
    if (m_txtDate->isModified()) {
        if (const auto day = ReadDateField(m_txtDate, QStringLiteral("mm/dd/yy"), m_record.Date, m_settings))
            m_record.Date = *day;
    }
    ShowDate();
}

void TfrmEdTrans::txtDollarAmountExit()
{
    ReadAmount(m_txtDollarAmount, m_record.DollarAmount, 2);
}

void TfrmEdTrans::txtSharePriceExit()
{
    ReadAmount(m_txtSharePrice, m_record.SharePrice, 3);
}

void TfrmEdTrans::radioTransTypeClick()
{
    const int type = m_radioTransType->ItemIndex();
    m_record.TransType = static_cast<std::uint8_t>(type);
    const bool distribution = type >= ttDividend && type <= ttLongTermCG;
    m_chkReinvest->setVisible(distribution);
    if (!distribution)
        m_chkReinvest->setChecked(true);
    m_lblDollarAmount->setVisible(type != ttNAVMarker);
    m_txtDollarAmount->setVisible(type != ttNAVMarker);
}

void TfrmEdTrans::chkReinvestClick()
{
    const bool reinvested = m_chkReinvest->isChecked();
    m_record.Reinvested = reinvested ? 1 : 0;
    m_lblSharePrice->setVisible(reinvested);
    m_txtSharePrice->setVisible(reinvested);
}

bool TfrmEdTrans::FormCloseQuery()
{
    if (const auto fault = CheckTransaction(m_record)) {
        const bool onAmount = fault->Field == TTransactionFault::TField::DollarAmount;
        RefuseWithBox(m_prompter, this, fault->Error ? TMsgKind::Error : TMsgKind::Information,
                      QString::fromUtf8(fault->Message), onAmount ? m_txtDollarAmount : m_txtSharePrice);
        return false;
    }
    FinishTransaction(m_record);
    return true;
}

void TfrmEdTrans::ShowDate()
{
    SetEditText(m_txtDate, QString::fromStdString(FormatDateShort(m_record.Date, m_settings)));
}

// Text that does not read, or reads too large to store, leaves the field
// as it was and says why; either way the edit shows again what the record
// holds. Text
// the user has not touched is not read: a value with more decimals than the
// edit shows survives a pass through it.
void TfrmEdTrans::ReadAmount(QLineEdit* edit, Real48& field, int decimals)
{
    if (edit->isModified())
        ReadNumberField(edit, m_settings, [&field](double value) { field = Real48::FromValue(value); });
    ShowAmount(edit, field, decimals);
}

void TfrmEdTrans::ShowAmount(QLineEdit* edit, const Real48& field, int decimals)
{
    SetEditText(edit, QString::fromStdString(FormatFixed(field.ToDouble(), decimals, m_settings)));
}

} // namespace sharetide
