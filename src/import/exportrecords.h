#pragma once

// What the export's writers share: the records a statement can carry, and
// the number, date and text forms every format writes.

#include "model/daynumber.h"
#include "model/real48.h"
#include "model/transaction.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide {
class TFund;
}

namespace sharetide::import::exporting {

// The exported CSV's header row, its columns as they compare, and the
// comment lines that name the security.
inline constexpr std::string_view kCsvHeader = "Date,Type,Reinvested,Amount,Price,Shares";
inline constexpr std::string_view kCsvColumns[] = {"date", "type", "reinvested", "amount", "price", "shares"};
inline constexpr std::string_view kNameComment = "# Name: ";
inline constexpr std::string_view kSymbolComment = "# Symbol: ";

// Fixed point with `decimals` places, a point whatever the locale.
std::string Fixed(double value, int decimals);
// The fewest decimals that read back as the same six-byte real, never with
// an exponent.
std::string ExactText(const Real48& value);
std::string Money(const Real48& amount);  // two places
std::string Shares(double shares);        // three places
std::string Digits(int value, int width);  // zero-padded
std::string IsoDate(const TCivilDate& d);
// A fund text as UTF-8 on one line.
std::string OneLine(std::string_view bytes);

bool IsDistributionType(std::uint8_t type);
bool Reinvests(const TTransaction& t);

// A record the formats carry, with its date and the shares held after it.
struct TExported {
    const TTransaction* Record;
    TCivilDate Date;
    double SharesAfter;
};

// The fund's records a statement can carry, in the fund's order; `skipped`
// counts the others.
std::vector<TExported> ExportedRecords(const TFund& fund, int& skipped);

std::string WriteCsv(const TFund& fund, const std::vector<TExported>& records);
std::string WriteQif(const TFund& fund, const std::vector<TExported>& records);
// `today` dates the server's answer and, when later, the holding.
std::string WriteOfx(const TFund& fund, const std::vector<TExported>& records, int today);

} // namespace sharetide::import::exporting
