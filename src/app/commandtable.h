#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <map>
#include <span>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolButton;
class QWidget;

namespace sharetide {

class TfrmMain;
using TCommandHandler = void (TfrmMain::*)();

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
    TCommandHandler Handler = nullptr;
    unsigned Pages = pgEvery;
    bool NeedsTransaction = false;
    // A command of a later version shows, but stays disabled.
    bool Built = true;
    TCheck Check = TCheck::None;
    int Left = 0;  // a button's place on the toolbar
};

// Makes the menus and the toolbar buttons from the table and is the one
// place that decides which commands are enabled.
class TCommandTable {
public:
    // `run` carries out a handler; the window runs every command through
    // one guard.
    TCommandTable(std::span<const TCommandRow> rows, QMenuBar* menuBar, QWidget* toolbar,
                  std::function<void(TCommandHandler)> run);

    // Enables each command by the page shown and whether the fund holds a
    // transaction.
    void Apply(TPages page, bool hasTransactions);

    QAction* Action(const char* name) const;
    QMenu* Menu(const char* name) const;
    QToolButton* Button(const char* name) const;

private:
    std::span<const TCommandRow> m_rows;
    std::map<std::string, QObject*> m_made;
};

} // namespace sharetide
