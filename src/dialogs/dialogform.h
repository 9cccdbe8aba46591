#pragma once

#include "platform/prompter.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QLineEdit;
class QWidget;

namespace sharetide {

struct TRegionalSettings;

// A control given its name, as it is made.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A window that can be sized, opening at `size` but no larger than its
// screen, and never smaller than `minimum` where the screen has room.
void SizeToScreen(QWidget* window, QSize size, QSize minimum);

// Rows of cells, the titles first, as an HTML table for printing; the
// columns `left` says are aligned left, the others right.
QString HtmlTable(const std::vector<std::vector<std::string>>& cells, const std::function<bool(std::size_t)>& left);

// What every modal dialog of the program shares: its caption, the bold
// 11-pixel form font, a fixed client area, a place in the middle of the
// screen, Enter moving the focus on as Tab does, and hints that show in the
// status line of the window that opened it. `closeBox` keeps the title bar's
// system menu and close box; without it the dialog can only be closed by its
// own buttons (and Esc, which presses Cancel).
void SetUpDialogForm(QDialog* dialog, const QString& caption, QSize clientSize, bool closeBox);

// The exit handlers of a dialog's fields (OnExit below), run when the focus
// moves on within the dialog: not for the focus it gives up as it closes or
// as another window takes over, not while it is quiet (filling its own
// fields), nor while it is taken apart. A member of the dialog.
class TFieldExits {
public:
    explicit TFieldExits(QDialog* dialog) : m_dialog(dialog) {}
    // Gives up the focus while the dialog is still whole, reading nothing.
    ~TFieldExits();
    TFieldExits(const TFieldExits&) = delete;
    TFieldExits& operator=(const TFieldExits&) = delete;

    void Add(QWidget* field, std::function<void()> handler);
    void SetQuiet(bool quiet) { m_state->Quiet = quiet; }

private:
    struct TState {
        bool Gone = false;
        bool Quiet = false;
    };
    QDialog* m_dialog;
    std::shared_ptr<TState> m_state = std::make_shared<TState>();
};

// Runs `handler` every time `control` loses the focus, to another control or
// to a button that is being pressed, before that button acts: the moment an
// edit's text is read and the edit rewritten from what was stored.
void OnExit(QWidget* control, std::function<void()> handler);

// Tells the user, where they are looking, why a field did not take what was
// typed or pasted: a short beep, and the reason as the field's tooltip (shown
// at once) and in the hint line. The field's own tooltip comes back once it
// takes a text again (FieldTookText).
void RefuseInField(QWidget* field, const QString& reason);
void FieldTookText(QWidget* field);

// The reasons a field's text is not taken. `pattern` is how the field shows
// a date ("mm/dd/yy"), with "/" standing for the regional separator.
QString NotADateReason(const QString& text, const QString& pattern, const TRegionalSettings& settings);
QString NotANumberReason(const QString& text);
QString NotYearsReason(const QString& text);
QString TooLargeReason(const QString& text);

// Reads the date typed in a field, a year of one or two digits taken nearest
// `reference` (the date the field held): the day, after FieldTookText, or
// nothing, after RefuseInField.
std::optional<int> ReadDateField(QLineEdit* field, const QString& pattern, double reference,
                                 const TRegionalSettings& settings);
// Reads the number typed in a field and hands it to `take`, which stores it
// or throws EOverflow when it is too large to store. Text that does not read
// and a number too large are refused (RefuseInField); a number taken is
// FieldTookText.
void ReadNumberField(QLineEdit* field, const TRegionalSettings& settings, const std::function<void(double)>& take);

// Says in a box why the dialog cannot go on, and puts the focus on the field
// to blame, its text selected: what the user types next replaces it rather
// than joining it.
void RefuseWithBox(IPrompter& prompter, QWidget* dialog, TMsgKind kind, const QString& text, QLineEdit* field);
// An error's own text, in an error box.
void ReportError(IPrompter& prompter, QWidget* dialog, const std::exception& error);

} // namespace sharetide
