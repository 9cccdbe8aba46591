#pragma once

#include "model/formats.h"
#include "model/transaction.h"
#include "platform/dialogs.h"

#include <QDialog>
#include <QGroupBox>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace sharetide {

// A captioned group of radio buttons laid out in columns, with one item or
// none selected. The group is one stop in the tab order (arrows move the
// selection) and Enter on it moves the focus on as in an edit. Both editors
// use it.
class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    // -1 when no item is selected.
    int ItemIndex() const;
    // An index that no item has selects none.
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return m_items.at(index); }

Q_SIGNALS:
    // The selection moved to another item, whether the user or the program
    // moved it.
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeItems();
    void SetTabStop(QRadioButton* stop);

    QList<QRadioButton*> m_items;
    int m_columns;
};

// Enter on a check box or a radio button moves the focus on, as it does from
// an edit, instead of pressing the dialog's default button.
void EnterMovesFocusFrom(QAbstractButton* button);

// What both editors share: every showing fills the controls from the working
// record (FormShow), and a control's exit handler reads into the record only
// while the dialog is up, never while the program fills the controls or once
// the dialog has closed.
class TEditorForm : public QDialog {
    Q_OBJECT

public:
    ~TEditorForm() override;
    void done(int result) override;

protected:
    explicit TEditorForm(QWidget* parent) : QDialog(parent) {}

    void showEvent(QShowEvent* event) override;
    virtual void FormShow() = 0;

    void OnControlExit(QWidget* control, std::function<void()> handler);

    // OK with its picture, and Cancel, which Esc presses.
    void AddButtons(const QRect& okPlace, const QRect& cancelPlace);

private:
    // Shared with the exit handlers: a control still loses the focus while
    // the dialog is being destroyed, when nothing of the form may be touched.
    std::shared_ptr<bool> m_active = std::make_shared<bool>(false);
};

// The transaction editor. The main window keeps one for the whole run: it
// hands in a record, runs exec() and, when that returns Accepted, takes the
// finished record back. The controls keep their selection, check mark and
// visibility from one showing to the next.
class TfrmEdTrans : public TEditorForm {
    Q_OBJECT

public:
    TfrmEdTrans(IDialogs& dialogs, const TRegionalSettings& settings, QWidget* parent = nullptr);

    void SetTransaction(const TTransaction& transaction) { m_record = transaction; }
    // After OK: the finished record, shaped by its type.
    const TTransaction& Transaction() const { return m_record; }

    // Closing with OK runs the close checks first and may be refused.
    void done(int result) override;

private:
    void FormShow() override;
    void txtDateExit();
    void txtDollarAmountExit();
    void txtSharePriceExit();
    void radioTransTypeClick();
    void chkReinvestClick();
    bool FormCloseQuery();

    void ShowDate();
    void ReadAmount(QLineEdit* edit, Real48& field, int decimals);
    void ShowAmount(QLineEdit* edit, const Real48& field, int decimals);
    // Tells the user why the dialog stays open and puts the focus on the field.
    void Refuse(TMsgKind kind, const QString& text, QLineEdit* field);

    IDialogs& m_dialogs;
    TRegionalSettings m_settings;
    TTransaction m_record;

    QLabel* m_lblDate;
    QLineEdit* m_txtDate;
    QLabel* m_lblDollarAmount;
    QLineEdit* m_txtDollarAmount;
    QLabel* m_lblSharePrice;
    QLineEdit* m_txtSharePrice;
    TRadioGroup* m_radioTransType;
    QCheckBox* m_chkReinvest;
};

} // namespace sharetide
