// The commands that change the fund's content: add, edit and delete a
// transaction, edit the fund information, and undo and redo those changes.
// Every change is the document's edit, which it shows its observers.
#include "dialogs/fedfund.h"
#include "dialogs/fedtrans.h"
#include "fmain.h"
#include "funddocument.h"
#include "ledgerpage.h"
#include "model/daynumber.h"
#include "model/fund.h"

#include <QAction>


namespace sharetide {

// One of each editor for the run, made when first needed: it keeps its state
// from one showing to the next, and nobody waits for it at start.
TfrmEdTrans& TfrmMain::TransactionEditor()
{
    if (!m_edTrans)
        m_edTrans = new TfrmEdTrans(*m_services.Prompter, m_services.Regional, this);
    return *m_edTrans;
}

TfrmEdFund& TfrmMain::FundEditor()
{
    if (!m_edFund)
        m_edFund = new TfrmEdFund(this);
    return *m_edFund;
}

void TfrmMain::mnuTransactionAddClick()
{
    for (bool again = true; again;) {
        const TFund& fund = m_document->Fund();
        if (fund.Count() >= TFund::kMaxCount) {
            Message(TMsgKind::Information,
                    "The fund is full: it holds 16,368 transactions, the most one fund can hold. "
                    "Nothing was added.",
                    mbOK);
            return;
        }
        const TAddOptions options{.LastDollarAmount = Command("mnuTransactionAddOptionsLastDollarAmount")->isChecked(),
                                  .LastSharePrice = Command("mnuTransactionAddOptionsLastSharePrice")->isChecked(),
                                  .LastTransType = Command("mnuTransactionAddOptionsLastTransType")->isChecked()};
        TransactionEditor().SetTransaction(TransactionToAdd(fund, options, Today()));
        const bool added = TransactionEditor().exec() == QDialog::Accepted;
        if (added) {
            m_document->Edits().AddTransaction(TransactionEditor().Transaction());
        } else {
            // Cancelled: the last row, where the user was.
            RefreshView();
            if (fund.Count() > 0)
                m_ledgerPage->SetCurrentRow(fund.Count() - 1);
        }
        again = added && Command("mnuTransactionAddOptionsKeepAdding")->isChecked();
    }
}

void TfrmMain::mnuTransactionEditClick()
{
    const int position = m_ledgerPage->CurrentRow();
    if (position < 0 || position >= m_document->Fund().Count())
        return;
    TransactionEditor().SetTransaction(m_document->Fund().Item(position));
    // The row that stays current is the record's, wherever its new date puts it.
    if (TransactionEditor().exec() == QDialog::Accepted)
        m_document->Edits().Replace(position, TransactionEditor().Transaction());
}

void TfrmMain::mnuTransactionDeleteClick()
{
    if (Message(TMsgKind::Confirmation, "Delete Transaction?", mbOK | mbCancel) != mbOK)
        return;
    m_document->Edits().DeleteTransaction(m_ledgerPage->CurrentRow());
}

void TfrmMain::mnuEditFundClick()
{
    FundEditor().SetFundInfo(m_document->Fund().Info);
    if (FundEditor().exec() == QDialog::Accepted)
        m_document->Edits().SetInfo(FundEditor().FundInfo());
    else
        RefreshView();
}

void TfrmMain::mnuEditUndoClick()
{
    m_document->Edits().Undo();
}

void TfrmMain::mnuEditRedoClick()
{
    m_document->Edits().Redo();
}

} // namespace sharetide
