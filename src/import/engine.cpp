/*
 * Reads statement files through a table of formats, and plans and applies the import of one
 * security's rows into a fund. ReadStatement detects the format and gives a statement or an error.
 * PlanImport chooses security and account, then runs stages in a fixed order over one shared
 * TPlanning: rows are listed, reversed and repeated payments settled, distributions paired with
 * purchases, records built, and these matched with the fund's own. Planning leaves the fund as it
 * is; ApplyImport makes the change after ImportRefusal has passed the plan. Plans refer to rows
 * and fund records by index, so a plan holds for the fund as it stood when the plan was made.
 */
#include "engine.h"

#include "csv.h"
#include "export.h"
#include "pricehistory.h"
#include "ofx.h"
#include "qif.h"
#include "statementtext.h"

#include "model/charset.h"
#include "model/daynumber.h"
#include "model/formats.h"
#include "model/fund.h"
#include "model/real48.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <tuple>
#include <utility>

namespace sharetide::import {

namespace {

// The reach in days both for a distribution and the purchase that reinvests it, and for a payment
// and its reversal.
constexpr int kPairDays = 7;
constexpr int kMatchDays = 4;
// Beyond this the ledger no longer shows a figure to the cent.
constexpr double kLargest = 1e12;

// An empty first word matches nothing, so a security without a ticker is not picked by an empty
// name.
bool SameWord(std::string_view a, std::string_view b)
{
    return !a.empty() && AsciiLower(a) == AsciiLower(b);
}

// The stable sort keeps records of one day in the order they were put in, which for a plan is the
// statement's order.
void SortByDate(std::vector<TTransaction>& records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const TTransaction& a, const TTransaction& b) { return a.Date < b.Date; });
}

bool IsImportable(TRowKind kind)
{
    return kind != TRowKind::NotImportable && kind != TRowKind::Ignored;
}

} // namespace

// With one security in use that one is chosen, whatever `wanted` says; with several, `wanted` has
// to name one. Key is unset both when nothing names a security and when the choice fails, so
// callers look at Error first.
TChoice ChooseSecurity(const TStatement& statement, const std::string& wanted)
{
    // Every security the rows name, in first-seen order; a key the list
    // does not describe stands for itself.
    std::vector<TSecurity> known = statement.Securities;
    const auto describe = [&known](const std::string& key) {
        if (key.empty())
            return;
        if (std::none_of(known.begin(), known.end(), [&key](const TSecurity& s) { return s.Key == key; }))
            known.push_back(TSecurity{key, {}, key, {}});
    };
    std::vector<std::string> used;
    const auto use = [&used, &describe](const std::string& key) {
        if (key.empty() || std::find(used.begin(), used.end(), key) != used.end())
            return;
        used.push_back(key);
        describe(key);
    };
    // Rows that cannot be imported do not count, so a security seen in them alone does not make
    // the choice ambiguous. Positions do count.
    for (const TStatementRow& row : statement.Rows)
        if (IsImportable(row.Kind))
            use(row.Security);
    for (const TPosition& position : statement.Positions)
        use(position.Security);

    // The result of find_if is used unchecked: keys in `used` have been through `describe`, which
    // puts a missing one into `known`.
    const auto first = [&known](const std::string& key) {
        return *std::find_if(known.begin(), known.end(), [&key](const TSecurity& s) { return s.Key == key; });
    };
    TChoice choice;
    if (used.empty())
        return choice;
    if (used.size() == 1) {
        choice.Key = used.front();
        choice.Security = first(used.front());
        return choice;
    }
    if (!wanted.empty()) {
        const auto fields = {&TSecurity::Ticker, &TSecurity::Cusip, &TSecurity::Name};
        // The field is the outer loop, so a ticker that matches on a later security wins over a
        // name that matches on an earlier one.
        for (const auto field : fields) {
            for (const TSecurity& s : known) {
                if (SameWord(s.*field, wanted)
                    && std::find(used.begin(), used.end(), s.Key) != used.end()) {
                    choice.Key = s.Key;
                    choice.Security = s;
                    return choice;
                }
            }
        }
        // A fund's Symbol holds 15 characters: a longer name was cut to it.
        if (wanted.size() >= TShortString<15>::kMaxLength) {
            // A shorter `wanted` is not tried as the start of a name, so "Growth" does not pick
            // "Growth Fund". Of two names that begin alike the first listed is taken.
            for (const TSecurity& s : known) {
                if (AsciiLower(s.Name).starts_with(AsciiLower(wanted))
                    && std::find(used.begin(), used.end(), s.Key) != used.end()) {
                    choice.Key = s.Key;
                    choice.Security = s;
                    return choice;
                }
            }
        }
    }
    std::string list;
    for (const std::string& key : used)
        list += (list.empty() ? "" : ", ") + SecuritySymbol(first(key));
    choice.Error = "The statement holds " + std::to_string(used.size()) + " securities (" + list + ")";
    choice.Error += wanted.empty() ? " and none is named to import" : " and none of them is " + wanted;
    return choice;
}

// Accounts that hold just other securities are left out by `security`, the key chosen before; a
// row without a security counts for whichever was chosen. If no account is named at all, Key stays
// unset and ListRows filters none out.
TChoice ChooseAccount(const TStatement& statement, const std::optional<std::string>& security,
                      const std::string& wanted)
{
    std::vector<std::string> used;
    const auto use = [&](const std::string& account, const std::string& of) {
        if (account.empty() || (security && !of.empty() && of != *security))
            return;
        if (std::find(used.begin(), used.end(), account) == used.end())
            used.push_back(account);
    };
    for (const TStatementRow& row : statement.Rows)
        if (IsImportable(row.Kind))
            use(row.Account, row.Security);
    for (const TPosition& position : statement.Positions)
        use(position.Account, position.Security);
    TChoice choice;
    if (used.empty())
        return choice;
    const auto named = std::find_if(used.begin(), used.end(),
                                    [&](const std::string& a) { return SameWord(TrimBlanks(a), TrimBlanks(wanted)); });
    // A single account is taken even if `wanted` is another, as with securities.
    if (used.size() == 1 || named != used.end()) {
        choice.Key = used.size() == 1 ? used.front() : *named;
        return choice;
    }
    std::string list;
    for (const std::string& account : used)
        list += (list.empty() ? "" : ", ") + account;
    choice.Error = "The statement holds " + std::to_string(used.size()) + " accounts (" + list + ")";
    choice.Error += wanted.empty() ? " and none is named to import" : " and none of them is " + wanted;
    return choice;
}

