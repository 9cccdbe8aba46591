// The two calculators, as text: the same defaults, readings and figures as
// their windows.
#include "reportcommon.h"
#include "reportjson.h"

#include "calculators/futurevalue.h"
#include "calculators/interestrate.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/real48.h"

#include <ostream>

namespace sharetide {

namespace {

// Answers two calculator questions on the command line, as text lines or one JSON document. Rate
// reads a fund, starts from the date and price of its last transaction, lets options replace them,
// and searches for the interest rate that leads to the fund's value. Future needs no fund: it
// projects a sum, a periodic investment and a rate over some years, and a fund named on the line
// only supplies the starting sum. In both, bad option text ends through UsageError, while refused
// figures and caught exceptions end with a message on err and kFailed.
constexpr const char* kNoTransactions =
    "There are no transaction to process!\nPlease load or enter fund information\nfirst.";

std::string Percent(double rate, const TRegionalSettings& settings)
{
    // The rate is a fraction, so 0.125 becomes 12.5 before it is formatted with one decimal. The
    // product is formed in long double and narrowed once, ahead of that rounding.
    return FormatFixed(static_cast<double>(rate * 100.0L), 1, settings) + "%";
}

// Keeps the last valuation the search made: its figures are the ones shown.
class TLastValuation : public IValuationObserver {
public:
    // Overwrites without comparing, so what remains is whatever the search reported last, not the
    // closest value.
    void Valued(int, const TValuation& valuation) override { Last = valuation; }
    TValuation Last;
};

} // namespace

int Rate(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TFund fund;
    if (!ReadFundToProcess(args.Words[0], fund, err, kNoTransactions))
        return kFailed;
    // Needs at least one transaction, as a count of zero would make the index -1; hence the
    // reading through ReadFundToProcess with its text for an empty fund.
    const TTransaction& last = fund.Item(fund.Count() - 1);
    double date = last.Date;
    double price = last.SharePrice.ToDouble();
    std::string error;
    if (!ReadDateOption(args, settings, date, error) || !ReadPriceOption(args, settings, price, error))
        return UsageError(err, error);
    // With --json the figures found before a failure are the document, as
    // the text form's lines are; the reason goes to standard error.
    const bool json = args.Has("--json");
    TJson document;
    // Holds the document and the streams by reference, so it writes what has been filled in by the
    // time of the call: after a refusal, the date, price, shares and value. The results of
    // WriteJson and Finish are dropped because the exit code is kFailed either way.
    const auto fail = [&](std::string_view reason) {
        if (json)
            WriteJson(out, err, document);
        else
            Finish(out, err);
        err << reason << '\n';
        return kFailed;
    };
    try {
        // Rounded before its first use, so that the price shown, the fund value and the target of
        // the search all come from the same number.
        price = Round48(price);
        const double shares = fund.TotalShares().ToDouble();
        const double value = FundValueOf(price, shares);
        document["date"] = JsonDate(date);
        document["share_price"] = JsonDecimal(price, 3);
        document["number_shares"] = JsonShares(shares);
        document["fund_value"] = JsonMoney(value);
        if (!json) {
            Line(out, "Date", FormatDateLong(date, settings));
            Line(out, "Share Price", FormatFixed(price, 3, settings));
            Line(out, "Number Shares", FormatFixed(shares, 3, settings));
            Line(out, "Fund Value", FormatMoney(value, settings));
        }
        if (const auto refusal = SolveRefusal(fund, date))
            return fail(*refusal);
        TLastValuation valuation;
        // Searches for the rate that leads to value, the price times the shares from above. The
        // observer passed along supplies the totals written below, which the search result itself
        // is not asked for.
        const TRateSearch search = IterateInterestRate(fund, date, value, &valuation);
        // A search that ran out of range found no rate; a figure of 0 would
        // read as one.
        if (search.OutOfRange)
            return fail(kRateOutOfRangeMessage);
        if (json) {
            document["iterations"] = search.IterationCount;
            document["simple_interest"] = JsonPercent(search.Rate);
            document["effective_interest_rate"] = JsonPercent(EffectiveRate(search.Rate));
            document["total_buys"] = JsonMoney(valuation.Last.TotalBuys);
            document["total_sells"] = JsonMoney(valuation.Last.TotalSells);
            document["total_distributions"] = JsonMoney(valuation.Last.TotalDistributions);
            document["fund_value_at_rate"] = JsonMoney(valuation.Last.Value);
            return WriteJson(out, err, document);
        }
        Line(out, "Iterations", std::to_string(search.IterationCount));
        Line(out, "Simple Interest", Percent(search.Rate, settings));
        Line(out, "Effective Interest Rate", Percent(EffectiveRate(search.Rate), settings));
        Line(out, "Total Buys", FormatMoney(valuation.Last.TotalBuys, settings));
        Line(out, "Total Sells", FormatMoney(valuation.Last.TotalSells, settings));
        Line(out, "Total Distributions", FormatMoney(valuation.Last.TotalDistributions, settings));
        Line(out, "Fund Value at Rate", FormatMoney(valuation.Last.Value, settings));
    } catch (const std::exception& e) {
        return fail(NamingFile(args.Words[0], e.what()));
    }
    return Finish(out, err);
}

int Future(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    // Later steps overwrite single fields of the defaults: first the fund's value, then the
    // options. --principle therefore wins over a fund named on the line.
    TProjection projection;
    try {
        if (!args.Words.empty()) {
            TFund fund;
            if (!ReadFund(args.Words[0], fund, err))
                return kFailed;
            // This inner try puts the file's name in the message; the outer one prints the bare
            // text, as its failures belong to no file.
            try {
                projection.CurrentPrinciple = CurrentFundValue(fund);
            } catch (const std::exception& e) {
                err << NamingFile(args.Words[0], e.what()) << '\n';
                return kFailed;
            }
        }
        // An absent option leaves its field alone and counts as success; false means text that was
        // given and could not be read. That is why the error message may dereference the option's
        // value.
        const auto number = [&](const char* option, double& field) {
            if (const auto text = args.Value(option)) {
                const auto read = ReadNumber(*text, settings);
                if (!read)
                    return false;
                field = Round48(*read);
            }
            return true;
        };
        for (const auto& [option, field] : {std::pair<const char*, double*>{"--principle", &projection.CurrentPrinciple},
                                            {"--rate", &projection.EffectiveInterestRate},
                                            {"--monthly", &projection.PeriodicInvestment}})
            if (!number(option, *field))
                return UsageError(err, std::string(option) + " does not read as a number: " + *args.Value(option));
        if (const auto text = args.Value("--years")) {
            const auto years = ReadYears(*text);
            if (!years)
                return UsageError(err, "--years does not read as a whole number of years: " + *text);
            projection.NumberOfYears = *years;
        }
        // Written as a negated comparison so that a rate that is not a number is refused as well.
        if (!(projection.EffectiveInterestRate > 0)) {
            err << "The effective interest rate must be above zero (--rate)";
            // A rate too small for the six-byte real is stored as zero.
            if (const auto text = args.Value("--rate"); text && ReadNumber(*text, settings).value_or(0) > 0)
                err << ": " << *text << " rounds to zero";
            err << '\n';
            return kFailed;
        }
        // Tests the field and not the option, so a default of zero years would be refused too.
        if (projection.NumberOfYears <= 0) {
            err << "The number of years must be above zero (--years)\n";
            return kFailed;
        }
        const double future = FutureValue(projection);
        // The document repeats the inputs as they were used, after defaults and rounding; the text
        // form prints the result alone.
        if (args.Has("--json"))
            return WriteJson(out, err,
                             TJson{{"principle", JsonMoney(projection.CurrentPrinciple)},
                                   {"effective_interest_rate", projection.EffectiveInterestRate},
                                   {"monthly", JsonMoney(projection.PeriodicInvestment)},
                                   {"years", projection.NumberOfYears},
                                   {"future_value", JsonMoney(future)}});
        Line(out, "Future Value", FormatMoney(future, settings));
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kFailed;
    }
    return Finish(out, err);
}

} // namespace sharetide
