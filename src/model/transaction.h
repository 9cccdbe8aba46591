#pragma once

#include "real48.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sharetide {

enum TTransType : std::uint8_t {
    ttBuy = 0,
    ttSell = 1,
    ttDividend = 2,
    ttShortTermCG = 3,
    ttLongTermCG = 4,
    ttNAVMarker = 5,
};

// The word each type shows as, by type code, wherever a transaction's type
// is shown as text: the ledger, its copy, the import's listing, the report.
inline constexpr std::array<std::string_view, 6> kTransTypeTexts = {"BUY", "SELL", "DIV", "STCG", "LTCG", "MARK"};

// One transaction of the account. Its file form is 28 bytes, little-endian,
// without padding: type, date (double), amount, price, shares (six-byte
// reals), reinvested flag. Codes above 5 and flags other than 0 and 1 only
// come from damaged files; they are kept as read.
// In memory the date comes first and the two single bytes last, so that a
// record takes 32 bytes rather than 40; the file's order is the one above.
struct TTransaction {
    static constexpr std::size_t kFileSize = 28;

    double Date = 0;  // day number
    Real48 DollarAmount;
    Real48 SharePrice;
    Real48 NumberShares;
    std::uint8_t TransType = ttBuy;
    std::uint8_t Reinvested = 0;

    void ToBytes(std::uint8_t* out) const;
    static TTransaction FromBytes(const std::uint8_t* in);

    // How the record moves the shares held: Buy adds, Sell subtracts, a
    // distribution adds when reinvested; markers and unknown codes nothing.
    double ShareChange() const;

    bool operator==(const TTransaction&) const = default;
};
static_assert(sizeof(TTransaction) <= 32);

// New content for the record at a fund position, as an import replaces a
// record it conflicts with.
struct TRecordReplacement {
    int Position = 0;
    TTransaction Record;
};

// The share count of an amount at a price, as the editor and the file reader
// give it: amount / price stored as a six-byte real, then rounded to three
// decimals (a half to the even neighbour); 0 at a price of 0. Counts beyond
// 2,147,483.647 shares are rounded the same way in wider arithmetic.
Real48 CalcNumberShares(const Real48& amount, const Real48& price);

// Completes a record the way the transaction editor hands it back: a
// purchase, sale or reinvested distribution gets its share count from amount
// and price; a cash distribution carries neither price nor shares; a marker
// moves no money and is flagged as carrying a price.
void FinishTransaction(TTransaction& t);

// Why a record cannot be handed back from the transaction editor: the text
// to show and the field the user must correct.
struct TTransactionFault {
    enum class TField { DollarAmount, SharePrice };
    TField Field = TField::DollarAmount;
    std::string Message;
    // A share count too large to store is an error, not a rule of entry.
    bool Error = false;
};

// The editor's checks on OK, in their order: an amount above zero except for
// a marker, no negative price where it is used, and a share count that can
// be stored. None when the record can be finished.
std::optional<TTransactionFault> CheckTransaction(const TTransaction& t);

// A finished record from what the user enters: type, date, amount, price and
// whether a distribution was reinvested.
TTransaction NewTransaction(std::uint8_t type, double date, double amount, double price, bool reinvested);

// A length-prefixed text of at most N single-byte characters in N + 1 bytes.
// The bytes behind the text are kept as read: they mean nothing, but a file
// must write back unchanged.
template <std::size_t N>
struct TShortString {
    std::array<std::uint8_t, N + 1> Bytes{};

    static constexpr std::size_t kMaxLength = N;

    // A damaged length byte beyond N is read as N.
    std::string Text() const
    {
        const std::size_t length = Bytes[0] < N ? Bytes[0] : N;
        return std::string(reinterpret_cast<const char*>(Bytes.data() + 1), length);
    }

    // Cut to N characters; the bytes behind the new text stay as they were.
    void SetText(std::string_view text)
    {
        const std::size_t length = text.size() < N ? text.size() : N;
        Bytes[0] = static_cast<std::uint8_t>(length);
        for (std::size_t i = 0; i < length; ++i)
            Bytes[1 + i] = static_cast<std::uint8_t>(text[i]);
    }

    bool operator==(const TShortString&) const = default;
};

// The fund information: 357 bytes in the file.
struct TFundInfo {
    static constexpr std::size_t kFileSize = 357;

    TShortString<40> Name;
    TShortString<15> Symbol;
    TShortString<25> AccountNumber;
    TShortString<15> PhoneNumber;
    TShortString<255> Notes;  // may hold CR LF line breaks
    std::uint8_t FundType = 0;  // 0 no-load, 1 loaded
    std::uint8_t Spare = 0;

    void ToBytes(std::uint8_t* out) const;
    static TFundInfo FromBytes(const std::uint8_t* in);

    bool operator==(const TFundInfo&) const = default;
};

} // namespace sharetide
