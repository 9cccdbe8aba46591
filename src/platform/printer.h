#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QPagedPaintDevice;
class QWidget;

namespace sharetide {

// The printer the user prints on, kept for the session: a paged device to
// paint a job on, and the printer's own dialog. Qt's printing library lies
// behind it, in a library of the program's own that the first printer opens,
// so that the program starts without it.
class IPrinter {
public:
    virtual ~IPrinter() = default;

    virtual QPagedPaintDevice& Device() = 0;
    // Without a printer on the system Qt offers a PDF file, and one with no
    // name cannot be written.
    virtual bool HasNoPrinter() const = 0;
    // Where the PDF file is written; an empty name for none.
    virtual void SetOutputFileName(const QString& path) = 0;
    // Whether the last job broke off because the printer did not start.
    virtual bool Failed() const = 0;
    // Shows the system's printer dialog, which `prepare` dresses; true when
    // the user chose OK.
    virtual bool ShowSetup(QWidget* parent, const std::function<void(QDialog&)>& prepare) = 0;
};

// What makes a printer: the printing library unless a test installs another.
using TPrinterFactory = std::function<std::unique_ptr<IPrinter>()>;
void SetPrinterFactory(TPrinterFactory factory);

// A new printer. Throws std::runtime_error, with the reason, when the
// printing library cannot be opened.
std::unique_ptr<IPrinter> MakePrinter();

// The printing library's file name, and the function it makes a printer with.
inline constexpr const char* kPrintingLibrary = "printing.so";
inline constexpr const char* kMakePrinterSymbol = "sharetide_make_printer";
using TMakePrinter = IPrinter* (*)();

// Opens the printing library at `path` for its printer maker; throws
// std::runtime_error naming what failed.
TMakePrinter OpenPrintingLibrary(const QString& path);

} // namespace sharetide
