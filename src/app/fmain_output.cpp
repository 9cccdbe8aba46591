// Getting the graph out: printing it, choosing where on the page and on
// which printer, and copying it. Each first builds the graph chosen in the
// Graph menu from the fund now loaded, whichever page is shown.
#include "fmain.h"
#include "graphpage.h"
#include "platform/chart.h"

#include <QPagedPaintDevice>
#include <QStackedWidget>

namespace sharetide {

IPrinter& TfrmMain::Printer()
{
    // Made when first needed: looking for printers, and the printing library
    // itself, cost time at start.
    if (!m_printer)
        m_printer = MakePrinter();
    return *m_printer;
}

// False, once the user is told, for a fund too small to graph. `output`
// is the verb of the message: "print" or "copy".
bool TfrmMain::BuildGraphFor(const char* output)
{
    TGraphPage& page = GraphPage();
    if (!page.Refresh(ChosenGraph())) {
        Message(TMsgKind::Information,
                std::string("There is no graph to ") + output + ": a graph needs at least two transactions.", mbOK);
        return false;
    }
    // A page that was never shown has not been laid out: the chart takes
    // the size it would have there.
    if (!page.isVisible())
        page.Chart().resize(m_notebook->currentWidget()->size());
    return true;
}

void TfrmMain::mnuFilePageSetupGraphClick()
{
    GraphPage().Chart().PageSetup(*m_services.Prompter, Printer().Device().pageLayout());
}

void TfrmMain::mnuFilePrintSetupClick()
{
    m_services.Prompter->PrinterSetup(this, Printer());
}

void TfrmMain::mnuFilePrintGraphClick()
{
    if (!BuildGraphFor("print"))
        return;
    IPrinter& printer = Printer();
    const bool toFile = printer.HasNoPrinter();
    if (toFile ? !ChooseFileToPrintInto(*m_services.Prompter, this, printer, QStringLiteral("graph"))
               : Message(TMsgKind::Confirmation, "Print Graph?", mbOK | mbCancel) != mbOK)
        return;
    // The printing system says nothing of a printer that will not start. A
    // printer that failed stays busy in Qt, so a fresh one takes its place.
    if (!GraphPage().Chart().Print(printer.Device())) {
        m_printer.reset();
        Message(TMsgKind::Error, "The graph could not be printed: the printer did not start. Choose another "
                                 "printer with File, Print Setup.", mbOK);
        return;
    }
    // The file was for this print only; the next one asks again.
    if (toFile)
        printer.SetOutputFileName(QString());
}

void TfrmMain::mnuEditCopyGraphBitmapClick()
{
    if (BuildGraphFor("copy"))
        GraphPage().Chart().CopyImageToClipboard();
}

void TfrmMain::mnuEditCopyGraphMetafileClick()
{
    if (BuildGraphFor("copy"))
        GraphPage().Chart().CopyVectorToClipboard();
}

} // namespace sharetide
