#include "engine.h"

#include "csv.h"
#include "export.h"
#include "pricehistory.h"
#include "ofx.h"
#include "qif.h"
#include "statementtext.h"

#include "model/charset.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/real48.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <utility>

namespace sharetide::import {

namespace {

constexpr int kPairDays = 7;
constexpr int kMatchDays = 4;
// Beyond this the ledger no longer shows a figure to the cent.
constexpr double kLargest = 1e12;

bool SameWord(std::string_view a, std::string_view b)
{
    return !a.empty() && AsciiLower(a) == AsciiLower(b);
}

// Cents as the amount is typed and stored: to the cent, whatever the
// statement's decimals.
std::int64_t Cents(double amount)
{
    return std::llround(amount * 100.0);
}

bool IsImportable(TRowKind kind)
{
    return kind != TRowKind::NotImportable && kind != TRowKind::Ignored;
}

} // namespace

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
    for (const TStatementRow& row : statement.Rows)
        if (IsImportable(row.Kind))
            use(row.Security);
    for (const TPosition& position : statement.Positions)
        use(position.Security);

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

namespace {

std::string FundRowText(int position, const TFund& fund, const TRegionalSettings& settings)
{
    return "fund row " + std::to_string(position + 1) + ", "
           + FormatDateShort(fund.Item(position).Date, settings);
}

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
    std::string out;
    const auto add = [&out](const std::string& text) { out += (out.empty() ? "" : ", ") + text; };
    if (imported.TransType == ttNAVMarker) {
        if (!ShownEqual(imported.SharePrice.ToDouble(), held.SharePrice.ToDouble(), 3, settings))
            add("price " + FormatFixed(held.SharePrice.ToDouble(), 3, settings));
        return out;
    }
    if (Reinvests(imported) != Reinvests(held)) {
        add(Reinvests(held) ? "reinvested" : "not reinvested");
        return out;
    }
    if (!Reinvests(imported))
        return out;
    if (!ShownEqual(imported.SharePrice.ToDouble(), held.SharePrice.ToDouble(), 3, settings))
        add("price " + FormatFixed(held.SharePrice.ToDouble(), 3, settings));
    if (!ShownEqual(imported.NumberShares.ToDouble(), held.NumberShares.ToDouble(), 3, settings))
        add("shares " + FormatFixed(held.NumberShares.ToDouble(), 3, settings));
    return out;
}

// The fund's records by type and cents (markers by type alone), each list
// in date order, so that a row finds its candidates by a search.
class TFundIndex {
public:
    explicit TFundIndex(const TFund& fund) : m_used(static_cast<std::size_t>(fund.Count()), false)
    {
        for (int i = 0; i < fund.Count(); ++i) {
            const TTransaction& t = fund.Item(i);
            if (t.TransType > ttNAVMarker || !IsValidDayNumber(t.Date))
                continue;
            const std::int64_t cents = t.TransType == ttNAVMarker ? 0 : Cents(t.DollarAmount.ToDouble());
            m_lists[{t.TransType, cents}].push_back({static_cast<int>(std::floor(t.Date)), i});
        }
        for (auto& [key, list] : m_lists)
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    // The unused records of that key on that day.
    template <typename F>
    void OnDay(std::uint8_t type, std::int64_t cents, int day, F&& visit) const
    {
        const auto found = m_lists.find({type, cents});
        if (found == m_lists.end())
            return;
        const auto& list = found->second;
        auto it = std::lower_bound(list.begin(), list.end(), day,
                                   [](const auto& entry, int d) { return entry.first < d; });
        for (; it != list.end() && it->first == day; ++it)
            if (!m_used[static_cast<std::size_t>(it->second)])
                if (visit(it->second))
                    return;
    }

    void Use(int position) { m_used[static_cast<std::size_t>(position)] = true; }

private:
    std::map<std::pair<std::uint8_t, std::int64_t>, std::vector<std::pair<int, int>>> m_lists;
    std::vector<bool> m_used;
};

} // namespace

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

std::string_view FormatWord(TFormat format)
{
    switch (format) {
    case TFormat::Ofx:
        return "ofx";
    case TFormat::Qif:
        return "qif";
    case TFormat::Csv:
        break;
    }
    return "csv";
}

std::optional<TFormat> FormatFromWord(std::string_view word)
{
    for (const TFormat format : {TFormat::Ofx, TFormat::Qif, TFormat::Csv})
        if (AsciiLower(word) == FormatWord(format))
            return format;
    return std::nullopt;
}

TFileResult ReadStatementFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    TFileBytes file;
    if (TFileResult read = ReadRegularFile(path, kMostStatementBytes, file); !read.Ok())
        return read;
    if (!file.Whole) {
        TFileResult result;
        result.Status = TFileResult::TStatus::Failed;
        result.Message = "Cannot open file " + path + ": larger than " +
                         std::to_string(kMostStatementBytes >> 20) + " MB, too large for a statement";
        result.SystemError = EFBIG;
        return result;
    }
    bytes = std::move(file.Bytes);
    return {};
}

