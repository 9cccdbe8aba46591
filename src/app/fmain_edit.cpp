// The commands that change the fund's content: add, edit and delete a
// transaction, edit the fund information, and undo and redo those changes.
// Every change goes through the undo stack's edits, which the fund makes.
#include "dialogs/fedfund.h"
#include "dialogs/fedtrans.h"
#include "fmain.h"
#include "fundundo.h"
#include "ledgerpage.h"
#include "model/daynumber.h"
#include "model/fund.h"

#include <QAction>

#include <utility>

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
        if (m_fund->Count() >= TFund::kMaxCount) {
            Message(TMsgKind::Information,
                    "The fund is full: it holds 16,368 transactions, the most one fund can hold. "
                    "Nothing was added.",
                    mbOK);
            return;
        }
        TTransaction record;
        record.TransType = ttBuy;
        record.Date = Today();
        record.Reinvested = 1;
        // The last row, or none on an empty fund, unless a record is added.
        int select = m_fund->Count() - 1;
        if (select >= 0) {
            const TTransaction& last = std::as_const(*m_fund).Item(select);
            record.Date = last.Date;
            if (Command("mnuTransactionAddOptionsLastDollarAmount")->isChecked())
                record.DollarAmount = last.DollarAmount;
            if (Command("mnuTransactionAddOptionsLastSharePrice")->isChecked())
                record.SharePrice = last.SharePrice;
            if (Command("mnuTransactionAddOptionsLastTransType")->isChecked())
                record.TransType = last.TransType;
        }
        TransactionEditor().SetTransaction(record);
        const bool added = TransactionEditor().exec() == QDialog::Accepted;
        if (added)
            select = m_undo->Add(TransactionEditor().Transaction());
        RefreshView();
        if (select >= 0)
            m_ledgerPage->SetCurrentRow(select + 1);
        again = added && Command("mnuTransactionAddOptionsKeepAdding")->isChecked();
    }
}

void TfrmMain::mnuTransactionEditClick()
{
    const int position = m_ledgerPage->CurrentRow() - 1;
    if (position < 0 || position >= m_fund->Count())
        return;
    TransactionEditor().SetTransaction(std::as_const(*m_fund).Item(position));
    if (TransactionEditor().exec() != QDialog::Accepted)
        return;
    // The row that stays current is the record's, wherever its new date puts it.
    const int now = m_undo->Replace(position, TransactionEditor().Transaction());
    RefreshView();
    m_ledgerPage->SetCurrentRow(now + 1);
}

void TfrmMain::mnuTransactionDeleteClick()
{
    if (Message(TMsgKind::Confirmation, "Delete Transaction?", mbOK | mbCancel) != mbOK)
        return;
    m_undo->Delete(m_ledgerPage->CurrentRow() - 1);
    RefreshView();
}

void TfrmMain::mnuEditFundClick()
{
    FundEditor().SetFundInfo(m_fund->Info);
    if (FundEditor().exec() == QDialog::Accepted)
        m_undo->SetInfo(FundEditor().FundInfo());
    RefreshView();
}

void TfrmMain::mnuEditUndoClick()
{
    ShowUndone(m_undo->Undo());
}

void TfrmMain::mnuEditRedoClick()
{
    ShowUndone(m_undo->Redo());
}

void TfrmMain::ShowUndone(int position)
{
    // A transaction changed away from the ledger: the ledger is rebuilt too,
    // so that its row can be made current and an oversold fund is warned of.
    if (position >= 0 && CurrentPage() != pgTransactions)
        RefreshGrid();
    RefreshView();
    if (position >= 0)
        m_ledgerPage->SetCurrentRow(position + 1);
}

} // namespace sharetide
