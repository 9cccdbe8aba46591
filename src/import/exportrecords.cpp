#include "exportrecords.h"

#include "model/charset.h"
#include "model/fund.h"

#include <charconv>
#include <cmath>

namespace sharetide::import::exporting {

namespace {

// The import takes no amount or price of a trillion or more: a figure no
// statement of a fund writes. Shares below it keep the holding's sum finite.
constexpr double kLargestFigure = 1e12;

} // namespace

std::string Fixed(double value, int decimals)
{
    char text[128];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

// The fewest decimals that read back as the same six-byte real: a price
// stored from 12.34 is written "12.34", not the double's 17 digits. Never
// an exponent, which statements do not write; the smallest six-byte real,
// near 3e-39, needs some 40 places.
std::string ExactText(const Real48& value)
{
    const double v = value.ToDouble();
    constexpr int kMostDecimals = 60;
    for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
        const std::string text = Fixed(v, decimals);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (Real48::FromValue(back) == value)
            return text;
    }
    return Fixed(v, kMostDecimals);
}

std::string Money(const Real48& amount)
{
    return Fixed(amount.ToDouble(), 2);
}

std::string Shares(double shares)
{
    return Fixed(shares, 3);
}

std::string Digits(int value, int width)
{
    std::string text = std::to_string(value);
    return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') + text;
}

std::string IsoDate(const TCivilDate& d)
{
    return Digits(d.Year, 4) + "-" + Digits(d.Month, 2) + "-" + Digits(d.Day, 2);
}

// A fund text as UTF-8 on one line: the line breaks and controls a
// damaged or multi-line text holds become blanks.
std::string OneLine(std::string_view bytes)
{
    std::string text = DecodeWindows1252(bytes);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return text;
}

bool IsDistributionType(std::uint8_t type)
{
    return type == ttDividend || type == ttShortTermCG || type == ttLongTermCG;
}

std::vector<TExported> ExportedRecords(const TFund& fund, int& skipped)
{
    std::vector<TExported> out;
    out.reserve(static_cast<std::size_t>(fund.Count()));
    double held = 0;
    for (int i = 0; i < fund.Count(); ++i) {
        const TTransaction& t = fund.Item(i);
        const auto date = DecodeDayNumber(t.Date);
        // A record the editor could not have made (no amount, a price below
        // zero) has no form in a statement either.
        const bool marker = t.TransType == ttNAVMarker;
        const double amount = t.DollarAmount.ToDouble();
        const double price = t.SharePrice.ToDouble();
        const double shares = t.NumberShares.ToDouble();
        if (!(std::fabs(shares) < kLargestFigure) || !date || t.TransType > ttNAVMarker || (IsDistributionType(t.TransType) && t.Reinvested > 1)
            || (marker ? !(price > 0) : !(amount >= 0.005)) || price < 0 || !(amount < kLargestFigure)
            || !(price < kLargestFigure)) {
            ++skipped;
            continue;
        }
        held = Add48(held, t.ShareChange());
        out.push_back({&t, *date, held});
    }
    return out;
}

bool Reinvests(const TTransaction& t)
{
    return t.Reinvested == 1;
}

} // namespace sharetide::import::exporting
