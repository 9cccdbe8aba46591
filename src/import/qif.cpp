/*
 * Reads QIF text into statement rows in two passes. The first cuts the lines into records by
 * section and keeps every value as text, because the order of day and month can only be settled
 * once all the dates have been seen. The second turns each investment record and price line into a
 * row, looking up or adding its security on the way, and the rows are then sorted back into file
 * order. A record that cannot be used becomes a NotImportable row with a reason; only a file
 * without a section header is refused as a whole.
 */
#include "qif.h"

#include "statementtext.h"

#include "model/daynumber.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace sharetide::import {

namespace {

// A number as QIF writes it: thousands commas, a dollar sign, a sign, or a
// fraction after the whole part ("1 15/16").
std::optional<double> NumberOf(std::string_view text)
{
    std::string s;
    // Commas are dropped wherever they stand, so "$1,234.50" reads as 1234.5; a comma is never a
    // decimal mark here.
    for (const char c : TrimBlanks(text))
        if (c != ',' && c != '$')
            s += c;
    if (s.empty())
        return std::nullopt;
    const std::size_t slash = s.find('/');
    if (slash == std::string::npos)
        return PlainNumber(s);
    const std::size_t space = s.find(' ');
    // A fraction alone, such as "15/16", has no space and gets a whole part of 0.
    const std::string whole = space == std::string::npos ? "0" : s.substr(0, space);
    const std::string fraction = space == std::string::npos ? s : std::string(TrimBlanks(s.substr(space + 1)));
    const std::size_t bar = fraction.find('/');
    const auto w = PlainNumber(whole), n = PlainNumber(fraction.substr(0, bar)), d = PlainNumber(fraction.substr(bar + 1));
    if (!w || !n || !d || *d == 0)
        return std::nullopt;
    // The fraction takes the sign of the whole part: "1 15/16" is 1.9375 and "-1 1/2" is -1.5, not
    // -0.5.
    return *w + (*w < 0 ? -1 : 1) * *n / *d;
}

// A date's three numbers as written: "6/ 4'18", "1/ 5' 4", "06/04/2018",
// "25.07.1993". An apostrophe before a short year puts it after 1999.
struct TQifDate {
    int First = 0, Second = 0, Year = 0;
};

std::optional<TQifDate> SplitDate(std::string_view text)
{
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    bool apostrophe = false;
    int part = 0;
    bool inNumber = false;
    for (const char c : TrimBlanks(text)) {
        if (c >= '0' && c <= '9') {
            // A fourth number is refused before it can index past the arrays.
            if (!inNumber && part == 3)
                return std::nullopt;
            numbers[part] = numbers[part] * 10 + (c - '0');
            // At most four digits to a number, which also keeps the int from overflowing.
            if (++digits[part] > 4)
                return std::nullopt;
            inNumber = true;
            continue;
        }
        if (c != '/' && c != '-' && c != '.' && c != '\'' && c != ' ')
            return std::nullopt;
        // Only the first separator after a number closes it, so the slash and the padding blank in
        // "6/ 4'18" count as one.
        if (inNumber) {
            ++part;
            inNumber = false;
        }
        if (c == '\'' && part == 2)
            apostrophe = true;
    }
    if (inNumber)
        ++part;
    if (part != 3)
        return std::nullopt;
    int year = numbers[2];
    // Two digits or fewer make a short year: 49 is 2049, 50 is 1950, and '4 after an apostrophe is
    // 2004. Longer years stand as written.
    if (digits[2] <= 2)
        year += apostrophe || year < 50 ? 2000 : 1900;
    return TQifDate{numbers[0], numbers[1], year};
}

int DayOf(const TQifDate& date, bool dayFirst)
{
    const int month = dayFirst ? date.Second : date.First;
    const int day = dayFirst ? date.First : date.Second;
    // 0 is the row's mark for no date, so an impossible date such as month 25 ends up the same as
    // an unreadable one.
    if (!IsValidDate(date.Year, month, day))
        return 0;
    return EncodeDayNumber(date.Year, month, day);
}

struct TField {
    // The line's first character; Value is the rest of the line, trimmed.
    char Code;
    std::string Value;
};

struct TRecord {
    // The line of the record's first field, from 1; messages and the final sort go by it.
    std::size_t Line = 0;
    std::vector<TField> Fields;

