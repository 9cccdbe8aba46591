#pragma once

// The import engine: reads a statement in the format given or recognised,
// and sets every row it holds against a fund, values in and values out. It
// decides the buckets, the pairs, the shares as the fund computes them and
// the position check; it changes a fund only in ApplyImport.

#include "csv.h"
#include "csvmapping.h"
#include "statement.h"

#include "model/filework.h"
#include "model/formats.h"
#include "model/transaction.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide {
class TFund;
}

namespace sharetide::import {

enum class TFormat { Ofx, Qif, Csv };

struct TReadOptions {
    std::optional<TFormat> Format;  // nothing: recognised by content
    // Detect leaves a QIF file's order to its dates and a mapping's to the
    // mapping; either of the others overrides both.
    TDateOrder DateOrder = TDateOrder::Detect;
    std::optional<TCsvMapping> Mapping;  // a CSV layout of the user's; nothing for the built-in ones
};

// A statement format: the word --format takes, the name messages give it,
// the file dialog's patterns, how its content is recognised from the first
// text that is not blank or a comment, and its reader.
struct TFormatRow {
    TFormat Format;
    std::string_view Word;
    std::string_view Label;
    std::string_view FilterName;
    std::string_view Patterns;  // separated by ';'
    bool (*Detect)(std::string_view opening, std::string_view head);
    TReadResult (*Read)(std::string_view bytes, const std::string& fileName, const TReadOptions& options);
};

// Every format, in the order content is tried: the last takes any text.
extern const std::array<TFormatRow, 3> kFormats;

const TFormatRow& FormatRowOf(TFormat format);

// "ofx", "qif", "csv": the words --format takes.
std::string_view FormatWord(TFormat format);
std::optional<TFormat> FormatFromWord(std::string_view word);
// "ofx, qif or csv"
std::string FormatWords();

// The file dialog's filter: every statement, each format, any file.
std::string StatementFileFilter();

// The most a statement file may hold: many times a lifetime's statements,
// and little enough that a device or a stray file is refused at once
// rather than read into memory.
inline constexpr std::size_t kMostStatementBytes = std::size_t{16} << 20;

// Reads a statement (or a mapping) file: a regular file of at most
// kMostStatementBytes. A folder, a pipe, a device or a larger file is an
// error naming the file and why; a pipe is not waited on.
[[nodiscard]] TFileResult ReadStatementFile(const std::string& path, std::string& bytes);

// The format a statement's content shows, without reading it whole:
// nothing when it looks like none (a CSV is known only by reading its
// header, so this names CSV for any text that is not OFX or QIF).
std::optional<TFormat> DetectFormat(std::string_view bytes);

// The header of a CSV statement of no built-in layout: the one a user maps.
// Nothing for another format, a known layout, or text of no header.
std::optional<TCsvHeader> UnknownCsvHeader(std::string_view bytes);

// Reads the statement. A statement of no recognised format, or not of the
// format asked for, is an error naming the formats tried.
TReadResult ReadStatement(std::string_view bytes, const std::string& fileName, const TReadOptions& options);

enum class TBucket { Add, Present, Conflict, Merged, NotImportable, Ignored };
inline constexpr std::size_t kBucketCount = 6;
// Every bucket, in the order the counts are told.
inline constexpr std::array<TBucket, kBucketCount> kBuckets = {
    TBucket::Add, TBucket::Present, TBucket::Conflict, TBucket::Merged, TBucket::NotImportable, TBucket::Ignored};

// "add", "present", "conflict", "merged", "not importable", "ignored".
std::string_view BucketText(TBucket bucket);

struct TImportOptions {
    // The security to take from a statement of several; empty: the fund's
    // Symbol. Matched against the ticker, then the CUSIP, then the name.
    std::string Symbol;
    // The forms of the numbers and dates in the details' texts.
    TRegionalSettings Settings;
    // The account to take from a statement of several; empty: the fund's
    // Account #.
    std::string Account;
    // Whether to add the opening balance the plan offers, and at what cost
    // (nothing: the shares at the first price the statement gives).
    bool OpeningBalance = false;
    std::optional<double> OpeningCost;
    // Share transfers with a price taken as purchases and sales.
    bool TakeTransfers = false;
};

// The shares a statement shows the fund will not hold once its rows are
// added (its position is more, or its sales sell more than is held): one
// purchase of exactly them the day before the statement's first row.
struct TOpeningBalance {
    double Shares = 0;
    int Day = 0;
    double Cost = 0;  // the user's, or the shares at the first price the statement gives
    std::optional<TTransaction> Record;  // the purchase, where its figures fit the fund
    std::string Reason;  // where the shares missing show
};

// One row read, as the import would take it.
struct TListedRow {
    TStatementRow Row;  // as the reader gave it
    TBucket Bucket = TBucket::Ignored;
    // The transaction as the fund would store it (amount to the cent, price
    // as stored, shares as the fund computes them); for a pair's
    // distribution row the one reinvested transaction of the pair. Only for
    // add, present and conflict: a merged row's transaction is its partner's.
    std::optional<TTransaction> Record;
    std::optional<int> FundRow;       // the fund position it is present at or in conflict with
    std::optional<std::size_t> Pair;  // the listing index of the pair's other row
    std::string Detail;               // the fund row, the pair's other row, or the reason
};

struct TImportCounts {
    std::size_t Read = 0;
    std::array<std::size_t, kBucketCount> ByBucket{};  // indexed by TBucket

