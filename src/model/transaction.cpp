/*
 * Converts transactions and fund information to and from their fixed file layouts, and completes
 * and checks transaction records. The byte conversions copy fields at fixed positions and judge no
 * value, so a damaged code or flag survives a round trip. NewTransaction fills a record and passes
 * it through FinishTransaction, which decides from type and flag whether CalcNumberShares supplies
 * the shares. CheckTransaction makes the same pass on a copy and turns a failure into a message.
 */
#include "transaction.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>
#include <iterator>

namespace sharetide {

void TTransaction::ToBytes(std::uint8_t* out) const
{
    static_assert(sizeof(double) == 8);
    out[0] = TransType;
    std::uint8_t date[8];
    std::memcpy(date, &Date, 8);
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(std::begin(date), std::end(date));
    std::memcpy(out + 1, date, 8);
    std::memcpy(out + 9, DollarAmount.Bytes.data(), 6);
    std::memcpy(out + 15, SharePrice.Bytes.data(), 6);
    std::memcpy(out + 21, NumberShares.Bytes.data(), 6);
    out[27] = Reinvested;
}

TTransaction TTransaction::FromBytes(const std::uint8_t* in)
{
    TTransaction t;
    t.TransType = in[0];
    std::uint8_t date[8];
    std::memcpy(date, in + 1, 8);
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(std::begin(date), std::end(date));
    std::memcpy(&t.Date, date, 8);
    t.DollarAmount = Real48::FromBytes(in + 9);
    t.SharePrice = Real48::FromBytes(in + 15);
    t.NumberShares = Real48::FromBytes(in + 21);
    t.Reinvested = in[27];
    return t;
}

double TTransaction::ShareChange() const
{
    switch (TransType) {
    case ttBuy:
        return NumberShares.ToDouble();
    case ttSell:
        return -NumberShares.ToDouble();
    case ttDividend:
    case ttShortTermCG:
    case ttLongTermCG:
        return Reinvested != 0 ? NumberShares.ToDouble() : 0.0;
    default:
        return 0.0;
    }
}

Real48 CalcNumberShares(const Real48& amount, const Real48& price)
{
    // Without this the quotient would be infinite or NaN, and storing it would throw.
    if (price.IsZero())
        return Real48{};
    // The quotient as stored in a six-byte real, straight into its double.
    const double quotient = Round48(static_cast<long double>(amount.ToDouble()) / price.ToDouble());
    // Exact: 40 bits times 1000 fit a double; nearbyint rounds a half to even.
    const double thousandths = std::nearbyint(quotient * 1000.0);
    // An amount of 100 at a price of 3 gives about 33.3333; times 1000 that rounds to 33333, and
    // 33.333 is stored as the nearest six-byte real.
    return Real48::FromValue(static_cast<long double>(thousandths) / 1000);
}

// Buy and Sell also need the flag at 1 to get shares; with any other flag they lose price and
// shares as a cash distribution does.
void FinishTransaction(TTransaction& t)
{
    if (t.TransType == ttNAVMarker) {
        t.Reinvested = 1;
        t.DollarAmount = Real48{};
        t.NumberShares = Real48{};
    } else if (t.TransType <= ttLongTermCG && t.Reinvested == 1) {
        t.NumberShares = CalcNumberShares(t.DollarAmount, t.SharePrice);
    } else {
        t.SharePrice = Real48{};
        t.NumberShares = Real48{};
    }
}

std::optional<TTransactionFault> CheckTransaction(const TTransaction& t)
{
    using TField = TTransactionFault::TField;
    if (t.TransType != ttNAVMarker && !(t.DollarAmount.ToDouble() > 0))
        return TTransactionFault{TField::DollarAmount, "Dollar amount must be greater than zero!"};
    if (t.Reinvested != 0 && t.SharePrice.ToDouble() < 0)
        return TTransactionFault{TField::SharePrice, "Share price must not be negative!"};
    // A trial run on a copy, since only the division shows whether the count can be stored: 1e30
    // at a price of 1e-10 would be 1e40, beyond the largest six-byte real of about 1.7e38.
    TTransaction finished = t;
    try {
        FinishTransaction(finished);
    } catch (const EOverflow& error) {
        return TTransactionFault{TField::SharePrice, error.what(), true};
    } catch (const EInvalidOp& error) {
        return TTransactionFault{TField::SharePrice, error.what(), true};
    }
    return std::nullopt;
}

TTransaction NewTransaction(std::uint8_t type, double date, double amount, double price, bool reinvested)
{
    TTransaction t;
    t.TransType = type;
    t.Date = date;
    // An amount or price that is too large or NaN throws here, and the exception reaches the
    // caller.
    t.DollarAmount = Real48::FromValue(amount);
    t.SharePrice = Real48::FromValue(price);
    t.Reinvested = reinvested ? 1 : 0;
    FinishTransaction(t);
    return t;
}

void TFundInfo::ToBytes(std::uint8_t* out) const
{
    // Ends at 357: texts of 41, 16, 26, 16 and 256 bytes, then two single bytes. The calls below
    // set the file's order, which FromBytes must match.
    std::size_t at = 0;
    auto put = [&](const auto& field) {
        std::memcpy(out + at, field.Bytes.data(), field.Bytes.size());
        at += field.Bytes.size();
    };
    put(Name);
    put(Symbol);
    put(AccountNumber);
    put(PhoneNumber);
    put(Notes);
    out[at++] = FundType;
    out[at++] = Spare;
}

TFundInfo TFundInfo::FromBytes(const std::uint8_t* in)
{
    TFundInfo info;
    std::size_t at = 0;
    auto get = [&](auto& field) {
        std::memcpy(field.Bytes.data(), in + at, field.Bytes.size());
        at += field.Bytes.size();
    };
    get(info.Name);
    get(info.Symbol);
    get(info.AccountNumber);
    get(info.PhoneNumber);
    get(info.Notes);
    info.FundType = in[at++];
    info.Spare = in[at++];
    return info;
}

} // namespace sharetide