    std::string Get(char code) const
    {
        // The first field with the code wins, and an absent one reads as empty text.
        for (const TField& f : Fields)
            if (f.Code == code)
                return f.Value;
        return {};
    }
    bool Has(char code) const
    {
        for (const TField& f : Fields)
            if (f.Code == code && !f.Value.empty())
                return true;
        return false;
    }
};

struct TPriceLine {
    std::size_t Line = 0;
    // Kept as written, so that PriceRow can quote the text it could not read.
    std::string Symbol, Price, Date;
};

struct TAction {
    // In lower case, since InvestmentRow lowers the record's action before it compares.
    const char* Word;
    TRowKind Kind;
    bool Reinvested;
};

// The forms ending in x are read just like the plain ones. An action not listed here gives a
// NotImportable row.
constexpr TAction kActions[] = {
    {"buy", TRowKind::Buy, false},           {"buyx", TRowKind::Buy, false},
    {"sell", TRowKind::Sell, false},         {"sellx", TRowKind::Sell, false},
    {"reinvdiv", TRowKind::Dividend, true},  {"reinvsh", TRowKind::ShortTermCG, true},
    {"reinvlg", TRowKind::LongTermCG, true}, {"div", TRowKind::Dividend, false},
    {"divx", TRowKind::Dividend, false},     {"cgshort", TRowKind::ShortTermCG, false},
    {"cgshortx", TRowKind::ShortTermCG, false}, {"cglong", TRowKind::LongTermCG, false},
    {"cglongx", TRowKind::LongTermCG, false},
};

// "SYM",price,"date" with the quotes optional.
std::vector<std::string> SplitPriceLine(std::string_view line)
{
    // Starts with one part, so even a line without commas gives a symbol. A comma inside quotes
    // does not split: "SYM","1,234.5","6/ 4'18" gives three parts.
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    for (std::string& p : parts)
        p = std::string(TrimBlanks(p));
    return parts;
}

} // namespace

namespace {

// What the file's sections hold that the import reads.
struct TQifSections {
    // Set by any line starting with '!' except !Option and !Clear; without it ReadQif refuses the
    // file.
    bool SawHeader = false;
    std::vector<TRecord> Investments;
    std::vector<TRecord> Securities;
    std::vector<TPriceLine> Prices;
    std::vector<std::string> OtherDates;  // of the bank and cash registers: they tell the order too
};

enum class TSection { None, Investment, Prices, Security, Register, Other };

TSection SectionOf(const std::string& header)
{
    // The header must already be in lower case; only its start is compared, so text after the type
    // does not matter.
    if (header.starts_with("!type:invst"))
        return TSection::Investment;
    if (header.starts_with("!type:prices"))
        return TSection::Prices;
    if (header.starts_with("!type:security"))
        return TSection::Security;
    if (header.starts_with("!type:bank") || header.starts_with("!type:cash") || header.starts_with("!type:ccard")
        || header.starts_with("!type:oth"))
        return TSection::Register;
    return TSection::Other;  // accounts, categories, classes: not rows of a fund
}

// Where the line after the one ending at `end` starts: CR LF, and the CR CR
// LF some programs write, end one line; a CR alone ends one too.
std::size_t LineEndAfter(const std::string& text, std::size_t end)
{
    // The run of CRs counts as one line end only if an LF follows it. Otherwise just the first CR
    // is consumed, and each further CR ends an empty line of its own, which keeps the line numbers
    // right.
    std::size_t next = end;
    while (next < text.size() && text[next] == '\r')
        ++next;
    if (next < text.size() && text[next] == '\n')
        return next + 1;
    return end + 1;
}

// The file's lines to records: a record ends at '^' or a section header;
// lines end in LF, CR LF, CR CR LF or CR alone.
TQifSections ReadSections(const std::string& text)
{
    TQifSections read;
    TSection section = TSection::None;
    TRecord pending;
    // Files the pending record under the current section, so it must run before section changes.
    // Records of other sections are dropped, and pending is cleared either way.
    const auto finish = [&] {
        if (!pending.Fields.empty()) {
            if (section == TSection::Investment)
                read.Investments.push_back(pending);
            else if (section == TSection::Security)
                read.Securities.push_back(pending);
        }
        pending = TRecord{};
    };
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    // At the end of the text LineEndAfter returns size + 1, which ends the loop; with < in place
    // of <= the result would be the same but for a last empty line.
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view raw = std::string_view(text).substr(at, end - at);
        at = LineEndAfter(text, end);
        ++lineNumber;
        const std::string_view line = TrimBlanks(raw);
        if (line.empty() || line.starts_with("#"))
            continue;
        if (line[0] == '!') {
            const std::string header = AsciiLower(line);
            // These lines are switches, not sections: the current section and any pending record
            // carry on past them.
            if (header.starts_with("!option") || header.starts_with("!clear"))
                continue;
            finish();
            read.SawHeader = true;
            section = SectionOf(header);
            continue;
        }
        if (line[0] == '^') {
            finish();
            continue;
        }
        if (section == TSection::Prices) {
            const std::vector<std::string> parts = SplitPriceLine(line);
            // Missing parts become empty text, so a short line still gives a row and is reported
            // there.
            read.Prices.push_back({lineNumber, parts.size() > 0 ? parts[0] : "", parts.size() > 1 ? parts[1] : "",
                                   parts.size() > 2 ? parts[2] : ""});
            continue;
        }
        if (section == TSection::Register && line[0] == 'D')
            read.OtherDates.emplace_back(line.substr(1));
        if (section != TSection::Investment && section != TSection::Security)
            continue;
        // An empty field list marks the start of a new record.
        if (pending.Fields.empty())
            pending.Line = lineNumber;
        pending.Fields.push_back({line[0], std::string(TrimBlanks(line.substr(1)))});
    }
    // The last record may lack its closing '^'.
    finish();
    return read;
}

