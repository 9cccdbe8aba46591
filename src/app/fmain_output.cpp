// Getting the graph out: printing it, choosing where on the page and on
// which printer, and copying it. Each acts on the graph last built.
#include "fmain.h"
#include "graphpage.h"
#include "platform/chart.h"

#include <QPrinter>

namespace sharetide {

QPrinter& TfrmMain::Printer()
{
    // Made when first needed: looking for printers costs time at start.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TfrmMain::mnuFilePageSetupGraphClick()
{
    GraphPage().Chart().PageSetup(*m_services.Dialogs, Printer().pageLayout());
}

void TfrmMain::mnuFilePrintSetupClick()
{
    m_services.Dialogs->PrinterSetup(this, Printer());
}

void TfrmMain::mnuFilePrintGraphClick()
{
    if (Message(TMsgKind::Confirmation, "Print Graph?", mbOK | mbCancel) != mbOK)
        return;
    // Without a printer on the system Qt offers a PDF file, and one with no
    // name cannot be written.
    if (Printer().outputFormat() == QPrinter::PdfFormat && Printer().outputFileName().isEmpty()) {
        Message(TMsgKind::Error, "There is no printer to print the graph on. Choose a printer, or a file to print "
                                 "into, with File, Print Setup.", mbOK);
        return;
    }
    // The printing system says nothing of a printer that will not start. A
    // printer that failed stays busy in Qt, so a fresh one takes its place.
    if (!GraphPage().Chart().Print(Printer())) {
        m_printer.reset();
        Message(TMsgKind::Error, "The graph could not be printed: the printer did not start. Choose another "
                                 "printer with File, Print Setup.", mbOK);
    }
}

void TfrmMain::mnuEditCopyGraphBitmapClick()
{
    GraphPage().Chart().CopyToClipboard(TChartFX::copyBitmap);
}

void TfrmMain::mnuEditCopyGraphMetafileClick()
{
    GraphPage().Chart().CopyToClipboard(TChartFX::copyMetafile);
}

} // namespace sharetide