namespace {

std::string FundRowText(int position, const TFund& fund, const TRegionalSettings& settings)
{
    // Positions count from 0, the rows shown to the user from 1.
    return "fund row " + std::to_string(position + 1) + ", "
           + FormatDateShort(fund.Item(position).Date, settings);
}

// Compares the figures as text, so what looks alike is alike: at three decimals 10.0001 and
// 10.0004 both show as 10.000. Differences and TakeBrokerShares rest on this rather than on a
// tolerance.
bool ShownEqual(double a, double b, int decimals, const TRegionalSettings& settings)
{
    return FormatFixed(a, decimals, settings) == FormatFixed(b, decimals, settings);
}

bool Reinvests(const TTransaction& t)
{
    return t.Reinvested != 0;
}

// Whether an imported record is the fund's as the ledger shows both; the
// differences as text otherwise.
std::string Differences(const TTransaction& imported, const TTransaction& held, const TRegionalSettings& settings)
{
    // The figures named are those of the fund's record. The amount is not compared, because
    // TFundIndex has already matched type and cents.
    std::string out;
    const auto add = [&out](const std::string& text) { out += (out.empty() ? "" : ", ") + text; };
    if (imported.TransType == ttNAVMarker) {
        if (!ShownEqual(imported.SharePrice.ToDouble(), held.SharePrice.ToDouble(), 3, settings))
            add("price " + FormatFixed(held.SharePrice.ToDouble(), 3, settings));
        return out;
    }
    // Price and shares of a cash payment and of a reinvested one cannot be compared, so this
    // difference is reported alone.
    if (Reinvests(imported) != Reinvests(held)) {
        add(Reinvests(held) ? "reinvested" : "not reinvested");
        return out;
    }
    // Cash distributions buy no shares, so the type and cents that already agree are all there is
    // to compare.
    if (!Reinvests(imported))
        return out;
    if (!ShownEqual(imported.SharePrice.ToDouble(), held.SharePrice.ToDouble(), 3, settings))
        add("price " + FormatFixed(held.SharePrice.ToDouble(), 3, settings));
    if (!ShownEqual(imported.NumberShares.ToDouble(), held.NumberShares.ToDouble(), 3, settings))
        add("shares " + FormatFixed(held.NumberShares.ToDouble(), 3, settings));
    return out;
}

// The fund's records by type and cents (markers by type alone), each set
// in date order; a record used is taken out, so that a row finds only the
// candidates left, by a search.
class TFundIndex {
public:
    explicit TFundIndex(const TFund& fund) : m_where(static_cast<std::size_t>(fund.Count()))
    {
        for (int i = 0; i < fund.Count(); ++i) {
            const TTransaction& t = fund.Item(i);
            // Records left out here keep an empty entry in m_where. OnDay does not find them, so
            // they do not reach Use.
            if (t.TransType > ttNAVMarker || !IsValidDayNumber(t.Date))
                continue;
            // A marker's key leaves out the price, so a marker with another price on the same day
            // is still found and can be shown as a conflict. BuildRecords sets the cents of its
            // markers to 0 to fit.
            const TKey key{t.TransType, t.TransType == ttNAVMarker ? 0 : Cents(t.DollarAmount.ToDouble())};
            // Drops a time of day, so that records are found by whole days.
            const int day = static_cast<int>(std::floor(t.Date));
            m_sets[key].insert({day, i});
            m_where[static_cast<std::size_t>(i)] = {key, day};
        }
    }

    // The unused records of that key on that day, until `visit` says done.
    template <typename F>
    void OnDay(std::uint8_t type, std::int64_t cents, int day, F&& visit) const
    {
        const auto found = m_sets.find({type, cents});
        if (found == m_sets.end())
            return;
        // Position -1 sorts before every real one, so the search lands on the day's first record.
        // `visit` must not call Use, which could erase the element this loop stands on.
        for (auto it = found->second.lower_bound({day, -1}); it != found->second.end() && it->first == day; ++it)
            if (visit(it->second))
                return;
    }

    // Takes a position that OnDay gave; m_where supplies its key and day, so the set entry is
    // found without reading the fund again.
    void Use(int position)
    {
        const auto& [key, day] = m_where[static_cast<std::size_t>(position)];
        m_sets[key].erase({day, position});
    }

private:
    using TKey = std::pair<std::uint8_t, std::int64_t>;
    std::map<TKey, std::set<std::pair<int, int>>> m_sets;
    std::vector<std::pair<TKey, int>> m_where;
};

} // namespace

// The key comes last, so a security that has one gets some text even if the statement describes
// nothing else.
std::string SecuritySymbol(const TSecurity& security)
{
    if (!security.Ticker.empty())
        return security.Ticker;
    if (!security.Cusip.empty())
        return security.Cusip;
    if (!security.Name.empty())
        return security.Name;
    return security.Key;
}

namespace {

// DetectFormat passes both texts in lower case, hence the lower-case patterns. An XML declaration
// alone proves nothing, so such a file must also show an OFX mark somewhere in its head.
bool LooksLikeOfx(std::string_view opening, std::string_view head)
{
    return opening.starts_with("ofxheader") || opening.starts_with("<ofx")
           || (opening.starts_with("<?xml")
               && (head.find("<ofx") != std::string_view::npos || head.find("ofxheader") != std::string_view::npos));
}

// A QIF file opens with its first section's header, after comment lines.
bool LooksLikeQif(std::string_view opening, std::string_view)
{
    return opening.starts_with("!");
}

// Accepts whatever reaches it, so its row has to stay last in kFormats: the rows after it would
// not be tried.
bool AnyText(std::string_view, std::string_view)
{
    return true;
}

TReadResult ReadOfxFormat(std::string_view bytes, const std::string& fileName, const TReadOptions&)
{
    return ReadOfx(bytes, fileName);
}

TReadResult ReadQifFormat(std::string_view bytes, const std::string& fileName, const TReadOptions& options)
{
    return ReadQif(bytes, fileName, options.DateOrder);
}

TReadResult ReadCsvFormat(std::string_view bytes, const std::string& fileName, const TReadOptions& options)
{
    // The program's own export and a history of prices are layouts of
    // their own; a mapping of a date and a price alone reads a history.
    if (!options.Mapping && IsExportedCsv(bytes))
        return ReadExportedCsv(bytes, fileName);
    if (!options.Mapping && IsPriceHistory(bytes))
        return ReadPriceHistory(bytes, fileName, {}, options.DateOrder);
    // A date order given in the options wins over the mapping's, here and for ReadCsv below; the
    // mapping's own order counts when the options leave it at Detect.
    if (options.Mapping && options.Mapping->Column(TCsvField::Action).empty())
        return ReadPriceHistory(
            bytes, fileName,
            {options.Mapping->ColumnName(TCsvField::Date), options.Mapping->ColumnName(TCsvField::Price)},
            options.DateOrder != TDateOrder::Detect ? options.DateOrder : options.Mapping->DateOrder,
            options.Mapping->DecimalMark.value_or('.'));
    std::optional<TCsvMapping> mapping = options.Mapping;
    if (mapping && options.DateOrder != TDateOrder::Detect)
        mapping->DateOrder = options.DateOrder;
    return ReadCsv(bytes, fileName, mapping);
}

// The first text of the head that is not blanks or a comment line.
std::string_view Opening(std::string_view head)
{
    // Each turn skips one comment line and the blanks after it. A head of nothing but blanks and
    // comments gives an empty view, which DetectFormat takes as no format. The view points into
    // `head`, so the caller must keep that text alive.
    std::size_t at = head.find_first_not_of(" \t\r\n");
    while (at != std::string_view::npos && head[at] == '#') {
        const std::size_t end = head.find('\n', at);
        at = end == std::string_view::npos ? end : head.find_first_not_of(" \t\r\n", end);
    }
    return at == std::string_view::npos ? std::string_view() : head.substr(at);
}

// ReadStatement searches messages for "(tried" to avoid adding this list twice, so the wording
// here and there must change together.
std::string TriedText(std::span<const TFormatRow> rows)
{
    std::string text = " (tried ";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += std::string(i == 0 ? "" : ", ") + std::string(rows[i].Label);
    return text + ")";
}

// A statement read whole in which no record is found is no success: it is
// more often one cut short, or not a statement at all.
TReadResult WithSomeRecord(TReadResult result, const std::string& fileName)
{
    // Rows that cannot be imported still count as rows, so a statement made up of them passes and
    // can be listed with its reasons. A result that has already failed is handed back as it came.
    if (result.Ok() && result.Statement->Rows.empty() && result.Statement->Positions.empty()) {
        result.Statement.reset();
        result.Error = fileName + ": no transaction, price or position is found in the statement";
    }
    return result;
}

} // namespace

// The order is the order of detection, and ReadStatement treats the last row as the fallback.
const std::array<TFormatRow, 3> kFormats = {{
    {TFormat::Ofx, "ofx", "OFX/QFX", "OFX Statements", "*.ofx;*.qfx", LooksLikeOfx, ReadOfxFormat},
    {TFormat::Qif, "qif", "QIF", "QIF Files", "*.qif", LooksLikeQif, ReadQifFormat},
    {TFormat::Csv, "csv", "CSV", "CSV Files", "*.csv", AnyText, ReadCsvFormat},
}};