// The month and day order, once for the whole file: day first when any
// date starts with a number above 12.
bool DecideDayFirst(const TQifSections& read, TDateOrder order)
{
    // An order given by the caller overrides what the dates show.
    if (order != TDateOrder::Detect)
        return order == TDateOrder::DayFirst;
    const auto dayFirst = [](const std::string& date) {
        const auto split = SplitDate(date);
        return split && split->First > 12;
    };
    // One date such as 25.07.1993 in any of the three lists makes the whole file day first. With
    // none, 06/04/2018 is read as June 4.
    return std::any_of(read.Investments.begin(), read.Investments.end(),
                       [&](const TRecord& r) { return dayFirst(r.Get('D')); })
           || std::any_of(read.Prices.begin(), read.Prices.end(), [&](const TPriceLine& p) { return dayFirst(p.Date); })
           || std::any_of(read.OtherDates.begin(), read.OtherDates.end(), dayFirst);
}

// The securities the file describes, and those its rows name that it
// does not, each standing for itself.
class TQifSecurities {
public:
    TQifSecurities(const std::vector<TRecord>& records, std::vector<TSecurity>& securities)
        : m_securities(securities)
    {
        for (const TRecord& r : records) {
            TSecurity s;
            s.Name = r.Get('N');
            s.Ticker = r.Get('S');
            // The name is the key when there is one, else the symbol; a record with neither is
            // left out.
            s.Key = s.Name.empty() ? s.Ticker : s.Name;
            if (!s.Key.empty())
                m_securities.push_back(s);
        }
    }

    // Y names a security by its name or its symbol.
    std::string KeyOf(const std::string& word, bool symbol)
    {
        if (word.empty())
            return word;
        // The stored key is returned, not the word, so a row that gives the symbol and one that
        // gives the name, in any ASCII case, land on the same security.
        for (const TSecurity& s : m_securities)
            if (AsciiLower(s.Name) == AsciiLower(word) || AsciiLower(s.Ticker) == AsciiLower(word))
                return s.Key;
        // Adding the unknown word lets later rows find it, and its first spelling stays the key.
        TSecurity s;
        s.Key = word;
        (symbol ? s.Ticker : s.Name) = word;
        m_securities.push_back(s);
        return word;
    }

private:
    // Refers to the statement's own list, so the statement must outlive this object and must not
    // be moved from while keys are still being looked up.
    std::vector<TSecurity>& m_securities;
};

// Shares moved in or out without money: a purchase or a sale at the price
// the record gives, when the import is told to take transfers.
void ShareTransfer(const TRecord& r, bool in, TStatementRow& row)
{
    const double shares = std::fabs(NumberOf(r.Get('Q')).value_or(0));
    const double price = std::fabs(NumberOf(r.Get('I')).value_or(0));
    row.Reason = row.Action + ": shares moved " + (in ? "in" : "out") + " without money";
    if (!(shares > 0) || !(price > 0)) {
        row.Reason += " and without a price";
        return;
    }
    row.Reason += " (taken as a " + std::string(in ? "purchase" : "sale") + " with --transfers)";
    // Kind stays NotImportable; Transfer only says what the row becomes if transfers are taken.
    row.Transfer = in ? TRowKind::Buy : TRowKind::Sell;
    row.Price = price;
    row.BrokerShares = shares;
    // An amount in the record comes first; without one, 10 shares at 12.50 give 125.00.
    if (!(row.Amount > 0))
        row.Amount = RoundedToCent(shares * price);
}

