#pragma once

// A fund written out as a statement that other programs read: a CSV of the
// records, a QIF investment register with the prices, or an OFX 2 XML
// investment statement. Each reads back through the import as the same
// records (amounts to the cent, prices as stored, shares as the fund
// computes them); only the reinvested byte of purchases, sales and markers,
// which no exchange format carries, may come back set.

#include "statement.h"

#include <optional>
#include <string>
#include <string_view>

namespace sharetide {
class TFund;
}

namespace sharetide::import {

enum class TExportFormat { Csv, Qif, Ofx };

// "csv", "qif", "ofx": the words --format takes, and each file's extension.
std::string_view ExportFormatWord(TExportFormat format);
std::optional<TExportFormat> ExportFormatFromWord(std::string_view word);

struct TExport {
    std::string Bytes;  // UTF-8
    // Records no format can hold, not written: a type code or a date a
    // damaged file left, an amount under a cent, a price below zero, a
    // marker without a price, a figure (shares too) of a trillion or more;
    // in OFX, a marker of a day the fund holds no shares.
    int Skipped = 0;
};

// The fund in that format. `today` dates the OFX statement's server time.
TExport ExportFund(const TFund& fund, TExportFormat format, int today);

// Whether the text is a CSV this program exported: its first line that is
// neither blank nor a comment is the export's header row.
bool IsExportedCsv(std::string_view bytes);

// Reads an exported CSV back; the comment lines name the security.
TReadResult ReadExportedCsv(std::string_view bytes, const std::string& fileName);

} // namespace sharetide::import