// The search result is used unchecked, so each TFormat value needs a row in the table.
const TFormatRow& FormatRowOf(TFormat format)
{
    return *std::find_if(kFormats.begin(), kFormats.end(), [format](const TFormatRow& r) { return r.Format == format; });
}

std::string_view FormatWord(TFormat format)
{
    return FormatRowOf(format).Word;
}

// The word given is lowered and the table's is not, so words in kFormats must be written in lower
// case.
std::optional<TFormat> FormatFromWord(std::string_view word)
{
    for (const TFormatRow& row : kFormats)
        if (AsciiLower(word) == row.Word)
            return row.Format;
    return std::nullopt;
}

// With the three rows of the table this gives "ofx, qif or csv".
std::string FormatWords()
{
    std::string text;
    for (std::size_t i = 0; i < kFormats.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == kFormats.size() ? " or " : ", ") + std::string(kFormats[i].Word);
    return text;
}

// Builds label and pattern pairs split by '|'. Labels show the patterns with blanks, as in "OFX
// Statements (*.ofx *.qfx)", while the pattern half keeps the semicolons. The first pair joins the
// patterns of all formats.
std::string StatementFileFilter()
{
    const auto spaced = [](std::string_view patterns) {
        std::string text(patterns);
        std::replace(text.begin(), text.end(), ';', ' ');
        return text;
    };
    std::string all;
    std::string each;
    for (const TFormatRow& row : kFormats) {
        all += (all.empty() ? "" : ";") + std::string(row.Patterns);
        each += std::string(row.FilterName) + " (" + spaced(row.Patterns) + ")|" + std::string(row.Patterns) + "|";
    }
    return "Statements (" + spaced(all) + ")|" + all + "|" + each + "All Files (*.*)|*.*";
}

// `bytes` is emptied first, so a failed read does not leave the contents of an earlier file in it.
TFileResult ReadStatementFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    TFileBytes file;
    if (TFileResult read = ReadRegularFile(path, kMostStatementBytes, file); !read.Ok())
        return read;
    if (!file.Whole) {
        TFileResult result;
        result.Status = TFileResult::TStatus::Failed;
        // The shift by 20 bits turns the limit from bytes into megabytes.
        result.Message = "Cannot open file " + path + ": larger than " +
                         std::to_string(kMostStatementBytes >> 20) + " MB, too large for a statement";
        // No system call has failed in this case, so the code for a file too large is set by hand.
        result.SystemError = EFBIG;
        return result;
    }
    bytes = std::move(file.Bytes);
    return {};
}

// Judges by the first 4096 bytes, after any byte order mark. A zero byte there means the file is
// no text; without that test AnyText would accept it as CSV.
std::optional<TFormat> DetectFormat(std::string_view bytes)
{
    bytes = WithoutByteOrderMark(bytes);
    const std::string head = AsciiLower(bytes.substr(0, 4096));
    if (head.find('\0') != std::string::npos)
        return std::nullopt;
    const std::string_view opening = Opening(head);
    if (opening.empty())
        return std::nullopt;
    for (const TFormatRow& row : kFormats)
        if (row.Detect(opening, head))
            return row.Format;
    return std::nullopt;
}

// Gives a header when one is found and its Layout is empty. A file with no header gives nullopt
// just as a known layout does, so nullopt does not promise that the file can be read.
std::optional<TCsvHeader> UnknownCsvHeader(std::string_view bytes)
{
    if (DetectFormat(bytes) != TFormat::Csv)
        return std::nullopt;
    // The program's own export and a price history are layouts it knows.
    if (IsExportedCsv(bytes) || IsPriceHistory(bytes))
        return std::nullopt;
    std::optional<TCsvHeader> header = FindCsvHeader(bytes);
    if (!header || !header->Layout.empty())
        return std::nullopt;
    return header;
}

// If a format is asked for, that format alone is tried; otherwise the detected one reads the file.
// WithSomeRecord comes last on both paths, so a statement in which nothing is found ends as an
// error.
TReadResult ReadStatement(std::string_view bytes, const std::string& fileName, const TReadOptions& options)
{
    const std::optional<TFormat> seen = DetectFormat(bytes);
    const bool fallback = seen == kFormats.back().Format;  // any text reads as the last format
    if (options.Format) {
        const TFormatRow& asked = FormatRowOf(*options.Format);
        TReadResult result;
        // Asking for the last format skips the comparison, so a file that opens like OFX can still
        // be read as CSV on request.
        if (seen != options.Format && *options.Format != kFormats.back().Format) {
            result.Error = fileName + ": not a statement of format " + std::string(asked.Label) + TriedText({&asked, 1});
            return result;
        }
        result = asked.Read(bytes, fileName, options);
        if (!result.Ok() && result.Error.find("(tried") == std::string::npos)
            result.Error += TriedText({&asked, 1});
        return WithSomeRecord(std::move(result), fileName);
    }
    if (!seen) {
        TReadResult result;
        result.Error = fileName + ": not a statement of a known format" + TriedText(kFormats);
        return result;
    }
    TReadResult result = FormatRowOf(*seen).Read(bytes, fileName, options);
    // The list of formats is added when the reader was the fallback. A file recognised by its
    // opening leaves no doubt about its format, so the reader's own message stands.
    if (!result.Ok() && fallback)
        result.Error += TriedText(kFormats);
    return WithSomeRecord(std::move(result), fileName);
}

std::string_view BucketText(TBucket bucket)
{
    // There is no default label, so a compiler can warn of a bucket that is left out; Ignored
    // shares the return after the switch.
    switch (bucket) {
    case TBucket::Add:
        return "add";
    case TBucket::Present:
        return "present";
    case TBucket::Conflict:
        return "conflict";
    case TBucket::Merged:
        return "merged";
    case TBucket::NotImportable:
        return "not importable";
    case TBucket::Ignored:
        break;
    }
    return "ignored";
}

namespace {

std::string RowText(std::size_t source)
{
    return "row " + std::to_string(source);
}

// What the stages of a plan share: the statement's rows as listed, and
// which of them are still to become transactions.
struct TPlanning {
    // The references point at PlanImport's arguments and locals, so this must not outlive that
    // call. It is filled there by position, so a new or moved field means a change there too.
    const TStatement& Statement;
    const TFund& Fund;
    const TRegionalSettings& Settings;
    const TChoice& Choice;
    const TChoice& Account;
    TImportPlan& Plan;
    std::vector<std::size_t> Taken;  // rows of the security that may become transactions
    std::vector<bool> Settled;       // rows given their bucket by a stage (merged, reversed)
    std::vector<bool> Paired;        // rows whose distribution a purchase reinvests
    bool TakeTransfers = false;

    // Reads the plan's copy of the row, not the statement's: ListRows may have given a transfer
    // another kind, and later stages must see that.
    const TStatementRow& Row(std::size_t i) const { return Plan.Rows[i].Row; }
    bool Open(std::size_t i) const { return !Settled[i]; }
    // `other` is the index of the partner row and is kept in Pair. A settled row is passed over by
    // the stages that follow, which test Open.
    void Settle(std::size_t i, TBucket bucket, std::string detail, std::size_t other)
    {
        Settled[i] = true;
        Plan.Rows[i].Bucket = bucket;
        Plan.Rows[i].Detail = std::move(detail);
        Plan.Rows[i].Pair = other;
    }
};

bool IsCashDistribution(const TStatementRow& row)
{
    return IsDistribution(row.Kind) && !row.Reinvested;
}

// Rows by a key, each set in day order, taken out as they are used: what
// finds a row's partner by a search rather than a scan.
template <typename Key>
class TRowsByDay {
public:
    void Add(const Key& key, int day, std::size_t row) { m_sets[key].insert({day, row}); }
    // Needs the day the row was added under; with another day nothing is taken out and the row
    // could be found again.
    void Remove(const Key& key, int day, std::size_t row)
    {
        if (const auto it = m_sets.find(key); it != m_sets.end())
            it->second.erase({day, row});
    }

