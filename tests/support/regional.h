#pragma once

#include "model/formats.h"

namespace sharetide::testing {

// The United States forms: "$1,234.50", "($1,234.50)", "01/05/95".
inline TRegionalSettings UnitedStates()
{
    return TRegionalSettings{};
}

// A European form that differs from the United States one in every part:
// "1.234,50 €", "-1.234,50 €", "01.05.95".
inline TRegionalSettings European()
{
    TRegionalSettings s;
    s.CurrencyString = "€";
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    s.ThousandSeparator = ".";
    s.DecimalSeparator = ",";
    s.DateSeparator = ".";
    return s;
}

} // namespace sharetide::testing
