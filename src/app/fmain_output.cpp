// Getting the graph out: printing it, choosing where on the page and on
// which printer, and copying it. Each first builds the graph chosen in the
// Graph menu from the fund now loaded, whichever page is shown.
#include "fmain.h"
#include "graphpage.h"
#include "platform/chart.h"

#include <QPagedPaintDevice>
#include <QStackedWidget>

namespace sharetide {

namespace {

// Says there is no printer before anything else is asked, and offers a PDF
// file instead; false when the user takes none.
bool ChooseFileToPrintInto(IPrompter& prompter, QWidget* parent, IPrinter& printer)
{
    if (prompter.MessageBox(parent, TMsgKind::Confirmation,
                           QStringLiteral("There is no printer to print the graph on.\n\nPrint the graph into a PDF "
                                          "file instead?"),
                           mbYes | mbNo)
        != mbYes)
        return false;
    TFileDialogRequest request;
    request.Title = QStringLiteral("Print to File");
    request.Filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    request.DefaultExt = QStringLiteral("pdf");
    request.OverwritePrompt = true;
    const auto path = prompter.SaveFileName(parent, request);
    if (!path)
        return false;
    printer.SetOutputFileName(*path);
    return true;
}

} // namespace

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
    if (toFile ? !ChooseFileToPrintInto(*m_services.Prompter, this, printer)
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