std::optional<TFormat> DetectFormat(std::string_view bytes)
{
    bytes = WithoutByteOrderMark(bytes);
    const std::string head = AsciiLower(bytes.substr(0, 4096));
    if (head.find('\0') != std::string::npos)
        return std::nullopt;
    const std::size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::nullopt;
    const std::string_view opening = std::string_view(head).substr(start);
    if (opening.starts_with("ofxheader") || opening.starts_with("<ofx")
        || (opening.starts_with("<?xml") && head.find("<ofx") != std::string::npos)
        || (opening.starts_with("<?xml") && head.find("ofxheader") != std::string::npos))
        return TFormat::Ofx;
    // A QIF file opens with its first section's header, after comment lines.
    std::size_t at = start;
    while (at < head.size()) {
        const std::size_t end = std::min(head.find('\n', at), head.size());
        const std::string_view line = std::string_view(head).substr(at, end - at);
        const std::size_t text = line.find_first_not_of(" \t\r");
        if (text != std::string_view::npos) {
            if (line.substr(text).starts_with("#"))
                ;  // a comment
            else
                return line[text] == '!' ? TFormat::Qif : TFormat::Csv;
        }
        at = end + 1;
    }
    return TFormat::Csv;
}

TReadResult ReadStatement(std::string_view bytes, const std::string& fileName, const TReadOptions& options)
{
    const auto read = [&](TFormat format) {
        switch (format) {
        case TFormat::Ofx:
            return ReadOfx(bytes, fileName);
        case TFormat::Qif:
            return ReadQif(bytes, fileName, options.DateOrder);
        case TFormat::Csv:
            break;
        }
        if (!options.Mapping && IsExportedCsv(bytes))
            return ReadExportedCsv(bytes, fileName);
        if (!options.Mapping && IsPriceHistory(bytes))
            return ReadPriceHistory(bytes, fileName, {}, options.DateOrder);
        if (options.Mapping && options.Mapping->Action.empty())
            return ReadPriceHistory(bytes, fileName, {options.Mapping->Date, options.Mapping->Price},
                                    options.DateOrder != TDateOrder::Detect ? options.DateOrder
                                                                            : options.Mapping->DateOrder,
                                    options.DecimalMark);
        std::optional<TCsvMapping> mapping = options.Mapping;
        if (mapping && options.DateOrder != TDateOrder::Detect)
            mapping->DateOrder = options.DateOrder;
        return ReadCsv(bytes, fileName, mapping, options.DecimalMark);
    };
    const std::optional<TFormat> seen = DetectFormat(bytes);
    if (options.Format) {
        if (*options.Format != TFormat::Csv && seen != options.Format) {
            TReadResult result;
            result.Error = fileName + ": not " + (*options.Format == TFormat::Ofx ? "an OFX/QFX" : "a QIF")
                           + " statement (tried " + (*options.Format == TFormat::Ofx ? "OFX/QFX" : "QIF") + ")";
            return result;
        }
        TReadResult result = read(*options.Format);
        if (!result.Ok() && *options.Format == TFormat::Csv && result.Error.find("(tried") == std::string::npos)
            result.Error += " (tried CSV)";
        return result;
    }
    if (!seen) {
        TReadResult result;
        result.Error = fileName + ": not a statement of a known format (tried OFX/QFX, QIF, CSV)";
        return result;
    }
    TReadResult result = read(*seen);
    if (!result.Ok() && *seen == TFormat::Csv)
        result.Error += " (tried OFX/QFX, QIF, CSV)";
    return result;
}