TStatementRow InvestmentRow(const TRecord& r, bool dayFirst, TQifSecurities& securities)
{
    TStatementRow row;
    row.Source = r.Line;
    row.Action = r.Get('N');
    row.Security = securities.KeyOf(r.Get('Y'), false);
    const std::string dateText = r.Get('D');
    const auto split = SplitDate(dateText);
    row.Day = split ? DayOf(*split, dayFirst) : 0;
    // Only the first failure is kept, so a bad number is reported rather than the bad date checked
    // after it.
    const auto fail = [&row](const std::string& reason) {
        if (row.Kind != TRowKind::NotImportable) {
            row.Kind = TRowKind::NotImportable;
            row.Reason = reason;
        }
    };
    const std::string action = AsciiLower(row.Action);
    const TAction* known = nullptr;
    for (const TAction& a : kActions)
        if (action == a.Word)
            known = &a;
    if (!known) {
        row.Kind = TRowKind::NotImportable;
        row.Reason = row.Action.empty() ? std::string("a record without an action") : row.Action;
        // The amount is only for the listing here, so one that cannot be read is passed over
        // without a message.
        if (const auto amount = NumberOf(r.Has('T') ? r.Get('T') : r.Get('U')))
            row.Amount = std::fabs(*amount);
        if (action == "shrsin" || action == "shrsout")
            ShareTransfer(r, action == "shrsin", row);
        return row;
    }
    row.Kind = known->Kind;
    row.Reinvested = known->Reinvested;
    // Signed as written; nothing when absent.
    const auto number = [&](char code) -> std::optional<double> {
        if (!r.Has(code))
            return std::nullopt;
        const auto value = NumberOf(r.Get(code));
        if (!value)
            fail(row.Action + ": " + std::string(1, code) + " \"" + r.Get(code) + "\" is not a number");
        return value;
    };
    // The first of T, U and $ that has a value is used. If that value is not a number the row
    // fails; the next code is not tried.
    const std::optional<double> amount = r.Has('T') ? number('T') : r.Has('U') ? number('U') : number('$');
    const double shares = std::fabs(number('Q').value_or(0));
    double price = std::fabs(number('I').value_or(0));
    row.Amount = std::fabs(amount.value_or(0));
    // With T150 and Q10 but no price, the price is 150 / 10 = 15.
    if (price == 0 && shares > 0)
        price = row.Amount / shares;
    // A distribution of a negative amount takes one back.
    row.Reversal = IsDistribution(row.Kind) && amount.value_or(0) < 0;
    // A distribution paid in cash changes no holding, so its row carries neither price nor shares.
    const bool moves = row.Kind == TRowKind::Buy || row.Kind == TRowKind::Sell || row.Reinvested;
    if (moves) {
        row.Price = price;
        if (shares > 0)
            row.BrokerShares = shares;
    }
    if (row.Day == 0)
        fail(row.Action + ": D \"" + dateText + "\" is not a date");
    return row;
}

TStatementRow PriceRow(const TPriceLine& p, bool dayFirst, TQifSecurities& securities)
{
    TStatementRow row;
    row.Source = p.Line;
    row.Action = "price";
    // A price line names its security by symbol, so an unknown one is added as a ticker, not as a
    // name.
    row.Security = securities.KeyOf(p.Symbol, true);
    const auto split = SplitDate(p.Date);
    row.Day = split ? DayOf(*split, dayFirst) : 0;
    const auto price = NumberOf(p.Price);
    if (!price || *price <= 0) {
        row.Kind = TRowKind::NotImportable;
        row.Reason = p.Price.empty() ? "a price line with no price" : "price \"" + p.Price + "\" is not a number";
    } else if (row.Day == 0) {
        row.Kind = TRowKind::NotImportable;
        row.Reason = "price date \"" + p.Date + "\" is not a date";
    } else {
        row.Kind = TRowKind::Mark;
        row.Price = *price;
    }
    return row;
}

} // namespace

TReadResult ReadQif(std::string_view bytes, const std::string& fileName, TDateOrder order)
{
    TReadResult result;
    const TQifSections read = ReadSections(StatementText(bytes));
    if (!read.SawHeader) {
        result.Error = fileName + ", line 1: no !Type header, not a QIF file";
        return result;
    }
    // Must come before any row is built, since every date in the file is read in this one order.
    const bool dayFirst = DecideDayFirst(read, order);
    TStatement statement;
    statement.Format = "QIF";
    statement.Layout = dayFirst ? "QIF (day first)" : "QIF (month first)";
    TQifSecurities securities(read.Securities, statement.Securities);
    for (const TRecord& r : read.Investments)
        statement.Rows.push_back(InvestmentRow(r, dayFirst, securities));
    for (const TPriceLine& p : read.Prices)
        statement.Rows.push_back(PriceRow(p, dayFirst, securities));
    // The listing follows the file.
    std::stable_sort(statement.Rows.begin(), statement.Rows.end(),
                     [](const TStatementRow& a, const TStatementRow& b) { return a.Source < b.Source; });
    // The key lookups are finished by now, so the list that securities refers to can be moved
    // away.
    result.Statement = std::move(statement);
    return result;
}

} // namespace sharetide::import