    std::size_t Of(TBucket bucket) const { return ByBucket[static_cast<std::size_t>(bucket)]; }
};

// The statement's position against the fund's shares once the rows in add
// are added.
struct TPositionCheck {
    std::string Security;
    double StatementShares = 0;
    double FundShares = 0;
    double Difference = 0;  // FundShares - StatementShares
    bool Warning = false;   // a difference beyond what rounding the rows' shares explains
};

struct TImportPlan {
    std::string Format;  // the statement's
    std::string Layout;
    TSecurity Security;  // the one taken; empty when the statement names none
    std::string Account;  // the one taken; empty when the statement names none
    std::vector<TListedRow> Rows;  // in the statement's order, one per row read
    TImportCounts Counts;
    std::optional<TPositionCheck> Position;
    // Offered where the statement shows shares the fund will not hold;
    // in ToAdd when asked for.
    std::optional<TOpeningBalance> Opening;
    // What ApplyImport adds: the rows in add (a pair as its one
    // transaction) and an opening balance asked for, in date order.
    std::vector<TTransaction> ToAdd;
    // The fund records that conflicting rows chosen to replace them take
    // the place of, at their positions in the fund as planned; none unless
    // chosen.
    std::vector<TRecordReplacement> ToReplace;
};

struct TPlanResult {
    std::optional<TImportPlan> Plan;
    std::string Error;  // a statement of several securities or accounts and no way to pick one
    bool AccountMissing = false;  // the error is the account's, not the security's

    bool Ok() const { return Plan.has_value(); }
};

// The security an import takes: the one the statement's importable rows and
// positions name, or of several the one `wanted` names (its ticker, CUSIP or
// name, or a name cut to a fund Symbol's 15 characters).
struct TChoice {
    std::optional<std::string> Key;  // nothing: the statement names no security
    TSecurity Security;
    std::string Error;  // several securities, and none of them wanted
};
TChoice ChooseSecurity(const TStatement& statement, const std::string& wanted);

// The account an import takes: the one the chosen security's rows and
// positions are filed under, or of several the one `wanted` names. Key is
// nothing when the statement names no account.
TChoice ChooseAccount(const TStatement& statement, const std::optional<std::string>& security,
                      const std::string& wanted);

// The fund's Symbol and Account # as text: the security and the account an
// import takes unless told.
std::string FundSymbol(const TFund& fund);
std::string FundAccount(const TFund& fund);

// Sets the statement's rows against the fund. Matching and pairing cost
// n log n in the rows and the fund's records.
TPlanResult PlanImport(const TStatement& statement, const TFund& fund, const TImportOptions& options);

// The position check with `toAdd` in the fund instead of the plan's rows
// in add (the rows a user chose); nothing when the statement gives no
// position. The rounding allowed is that of every statement row that moves
// shares, held already or added now.
// With `toReplace`, those fund records count as the rows replacing them.
std::optional<TPositionCheck> CheckPosition(const TImportPlan& plan, const TFund& fund,
                                            const std::vector<TTransaction>& toAdd,
                                            const std::vector<TRecordReplacement>& toReplace = {});

// What a security is matched and named by: its ticker, else its CUSIP, its
// name, or the statement's own key for it.
std::string SecuritySymbol(const TSecurity& security);

// Names a new fund after the security it takes, in the fund file's own
// character set: the Symbol from the ticker when the fund has none, the
// Name from the security's name when it has none, the Account # from the
// account when it has none. A text the file cannot
// hold is left out.
void NameNewFund(TFundInfo& info, const TSecurity& security, const std::string& account = {});

// The plan with the rows at `chosen` (listing indexes) in add, and no
// other, and the opening balance when asked for: what a user checked. Rows
// without a transaction are passed over. The conflicts at `replacing`
// replace the fund record each conflicts with instead, whether chosen or
// not, and are never added as well; other rows there are passed over.
TImportPlan WithChosenRows(const TImportPlan& plan, const std::vector<std::size_t>& chosen,
                           bool openingBalance = false, const std::vector<std::size_t>& replacing = {});

// The listing indexes of the plan's conflicts.
std::vector<std::size_t> ConflictRows(const TImportPlan& plan);

// Whether the import begins the fund: one never saved and still empty, which
// the import names after the security it takes.
bool BeginsFund(const TFund& fund);

struct TApplyResult {
    bool Ok = true;
    int Added = 0;
    int Replaced = 0;
    int First = -1;       // the fund position of the first record added or replaced; -1 when none
    std::string Message;  // why nothing was added
};

// Why the plan's rows in add cannot go into the fund (it would then hold
// more than it can, or a record to replace is not there); empty when they
// can. Replacing a record leaves the count as it is.
std::string ImportRefusal(const TImportPlan& plan, const TFund& fund);

// Puts the records into the fund as one change, the replacements first (at
// the positions the fund had before it), and gives the position of the
// first record added or replaced: the window's undo stack does it so the
// whole import is one step to undo.
using TImportCommit =
    std::function<int(const std::vector<TRecordReplacement>& replaced, const std::vector<TTransaction>& records,
                      const std::optional<TFundInfo>& named)>;

// Replaces the fund records the plan's chosen conflicts replace and adds
// its rows in add to the fund, naming a fund it begins, or nothing at all
// when the fund would then hold more than it can. With a commit the fund
// is only read and the commit makes the change; without one the fund is
// changed directly.
TApplyResult ApplyImport(const TImportPlan& plan, const TFund& fund, const TImportCommit& commit);
TApplyResult ApplyImport(const TImportPlan& plan, TFund& fund);


} // namespace sharetide::import
