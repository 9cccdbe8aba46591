// What a fund has earned, and what several have together, as text: the
// figures of the Fund Summary window.
#include "reportcommon.h"

#include "model/charset.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "model/real48.h"
#include "views/summary.h"

#include <algorithm>
#include <ostream>

namespace sharetide {

namespace {

constexpr const char* kNoTransactions = "There are no transaction to process!";

std::string RateText(const std::optional<double>& rate, const TRegionalSettings& settings)
{
    return rate ? FormatFixed(static_cast<double>(*rate * 100.0L), 1, settings) + "%" : std::string();
}

// Reads --date as the Interest Wizard reads its date field, against the
// date the field would hold.
bool ReadDateOption(const TArguments& args, const TRegionalSettings& settings, double& date, std::string& error)
{
    const auto text = args.Value("--date");
    if (!text)
        return true;
    const auto read = ReadDate(*text, settings, Today(), date);
    if (!read) {
        error = "--date does not read as a date: " + *text;
        return false;
    }
    date = *read;
    return true;
}

// A message that names the file it is about.
std::string Naming(const std::string& path, const std::string& message)
{
    return message.find(path) == std::string::npos ? path + ": " + message : message;
}

} // namespace

int Summary(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TFund fund;
    if (!ReadFund(args.Words[0], fund, err))
        return kFailed;
    if (fund.Count() == 0) {
        err << kNoTransactions << '\n';
        return kFailed;
    }
    const std::vector<TTransaction> records = RecordsOf(fund);
    double date = DefaultSummaryDate(records);
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);
    double price = DefaultSummaryPrice(records, date);
    if (const auto text = args.Value("--price")) {
        const auto read = ReadNumber(*text, settings);
        if (!read)
            return UsageError(err, "--price does not read as a number: " + *text);
        price = *read;
    }
    TFundSummary s;
    try {
        s = ComputeSummary(records, date, price);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kFailed;
    }
    const auto money = [&settings](double value) { return FormatMoney(value, settings); };
    const auto shares = [&settings](double value) { return FormatShares(value, settings); };
    Line(out, "Name", DecodeWindows1252(fund.Info.Name.Text()));
    Line(out, "Date", FormatDateShort(s.Date, settings));
    Line(out, "Share Price", money(s.SharePrice));
    Line(out, "Shares", shares(s.Shares));
    Line(out, "Value", money(s.Value));
    Line(out, "Invested", money(s.Invested));
    Line(out, "Withdrawn", money(s.Withdrawn));
    Line(out, "Cash Distributions", money(s.CashDistributions));
    Line(out, "Reinvested Distributions", money(s.ReinvestedDistributions));
    Line(out, "Cost Basis", money(s.CostBasis));
    Line(out, "Realised Gain", money(s.RealisedGain));
    Line(out, "Unrealised Gain", money(s.UnrealisedGain));
    Line(out, "Total Return", money(s.TotalReturn));
    Line(out, "Effective Interest Rate", RateText(s.Rate, settings));
    for (const TSummarySale& sale : s.Sales)
        out << "Sale\t" << FormatDateShort(sale.Date, settings) << '\t' << money(sale.Amount) << '\t'
            << shares(sale.Shares) << '\t' << money(sale.Basis) << '\t' << money(sale.Gain) << '\n';
    for (const TSummaryYear& y : s.Years)
        out << "Year\t" << y.Year << '\t' << money(y.StartValue) << '\t' << money(y.Invested) << '\t'
            << money(y.Withdrawn) << '\t' << money(y.CashDistributions) << '\t' << money(y.EndValue) << '\t'
            << money(y.Gain) << '\t' << RateText(y.Rate, settings) << '\n';
    return Finish(out, err);
}

int Portfolio(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    // Each fund keeps its records until the date is known and its figures
    // are made; then only those the combined search needs stay.
    struct TEntry {
        std::string File;
        std::string Name;
        std::string Symbol;
        std::vector<TTransaction> Records;
        TFundSummary Figures;
    };
    std::vector<TEntry> funds;
    funds.reserve(args.Words.size());
    bool failed = false;
    std::optional<double> latest;
    for (const std::string& path : args.Words) {
        TFund fund;
        const TFileResult read = ReadFundFile(path, fund);
        if (!read.Ok()) {
            err << Naming(path, read.Message) << '\n';
            failed = true;
            continue;
        }
        TEntry entry{path, DecodeWindows1252(fund.Info.Name.Text()), DecodeWindows1252(fund.Info.Symbol.Text()),
                     RecordsOf(fund), {}};
        if (!entry.Records.empty()) {
            const double last = entry.Records.back().Date;
            latest = latest ? std::max(*latest, last) : last;
        }
        funds.push_back(std::move(entry));
    }
    double date = latest.value_or(Today());
    std::string error;
    if (!ReadDateOption(args, settings, date, error))
        return UsageError(err, error);

    std::vector<TTransaction> combined;
    double value = 0;
    double invested = 0;
    double totalReturn = 0;
    std::vector<TEntry> listed;
    listed.reserve(funds.size());
    for (TEntry& entry : funds) {
        try {
            entry.Figures = ComputeSummary(entry.Records, date, PriceOn(entry.Records, date).value_or(0), false);
            value = Round48(static_cast<long double>(value) + entry.Figures.Value);
            invested = Round48(static_cast<long double>(invested) + entry.Figures.Invested);
            totalReturn = Round48(static_cast<long double>(totalReturn) + entry.Figures.TotalReturn);
        } catch (const std::exception& e) {
            err << Naming(entry.File, e.what()) << '\n';
            failed = true;
            continue;
        }
        // The funds' records in command-line order, each in its own; the
        // stable sort below keeps that order among records of one date.
        combined.insert(combined.end(), entry.Records.begin(), entry.Records.begin() + entry.Figures.Counted);
        entry.Records = {};
        listed.push_back(std::move(entry));
    }
    std::stable_sort(combined.begin(), combined.end(),
                     [](const TTransaction& a, const TTransaction& b) { return a.Date < b.Date; });

    const auto money = [&settings](double amount) { return FormatMoney(amount, settings); };
    for (const TEntry& entry : listed) {
        const TFundSummary& f = entry.Figures;
        out << "Fund\t" << entry.File << '\t' << entry.Name << '\t' << entry.Symbol << '\t'
            << FormatShares(f.Shares, settings) << '\t' << money(f.SharePrice) << '\t' << money(f.Value) << '\t'
            << money(f.Invested) << '\t' << money(f.TotalReturn) << '\t' << RateText(f.Rate, settings) << '\n';
    }
    out << "Total\t" << money(value) << '\t' << money(invested) << '\t' << money(totalReturn) << '\t'
        << RateText(SummaryRate(combined, date, value), settings) << '\n';
    const int written = Finish(out, err);
    return failed ? kFailed : written;
}

} // namespace sharetide
