#include "export.h"

#include "csvtext.h"

#include "model/charset.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "views/ledger.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace sharetide::import {

namespace {

constexpr std::array<std::string_view, 3> kFormatWords = {"csv", "qif", "ofx"};

// The export's own header row, and what its comment lines name.
constexpr std::string_view kCsvHeader = "Date,Type,Reinvested,Amount,Price,Shares";
constexpr std::string_view kCsvColumns[] = {"date", "type", "reinvested", "amount", "price", "shares"};
constexpr std::string_view kNameComment = "# Name: ";
constexpr std::string_view kSymbolComment = "# Symbol: ";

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

// The import takes no amount or price of a trillion or more: a figure no
// statement of a fund writes.
constexpr double kLargestFigure = 1e12;

bool IsDistributionType(std::uint8_t type)
{
    return type == ttDividend || type == ttShortTermCG || type == ttLongTermCG;
}

// A record the formats carry: a known type, a calendar date, and for a
// distribution a flag that says cash or reinvested.
struct TExported {
    const TTransaction* Record;
    TCivilDate Date;
    double SharesAfter;  // held at the end of the record
};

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
        if (!date || t.TransType > ttNAVMarker || (IsDistributionType(t.TransType) && t.Reinvested > 1)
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

// ---- CSV

std::string WriteCsv(const TFund& fund, const std::vector<TExported>& records)
{
    std::string out = "# Fund exported from Sharetide\n";
    out += std::string(kNameComment) + OneLine(fund.Info.Name.Text()) + "\n";
    out += std::string(kSymbolComment) + OneLine(fund.Info.Symbol.Text()) + "\n";
    out += "# Account #: " + OneLine(fund.Info.AccountNumber.Text()) + "\n";
    out += "# Phone #: " + OneLine(fund.Info.PhoneNumber.Text()) + "\n";
    out += std::string(kCsvHeader) + "\n";
    for (const TExported& e : records) {
        const TTransaction& t = *e.Record;
        out += IsoDate(e.Date);
        out += ',';
        out += kLedgerTypeTexts[t.TransType];
        out += ',';
        if (IsDistributionType(t.TransType))
            out += Reinvests(t) ? "reinvested" : "cash";
        out += ',';
        const bool priced = t.TransType == ttNAVMarker || !IsDistributionType(t.TransType) || Reinvests(t);
        if (t.TransType != ttNAVMarker)
            out += Money(t.DollarAmount);
        out += ',';
        if (priced)
            out += ExactText(t.SharePrice);
        out += ',';
        if (priced && t.TransType != ttNAVMarker)
            out += Shares(t.NumberShares.ToDouble());
        out += '\n';
    }
    return out;
}

// ---- QIF

std::string QifDate(const TCivilDate& d)
{
    return Digits(d.Month, 2) + "/" + Digits(d.Day, 2) + "/" + Digits(d.Year, 4);
}

std::string_view QifAction(const TTransaction& t)
{
    switch (t.TransType) {
    case ttBuy: return "Buy";
    case ttSell: return "Sell";
    case ttDividend: return Reinvests(t) ? "ReinvDiv" : "Div";
    case ttShortTermCG: return Reinvests(t) ? "ReinvSh" : "CGShort";
    default: return Reinvests(t) ? "ReinvLg" : "CGLong";
    }
}

std::string QifQuoted(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != '"')
            out += c;
    return "\"" + out + "\"";
}

std::string WriteQif(const TFund& fund, const std::vector<TExported>& records)
{
    const std::string name = OneLine(fund.Info.Name.Text());
    const std::string symbol = OneLine(fund.Info.Symbol.Text());
    std::string out;
    if (!name.empty() || !symbol.empty()) {
        out += "!Type:Security\n";
        if (!name.empty())
            out += "N" + name + "\n";
        if (!symbol.empty())
            out += "S" + symbol + "\n";
        out += "TMutual Fund\n^\n";
    }
    const std::string security = name.empty() ? symbol : name;
    out += "!Type:Invst\n";
    for (const TExported& e : records) {
        const TTransaction& t = *e.Record;
        if (t.TransType == ttNAVMarker)
            continue;
        out += "D" + QifDate(e.Date) + "\n";
        out += "N" + std::string(QifAction(t)) + "\n";
        if (!security.empty())
            out += "Y" + security + "\n";
        if (t.TransType <= ttSell || Reinvests(t)) {
            out += "I" + ExactText(t.SharePrice) + "\n";
            out += "Q" + Shares(t.NumberShares.ToDouble()) + "\n";
        }
        out += "T" + Money(t.DollarAmount) + "\n^\n";
    }
    bool prices = false;
    for (const TExported& e : records) {
        if (e.Record->TransType != ttNAVMarker)
            continue;
        if (!prices)
            out += "!Type:Prices\n";
        prices = true;
        out += QifQuoted(symbol.empty() ? security : symbol) + "," + ExactText(e.Record->SharePrice) + ","
               + QifQuoted(QifDate(e.Date)) + "\n";
    }
    if (prices)
        out += "^\n";
    return out;
}

// ---- OFX

std::string OfxDate(const TCivilDate& d)
{
    return Digits(d.Year, 4) + Digits(d.Month, 2) + Digits(d.Day, 2);
}

std::string XmlText(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

class TOfxWriter {
public:
    void Open(std::string_view tag) { m_out += "<" + std::string(tag) + ">\n"; }
    void Close(std::string_view tag) { m_out += "</" + std::string(tag) + ">\n"; }
    void Element(std::string_view tag, const std::string& value)
    {
        m_out += "<" + std::string(tag) + ">" + XmlText(value) + "</" + std::string(tag) + ">\n";
    }
    void Status()
    {
        Open("STATUS");
        Element("CODE", "0");
        Element("SEVERITY", "INFO");
        Close("STATUS");
    }
    void SecId(const std::string& id)
    {
        Open("SECID");
        Element("UNIQUEID", id);
        Element("UNIQUEIDTYPE", "TICKER");
        Close("SECID");
    }
    std::string& Text() { return m_out; }

private:
    std::string m_out;
};

std::string_view IncomeType(std::uint8_t type)
{
    return type == ttDividend ? "DIV" : type == ttShortTermCG ? "CGSHORT" : "CGLONG";
}

std::string WriteOfx(const TFund& fund, const std::vector<TExported>& records, int today)
{
    const std::string name = OneLine(fund.Info.Name.Text());
    const std::string symbol = OneLine(fund.Info.Symbol.Text());
    const std::string id = !symbol.empty() ? symbol : !name.empty() ? name : std::string("FUND");
    const TCivilDate now = DecodeDayNumber(today).value_or(TCivilDate{});
    const TCivilDate first = records.empty() ? now : records.front().Date;
    const TCivilDate last = records.empty() ? now : records.back().Date;

    TOfxWriter w;
    w.Text() = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
               "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
               "NEWFILEUID=\"NONE\"?>\n";
    w.Open("OFX");
    w.Open("SIGNONMSGSRSV1");
    w.Open("SONRS");
    w.Status();
    w.Element("DTSERVER", OfxDate(now));
    w.Element("LANGUAGE", "ENG");
    w.Close("SONRS");
    w.Close("SIGNONMSGSRSV1");
    w.Open("INVSTMTMSGSRSV1");
    w.Open("INVSTMTTRNRS");
    w.Element("TRNUID", "0");
    w.Status();
    w.Open("INVSTMTRS");
    // The holding is as of the export, or of the day after the last record
    // when that is later: a day no marker's position shares.
    const int lastDay = records.empty() ? today : EncodeDayNumber(last);
    const TCivilDate asOf = DecodeDayNumber(today > lastDay ? today : lastDay + 1).value_or(last);
    w.Element("DTASOF", OfxDate(asOf));
    w.Element("CURDEF", "USD");
    w.Open("INVACCTFROM");
    w.Element("BROKERID", "sharetide");
    const std::string account = OneLine(fund.Info.AccountNumber.Text());
    w.Element("ACCTID", account.empty() ? id : account);
    w.Close("INVACCTFROM");

    w.Open("INVTRANLIST");
    w.Element("DTSTART", OfxDate(first));
    w.Element("DTEND", OfxDate(last));
    int fitid = 0;
    const auto invtran = [&](const TExported& e) {
        w.Open("INVTRAN");
        w.Element("FITID", std::to_string(++fitid));
        w.Element("DTTRADE", OfxDate(e.Date));
        w.Close("INVTRAN");
    };
    for (const TExported& e : records) {
        const TTransaction& t = *e.Record;
        const std::string shares = Shares(t.NumberShares.ToDouble());
        if (t.TransType == ttBuy || t.TransType == ttSell) {
            const bool buy = t.TransType == ttBuy;
            w.Open(buy ? "BUYMF" : "SELLMF");
            w.Open(buy ? "INVBUY" : "INVSELL");
            invtran(e);
            w.SecId(id);
            w.Element("UNITS", buy ? shares : "-" + shares);
            w.Element("UNITPRICE", ExactText(t.SharePrice));
            w.Element("TOTAL", buy ? "-" + Money(t.DollarAmount) : Money(t.DollarAmount));
            w.Element("SUBACCTSEC", "CASH");
            w.Element("SUBACCTFUND", "CASH");
            w.Close(buy ? "INVBUY" : "INVSELL");
            w.Element(buy ? "BUYTYPE" : "SELLTYPE", buy ? "BUY" : "SELL");
            w.Close(buy ? "BUYMF" : "SELLMF");
        } else if (IsDistributionType(t.TransType) && Reinvests(t)) {
            w.Open("REINVEST");
            invtran(e);
            w.SecId(id);
            w.Element("INCOMETYPE", std::string(IncomeType(t.TransType)));
            w.Element("TOTAL", "-" + Money(t.DollarAmount));
            w.Element("SUBACCTSEC", "CASH");
            w.Element("UNITS", shares);
            w.Element("UNITPRICE", ExactText(t.SharePrice));
            w.Close("REINVEST");
        } else if (IsDistributionType(t.TransType)) {
            w.Open("INCOME");
            invtran(e);
            w.SecId(id);
            w.Element("INCOMETYPE", std::string(IncomeType(t.TransType)));
            w.Element("TOTAL", Money(t.DollarAmount));
            w.Element("SUBACCTSEC", "CASH");
            w.Element("SUBACCTFUND", "CASH");
            w.Close("INCOME");
        }
    }
    w.Close("INVTRANLIST");

    // The markers are the fund's priced positions over time, each with the
    // shares held that day; the last position is the holding now, at the
    // latest price. That price is dated only when a marker gave it: the date
    // of a purchase's price would come back as a marker the fund never had;
    // undated, the holding is the statement's, as of DTASOF.
    const TExported* lastPriced = nullptr;
    for (const TExported& e : records)
        if (e.Record->TransType == ttNAVMarker || e.Record->TransType <= ttSell || Reinvests(*e.Record))
            lastPriced = &e;
    // The holding takes the last marker's date unless another marker of
    // that day would add its position to the holding's.
    bool lastIsMarker = lastPriced && lastPriced->Record->TransType == ttNAVMarker;
    for (const TExported& e : records)
        if (lastIsMarker && &e != lastPriced && e.Record->TransType == ttNAVMarker && e.Date == lastPriced->Date)
            lastIsMarker = false;
    const auto position = [&](double shares, const Real48& price, const TCivilDate* date) {
        w.Open("POSMF");
        w.Open("INVPOS");
        w.SecId(id);
        w.Element("HELDINACCT", "CASH");
        w.Element("POSTYPE", "LONG");
        w.Element("UNITS", Shares(shares));
        w.Element("UNITPRICE", ExactText(price));
        w.Element("MKTVAL", Fixed(std::round(shares * price.ToDouble() * 100) / 100, 2));
        if (date)
            w.Element("DTPRICEASOF", OfxDate(*date));
        w.Close("INVPOS");
        w.Close("POSMF");
    };
    w.Open("INVPOSLIST");
    for (const TExported& e : records)
        if (e.Record->TransType == ttNAVMarker && !(lastIsMarker && &e == lastPriced))
            position(e.SharesAfter, e.Record->SharePrice, &e.Date);
    const double held = records.empty() ? 0 : records.back().SharesAfter;
    if (lastPriced)
        position(held, lastPriced->Record->SharePrice, lastIsMarker ? &lastPriced->Date : nullptr);
    w.Close("INVPOSLIST");
    w.Close("INVSTMTRS");
    w.Close("INVSTMTTRNRS");
    w.Close("INVSTMTMSGSRSV1");

    w.Open("SECLISTMSGSRSV1");
    w.Open("SECLIST");
    w.Open("MFINFO");
    w.Open("SECINFO");
    w.SecId(id);
    w.Element("SECNAME", name.empty() ? id : name);
    if (!symbol.empty())
        w.Element("TICKER", symbol);
    w.Close("SECINFO");
    w.Close("MFINFO");
    w.Close("SECLIST");
    w.Close("SECLISTMSGSRSV1");
    w.Close("OFX");
    return std::move(w.Text());
}

// ---- reading the CSV back

// The comment lines as blank ones, so that a quote in a fund's name opens
// no field and the line numbers stay the file's.
std::string WithoutComments(const std::string& text, std::string& name, std::string& symbol)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(at, end - at);
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.starts_with("#")) {
            if (trimmed.starts_with(TrimBlanks(kNameComment)))
                name = TrimBlanks(trimmed.substr(TrimBlanks(kNameComment).size()));
            else if (trimmed.starts_with(TrimBlanks(kSymbolComment)))
                symbol = TrimBlanks(trimmed.substr(TrimBlanks(kSymbolComment).size()));
        } else {
            out += line;
        }
        if (end < text.size())
            out += '\n';
        at = end + 1;
    }
    return out;
}

