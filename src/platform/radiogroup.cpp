/*
 * Builds the radio buttons as children of the group box and derives the selection from their
 * checked state, so no separate index is stored. Checking a button, by hand or through
 * SetItemIndex, fires its toggled handler, which moves the tab stop and emits Click. A resize lays
 * the buttons out again.
 */
#include "radiogroup.h"

#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace sharetide {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_columns(columns)
{
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            // Moving the selection toggles two buttons; ignoring the one going off gives one Click
            // per move.
            if (!on)
                return;
            SetTabStop(button);
            Q_EMIT Click();
        });
        m_items.append(button);
    }
    SetTabStop(m_items.value(0));
}

int TRadioGroup::ItemIndex() const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->isChecked())
            return i;
    return -1;
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index == ItemIndex())
        return;
    if (index >= 0 && index < m_items.size()) {
        m_items.at(index)->setChecked(true);
        return;
    }
    // Exclusive buttons refuse to uncheck the last one checked.
    for (QRadioButton* button : m_items) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    // Clearing needs its own call, since the toggled handler skips buttons going off; for the same
    // reason it emits no Click.
    SetTabStop(m_items.value(0));
}

// Tab stops on the selected item only, or on the first while none is
// selected; the arrows lead to the others.
void TRadioGroup::SetTabStop(QRadioButton* stop)
{
    for (QRadioButton* button : m_items)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeItems();
}

// The items share the room inside the frame evenly, column by column.
void TRadioGroup::ArrangeItems()
{
    if (m_items.isEmpty())
        return;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inside =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this).adjusted(6, 1, -2, -1);
    // Rounds up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows, so items 0 to 2 fill the
    // first column and 3 and 4 the second. The column count must not be zero.
    const int perColumn = (static_cast<int>(m_items.size()) + m_columns - 1) / m_columns;
    const int itemWidth = inside.width() / m_columns;
    const int itemHeight = inside.height() / perColumn;
    // Half the pixels left by the division go above: height 101 in 3 rows leaves 2, so 1.
    const int top = inside.top() + inside.height() % perColumn / 2;
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setGeometry(inside.left() + i / perColumn * itemWidth, top + i % perColumn * itemHeight,
                                   itemWidth, itemHeight);
}

} // namespace sharetide
