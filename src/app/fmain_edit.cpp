// The commands that change the fund's content: add, edit and delete a
// transaction, and edit the fund information.
#include "dialogs/fedfund.h"
#include "dialogs/fedtrans.h"
#include "fmain.h"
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
        m_edTrans = new TfrmEdTrans(*m_services.Dialogs, m_services.Regional, this);
    return *m_edTrans;
}

TfrmEdFund& TfrmMain::FundEditor()
{
    if (!m_edFund)
        m_edFund = new TfrmEdFund(*m_services.Dialogs, m_services.Regional, this);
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
        const TTransaction* select = nullptr;
        if (m_fund->Count() > 0) {
            const TTransaction& last = m_fund->Item(m_fund->Count() - 1);
            select = &last;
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
            select = m_fund->AddTransaction(TransactionEditor().Transaction());
        RefreshView();
        if (const int position = m_fund->IndexOf(select); position >= 0)
            m_ledgerPage->SetCurrentRow(position + 1);
        again = added && Command("mnuTransactionAddOptionsKeepAdding")->isChecked();
    }
}

void TfrmMain::mnuTransactionEditClick()
{
    const int position = m_ledgerPage->CurrentRow() - 1;
    if (position < 0 || position >= m_fund->Count())
        return;
    TTransaction& stored = m_fund->Item(position);
    TransactionEditor().SetTransaction(stored);
    if (TransactionEditor().exec() != QDialog::Accepted)
        return;
    // The same record object takes the edit, so the row that stays current
    // is the record's, wherever its new date puts it.
    stored = TransactionEditor().Transaction();
    m_fund->SortByDate();
    RefreshView();
    m_ledgerPage->SetCurrentRow(m_fund->IndexOf(&stored) + 1);
    m_fund->Modified = true;
}

void TfrmMain::mnuTransactionDeleteClick()
{
    if (Message(TMsgKind::Confirmation, "Delete Transaction?", mbOK | mbCancel) != mbOK)
        return;
    m_fund->DeleteTransaction(m_ledgerPage->CurrentRow() - 1);
    RefreshView();
}

void TfrmMain::mnuEditFundClick()
{
    FundEditor().SetFundInfo(m_fund->Info);
    if (FundEditor().exec() == QDialog::Accepted) {
        m_fund->Info = FundEditor().FundInfo();
        m_fund->Modified = true;
    }
    RefreshView();
}

} // namespace sharetide
