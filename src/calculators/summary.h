#pragma once

#include "model/real48.h"
#include "model/transaction.h"

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sharetide {

// One sale and what it did to the cost basis.
struct TSummarySale {
    double Date = 0;
    double Amount = 0;
    double Shares = 0;  // the shares sold, as the record holds them
    double Basis = 0;   // the basis the sale took out
    double Gain = 0;    // Amount less Basis
};

// One calendar year of the account.
struct TSummaryYear {
    int Year = 0;
    double StartValue = 0;  // 0 in the first year
    double Invested = 0;
    double Withdrawn = 0;
    double CashDistributions = 0;
    double EndValue = 0;
    double Gain = 0;  // end - start - invested + withdrawn + cash distributions
    // The first year when it starts after 1 January, or the date's year when
    // it ends before 31 December: no rate a year is made of a part.
    bool PartYear = false;
    std::optional<double> Rate;  // effective; none for a part year or when the search finds none
};

// A figure of the summary too large for a six-byte real. It reads as the
// overflow it is, as the window shows it; Figure names which one it was
// ("Value", "Cost Basis", "Gain of 1995") for a message that must say so.
class ESummaryOverflow : public EOverflow {
public:
    explicit ESummaryOverflow(std::string figure) : Figure(std::move(figure)) {}
    std::string Figure;
};

// What went wrong working out the figures: the exception's own text and,
// for an overflow, the figure ("Floating point overflow in the Value").
std::string SummaryFailureText(const std::exception& error);

// What the account has earned as of a date at a share price.
struct TFundSummary {
    double Date = 0;
    double SharePrice = 0;
    double Shares = 0;
    double Value = 0;
    double Invested = 0;
    double Withdrawn = 0;
    double CashDistributions = 0;
    double ReinvestedDistributions = 0;
    double CostBasis = 0;
    double RealisedGain = 0;
    double UnrealisedGain = 0;
    double TotalReturn = 0;  // value + withdrawn + cash distributions - invested
    std::optional<double> Rate;  // effective; none when the search finds none
    std::vector<TSummarySale> Sales;
    std::vector<TSummaryYear> Years;  // the first transaction's year to the date's
    int Counted = 0;  // the transactions dated on or before the date
};

// A dividend or a capital gain, short or long term.
bool IsDistribution(const TTransaction& t);
// Whether the ledger shows the record's price: a purchase, a sale, a
// reinvested distribution or a marker.
bool ShowsPrice(const TTransaction& t);

// The share price that values a holding on a day: that of the latest record
// on or before it whose price the ledger shows (a purchase, a sale, a
// reinvested distribution or a marker). A cash distribution's stored 0
// never does. None when no such record is that early.
std::optional<double> PriceOn(std::span<const TTransaction> records, double day);
// The position of that record; none as for PriceOn.
std::optional<std::size_t> PriceRecordOn(std::span<const TTransaction> records, double day);

// The figures as of `date` at `price`, from records in date order; only the
// records dated on or before the date count. The cost basis is the average
// cost: a purchase or a reinvested distribution adds its amount, a sale
// takes out basis x shares sold / shares held just before it, or all of it
// when it sells every share held or more (judged at three decimals, as the
// ledger judges oversold rows). Every rate is the Interest Wizard's search,
// its result taken as an effective rate; a year's rate is that of a fund
// holding a purchase of the start value on 1 January (not in the first
// year, nor when nothing is held) and the year's records, valued at the
// year's end; a part year has none, since a few months' gain made a rate
// a year misleads. Without `years` the yearly table is left out, for
// callers that do not show it.
//
// Every figure is rounded as a six-byte real as it is stored. Throws
// ESummaryOverflow when one is beyond its range (a damaged file's amounts,
// or a price too large for the shares held).
TFundSummary ComputeSummary(std::span<const TTransaction> records, double date, double price, bool years = true);

// Date order, records of one date kept in the order they stand: what a
// stable sort gives, without its buffer of a second copy of the records
// (several funds' records together are many).
void StableSortByDate(std::vector<TTransaction>& records);

// The default date (the last record's) and price (PriceOn that date, 0 when
// none); for a fund with at least one record.
double DefaultSummaryDate(std::span<const TTransaction> records);
double DefaultSummaryPrice(std::span<const TTransaction> records, double date);

// The rate the Interest Wizard's search finds for the records valued at
// `value` on `date`, as an effective rate; none when there are no records,
// the Wizard would refuse the date, the search runs out of range or a
// valuation overflows.
std::optional<double> SummaryRate(std::span<const TTransaction> records, double date, double value);

} // namespace sharetide
