#pragma once

// What a statement reader hands to the import engine: every row it read,
// each already given its kind, and what the statement says of its
// securities and positions. Readers decide nothing about the fund; matching,
// pairing and the buckets are the engine's.

#include "model/transaction.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sharetide::import {

enum class TRowKind {
    Buy,
    Sell,
    Dividend,
    ShortTermCG,
    LongTermCG,
    Mark,           // a share price on a date
    NotImportable,  // a record of a kind the fund cannot hold; Reason names it
    Ignored,        // a lead-in, total or footer line; Reason says which
};

inline bool IsDistribution(TRowKind kind)
{
    return kind == TRowKind::Dividend || kind == TRowKind::ShortTermCG || kind == TRowKind::LongTermCG;
}

// The fund's transaction type for a row of this kind; nothing for a row
// the fund cannot hold.
inline std::optional<std::uint8_t> RecordTypeOf(TRowKind kind)
{
    switch (kind) {
    case TRowKind::Buy:
        return ttBuy;
    case TRowKind::Sell:
        return ttSell;
    case TRowKind::Dividend:
        return ttDividend;
    case TRowKind::ShortTermCG:
        return ttShortTermCG;
    case TRowKind::LongTermCG:
        return ttLongTermCG;
    case TRowKind::Mark:
        return ttNAVMarker;
    default:
        return std::nullopt;
    }
}

// How a row may join another into one reinvested distribution.
enum class TPairRole {
    None,
    Distribution,  // a cash distribution that a purchase of the same amount may have reinvested
    Purchase,      // a purchase that may be the reinvestment of a distribution
};

struct TStatementRow {
    std::size_t Source = 0;  // line number (CSV, QIF) or record number (OFX), from 1
    TRowKind Kind = TRowKind::Ignored;
    bool Reinvested = false;  // distributions only
    bool Reversal = false;    // a distribution of a negative amount: one taken back
    // A transfer of shares in or out at a price: not importable unless the
    // import is told to take transfers, then a purchase or a sale of this kind.
    std::optional<TRowKind> Transfer;
    TPairRole Pair = TPairRole::None;
    int Day = 0;              // day number (model/daynumber.h); 0 when the row has no date
    double Amount = 0;        // positive, as read (the engine rounds it as the fund stores it)
    double Price = 0;         // positive, as read; 0 when the row gives none
    std::optional<double> BrokerShares;  // positive, as the statement gives them
    std::string Security;     // the security's key in TStatement::Securities, or "" when not known
    std::string Account;      // the account the statement files it under, or "" when it names none
    std::string Action;       // the statement's own word for the row ("BUYMF", "ReinvDiv", "YOU BOUGHT")
    std::string Reason;       // why a row is not importable or ignored
};

struct TSecurity {
    std::string Key;     // what rows name it by
    std::string Ticker;  // may be empty
    std::string Cusip;   // or another unique id; may be empty
    std::string Name;    // may be empty
};

// A holding the statement reports.
struct TPosition {
    std::string Security;  // key
    double Shares = 0;
    int Day = 0;  // 0 when undated
    std::string Account;  // "" when the statement names none
};

struct TStatement {
    std::string Format;  // "OFX", "QIF", "CSV"
    std::string Layout;  // what was recognised: "OFX 1.x (SGML)", a CSV layout's name, ...
    std::vector<TStatementRow> Rows;        // in the statement's order
    std::vector<TSecurity> Securities;
    std::vector<TPosition> Positions;
};

// A statement that cannot be read: the message names the file and the line
// or record ("statement.csv, line 14: ...").
struct TReadResult {
    std::optional<TStatement> Statement;
    std::string Error;

    bool Ok() const { return Statement.has_value(); }
};

enum class TDateOrder { Detect, MonthFirst, DayFirst };

} // namespace sharetide::import