    // The row nearest to `day` within `reach` days, the earlier of two as
    // near, the first listed of one day.
    std::optional<std::size_t> Nearest(const Key& key, int day, int reach) const
    {
        const auto found = m_sets.find(key);
        if (found == m_sets.end())
            return std::nullopt;
        // `after` is the first row on or past the day, and the one before it gives the nearest
        // earlier day. For day 10 with rows on 8 and 12 and a reach of 7, day 8 is taken first and
        // 12 is no nearer, so 8 stays; a row on 11 would win.
        const auto& rows = found->second;
        std::optional<std::pair<int, std::size_t>> best;
        const auto after = rows.lower_bound({day, 0});
        if (after != rows.begin()) {
            const int before = std::prev(after)->first;
            // The element before `after` is the last one listed on that day; the second search
            // goes back to the first.
            if (day - before <= reach)
                best = *rows.lower_bound({before, 0});
        }
        if (after != rows.end() && after->first - day <= reach && (!best || after->first - day < day - best->first))
            best = *after;
        if (!best)
            return std::nullopt;
        return best->second;
    }

    // The first row within `reach` days either side of `day`.
    std::optional<std::size_t> First(const Key& key, int day, int reach) const
    {
        const auto found = m_sets.find(key);
        if (found == m_sets.end())
            return std::nullopt;
        // Finds the earliest row of the window, not the nearest: for day 10 and a reach of 7 the
        // search starts at day 3.
        const auto it = found->second.lower_bound({day - reach, 0});
        if (it == found->second.end() || it->first > day + reach)
            return std::nullopt;
        return it->second;
    }

    const std::set<std::pair<int, std::size_t>>* Of(const Key& key) const
    {
        const auto found = m_sets.find(key);
        return found == m_sets.end() ? nullptr : &found->second;
    }

private:
    // Pairs sort by day and then by row index, which gives both the day order and the order of
    // listing within a day.
    std::map<Key, std::set<std::pair<int, std::size_t>>> m_sets;
};

// Every row listed; the ones that cannot become a transaction given their
// bucket and reason, the others taken.
void ListRows(TPlanning& p)
{
    const std::size_t n = p.Statement.Rows.size();
    // The plan's rows line up with the statement's, one to one. Taken, Settled, Paired and Pair
    // all use these indexes, so the rows must not be reordered or resized afterwards.
    p.Plan.Rows.resize(n);
    p.Settled.assign(n, false);
    p.Paired.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        TListedRow& listed = p.Plan.Rows[i];
        listed.Row = p.Statement.Rows[i];
        // Changes the copy in the plan. The row then goes through the tests below like a real
        // purchase or sale, and can still be refused, for want of a price for instance.
        if (p.TakeTransfers && listed.Row.Transfer) {
            listed.Row.Kind = *listed.Row.Transfer;
            listed.Row.Reason.clear();
        }
        const TStatementRow& row = listed.Row;
        const auto refuse = [&listed](std::string detail) {
            listed.Bucket = TBucket::NotImportable;
            listed.Detail = std::move(detail);
        };
        if (row.Kind == TRowKind::Ignored) {
            listed.Bucket = TBucket::Ignored;
            listed.Detail = row.Reason;
        } else if (p.Account.Key && !row.Account.empty() && row.Account != *p.Account.Key) {
            listed.Bucket = TBucket::Ignored;
            listed.Detail = "another account: " + row.Account;
        } else if (p.Choice.Key && !row.Security.empty() && row.Security != *p.Choice.Key) {
            // Account and security are tested before importability, so a foreign row that could
            // not be imported anyway is listed as ignored, with its own reason in brackets, and
            // not as a refusal.
            listed.Bucket = TBucket::Ignored;
            const auto& securities = p.Statement.Securities;
            const auto s = std::find_if(securities.begin(), securities.end(),
                                        [&row](const TSecurity& x) { return x.Key == row.Security; });
            listed.Detail = "another security: " + (s == securities.end() ? row.Security : SecuritySymbol(*s));
            if (row.Kind == TRowKind::NotImportable)
                listed.Detail += " (" + (row.Reason.empty() ? row.Action : row.Reason) + ")";
        } else if (row.Kind == TRowKind::NotImportable) {
            refuse(row.Reason.empty() ? row.Action : row.Reason);
        } else if (row.Day == 0 || !IsValidDayNumber(row.Day)) {
            refuse(row.Action + " without a date");
        } else if (!(row.Amount < kLargest) || !(row.Price < kLargest)) {
            // The tests are written as !(x < y) because comparisons with a NaN are false, so a NaN
            // is refused too.
            refuse(row.Action + ": a figure too large for the fund");
        } else if (row.Kind != TRowKind::Mark && !(row.Amount > 0)) {
            // A Mark records a price, so it is the one kind let through without an amount.
            refuse(row.Action + " without an amount");
        } else if ((row.Kind == TRowKind::Mark || row.Kind == TRowKind::Buy || row.Kind == TRowKind::Sell
                    || row.Reinvested)
                   && !(row.Price > 0)) {
            // A distribution in cash needs no price of its own; if a purchase reinvests it, the
            // purchase lends the price.
            refuse(row.Action + " without a share price");
        } else {
            // Bucket is not set yet: these rows get theirs when a later stage settles, merges or
            // refuses them, or when MatchFund compares them with the fund.
            p.Taken.push_back(i);
        }
    }
}

// A negative distribution takes back one of the same kind and amount paid
// within a week: neither is added. One that takes back none is refused.
void CancelReversals(TPlanning& p)
{
    using TKey = std::tuple<TRowKind, std::int64_t>;
    // Payments are collected before any reversal is handled, so a reversal listed ahead of its
    // payment still finds it.
    TRowsByDay<TKey> paid;
    for (const std::size_t i : p.Taken)
        if (IsDistribution(p.Row(i).Kind) && !p.Row(i).Reversal)
            paid.Add({p.Row(i).Kind, Cents(p.Row(i).Amount)}, p.Row(i).Day, i);
    for (const std::size_t i : p.Taken) {
        const TStatementRow& row = p.Row(i);
        if (!row.Reversal || !IsDistribution(row.Kind))
            continue;
        // A reversal has a positive Amount and the Reversal flag, since ListRows refuses amounts
        // that are not above zero; so both sides give the same key.
        const TKey key{row.Kind, Cents(row.Amount)};
        // A payment of 12.50 on day 100 is taken back by a reversal of 12.50 on day 103, but not
        // by one on day 108.
        if (const auto reversed = paid.Nearest(key, row.Day, kPairDays)) {
            // Taken out, so that a second reversal of the same amount has to find another payment.
            paid.Remove(key, p.Row(*reversed).Day, *reversed);
            p.Settle(*reversed, TBucket::Ignored, "reversed by " + RowText(row.Source), i);
            p.Settle(i, TBucket::Ignored, "reverses " + RowText(p.Row(*reversed).Source), *reversed);
        } else {
            // Done by hand because Settle would also record a partner, and there is none.
            p.Settled[i] = true;
            p.Plan.Rows[i].Bucket = TBucket::NotImportable;
            p.Plan.Rows[i].Detail = row.Action + ": a negative distribution that reverses no distribution of the "
                                                 "same kind and amount within a week";
        }
    }
}

