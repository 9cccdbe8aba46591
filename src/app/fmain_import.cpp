// File > Import Transactions: a statement's rows previewed, and the ones
// the user checked added as one change.
#include "dialogs/fimport.h"
#include "fmain.h"
#include "funddocument.h"
#include "model/fund.h"
#include "platform/text.h"

#include <QTabBar>

namespace sharetide {

void TfrmMain::mnuFileImportClick()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Import Statement");
    request.Filter = FromUtf8(import::StatementFileFilter());
    request.FileMustExist = true;
    const auto path = m_services.Prompter->OpenFileName(this, request);
    if (!path)
        return;
    TfrmImport preview(*m_services.Prompter, m_services.Regional, m_services.ProfilePath, this);
    const TFund& fund = m_document->Fund();
    if (!preview.Load(*path, fund) || preview.exec() != QDialog::Accepted)
        return;

    // The import's own apply, with the whole import one step to undo; the
    // ledger shows the first row added.
    const import::TApplyResult applied = import::ApplyImport(
        preview.Chosen(), fund,
        [this](const std::vector<TRecordReplacement>& replaced, const std::vector<TTransaction>& records,
               const std::optional<TFundInfo>& named) {
            return m_document->Edits().AddAll(records, QStringLiteral("Import"), named, replaced);
        });
    if (!applied.Ok) {
        Message(TMsgKind::Information, applied.Message + ".", mbOK);
        return;
    }
    if (m_tabSet->currentIndex() != 0)
        m_tabSet->setCurrentIndex(0);
    if (applied.First < 0)
        RefreshView();
}

} // namespace sharetide
