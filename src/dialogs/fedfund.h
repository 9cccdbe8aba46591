#pragma once

#include "model/transaction.h"

#include "editorform.h"
#include "platform/radiogroup.h"

class QLineEdit;

namespace sharetide {

class TNotesMemo;

// The fund information editor. The main window keeps one for the whole run:
// it hands in the fund's information, runs exec() and, when that returns
// Accepted, takes the record back. Only what the user edits changes: every
// other byte of the record comes back as it went in.
class TfrmEdFund : public TEditorForm {
    Q_OBJECT

public:
    // The dialog asks nothing and formats no number, so it needs no service.
    explicit TfrmEdFund(QWidget* parent = nullptr);

    void SetFundInfo(const TFundInfo& info) { m_info = info; }
    const TFundInfo& FundInfo() const { return m_info; }

private:
    void FormShow() override;
    void txtNameExit();
    void txtSymbolExit();
    void txtAccountNumberExit();
    void txtPhoneNumberExit();
    void memoNotesExit();
    void radioFundTypeClick();

    TFundInfo m_info;

    QLineEdit* m_txtName;
    QLineEdit* m_txtSymbol;
    QLineEdit* m_txtAccountNumber;
    QLineEdit* m_txtPhoneNumber;
    TNotesMemo* m_memoNotes;
    TRadioGroup* m_radioFundType;
};

} // namespace sharetide
