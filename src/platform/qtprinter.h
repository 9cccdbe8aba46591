#pragma once

#include "printer.h"

#include <QPrinter>

namespace sharetide {

// The printer on Qt's printing library. The program reaches it only through
// the printing library; tests link it.
class TQtPrinter : public IPrinter {
public:
    TQtPrinter() : m_printer(QPrinter::HighResolution) {}

    QPagedPaintDevice& Device() override { return m_printer; }
    bool HasNoPrinter() const override;
    void SetOutputFileName(const QString& path) override { m_printer.setOutputFileName(path); }
    bool Failed() const override { return m_printer.printerState() == QPrinter::Error; }
    bool ShowSetup(QWidget* parent, const std::function<void(QDialog&)>& prepare) override;

    QPrinter& Printer() { return m_printer; }

private:
    QPrinter m_printer;
};

} // namespace sharetide
