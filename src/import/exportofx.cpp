// The OFX 2 XML form of a fund's records: an investment statement.
#include "exportrecords.h"

#include "model/fund.h"

#include <cmath>

namespace sharetide::import::exporting {

namespace {

// Year, month and day run together with leading zeros: 5 March 2024 gives 20240305.
std::string OfxDate(const TCivilDate& d)
{
    return Digits(d.Year, 4) + Digits(d.Month, 2) + Digits(d.Day, 2);
}

// Works on the original text a character at a time, so the ampersand of an entity just written is
// not escaped again. Quotes stay as they are because the result goes between tags, not into an
// attribute.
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

// Appends to one string and keeps no stack of open tags, so callers must pair Open and Close in
// the right order themselves. Only the values given to Element are escaped; tags are written as
// they come.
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
    // Gives the string itself, not a copy: WriteOfx sets the XML declaration through it before the
    // first tag and moves the finished text out at the end.
    std::string& Text() { return m_out; }

private:
    std::string m_out;
};

// Any type other than a dividend or a short-term gain comes out as CGLONG, so callers must check
// IsDistributionType first.
std::string_view IncomeType(std::uint8_t type)
{
    return type == ttDividend ? "DIV" : type == ttShortTermCG ? "CGSHORT" : "CGLONG";
}


} // namespace

// The records must be in date order: the first and last give the statement's date range, and the
// last one's SharesAfter is the holding.
std::string WriteOfx(const TFund& fund, const std::vector<TExported>& records, int today)
{
    const std::string name = OneLine(fund.Info.Name.Text());
    const std::string symbol = OneLine(fund.Info.Symbol.Text());
    // Never empty: the Symbol, else the Name, else a fixed word. Every transaction, position and
    // the security list use this same id, which is what links them.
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
    // With the last record on day 100, an export on day 105 is dated 105, while one on day 100 or
    // earlier is dated 101.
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
    // Numbers run from 1 in the order written, so they are unique within one file only; adding an
    // earlier record shifts those after it.
    int fitid = 0;
    const auto invtran = [&](const TExported& e) {
        w.Open("INVTRAN");
        w.Element("FITID", std::to_string(++fitid));
        w.Element("DTTRADE", OfxDate(e.Date));
        w.Close("INVTRAN");
    };
    // A marker matches none of the branches below and takes no FITID; it is written as a position
    // further down.
    for (const TExported& e : records) {
        const TTransaction& t = *e.Record;
        const std::string shares = Shares(t.NumberShares.ToDouble());
        if (t.TransType == ttBuy || t.TransType == ttSell) {
            const bool buy = t.TransType == ttBuy;
            w.Open(buy ? "BUYMF" : "SELLMF");
            w.Open(buy ? "INVBUY" : "INVSELL");
            invtran(e);
            w.SecId(id);
            // Units and total carry opposite signs: buying 10 shares at 12.50 writes 10.000 and
            // -125.00, selling them writes -10.000 and 125.00.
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
    // Each match overwrites the one before, so the latest record with a price wins; a cash
    // distribution is passed over. The pointer refers into records, which lets the loops below
    // recognise that entry by its address.
    for (const TExported& e : records)
        if (e.Record->TransType == ttNAVMarker || e.Record->TransType <= ttSell || Reinvests(*e.Record))
            lastPriced = &e;
    // The holding takes the last marker's date unless another marker of
    // that day would add its position to the holding's.
    bool lastIsMarker = lastPriced && lastPriced->Record->TransType == ttNAVMarker;
    // Given two markers on one day at 10.00 and then 10.10, the second is the last priced and the
    // first clears the flag. Both are then written as dated positions, and the holding follows
    // undated at 10.10.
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
        // The value comes from the unrounded shares: 12.3454 shares at 100 are written as 12.345
        // units but valued at 1234.54, not 1234.50.
        w.Element("MKTVAL", Fixed(std::round(shares * price.ToDouble() * 100) / 100, 2));
        if (date)
            w.Element("DTPRICEASOF", OfxDate(*date));
        w.Close("INVPOS");
        w.Close("POSMF");
    };
    w.Open("INVPOSLIST");
    // The last marker is left out when the holding below stands for it, or its position would be
    // written twice.
    for (const TExported& e : records)
        if (e.Record->TransType == ttNAVMarker && !(lastIsMarker && &e == lastPriced))
            position(e.SharesAfter, e.Record->SharePrice, &e.Date);
    // The shares come from the last record of all, the price from the last that has one, and these
    // can be different records. Without any priced record no holding is written.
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
    // Text returns a reference, so without the move the whole statement would be copied.
    return std::move(w.Text());
}

} // namespace sharetide::import::exporting