// A broker that sends a reinvested distribution also as the cash paid: the
// reinvestment is the whole transaction, the cash row merged into it.
void MergeRepeatedDistributions(TPlanning& p)
{
    using TKey = std::tuple<TRowKind, std::int64_t, int>;
    // Kind, cents and day must all agree. The stage runs before the pairing ones, so that a cash
    // row which only repeats a reinvestment does not claim a purchase that belongs to another.
    std::map<TKey, std::vector<std::size_t>> reinvested;  // in the statement's order, the last first
    // Filled from the back, so that pop_back below hands out the first listed reinvestment first.
    for (auto it = p.Taken.rbegin(); it != p.Taken.rend(); ++it)
        if (p.Open(*it) && IsDistribution(p.Row(*it).Kind) && p.Row(*it).Reinvested)
            reinvested[{p.Row(*it).Kind, Cents(p.Row(*it).Amount), p.Row(*it).Day}].push_back(*it);
    for (const std::size_t i : p.Taken) {
        const TStatementRow& row = p.Row(i);
        if (!p.Open(i) || !IsCashDistribution(row))
            continue;
        const auto found = reinvested.find({row.Kind, Cents(row.Amount), row.Day});
        if (found == reinvested.end() || found->second.empty())
            continue;
        const std::size_t into = found->second.back();
        // Each reinvestment absorbs one cash row: with two equal cash rows and one reinvestment,
        // the second stays a payment of its own.
        found->second.pop_back();
        p.Settle(i, TBucket::Merged, "paid into " + RowText(p.Row(into).Source) + "'s reinvestment", into);
    }
}

// A cash distribution and a purchase of the same amount within a week are
// one reinvested distribution: nearest first, each row in one pair at most.
void PairReinvestments(TPlanning& p)
{
    // Keyed by cents alone, as the kind of distribution does not matter to the purchase that
    // reinvests it.
    TRowsByDay<std::int64_t> purchases;
    for (const std::size_t i : p.Taken)
        if (p.Open(i) && p.Row(i).Pair == TPairRole::Purchase && p.Row(i).Kind == TRowKind::Buy)
            purchases.Add(Cents(p.Row(i).Amount), p.Row(i).Day, i);
    // Distributions choose in the order listed, each the nearest purchase still free, the earlier
    // of two equally near.
    for (const std::size_t i : p.Taken) {
        const TStatementRow& row = p.Row(i);
        if (!p.Open(i) || row.Pair != TPairRole::Distribution || !IsCashDistribution(row))
            continue;
        const std::int64_t cents = Cents(row.Amount);
        if (const auto best = purchases.Nearest(cents, row.Day, kPairDays)) {
            purchases.Remove(cents, p.Row(*best).Day, *best);
            // Paired and not settled: BuildRecords still has to make one record from the two rows.
            // It needs the link from distribution to purchase for day and price, and the link back
            // for the purchase's text.
            p.Paired[i] = p.Paired[*best] = true;
            p.Plan.Rows[i].Pair = *best;
            p.Plan.Rows[*best].Pair = i;
        }
    }
}

// A purchase equal to one day's distributions together reinvests each of
// them at its price.
void PairSharedReinvestments(TPlanning& p)
{
    // Comes after PairReinvestments and uses what that left over. A dividend of 10.00 and a gain
    // of 5.00 on one day are both reinvested by a purchase of 15.00 on that day.
    std::map<int, std::vector<std::size_t>> byDay;  // distributions still in cash
    for (const std::size_t i : p.Taken)
        if (p.Open(i) && !p.Paired[i] && p.Row(i).Pair == TPairRole::Distribution && IsCashDistribution(p.Row(i)))
            byDay[p.Row(i).Day].push_back(i);
    for (const std::size_t i : p.Taken) {
        const TStatementRow& row = p.Row(i);
        if (!p.Open(i) || p.Paired[i] || row.Pair != TPairRole::Purchase || row.Kind != TRowKind::Buy)
            continue;
        // A lone distribution equal to the purchase has been paired by the stage before, so it
        // takes two to make a sum here.
        const auto found = byDay.find(row.Day);
        if (found == byDay.end() || found->second.size() < 2)
            continue;
        // Added up in whole cents, so the comparison is exact. The day's remaining distributions
        // count together; a purchase equal to some of them does not pair.
        std::int64_t sum = 0;
        for (const std::size_t d : found->second)
            sum += Cents(p.Row(d).Amount);
        if (sum != Cents(row.Amount))
            continue;
        std::string rows;
        for (const std::size_t d : found->second) {
            p.Paired[d] = true;
            p.Plan.Rows[d].Pair = i;
            rows += (rows.empty() ? "" : ", ") + std::to_string(p.Row(d).Source);
        }
        p.Paired[i] = true;
        // Pair has room for one row, so it names the first, and Detail lists them all.
        // BuildRecords keeps a Detail that is already there.
        p.Plan.Rows[i].Pair = found->second.front();
        p.Plan.Rows[i].Detail = "reinvests rows " + rows;
        // Erased so that a second purchase of the same sum cannot reinvest these distributions
        // again.
        byDay.erase(found);
    }
}

// A row's transaction as the fund would store it, or why it cannot be one.
struct TCandidate {
    // An index into the plan's rows, not the row number that is shown to the user.
    std::size_t Row;
    TTransaction Record;
    std::int64_t Cents;
    bool Matched = false;
};

// Shares, price and amount that disagree by more than rounding tell of a
// fee: the fund keeps the broker's shares and the cash that moved, at the
// price that is the cash per share.
void TakeBrokerShares(TTransaction& record, const TStatementRow& row, const TRegionalSettings& settings,
                      std::string& detail)
{
    // BrokerShares must be set, which the caller checks. Take 1000.00 paid for 99.5 shares at
    // 10.00: the shares are worth 995.00, so the fee is 5.00, and the record keeps 99.5 shares at
    // 1000 / 99.5, about 10.050.
    const double broker = *row.BrokerShares;
    const double gross = broker * row.Price;
    const double cash = record.DollarAmount.ToDouble();
    // Nothing changes if cash and value agree to within half a cent, or if the record already
    // shows the broker's shares.
    if (!(broker > 0) || std::abs(gross - cash) < 0.005
        || ShownEqual(record.NumberShares.ToDouble(), broker, 3, settings))
        return;
    const TTransaction net = NewTransaction(record.TransType, record.Date, cash, cash / broker, true);
    // The new price is rounded when stored, so the shares are checked once more; if they no longer
    // show as the broker's, the first record stands.
    if (!ShownEqual(net.NumberShares.ToDouble(), broker, 3, settings))
        return;
    // Cash lies above the value of the shares when a purchase pays the fee and below it when a
    // sale does, hence the absolute difference.
    record = net;
    detail = "a fee of " + FormatMoney(RoundedToCent(std::abs(gross - cash)), settings) + ": "
             + FormatFixed(broker, 3, settings) + " shares at " + FormatFixed(row.Price, 3, settings) + " are "
             + FormatMoney(RoundedToCent(gross), settings) + "; the price stored is the cash per share";
}

