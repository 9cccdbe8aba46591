// File > Import Transactions: a statement's rows previewed, and the ones
// the user checked added as one change.
#include "dialogs/fimport.h"
#include "fmain.h"
#include "funddocument.h"
#include "model/fund.h"

#include <QTabBar>

#include <optional>

namespace sharetide {

void TfrmMain::mnuFileImportClick()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Import Statement");
    request.Filter = QStringLiteral("Statements (*.ofx *.qfx *.qif *.csv)|*.ofx;*.qfx;*.qif;*.csv|"
                                    "OFX Statements (*.ofx *.qfx)|*.ofx;*.qfx|QIF Files (*.qif)|*.qif|"
                                    "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*");
    request.FileMustExist = true;
    const auto path = m_services.Prompter->OpenFileName(this, request);
    if (!path)
        return;
    TfrmImport preview(*m_services.Prompter, m_services.Regional, m_services.ProfilePath, this);
    const TFund& fund = m_document->Fund();
    if (!preview.Load(*path, fund) || preview.exec() != QDialog::Accepted)
        return;

    const import::TImportPlan chosen = preview.Chosen();
    if (const std::string refusal = import::ImportRefusal(chosen, fund); !refusal.empty()) {
        Message(TMsgKind::Information, refusal + ".", mbOK);
        return;
    }
    // A fund the import begins is named after the security, as the import
    // command names the fund it creates.
    std::optional<TFundInfo> named;
    if (fund.FileName.empty() && fund.Count() == 0) {
        TFundInfo info = fund.Info;
        import::NameNewFund(info, chosen.Security);
        if (!(info == fund.Info))
            named = info;
    }
    // The whole import is one step to undo; the ledger shows the first row
    // added.
    if (m_tabSet->currentIndex() != 0)
        m_tabSet->setCurrentIndex(0);
    if (m_document->Edits().AddAll(chosen.ToAdd, QStringLiteral("Import"), named) < 0)
        RefreshView();
}

} // namespace sharetide
