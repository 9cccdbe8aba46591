#include "printer.h"

#include "programlibrary.h"
#include "prompter.h"

#include <QFile>

namespace sharetide {

namespace {

TPrinterFactory& Factory()
{
    static TPrinterFactory factory;
    return factory;
}

// Opened the first time the program prints.
TMakePrinter LibraryPrinterMaker()
{
    static const auto maker = reinterpret_cast<TMakePrinter>(
        ProgramLibraryFunction(kPrintingLibrary, kMakePrinterSymbol, "open the printing library"));
    return maker;
}

} // namespace

bool ChooseFileToPrintInto(IPrompter& prompter, QWidget* parent, IPrinter& printer, const QString& what)
{
    if (prompter.MessageBox(parent, TMsgKind::Confirmation,
                           QStringLiteral("There is no printer to print the %1 on.\n\nPrint the %1 into a PDF "
                                          "file instead?")
                               .arg(what),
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

void SetPrinterFactory(TPrinterFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IPrinter> MakePrinter()
{
    if (Factory())
        return Factory()();
    return std::unique_ptr<IPrinter>(LibraryPrinterMaker()());
}

TMakePrinter OpenPrintingLibrary(const QString& path)
{
    return reinterpret_cast<TMakePrinter>(
        LibraryFunction(QFile::encodeName(path).toStdString(), kMakePrinterSymbol, "open the printing library"));
}

} // namespace sharetide
