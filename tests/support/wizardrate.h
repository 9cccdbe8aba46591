#pragma once

#include "calculators/interestrate.h"
#include "model/fund.h"
#include "records.h"

#include <optional>
#include <vector>

namespace sharetide::testing {

// The Interest Wizard's own answer, as an effective rate, for a fund of these
// records valued at `value` on `date`; none when its search runs out of range.
inline std::optional<double> WizardRate(const std::vector<TTransaction>& records, double date, double value)
{
    const TFund fund = FundOf(records);
    const TRateSearch search = IterateInterestRate(fund, date, value);
    if (search.OutOfRange)
        return std::nullopt;
    return EffectiveRate(search.Rate);
}

} // namespace sharetide::testing
