#pragma once

#include "model/formats.h"
#include "model/transaction.h"

#include <QDialog>

class QLineEdit;

namespace sharetide {

class IDialogs;
class TNotesMemo;
class TRadioGroup;

// The fund information editor. The main window keeps one for the whole run:
// it hands in the fund's information, runs exec() and, when that returns
// Accepted, takes the record back. Only what the user edits changes: every
// other byte of the record comes back as it went in.
class TfrmEdFund : public QDialog {
    Q_OBJECT

public:
    // The dialog asks nothing and formats no number; it takes the same
    // services as the transaction editor so that both are made alike.
    TfrmEdFund(IDialogs& dialogs, const TRegionalSettings& settings, QWidget* parent = nullptr);

    void SetFundInfo(const TFundInfo& info) { m_info = info; }
    const TFundInfo& FundInfo() const { return m_info; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void txtNameExit();
    void txtSymbolExit();
    void txtAccountNumberExit();
    void txtPhoneNumberExit();
    void memoNotesExit();
    void radioFundTypeClick();

    TFundInfo m_info;
    // Off while the program fills the controls and once the dialog has
    // closed, so that a focus change then writes nothing into the record.
    bool m_active = false;

    QLineEdit* m_txtName;
    QLineEdit* m_txtSymbol;
    QLineEdit* m_txtAccountNumber;
    QLineEdit* m_txtPhoneNumber;
    TNotesMemo* m_memoNotes;
    TRadioGroup* m_radioFundType;
};

} // namespace sharetide
