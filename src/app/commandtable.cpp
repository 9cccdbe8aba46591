/*
 * Turns a list of rows into menus, actions and toolbar buttons, and later enables or disables them
 * from the same rows. The constructor walks the rows once, in order, and records each object in
 * m_made under its row's name, where Apply and the lookups find it. A menu's row must therefore
 * come before the rows that name it as parent, and names must differ, since a repeated one
 * replaces the earlier entry. Qt parents own the objects; the table keeps plain pointers, and also
 * the rows' character pointers, so those strings must outlive it.
 */
#include "commandtable.h"

#include "platform/forms.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <map>
#include <string>

namespace sharetide {

namespace {

// A null pointer gives an empty string, so a button row may leave out its hint.
QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TCommandTable::TCommandTable(std::vector<TCommandRow> rows, QMenuBar* menuBar, QWidget* toolbar,
                             std::function<void(const TCommandHandler&)> run)
    : m_rows(std::move(rows))
{
    using TKind = TCommandRow::TKind;
    std::map<std::string, QActionGroup*> groups;
    // Reads m_rows, not the parameter, which has already been moved from.
    for (const TCommandRow& row : m_rows) {
        // Separators and items need a parent; a menu without one goes on the menu bar.
        QMenu* parent = row.Parent ? Menu(row.Parent) : nullptr;
        Q_ASSERT(!row.Parent || parent);
        QObject* made = nullptr;
        switch (row.Kind) {
        case TKind::Menu: {
            QMenu* menu = parent ? parent->addMenu(Text(row.Caption)) : menuBar->addMenu(Text(row.Caption));
            if (row.Hint)
                SetHint(menu->menuAction(), Text(row.Hint));
            made = menu;
            break;
        }
        case TKind::Separator:
            made = parent->addSeparator();
            break;
        case TKind::Item: {
            QAction* action = parent->addAction(Text(row.Caption));
            QList<QKeySequence> keys;
            // An unset combination holds Key_unknown and is left out. The order matters: the first
            // shortcut in the list is the primary one, which the menu shows.
            for (const QKeyCombination key : {row.Shortcut, row.OtherShortcut})
                if (key.key() != Qt::Key_unknown)
                    keys << QKeySequence(key);
            action->setShortcuts(keys);
            if (row.Hint)
                SetHint(action, Text(row.Hint));
            if (row.Check != TCommandRow::TCheck::None) {
                action->setCheckable(true);
                // setChecked emits toggled but not triggered, so setting the starting state runs
                // no handler.
                action->setChecked(row.Check == TCommandRow::TCheck::Checked);
            }
            if (row.Group) {
                // The reference points into the map, so the group made for the first item is found
                // by later ones, even in another menu. The first item's menu owns it.
                QActionGroup*& group = groups[row.Group];
                if (!group) {
                    group = new QActionGroup(parent);
                    group->setObjectName(Text(row.Group));
                    group->setExclusive(true);
                }
                group->addAction(action);
            }
            // The lambda holds its own copies of run and the handler, and the connection ends with
            // the action.
            if (row.Handler)
                QObject::connect(action, &QAction::triggered, action, [run, handler = row.Handler] { run(handler); });
            made = action;
            break;
        }
        case TKind::Button: {
            auto* button = new QToolButton(toolbar);
            button->setGeometry(row.Left, 8, 25, 25);
            // Ready-made at the size shown and at twice it: no SVG is drawn
            // while the program starts.
            QIcon icon;
            // A caption of "open" loads toolbar-open-19.png and toolbar-open-38.png.
            for (const int side : {19, 38})
                icon.addFile(QStringLiteral(":/app/toolbar-%1-%2.png").arg(Text(row.Caption)).arg(side),
                             QSize(side, side));
            button->setIcon(icon);
            button->setIconSize(QSize(19, 19));
            button->setFocusPolicy(Qt::NoFocus);
            SetHint(button, Text(row.Hint));
            if (row.Handler)
                QObject::connect(button, &QToolButton::clicked, button, [run, handler = row.Handler] { run(handler); });
            made = button;
            break;
        }
        }
        made->setObjectName(Text(row.Name));
        m_made[row.Name] = made;
    }
}

void TCommandTable::Apply(const TCommandState& state)
{
    for (const TCommandRow& row : m_rows) {
        if (row.Kind == TCommandRow::TKind::Separator)
            continue;
        // Pages is a set of bits: a row with 5 (transactions and statistics) is off on the graph
        // page, as 5 & 2 is 0. Each further need only narrows this.
        const bool enabled = (row.Pages & state.Page) != 0 && (!row.NeedsTransaction || state.HasTransactions)
                             && (!row.NeedsUndo || state.CanUndo) && (!row.NeedsRedo || state.CanRedo);
        QObject* made = m_made.at(row.Name);
        if (auto* menu = qobject_cast<QMenu*>(made))
            menu->setEnabled(enabled);
        else if (auto* action = qobject_cast<QAction*>(made))
            action->setEnabled(enabled);
        else if (auto* widget = qobject_cast<QWidget*>(made))
            widget->setEnabled(enabled);
    }
}

QAction* TCommandTable::Action(const char* name) const
{
    // An unknown name gives null, and so does the name of another kind of object, such as a menu.
    const auto it = m_made.find(name);
    return it == m_made.end() ? nullptr : qobject_cast<QAction*>(it->second);
}

QMenu* TCommandTable::Menu(const char* name) const
{
    const auto it = m_made.find(name);
    return it == m_made.end() ? nullptr : qobject_cast<QMenu*>(it->second);
}

QToolButton* TCommandTable::Button(const char* name) const
{
    const auto it = m_made.find(name);
    return it == m_made.end() ? nullptr : qobject_cast<QToolButton*>(it->second);
}

} // namespace sharetide