bool IsHeader(const TCsvRecord& record)
{
    if (record.Fields.size() < std::size(kCsvColumns))
        return false;
    for (std::size_t i = 0; i < std::size(kCsvColumns); ++i)
        if (CsvKey(record.Fields[i]) != kCsvColumns[i])
            return false;
    return true;
}

std::optional<TRowKind> KindOf(std::string_view word)
{
    constexpr TRowKind kinds[] = {TRowKind::Buy,        TRowKind::Sell, TRowKind::Dividend,
                                  TRowKind::ShortTermCG, TRowKind::LongTermCG, TRowKind::Mark};
    for (std::size_t i = 0; i < kLedgerTypeTexts.size(); ++i)
        if (CsvKey(word) == CsvKey(kLedgerTypeTexts[i]))
            return kinds[i];
    return std::nullopt;
}

} // namespace

std::string_view ExportFormatWord(TExportFormat format)
{
    return kFormatWords[static_cast<std::size_t>(format)];
}

std::optional<TExportFormat> ExportFormatFromWord(std::string_view word)
{
    for (std::size_t i = 0; i < kFormatWords.size(); ++i)
        if (AsciiLower(word) == kFormatWords[i])
            return static_cast<TExportFormat>(i);
    return std::nullopt;
}

TExport ExportFund(const TFund& fund, TExportFormat format, int today)
{
    TExport result;
    const std::vector<TExported> records = ExportedRecords(fund, result.Skipped);
    switch (format) {
    case TExportFormat::Csv: result.Bytes = WriteCsv(fund, records); break;
    case TExportFormat::Qif: result.Bytes = WriteQif(fund, records); break;
    case TExportFormat::Ofx: result.Bytes = WriteOfx(fund, records, today); break;
    }
    return result;
}

