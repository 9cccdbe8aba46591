#pragma once

#include "model/transaction.h"

#include <optional>
#include <span>
#include <vector>

namespace sharetide {

// How long the shares of a sale's line were held: more than a year, or not.
enum class TTaxTerm { Long, Short };

// What a line's shares were acquired on.
enum class TAcquired {
    OneLot,   // all from one lot: its date
    Various,  // from several lots
    None,     // the sale found no lot at all
};

// One line of a sale: its shares of one term.
struct TTaxSaleLine {
    double DateSold = 0;
    TTaxTerm Term = TTaxTerm::Short;
    double Shares = 0;
    TAcquired From = TAcquired::None;
    double Acquired = 0;  // the lot's date when From is OneLot
    double Proceeds = 0;
    double Basis = 0;
    double Gain = 0;  // Proceeds less Basis
};

// One calendar year's distributions by kind, cash or reinvested alike.
struct TTaxDistributions {
    int Year = 0;
    double Ordinary = 0;     // dividends and short-term gains
    double CapitalGain = 0;  // long-term gains
};

// One calendar year with a sale or a distribution.
struct TTaxYear {
    int Year = 0;
    double ShortTermGain = 0;
    double LongTermGain = 0;
    double Ordinary = 0;
    double CapitalGain = 0;
};

struct TTaxReport {
    std::vector<TTaxSaleLine> Sales;  // in date order, a sale's long part first
    std::vector<TTaxDistributions> Distributions;  // by year
    std::vector<TTaxYear> Years;  // by year
};

// The tax figures of a fund, from its records in date order.
//
// Every purchase and reinvested distribution is a lot of its shares. A sale
// takes its shares from the oldest lots first, but only to judge how long
// they were held: the basis it removes is the Fund Summary's average cost
// (ComputeSummary), unchanged. Shares from a lot whose anniversary (the same
// day a year later; February 28 for February 29) is before the sale are
// long-term, the rest short-term. A sale of both terms is two lines, the
// long-term first, its proceeds and basis shared between them by shares. A
// sale of more than the lots hold shows the shares they held, with the whole
// proceeds and basis; a sale that finds no lot is one short-term line of its
// own shares. Shares are counted in whole thousandths, as the ledger shows
// them.
//
// Throws EOverflow, as the summary does, for a damaged file's amounts.
TTaxReport ComputeTaxes(std::span<const TTransaction> records);

// What a term's lines add up to.
struct TTaxTotals {
    double Shares = 0;
    double Proceeds = 0;
    double Basis = 0;
    double Gain = 0;
};
TTaxTotals TotalsOfTerm(std::span<const TTaxSaleLine> lines, TTaxTerm term);

// The years with a sale or a distribution, the latest first.
std::vector<int> TaxYears(const TTaxReport& report);

// The report's lines of one year only.
TTaxReport TaxReportOfYear(const TTaxReport& report, int year);

// The year of a day number; none for a date no calendar holds.
std::optional<int> YearOf(double dayNumber);

} // namespace sharetide
