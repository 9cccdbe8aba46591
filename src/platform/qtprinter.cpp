/*
 * Keeps one QPrinter that the availability check reads and the print dialog edits.
 */
#include "qtprinter.h"

#include <QPrintDialog>

namespace sharetide {

bool TQtPrinter::HasNoPrinter() const
{
    // QPrinter falls back to PDF when the system has no default printer.
    return m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty();
}

bool TQtPrinter::ShowSetup(QWidget* parent, const std::function<void(QDialog&)>& prepare)
{
    QPrintDialog dialog(&m_printer, parent);
    if (prepare)
        prepare(dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace sharetide
