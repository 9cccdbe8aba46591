// The CSV and QIF forms of a fund's records.
#include "exportrecords.h"

#include "model/fund.h"

namespace sharetide::import::exporting {

namespace {

// Month first and zero-padded, with the full year: 3 July 2024 becomes 07/03/2024.
std::string QifDate(const TCivilDate& d)
{
    return Digits(d.Month, 2) + "/" + Digits(d.Day, 2) + "/" + Digits(d.Year, 4);
}

// The default takes whatever type is not named above it, so a price marker passed here would come
// out as a long-term gain. WriteQif skips markers before it calls.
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

// Quotes inside the text are dropped, not escaped, so none can end the field early.
std::string QifQuoted(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != '"')
            out += c;
    return "\"" + out + "\"";
}


} // namespace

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
        out += kTransTypeTexts[t.TransType];
        out += ',';
        if (IsDistributionType(t.TransType))
            out += Reinvests(t) ? "reinvested" : "cash";
        out += ',';
        // Only a cash distribution goes without price and shares: one of 12.50 ends in
        // cash,12.50,, with both columns empty. A marker keeps its price but has no amount or
        // shares. The separators are written regardless, so the columns stay aligned.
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


// Up to three sections in order: the security, the transactions, then the prices, which take a
// second pass over the records.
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
    // The Y lines repeat the N line's name, or the symbol when there is no name.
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
        // Relies on buy and sell having the lowest type values. A cash distribution gets only its
        // total.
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
        // Written before the first marker only, so a fund without markers gets no price section.
        if (!prices)
            out += "!Type:Prices\n";
        prices = true;
        // The symbol comes first here, unlike in the Y lines: "ABC",12.5,"07/03/2024".
        out += QifQuoted(symbol.empty() ? security : symbol) + "," + ExactText(e.Record->SharePrice) + ","
               + QifQuoted(QifDate(e.Date)) + "\n";
    }
    if (prices)
        out += "^\n";
    return out;
}

} // namespace sharetide::import::exporting
