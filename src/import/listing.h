#pragma once

// A listed row's cells as the import's listing shows them, in the window's
// preview and on the command's standard output alike.

#include "engine.h"

#include "model/formats.h"

#include <string>

namespace sharetide::import {

struct TListingCells {
    std::string Date;    // as the ledger shows it
    std::string Type;    // BUY, SELL, DIV, STCG, LTCG, MARK; empty for a row of no type
    std::string Amount;
    std::string Price;   // three decimals
    std::string Shares;  // as the fund computes them
    std::string Broker;  // the statement's own shares, as many decimals as it gives (up to six)
};

// The transaction the fund would store where the row has one (a merged
// row's is its partner's, so it shows what the statement gave), else what
// the statement gave.
TListingCells ListingCells(const TListedRow& listed, const TRegionalSettings& settings);

} // namespace sharetide::import