bool IsExportedCsv(std::string_view bytes)
{
    std::string name, symbol;
    const std::string text = WithoutComments(StatementText(bytes.substr(0, 4096)), name, symbol);
    const TCsvRecords split = SplitCsv(text, {});
    for (const TCsvRecord& record : split.Records)
        if (!record.Blank())
            return IsHeader(record);
    return false;
}

TReadResult ReadExportedCsv(std::string_view bytes, const std::string& fileName)
{
    TReadResult result;
    TStatement statement;
    statement.Format = "CSV";
    statement.Layout = "Sharetide export";
    std::string name, symbol;
    const TCsvRecords split = SplitCsv(WithoutComments(StatementText(bytes), name, symbol), fileName);
    if (!split.Error.empty()) {
        result.Error = split.Error;
        return result;
    }
    const std::string key = symbol.empty() ? name : symbol;
    if (!key.empty())
        statement.Securities.push_back({key, symbol, {}, name});
    bool header = false;
    for (const TCsvRecord& record : split.Records) {
        if (record.Blank())
            continue;
        if (!header) {
            header = IsHeader(record);
            if (!header) {
                result.Error = fileName + ", line " + std::to_string(record.Line) + ": not the header row "
                               + std::string(kCsvHeader);
                return result;
            }
            continue;
        }
        const auto field = [&record](std::size_t i) -> const std::string& {
            static const std::string empty;
            return i < record.Fields.size() ? record.Fields[i] : empty;
        };
        const auto fail = [&](std::size_t column, const std::string& what) {
            result.Error = fileName + ", line " + std::to_string(record.Line) + ", column "
                           + Quoted(kCsvColumns[column]) + ": " + what;
            return result;
        };
        TStatementRow row;
        row.Source = record.Line;
        row.Security = key;
        row.Action = field(1);
        const auto day = ParseCsvDate(field(0), TDateOrder::MonthFirst);
        if (!day)
            return fail(0, Quoted(field(0)) + " is not a date");
        row.Day = *day;
        const auto kind = KindOf(field(1));
        if (!kind)
            return fail(1, Quoted(field(1)) + " is not one of BUY, SELL, DIV, STCG, LTCG, MARK");
        row.Kind = *kind;
        if (IsDistribution(row.Kind)) {
            const std::string how = CsvKey(field(2));
            if (how != "reinvested" && how != "cash")
                return fail(2, "a distribution is \"reinvested\" or \"cash\", not " + Quoted(field(2)));
            row.Reinvested = how == "reinvested";
        }
        // The shares are the broker's figure, shown beside the fund's: any
        // number, taken without its sign as every statement's is.
        const auto number = [&](std::size_t column, bool needed, double& value) {
            if (field(column).empty())
                return !needed;
            const auto read = ParseCsvNumber(field(column), '.');
            if (!read || (*read < 0 && column != 5))
                return false;
            value = std::fabs(*read);
            return true;
        };
        const bool priced = row.Kind == TRowKind::Mark || !IsDistribution(row.Kind) || row.Reinvested;
        if (!number(3, row.Kind != TRowKind::Mark, row.Amount))
            return fail(3, Quoted(field(3)) + " is not an amount");
        if (!number(4, priced, row.Price))
            return fail(4, Quoted(field(4)) + " is not a price");
        double shares = 0;
        if (!number(5, false, shares))
            return fail(5, Quoted(field(5)) + " is not a number of shares");
        if (shares > 0)
            row.BrokerShares = shares;
        statement.Rows.push_back(std::move(row));
    }
    if (!header) {
        result.Error = fileName + ": no header row " + std::string(kCsvHeader);
        return result;
    }
    result.Statement = std::move(statement);
    return result;
}

} // namespace sharetide::import
