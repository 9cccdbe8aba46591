#pragma once

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QtGlobal>

#include <initializer_list>

namespace sharetide::testing {

// A window's control by the program's name for it. A control that is not
// there ends the test run at once with its name, rather than a null pointer.
template <class T>
T* Named(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

inline QAction* ActionNamed(const QObject& window, const char* name)
{
    return Named<QAction>(window, name);
}

inline QMenu* MenuNamed(const QObject& window, const char* name)
{
    return Named<QMenu>(window, name);
}

// What a field or a label of the window shows.
inline QString Shown(const QObject& window, const char* name)
{
    if (auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return edit->text();
    return Named<QLabel>(window, name)->text();
}

// The program's name of the control that has the keyboard; empty for none.
inline QString Focused()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

inline QTableView* GridOf(const QObject& window)
{
    return Named<QTableView>(window, "Grid");
}

// The text of a ledger cell; row 1 is the first transaction.
inline QString Cell(const QObject& window, int row, int column)
{
    const QAbstractItemModel* model = GridOf(window)->model();
    return model->index(row - 1, column).data().toString();
}

inline int LedgerRows(const QObject& window)
{
    return GridOf(window)->model()->rowCount();
}

// Types into the control that has the focus, character by character, as a
// keyboard would: any character, not only Latin-1.
inline void Type(QWidget* control, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Replaces an edit's text the way a user does: into the field, select all,
// type (Delete for no text), and Tab out of it.
inline void Enter(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The same into a window's field by its name.
inline void Type(QWidget* window, const char* field, const QString& text)
{
    Enter(Named<QLineEdit>(*window, field), text);
}

// Replaces a field's text as a user does: focus, select all, erase, type
// the new text, then leave with `leave`.
inline void Retype(QWidget* window, const char* field, const QString& text, Qt::Key leave = Qt::Key_Tab,
                   Qt::FocusReason reason = Qt::MouseFocusReason)
{
    auto* edit = Named<QLineEdit>(*window, field);
    edit->setFocus(reason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, leave);
}

// Texts as the program shows them, to compare a row or a column with.
inline QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The texts of a table's row, and its column titles.
inline QStringList RowTexts(const QTableWidget* table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << table->item(row, c)->text();
    return cells;
}

inline QStringList TitleTexts(const QTableWidget* table)
{
    QStringList titles;
    for (int c = 0; c < table->columnCount(); ++c)
        titles << table->horizontalHeaderItem(c)->text();
    return titles;
}

} // namespace sharetide::testing
