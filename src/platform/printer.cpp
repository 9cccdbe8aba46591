#include "printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#ifndef SHARETIDE_LIBRARIES_FROM_PROGRAM
#define SHARETIDE_LIBRARIES_FROM_PROGRAM "."
#endif

namespace sharetide {

namespace {

TPrinterFactory& Factory()
{
    static TPrinterFactory factory;
    return factory;
}

// The installed library, or in a build the one beside the program. Opened
// once and never closed: Qt's libraries are not made to be unloaded.
TMakePrinter LibraryPrinterMaker()
{
    static const TMakePrinter maker = [] {
        const QDir folder(QCoreApplication::applicationDirPath());
        std::string firstError;
        for (const QString& path :
             {QDir::cleanPath(folder.filePath(QStringLiteral(SHARETIDE_LIBRARIES_FROM_PROGRAM "/")
                                              + QLatin1String(kPrintingLibrary))),
              folder.filePath(QLatin1String(kPrintingLibrary))}) {
            try {
                return OpenPrintingLibrary(path);
            } catch (const std::runtime_error& error) {
                if (firstError.empty())
                    firstError = error.what();
            }
        }
        throw std::runtime_error(firstError);
    }();
    return maker;
}

} // namespace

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
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw std::runtime_error(std::string("Cannot open the printing library: ") + dlerror());
    auto* maker = reinterpret_cast<TMakePrinter>(dlsym(library, kMakePrinterSymbol));
    if (!maker)
        throw std::runtime_error(std::string("Cannot open the printing library: ") + dlerror());
    return maker;
}

} // namespace sharetide