// Makes a record of each open row that is to have one, in listing order. Purchases that reinvest a
// distribution become Merged and rows whose figures do not fit become NotImportable; the others
// get their bucket in MatchFund.
std::vector<TCandidate> BuildRecords(TPlanning& p)
{
    // Purchases left unpaired, to say why a distribution next to one stays in cash.
    TRowsByDay<int> unpaired;
    // All go under the one key 0, because a purchase that explains a missing pair has a different
    // amount.
    for (const std::size_t i : p.Taken)
        if (p.Open(i) && !p.Paired[i] && p.Row(i).Pair == TPairRole::Purchase && p.Row(i).Kind == TRowKind::Buy)
            unpaired.Add(0, p.Row(i).Day, i);
    std::vector<TCandidate> candidates;
    for (const std::size_t i : p.Taken) {
        if (!p.Open(i))
            continue;
        TListedRow& listed = p.Plan.Rows[i];
        const TStatementRow& row = listed.Row;
        // The distribution's record carries the shares, so a record for the purchase as well would
        // count them twice.
        if (p.Paired[i] && row.Pair == TPairRole::Purchase) {
            listed.Bucket = TBucket::Merged;
            if (listed.Detail.empty())
                listed.Detail = "paired with " + RowText(p.Row(*listed.Pair).Source);
            continue;
        }
        TTransaction record;
        // ListRows limits amount and price but not the shares they lead to, so making the record
        // can still fail. That row is refused and the rest of the import goes on.
        try {
            if (p.Paired[i]) {
                // The record takes type and amount from the distribution, day and price from the
                // purchase. A dividend of 10.00 on day 100 with a purchase at 20.00 on day 102 is
                // stored on day 102. RecordTypeOf is read unchecked, so it must give a type for
                // every taken kind but Mark.
                const TStatementRow& purchase = p.Row(*listed.Pair);
                record = NewTransaction(*RecordTypeOf(row.Kind), purchase.Day, RoundedToCent(row.Amount),
                                        purchase.Price, true);
                listed.Detail = "paired with " + RowText(purchase.Source);
            } else if (row.Kind == TRowKind::Mark) {
                record = NewTransaction(ttNAVMarker, row.Day, 0, row.Price, true);
            } else {
                // Purchases and sales count as reinvested, since they move shares; a distribution
                // kept in cash is stored with a price of 0.
                const bool reinvested = !IsDistribution(row.Kind) || row.Reinvested;
                record = NewTransaction(*RecordTypeOf(row.Kind), row.Day, RoundedToCent(row.Amount),
                                        reinvested ? row.Price : 0, reinvested);
                if (reinvested && row.BrokerShares)
                    TakeBrokerShares(record, row, p.Settings, listed.Detail);
            }
        } catch (const std::exception&) {
            listed.Bucket = TBucket::NotImportable;
            listed.Detail = row.Action + ": a figure too large for the fund";
            continue;
        }
        if (!p.Paired[i] && row.Pair == TPairRole::Distribution)
            if (const auto other = unpaired.First(0, row.Day, kPairDays))
                listed.Detail = "not paired: " + RowText(p.Row(*other).Source) + " buys "
                                + FormatMoney(RoundedToCent(p.Row(*other).Amount), p.Settings) + ", not "
                                + FormatMoney(RoundedToCent(row.Amount), p.Settings);
        // Kept in the listed row as well, because WithChosenRows builds its lists from there.
        listed.Record = record;
        // The cents come from the record as stored, not from the row, since TFundIndex reads the
        // fund's amounts in the same way.
        candidates.push_back({i, record, record.TransType == ttNAVMarker ? 0 : Cents(record.DollarAmount.ToDouble())});
    }
    return candidates;
}

// One to one by content: the same day first, then a day either side, up
// to four; a marker only on its own day. At one distance a record that
// shows the same goes to a row that shows the same before any row may take
// it as a conflict.
void MatchFund(TPlanning& p, std::vector<TCandidate>& candidates)
{
    TFundIndex index(p.Fund);
    // Of identical rows the first ones take the records that show the same
    // and the last ones the conflicts, so that the rows added in between
    // are the ones whose records a second import finds the same: it then
    // adds nothing.
    std::vector<TCandidate*> forward, backward;
    // The pointers lead into `candidates`, which must not grow or shrink while they are in use.
    for (TCandidate& c : candidates)
        forward.push_back(&c);
    backward.assign(forward.rbegin(), forward.rend());
    // Distance is the outermost loop, so a match on the same day, even a conflict, goes before a
    // match a day away for any row.
    for (int distance = 0; distance <= kMatchDays; ++distance) {
        for (const bool sameOnly : {true, false}) {
            for (TCandidate* const candidate : sameOnly ? forward : backward) {
                TCandidate& c = *candidate;
                if (c.Matched || (distance > 0 && c.Record.TransType == ttNAVMarker))
                    continue;
                const int day = static_cast<int>(c.Record.Date);
                const int targets[] = {day - distance, day + distance};
                // At distance 0 both targets are the same day, so one is enough; further out the
                // earlier day is tried first.
                for (const int target : std::span(targets, distance == 0 ? 1 : 2)) {
                    std::optional<int> same, differing;
                    index.OnDay(c.Record.TransType, c.Cents, target, [&](int position) {
                        if (Differences(c.Record, p.Fund.Item(position), p.Settings).empty()) {
                            same = position;
                            return true;
                        }
                        if (!differing)
                            differing = position;
                        // The first pass looks on through the whole day for a record that shows
                        // the same. The second may stop at once: had such a record still been
                        // free, the first pass would have given it to this row.
                        return sameOnly ? false : true;
                    });
                    const std::optional<int> chosen = same ? same : sameOnly ? std::nullopt : differing;
                    if (!chosen)
                        continue;
                    // Taken out after OnDay has returned, so its loop does not lose its place, and
                    // so that no other row can match the same record.
                    index.Use(*chosen);
                    c.Matched = true;
                    TListedRow& listed = p.Plan.Rows[c.Row];
                    listed.FundRow = *chosen;
                    const std::string where = FundRowText(*chosen, p.Fund, p.Settings);
                    // The text of a pair stays in front of the fund row; any other detail is
                    // replaced.
                    const std::string pairText = listed.Pair ? listed.Detail + "; " : std::string();
                    if (same) {
                        listed.Bucket = TBucket::Present;
                        listed.Detail = pairText + where;
                    } else {
                        listed.Bucket = TBucket::Conflict;
                        listed.Detail = pairText + where + " differs: "
                                        + Differences(c.Record, p.Fund.Item(*chosen), p.Settings);
                    }
                    break;
                }
            }
        }
    }
    // Rows that found no fund record are new. They are added in listing order, which SortByDate
    // keeps within a day.
    for (const TCandidate& c : candidates) {
        if (c.Matched)
            continue;
        p.Plan.Rows[c.Row].Bucket = TBucket::Add;
        p.Plan.ToAdd.push_back(c.Record);
    }
    SortByDate(p.Plan.ToAdd);
}

// Runs after MatchFund, when the rows have their final buckets. ByBucket is indexed by the enum's
// value, so it needs a place for each TBucket.
void CountBuckets(TImportPlan& plan)
{
    plan.Counts.Read = plan.Rows.size();
    for (const TListedRow& listed : plan.Rows)
        ++plan.Counts.ByBucket[static_cast<std::size_t>(listed.Bucket)];
}

// The statement's last position of the security: a holding may be
// reported once per sub-account, so the positions of the last day add up.
std::optional<TPositionCheck> StatementPosition(const TStatement& statement, const TChoice& choice,
                                                const TChoice& account)
{
    std::optional<int> positionDay;
    double positionShares = 0;
    for (const TPosition& position : statement.Positions) {
        if (choice.Key && position.Security != *choice.Key && !position.Security.empty())
            continue;
        if (account.Key && position.Account != *account.Key && !position.Account.empty())
            continue;
        // A later day starts the sum afresh. With 90 shares on day 10 and 40 and 60 on day 20 the
        // result is 100, in whatever order the positions are listed.
        if (!positionDay || position.Day > *positionDay) {
            positionDay = position.Day;
            positionShares = 0;
        }
        if (position.Day == *positionDay)
            positionShares += position.Shares;
    }
    if (!positionDay)
        return std::nullopt;
    TPositionCheck check;
    // Only the statement's side is filled in here; CheckPosition adds the fund's shares, the
    // difference and the warning.
    check.Security = SecuritySymbol(choice.Security);
    check.StatementShares = Round48(positionShares);
    return check;
}

