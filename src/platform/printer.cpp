/*
 * Makes each printer through the installed factory, or else through the printing library's maker,
 * which is looked up once and then kept.
 */
#include "printer.h"

#include "programlibrary.h"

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
    // A lookup that throws leaves this unset, so the next call tries the library again.
    static const auto maker = reinterpret_cast<TMakePrinter>(
        ProgramLibraryFunction(kPrintingLibrary, kMakePrinterSymbol, "open the printing library"));
    return maker;
}

} // namespace

void SetPrinterFactory(TPrinterFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IPrinter> MakePrinter()
{
    // An empty function counts as false, so installing one brings the library back.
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
