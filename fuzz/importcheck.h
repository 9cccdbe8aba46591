#pragma once

// The promises of the import that every statement keeps, however it was
// written: every row read is listed in one bucket and the counts add up,
// and applying the rows in add and importing the statement again adds
// nothing; replacing the conflicts then leaves none. A broken promise aborts, so that the fuzzer keeps the input.

#include "import/engine.h"
#include "model/fund.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide::fuzzing {

inline void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "import fuzzer: broken: %s\n", what);
        std::abort();
    }
}

inline void CheckCounts(const import::TStatement& statement, const import::TImportPlan& plan)
{
    Check(plan.Rows.size() == statement.Rows.size(), "one listed row per row read");
    Check(plan.Counts.Read == plan.Rows.size(), "the rows read are the rows listed");
    std::size_t sum = 0;
    for (const import::TBucket bucket : import::kBuckets)
        sum += plan.Counts.Of(bucket);
    Check(sum == plan.Counts.Read, "the buckets add up to the rows read");
    std::size_t added = 0;
    for (const import::TListedRow& row : plan.Rows) {
        added += row.Bucket == import::TBucket::Add ? 1 : 0;
        if (row.Bucket == import::TBucket::Add)
            Check(row.Record.has_value(), "a row in add has its transaction");
    }
    Check(added == plan.ToAdd.size(), "the rows to add are the rows in add");
}

// Plans the statement against the fund (taking its first security that
// plans when it holds several), applies it, and plans it again.
inline void CheckImport(const import::TStatement& statement, TFund& fund)
{
    import::TImportOptions options;
    import::TPlanResult planned = import::PlanImport(statement, fund, options);
    for (std::size_t s = 0; !planned.Ok() && s < statement.Securities.size(); ++s) {
        options.Symbol = import::SecuritySymbol(statement.Securities[s]);
        planned = import::PlanImport(statement, fund, options);
    }
    if (!planned.Ok()) {
        Check(!planned.Error.empty(), "a plan refused says why");
        return;
    }
    CheckCounts(statement, *planned.Plan);
    const import::TApplyResult applied = import::ApplyImport(*planned.Plan, fund);
    if (!applied.Ok)
        return;  // more than a fund holds
    const import::TPlanResult again = import::PlanImport(statement, fund, options);
    Check(again.Ok(), "a statement planned once plans again");
    CheckCounts(statement, *again.Plan);
    if (!again.Plan->ToAdd.empty()) {
        // What the second import would add, to see why.
        for (const import::TListedRow& row : again.Plan->Rows)
            if (row.Bucket == import::TBucket::Add)
                std::fprintf(stderr, "row %zu: type %d day %d amount %.2f price %.4f reinvested %d: %s\n",
                             row.Row.Source, row.Record->TransType, static_cast<int>(row.Record->Date),
                             row.Record->DollarAmount.ToDouble(), row.Record->SharePrice.ToDouble(),
                             row.Record->Reinvested, row.Detail.c_str());
        Check(false, "a second import adds nothing");
    }
    // Every conflict replacing its record: the fund's count stays, and the
    // statement then finds each of them present.
    const std::vector<std::size_t> conflicts = import::ConflictRows(*again.Plan);
    if (conflicts.empty())
        return;
    const int count = fund.Count();
    const import::TApplyResult replaced =
        import::ApplyImport(import::WithChosenRows(*again.Plan, {}, false, conflicts), fund);
    Check(replaced.Ok && replaced.Replaced == static_cast<int>(conflicts.size()), "every conflict replaces");
    Check(fund.Count() == count, "a replacement leaves the count as it is");
    const import::TPlanResult third = import::PlanImport(statement, fund, options);
    Check(third.Ok(), "a statement planned twice plans again");
    CheckCounts(statement, *third.Plan);
    Check(third.Plan->ToAdd.empty(), "an import after replacing adds nothing");
    for (const std::size_t i : conflicts)
        Check(third.Plan->Rows[i].Bucket == import::TBucket::Present, "a conflict replaced is then present");
}

// Reads the bytes as a statement of the format (or the one they show) and
// checks its import into an empty fund.
inline void CheckStatement(std::string_view bytes, std::optional<import::TFormat> format)
{
    import::TReadOptions options;
    options.Format = format;
    const import::TReadResult read = import::ReadStatement(bytes, "fuzz", options);
    if (!read.Ok()) {
        Check(read.Error.starts_with("fuzz"), "a statement refused names its file");
        return;
    }
    TFund fund;
    CheckImport(*read.Statement, fund);
}

} // namespace sharetide::fuzzing