// The fewest shares the fund holds at any time once the records are
// added: below nothing, the statement sells shares it never shows bought.
double LowestHolding(const TFund& fund, std::vector<TTransaction> added)
{
    // `added` is a copy, so the plan's list is untouched. After sorting, the added records of a
    // day stand before the fund's own.
    for (int i = 0; i < fund.Count(); ++i)
        added.push_back(fund.Item(i));
    SortByDate(added);
    double held = 0;
    // Starting at 0 means the result is 0 or less. A sale of 30 followed by a purchase of 50 goes
    // to -30 and then 20, and gives -30.
    double lowest = 0;
    for (const TTransaction& t : added) {
        held = Round48(static_cast<long double>(held) + t.ShareChange());
        lowest = std::min(lowest, held);
    }
    return lowest;
}

// The opening balance a statement shows the fund lacks, or nothing.
std::optional<TOpeningBalance> OpeningBalanceOf(const TImportPlan& plan, const TFund& fund,
                                               const TImportOptions& options)
{
    // Weighs three signs of missing shares: sales beyond what was bought, transfers not taken, and
    // the statement's position. Each later one replaces the one before if it asks for more shares,
    // so the reason shown belongs to the largest figure.
    TOpeningBalance opening;
    const double oversold = -LowestHolding(fund, plan.ToAdd);
    // Half a thousandth of a share, below which the shortfall may be mere rounding.
    if (oversold > 0.0005) {
        opening.Shares = oversold;
        opening.Reason = "the statement sells " + FormatShares(oversold, options.Settings)
                         + " shares more than it shows bought";
    }
    // Shares moved in by transfers the fund does not take: the statement
    // holds them, the fund will not.
    double transferred = 0;
    // Shares moved in count up and shares moved out count down. Transfers taken as rows have
    // another bucket and are skipped, or they would count twice.
    for (const TListedRow& listed : plan.Rows)
        if (listed.Row.Transfer && listed.Bucket == TBucket::NotImportable && listed.Row.BrokerShares)
            transferred += (*listed.Row.Transfer == TRowKind::Buy ? 1 : -1) * *listed.Row.BrokerShares;
    if (transferred > opening.Shares + 0.0005) {
        opening.Shares = transferred;
        opening.Reason = "the statement moves in " + FormatShares(transferred, options.Settings)
                         + " shares by transfers the fund does not take";
    }
    // Difference is the fund's shares less the statement's, so it is negative when the fund falls
    // short. CheckPosition must have run by now, as it sets both Difference and Warning.
    if (plan.Position && -plan.Position->Difference > std::max(opening.Shares, 0.0) + 0.0005
        && plan.Position->Warning) {
        opening.Shares = -plan.Position->Difference;
        opening.Reason = "the statement's position is " + FormatShares(opening.Shares, options.Settings)
                         + " shares more than the fund will hold";
    }
    if (opening.Shares <= 0)
        return std::nullopt;
    // To the thousandth: 12.34567 becomes 12.346.
    opening.Shares = static_cast<double>(std::llround(opening.Shares * 1000)) / 1000;
    // The day before the statement's first row; the first price it gives.
    std::optional<int> first;
    std::optional<std::pair<int, double>> price;
    for (const TListedRow& listed : plan.Rows) {
        const TStatementRow& row = listed.Row;
        // Ignored rows belong to another account or security, or add nothing, so neither their
        // dates nor their prices may set the opening.
        if (row.Day == 0 || !IsValidDayNumber(row.Day) || listed.Bucket == TBucket::Ignored)
            continue;
        first = std::min(first.value_or(row.Day), row.Day);
        // The strict comparison keeps the first listed price when a day has several.
        if (row.Price > 0 && row.Price < kLargest && (!price || row.Day < price->first))
            price = std::pair{row.Day, row.Price};
    }
    if (!first)
        return std::nullopt;
    // A day earlier than the first row, so that the shares are there before anything is sold.
    opening.Day = *first - 1;
    // Without a cost from the options, 30 shares at a first price of 12.50 cost 375.00; with no
    // price either the cost is 0.
    opening.Cost = RoundedToCent(options.OpeningCost.value_or(price ? opening.Shares * price->second : 0));
    if (opening.Cost > 0 && opening.Cost < kLargest) {
        try {
            // The price is the cost per share, so that the shares come out exact.
            opening.Record = NewTransaction(ttBuy, opening.Day, opening.Cost, opening.Cost / opening.Shares, true);
        } catch (const std::exception&) {
        }
    }
    // May come back without a Record, if there is no cost or the figures do not fit. Shares and
    // Reason can still be shown, and callers test Record before adding it.
    return opening;
}

} // namespace

std::string FundSymbol(const TFund& fund)
{
    // The fund keeps its text in Windows-1252, so it is decoded and trimmed before it is compared
    // with the statement's words.
    return std::string(TrimBlanks(DecodeWindows1252(fund.Info.Symbol.Text())));
}

std::string FundAccount(const TFund& fund)
{
    return std::string(TrimBlanks(DecodeWindows1252(fund.Info.AccountNumber.Text())));
}

// Errors from the two choices end the work before any row is listed. A symbol or account in the
// options goes before the one the fund holds.
TPlanResult PlanImport(const TStatement& statement, const TFund& fund, const TImportOptions& options)
{
    const TChoice choice = ChooseSecurity(statement, options.Symbol.empty() ? FundSymbol(fund) : options.Symbol);
    TPlanResult result;
    if (!choice.Error.empty()) {
        result.Error = choice.Error;
        return result;
    }
    const TChoice account = ChooseAccount(statement, choice.Key,
                                          options.Account.empty() ? FundAccount(fund) : options.Account);
    if (!account.Error.empty()) {
        result.Error = account.Error;
        // Tells the caller that naming an account would help, which the error text alone does not.
        result.AccountMissing = true;
        return result;
    }
    TImportPlan plan;
    plan.Format = statement.Format;
    plan.Layout = statement.Layout;
    plan.Security = choice.Security;
    plan.Account = account.Key.value_or(std::string());
    // `planning` refers to `plan`, so the plan is moved into the result only after the last stage
    // is done with it.
    TPlanning planning{statement, fund, options.Settings, choice, account, plan, {}, {}, {}, options.TakeTransfers};
    // The order counts: reversed payments must be gone before pairing, single pairs come before
    // shared ones, and records are built once each row's partner is known.
    ListRows(planning);
    CancelReversals(planning);
    MergeRepeatedDistributions(planning);
    PairReinvestments(planning);
    PairSharedReinvestments(planning);
    std::vector<TCandidate> candidates = BuildRecords(planning);
    MatchFund(planning, candidates);
    CountBuckets(plan);
    plan.Position = StatementPosition(statement, choice, account);
    // CheckPosition starts from the statement's figure already in plan.Position, so that has to be
    // set first; OpeningBalanceOf in turn needs the difference found here.
    if (plan.Position)
        plan.Position = CheckPosition(plan, fund, plan.ToAdd);
    plan.Opening = OpeningBalanceOf(plan, fund, options);
    if (options.OpeningBalance && plan.Opening && plan.Opening->Record) {
        plan.ToAdd.push_back(*plan.Opening->Record);
        SortByDate(plan.ToAdd);
        // The opening balance has changed what the fund will hold, so the earlier check no longer
        // applies.
        if (plan.Position)
            plan.Position = CheckPosition(plan, fund, plan.ToAdd);
    }
    result.Plan = std::move(plan);
    return result;
}