std::string_view BucketText(TBucket bucket)
{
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

TPlanResult PlanImport(const TStatement& statement, const TFund& fund, const TImportOptions& options)
{
    const TRegionalSettings& settings = options.Settings;
    std::string wanted = options.Symbol;
    if (wanted.empty())
        wanted = std::string(TrimBlanks(DecodeWindows1252(fund.Info.Symbol.Text())));
    const TChoice choice = ChooseSecurity(statement, wanted);
    TPlanResult result;
    if (!choice.Error.empty()) {
        result.Error = choice.Error;
        return result;
    }
    TImportPlan plan;
    plan.Format = statement.Format;
    plan.Layout = statement.Layout;
    plan.Security = choice.Security;

    const std::size_t n = statement.Rows.size();
    plan.Rows.resize(n);
    std::vector<std::size_t> taken;  // rows of the security that may become transactions
    for (std::size_t i = 0; i < n; ++i) {
        TListedRow& listed = plan.Rows[i];
        listed.Row = statement.Rows[i];
        const TStatementRow& row = listed.Row;
        if (row.Kind == TRowKind::Ignored) {
            listed.Bucket = TBucket::Ignored;
            listed.Detail = row.Reason;
        } else if (choice.Key && !row.Security.empty() && row.Security != *choice.Key) {
            listed.Bucket = TBucket::Ignored;
            const auto s = std::find_if(statement.Securities.begin(), statement.Securities.end(),
                                        [&row](const TSecurity& x) { return x.Key == row.Security; });
            listed.Detail = "another security: "
                            + (s == statement.Securities.end() ? row.Security : SecuritySymbol(*s));
            if (row.Kind == TRowKind::NotImportable)
                listed.Detail += " (" + (row.Reason.empty() ? row.Action : row.Reason) + ")";
        } else if (row.Kind == TRowKind::NotImportable) {
            listed.Bucket = TBucket::NotImportable;
            listed.Detail = row.Reason.empty() ? row.Action : row.Reason;
        } else if (row.Day == 0 || !IsValidDayNumber(row.Day)) {
            listed.Bucket = TBucket::NotImportable;
            listed.Detail = row.Action + " without a date";
        } else if (!(row.Amount < kLargest) || !(row.Price < kLargest)) {
            listed.Bucket = TBucket::NotImportable;
            listed.Detail = row.Action + ": a figure too large for the fund";
        } else if (row.Kind != TRowKind::Mark && !(row.Amount > 0)) {
            listed.Bucket = TBucket::NotImportable;
            listed.Detail = row.Action + " without an amount";
        } else if ((row.Kind == TRowKind::Mark || row.Kind == TRowKind::Buy || row.Kind == TRowKind::Sell
                    || row.Reinvested)
                   && !(row.Price > 0)) {
            listed.Bucket = TBucket::NotImportable;
            listed.Detail = row.Action + " without a share price";
        } else {
            taken.push_back(i);
        }
    }

    // Pairs: a distribution and a purchase of the same amount within a week,
    // nearest first, each row in one pair at most.
    std::map<std::int64_t, std::vector<std::pair<int, std::size_t>>> purchases;  // by cents, in day order
    std::vector<std::pair<int, std::size_t>> allPurchases;                       // in day order
    for (const std::size_t i : taken) {
        const TStatementRow& row = plan.Rows[i].Row;
        if (row.Pair == TPairRole::Purchase && row.Kind == TRowKind::Buy) {
            purchases[Cents(row.Amount)].push_back({row.Day, i});
            allPurchases.push_back({row.Day, i});
        }
    }
    const auto byDay = [](const auto& a, const auto& b) { return a.first < b.first; };
    for (auto& [cents, list] : purchases)
        std::stable_sort(list.begin(), list.end(), byDay);
    std::stable_sort(allPurchases.begin(), allPurchases.end(), byDay);
    std::vector<bool> paired(n, false);
    for (const std::size_t i : taken) {
        const TStatementRow& row = plan.Rows[i].Row;
        if (row.Pair != TPairRole::Distribution || !IsDistribution(row.Kind) || row.Reinvested)
            continue;
        const auto found = purchases.find(Cents(row.Amount));
        if (found == purchases.end())
            continue;
        const auto& list = found->second;
        auto it = std::lower_bound(list.begin(), list.end(), std::pair<int, std::size_t>{row.Day - kPairDays, 0},
                                   byDay);
        std::optional<std::size_t> best;
        int bestDistance = kPairDays + 1;
        for (; it != list.end() && it->first <= row.Day + kPairDays; ++it) {
            const int distance = std::abs(it->first - row.Day);
            if (!paired[it->second] && distance < bestDistance) {
                best = it->second;
                bestDistance = distance;
            }
        }
        if (best) {
            paired[i] = paired[*best] = true;
            plan.Rows[i].Pair = *best;
            plan.Rows[*best].Pair = i;
        }
    }

    // The transactions as the fund would store them.
    struct TCandidate {
        std::size_t Row;
        TTransaction Record;
        std::int64_t Cents;
        bool Matched = false;
    };
    std::vector<TCandidate> candidates;
    for (const std::size_t i : taken) {
        TListedRow& listed = plan.Rows[i];
        const TStatementRow& row = listed.Row;
        if (paired[i] && row.Pair == TPairRole::Purchase) {
            listed.Bucket = TBucket::Merged;
            listed.Detail = "paired with " + std::to_string(plan.Rows[*listed.Pair].Row.Source);
            continue;
        }
        TTransaction record;
        try {
            if (paired[i]) {
                const TStatementRow& purchase = plan.Rows[*listed.Pair].Row;
                record = NewTransaction(*RecordTypeOf(row.Kind), purchase.Day, RoundedToCent(row.Amount),
                                        purchase.Price, true);
                listed.Detail = "paired with " + std::to_string(purchase.Source);
            } else if (row.Kind == TRowKind::Mark) {
                record = NewTransaction(ttNAVMarker, row.Day, 0, row.Price, true);
            } else {
                const bool reinvested = !IsDistribution(row.Kind) || row.Reinvested;
                record = NewTransaction(*RecordTypeOf(row.Kind), row.Day, RoundedToCent(row.Amount),
                                        reinvested ? row.Price : 0, reinvested);
            }
        } catch (const std::exception&) {
            listed.Bucket = TBucket::NotImportable;
            listed.Detail = row.Action + ": a figure too large for the fund";
            continue;
        }
        if (!paired[i] && row.Pair == TPairRole::Distribution && !allPurchases.empty()) {
            // Say why a distribution next to a purchase stays in cash.
            auto it = std::lower_bound(allPurchases.begin(), allPurchases.end(),
                                       std::pair<int, std::size_t>{row.Day - kPairDays, 0}, byDay);
            for (; it != allPurchases.end() && it->first <= row.Day + kPairDays; ++it) {
                if (!paired[it->second]) {
                    const TStatementRow& other = plan.Rows[it->second].Row;
                    listed.Detail = "not paired: " + std::to_string(other.Source) + " buys "
                                    + FormatMoney(RoundedToCent(other.Amount), settings) + ", not "
                                    + FormatMoney(RoundedToCent(row.Amount), settings);
                    break;
                }
            }
        }
        listed.Record = record;
        candidates.push_back({i, record,
                              record.TransType == ttNAVMarker ? 0 : Cents(record.DollarAmount.ToDouble())});
    }

    // One to one by content: the same day first, then a day either side,
    // up to four; a marker only on its own day. Within a day a record that
    // shows the same is preferred to one that differs.
    TFundIndex index(fund);
    for (int distance = 0; distance <= kMatchDays; ++distance) {
        // At one distance a record that shows the same goes to a row that
        // shows the same before any row may take it as a conflict.
        for (const bool sameOnly : {true, false}) {
            for (TCandidate& c : candidates) {
                if (c.Matched || (distance > 0 && c.Record.TransType == ttNAVMarker))
                    continue;
                const int day = static_cast<int>(c.Record.Date);
                const int targets[] = {day - distance, day + distance};
                for (const int target : std::span(targets, distance == 0 ? 1 : 2)) {
                    std::optional<int> same, differing;
                    index.OnDay(c.Record.TransType, c.Cents, target, [&](int position) {
                        if (Differences(c.Record, fund.Item(position), settings).empty()) {
                            same = position;
                            return true;
                        }
                        if (!differing)
                            differing = position;
                        return false;
                    });
                    const std::optional<int> chosen = same ? same : sameOnly ? std::nullopt : differing;
                    if (!chosen)
                        continue;
                    index.Use(*chosen);
                    c.Matched = true;
                    TListedRow& listed = plan.Rows[c.Row];
                    listed.FundRow = *chosen;
                    const std::string where = FundRowText(*chosen, fund, settings);
                    const std::string pairText = listed.Pair ? listed.Detail + "; " : std::string();
                    if (same) {
                        listed.Bucket = TBucket::Present;
                        listed.Detail = pairText + where;
                    } else {
                        listed.Bucket = TBucket::Conflict;
                        listed.Detail = pairText + where + " differs: "
                                        + Differences(c.Record, fund.Item(*chosen), settings);
                    }
                    break;
                }
            }
        }
    }
    for (const TCandidate& c : candidates) {
        if (c.Matched)
            continue;
        plan.Rows[c.Row].Bucket = TBucket::Add;
        plan.ToAdd.push_back(c.Record);
    }
    std::stable_sort(plan.ToAdd.begin(), plan.ToAdd.end(),
                     [](const TTransaction& a, const TTransaction& b) { return a.Date < b.Date; });

    plan.Counts.Read = n;
    for (const TListedRow& listed : plan.Rows)
        ++plan.Counts.ByBucket[static_cast<std::size_t>(listed.Bucket)];

    // The statement's last position of the security against the fund's
    // shares once the rows are added.
    // A holding may be reported once per sub-account: the positions of the
    // last day add up.
    std::optional<int> positionDay;
    double positionShares = 0;
    for (const TPosition& p : statement.Positions) {
        if (choice.Key && p.Security != *choice.Key && !p.Security.empty())
            continue;
        if (!positionDay || p.Day > *positionDay) {
            positionDay = p.Day;
            positionShares = 0;
        }
        if (p.Day == *positionDay)
            positionShares += p.Shares;
    }
    if (positionDay) {
        TPositionCheck check;
        check.Security = SecuritySymbol(choice.Security);
        check.StatementShares = Round48(positionShares);
        plan.Position = check;
        plan.Position = CheckPosition(plan, fund, plan.ToAdd);
    }
    result.Plan = std::move(plan);
    return result;
}

std::optional<TPositionCheck> CheckPosition(const TImportPlan& plan, const TFund& fund,
                                            const std::vector<TTransaction>& toAdd)
{
    if (!plan.Position)
        return std::nullopt;
    TPositionCheck check = *plan.Position;
    double total = fund.TotalShares().ToDouble();
    for (const TTransaction& t : toAdd)
        total = Round48(static_cast<long double>(total) + t.ShareChange());
    // The statement's rows that move shares, whether added now or held
    // already: their shares make up the broker's figure.
    std::size_t moving = 0;
    for (const TListedRow& listed : plan.Rows)
        moving += listed.Record && listed.Record->ShareChange() != 0 ? 1 : 0;
    check.FundShares = total;
    check.Difference = total - check.StatementShares;
    // Each row's shares are the fund's to the thousandth, so each may move
    // the total by half of one against the broker's.
    check.Warning = std::abs(check.Difference) > 0.0005 * static_cast<double>(moving + 1) + 1e-9;
    return check;
}

void NameNewFund(TFundInfo& info, const TSecurity& security)
{
    if (info.Symbol.Text().empty())
        if (const auto ticker = EncodeWindows1252(security.Ticker))
            info.Symbol.SetText(*ticker);
    if (info.Name.Text().empty())
        if (const auto name = EncodeWindows1252(security.Name))
            info.Name.SetText(*name);
}

std::string ImportRefusal(const TImportPlan& plan, const TFund& fund)
{
    const std::size_t total = static_cast<std::size_t>(fund.Count()) + plan.ToAdd.size();
    if (total <= static_cast<std::size_t>(TFund::kMaxCount))
        return {};
    const std::size_t room = static_cast<std::size_t>(TFund::kMaxCount - std::min(fund.Count(), TFund::kMaxCount));
    const bool onlyPrices = std::all_of(plan.ToAdd.begin(), plan.ToAdd.end(),
                                        [](const TTransaction& t) { return t.TransType == ttNAVMarker; });
    return "The fund would hold " + std::to_string(total) + " transactions, more than the "
           + std::to_string(TFund::kMaxCount) + " a fund can hold: " + std::to_string(room) + " of the "
           + std::to_string(plan.ToAdd.size()) + " rows to add would fit"
           + (onlyPrices ? " (keep weekly or monthly prices)" : "") + "; nothing was added";
}

TApplyResult ApplyImport(const TImportPlan& plan, TFund& fund)
{
    TApplyResult result;
    result.Message = ImportRefusal(plan, fund);
    if (!result.Message.empty()) {
        result.Ok = false;
        return result;
    }
    for (const TTransaction& t : plan.ToAdd)
        fund.AddTransaction(t);
    result.Added = static_cast<int>(plan.ToAdd.size());
    return result;
}

} // namespace sharetide::import
