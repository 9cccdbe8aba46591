#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolButton;
class QWidget;

namespace sharetide {

// What a command runs.
using TCommandHandler = std::function<void()>;

// The pages of the main window, as a set.
enum TPages : unsigned {
    pgTransactions = 1,
    pgGraph = 2,
    pgStatistics = 4,
    pgEvery = 7,
};

// One row of the main window's command table: a menu, a menu item, a
// separator or a toolbar button, with what it runs and where it is enabled.
struct TCommandRow {
    enum class TKind { Menu, Item, Separator, Button };
    enum class TCheck { None, Unchecked, Checked };

    TKind Kind = TKind::Item;
    const char* Name = nullptr;
    // The menu an item, a separator or a submenu sits in; none for the menu
    // bar's menus and the toolbar's buttons.
    const char* Parent = nullptr;
    // A button's caption is the name of its picture.
    const char* Caption = nullptr;
    QKeyCombination Shortcut{};
    const char* Hint = nullptr;
    TCommandHandler Handler{};
    unsigned Pages = pgEvery;
    bool NeedsTransaction = false;
    bool NeedsUndo = false;  // enabled only while there is a step to undo
    bool NeedsRedo = false;  // or to redo
    TCheck Check = TCheck::None;
    // Items of one group are checked one at a time.
    const char* Group = nullptr;
    QKeyCombination OtherShortcut{};
    int Left = 0;  // a button's place on the toolbar
};

// What decides the enabled commands.
struct TCommandState {
    TPages Page = pgTransactions;
    bool HasTransactions = false;
    bool CanUndo = false;
    bool CanRedo = false;
};

// Makes the menus and the toolbar buttons from the table and is the one
// place that decides which commands are enabled.
class TCommandTable {
public:
    // `run` carries out a handler; the window runs every command through
    // one guard.
    TCommandTable(std::vector<TCommandRow> rows, QMenuBar* menuBar, QWidget* toolbar,
                  std::function<void(const TCommandHandler&)> run);

    // Enables each command by the page shown, whether the fund holds a
    // transaction and whether there is a step to undo or redo.
    void Apply(const TCommandState& state);

    QAction* Action(const char* name) const;
    QMenu* Menu(const char* name) const;
    QToolButton* Button(const char* name) const;

private:
    std::vector<TCommandRow> m_rows;
    std::map<std::string, QObject*> m_made;
};

} // namespace sharetide