// Works out the holding from the fund's total and the two lists passed in, not the plan's own
// lists, so another selection of rows can be checked against the same plan.
std::optional<TPositionCheck> CheckPosition(const TImportPlan& plan, const TFund& fund,
                                            const std::vector<TTransaction>& toAdd,
                                            const std::vector<TRecordReplacement>& toReplace)
{
    if (!plan.Position)
        return std::nullopt;
    TPositionCheck check = *plan.Position;
    double total = fund.TotalShares().ToDouble();
    for (const TTransaction& t : toAdd)
        total = Round48(static_cast<long double>(total) + t.ShareChange());
    // A replacement counts by the shares it changes: the old record's go out and the new one's
    // come in. Positions outside the fund are skipped here; ImportRefusal turns such a plan down.
    for (const TRecordReplacement& r : toReplace)
        if (r.Position >= 0 && r.Position < fund.Count())
            total = Round48(static_cast<long double>(total) - fund.Item(r.Position).ShareChange()
                            + r.Record.ShareChange());
    // The statement's rows that move shares, whether added now or held
    // already: their shares make up the broker's figure.
    std::size_t moving = 0;
    for (const TListedRow& listed : plan.Rows)
        moving += listed.Record && listed.Record->ShareChange() != 0 ? 1 : 0;
    check.FundShares = total;
    // With nine rows that move shares the tolerance below is 0.0005 times 10, or 0.005: a
    // difference of 0.004 passes and one of 0.006 gives a warning.
    check.Difference = total - check.StatementShares;
    // Each row's shares are the fund's to the thousandth, so each may move
    // the total by half of one against the broker's.
    check.Warning = std::abs(check.Difference) > 0.0005 * static_cast<double>(moving + 1) + 1e-9;
    return check;
}

// Fills in what is still empty and leaves the rest. An account number longer than 25 bytes is left
// out whole, and so is text that Windows-1252 cannot hold. Without a ticker the symbol stays
// empty; the CUSIP does not take its place.
void NameNewFund(TFundInfo& info, const TSecurity& security, const std::string& account)
{
    if (info.AccountNumber.Text().empty())
        if (const auto number = EncodeWindows1252(account); number && number->size() <= TShortString<25>::kMaxLength)
            info.AccountNumber.SetText(*number);
    if (info.Symbol.Text().empty())
        if (const auto ticker = EncodeWindows1252(security.Ticker))
            info.Symbol.SetText(*ticker);
    if (info.Name.Text().empty())
        if (const auto name = EncodeWindows1252(security.Name))
            info.Name.SetText(*name);
}

// An empty text means the plan may go ahead.
std::string ImportRefusal(const TImportPlan& plan, const TFund& fund)
{
    std::set<int> replaced;
    for (const TRecordReplacement& r : plan.ToReplace)
        if (r.Position < 0 || r.Position >= fund.Count() || !replaced.insert(r.Position).second)
            return "The fund has no row " + std::to_string(r.Position + 1)
                   + " to replace, or replaces it twice; nothing was changed";
    // Replacements leave the number of records as it is, so only the added ones count against the
    // limit.
    const std::size_t total = static_cast<std::size_t>(fund.Count()) + plan.ToAdd.size();
    if (total <= static_cast<std::size_t>(TFund::kMaxCount))
        return {};
    // The min keeps the room at 0, not negative, if the fund is already past the limit.
    const std::size_t room = static_cast<std::size_t>(TFund::kMaxCount - std::min(fund.Count(), TFund::kMaxCount));
    // The advice to keep fewer prices makes sense only when nothing but price markers would be
    // added.
    const bool onlyPrices = std::all_of(plan.ToAdd.begin(), plan.ToAdd.end(),
                                        [](const TTransaction& t) { return t.TransType == ttNAVMarker; });
    return "The fund would hold " + GroupedCount(static_cast<long long>(total)) + " transactions, more than the "
           + GroupedCount(TFund::kMaxCount) + " a fund can hold: " + GroupedCount(static_cast<long long>(room))
           + " of the " + GroupedCount(static_cast<long long>(plan.ToAdd.size())) + " rows to add would fit"
           + (onlyPrices ? " (keep weekly or monthly prices)" : "") + "; nothing was added";
}

// Rebuilds both lists from row indexes and keeps the rest of the plan. Position in the copy still
// describes the old lists, so a caller that shows it needs CheckPosition again.
TImportPlan WithChosenRows(const TImportPlan& plan, const std::vector<std::size_t>& chosen, bool openingBalance,
                           const std::vector<std::size_t>& replacing)
{
    TImportPlan out = plan;
    out.ToAdd.clear();
    out.ToReplace.clear();
    // A conflict replaces its fund record or is added beside it, never both.
    std::set<std::size_t> replaces;
    for (const std::size_t i : replacing) {
        // Indexes past the end, and repeats, are skipped, so one fund record is not replaced twice
        // by the same row.
        if (i >= out.Rows.size() || !replaces.insert(i).second)
            continue;
        const TListedRow& listed = out.Rows[i];
        if (listed.Bucket == TBucket::Conflict && listed.Record && listed.FundRow)
            out.ToReplace.push_back({*listed.FundRow, *listed.Record});
    }
    // Any row that has a record can be added, even one found present in the fund: the bucket is a
    // proposal and the choice decides.
    for (const std::size_t i : chosen)
        if (i < out.Rows.size() && out.Rows[i].Record && !replaces.contains(i))
            out.ToAdd.push_back(*out.Rows[i].Record);
    if (openingBalance && out.Opening && out.Opening->Record)
        out.ToAdd.push_back(*out.Opening->Record);
    SortByDate(out.ToAdd);
    return out;
}

// The indexes fit the `replacing` argument of WithChosenRows.
std::vector<std::size_t> ConflictRows(const TImportPlan& plan)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < plan.Rows.size(); ++i)
        if (plan.Rows[i].Bucket == TBucket::Conflict)
            rows.push_back(i);
    return rows;
}

// A fund that has no file and no records yet. ApplyImport takes names from the statement for such
// a fund alone, so one already in use keeps its own.
bool BeginsFund(const TFund& fund)
{
    return fund.FileName.empty() && fund.Count() == 0;
}

// Leaves the change itself to `commit` and calls it only after the refusal check, so a plan that
// does not fit changes nothing.
TApplyResult ApplyImport(const TImportPlan& plan, const TFund& fund, const TImportCommit& commit)
{
    TApplyResult result;
    result.Message = ImportRefusal(plan, fund);
    if (!result.Message.empty()) {
        result.Ok = false;
        return result;
    }
    std::optional<TFundInfo> named;
    if (BeginsFund(fund)) {
        TFundInfo info = fund.Info;
        NameNewFund(info, plan.Security, plan.Account);
        // `named` stays unset when the statement had nothing to fill in, so commit is not given a
        // change that changes nothing.
        if (!(info == fund.Info))
            named = info;
    }
    // An empty commit makes this a trial run: the check and the counts are the same and the fund
    // stays as it is.
    if (commit)
        result.First = commit(plan.ToReplace, plan.ToAdd, named);
    result.Added = static_cast<int>(plan.ToAdd.size());
    result.Replaced = static_cast<int>(plan.ToReplace.size());
    return result;
}

TApplyResult ApplyImport(const TImportPlan& plan, TFund& fund)
{
    return ApplyImport(plan, std::as_const(fund),
                       [&fund](const std::vector<TRecordReplacement>& replaced,
                               const std::vector<TTransaction>& records, const std::optional<TFundInfo>& named) {
                           if (named)
                               fund.SetInfo(*named);
                           // Each record is found again by identity: a
                           // replacement may move it and others.
                           std::vector<const TTransaction*> touched;
                           // The plan's positions hold only until the first replacement, so all of
                           // them are turned into pointers beforehand. This relies on a record
                           // keeping its address while the fund moves it about.
                           for (const TRecordReplacement& r : replaced)
                               touched.push_back(&std::as_const(fund).Item(r.Position));
                           for (std::size_t i = 0; i < replaced.size(); ++i)
                               fund.Replace(fund.IndexOf(touched[i]), replaced[i].Record);
                           for (const TTransaction& t : records)
                               touched.push_back(fund.AddTransaction(t));
                           // Positions are looked up once everything is in place, since a later
                           // record may shift an earlier one. The result is the lowest position
                           // touched, or -1 if nothing was.
                           int first = -1;
                           for (const TTransaction* t : touched) {
                               const int position = fund.IndexOf(t);
                               first = first < 0 ? position : std::min(first, position);
                           }
                           return first;
                       });
}

} // namespace sharetide::import
