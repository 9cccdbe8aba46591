// File > Export: the fund's records written for other programs, in the
// format the file's name ends in.
#include "fmain.h"
#include "funddocument.h"
#include "import/export.h"
#include "model/daynumber.h"
#include "model/filework.h"
#include "model/fund.h"

#include <QFile>
#include <QFileInfo>

namespace sharetide {

// Asks for a file name, takes the format from its ending, and builds the whole export in memory
// before any file is written. Each refusal or failure ends the command with the fund unchanged.
void TfrmMain::mnuFileExportClick()
{
    const auto chosen = m_services.Prompter->SaveFileName(
        this, SaveFileRequest(QStringLiteral("Export"),
                              QStringLiteral("CSV Files (*.csv)|*.csv|QIF Files (*.qif)|*.qif|OFX Statements (*.ofx)|*.ofx"),
                              QStringLiteral("csv")));
    if (!chosen)
        return;
    // Only the text after the last dot counts, so "fund.old.qif" gives "qif"; the filter picked in
    // the dialog is not consulted.
    const auto format = import::ExportFormatFromWord(QFileInfo(*chosen).suffix().toStdString());
    if (!format) {
        Message(TMsgKind::Information, "Name the file with .csv, .qif or .ofx to choose the format.", mbOK);
        return;
    }
    const std::string path = QFile::encodeName(*chosen).toStdString();
    // The fund's own file is never what an export replaces.
    if (const auto own = IdentityOf(m_document->Fund().FileName); own && own == IdentityOf(path)) {
        Message(TMsgKind::Information, path + " is the fund itself; choose another file to export to.", mbOK);
        return;
    }
    const import::TExport exported = import::ExportFund(m_document->Fund(), *format, Today());
    // A failed write returns here, so the count of skipped records is told only for a file that
    // was written.
    if (const TFileResult written = WriteFileSafely(path, exported.Bytes); !written.Ok()) {
        Message(TMsgKind::Error, written.Message, mbOK);
        return;
    }
    if (exported.Skipped > 0)
        Message(TMsgKind::Information,
                std::to_string(exported.Skipped) + (exported.Skipped == 1 ? " record" : " records")
                    + " of a type or date no statement holds were left out.",
                mbOK);
}

} // namespace sharetide
