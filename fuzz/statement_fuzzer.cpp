// A statement is whatever a broker's site, a quote site or another program
// wrote, or any file the user picked. Every input is read as a statement of
// each format and as a price history, and what the import promises of a
// reading is checked; a broken promise aborts, so that the fuzzer keeps the
// input as a reproducer.
#include "import/engine.h"
#include "import/pricehistory.h"

#include "model/fund.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace sharetide;
using namespace sharetide::import;

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "statement_fuzzer: broken: %s\n", what);
        std::abort();
    }
}

// A reading either gives a statement or says why, naming the file.
void CheckRead(const TReadResult& read)
{
    Check(read.Ok() != !read.Error.empty(), "a reading gives both or neither of a statement and an error");
    if (!read.Ok()) {
        Check(read.Error.starts_with("fuzz.csv"), "an error that does not name the file");
        return;
    }
    for (const TStatementRow& row : read.Statement->Rows)
        Check(row.Amount >= 0 && row.Price >= 0, "a row with a figure below zero");
}

// Set against an empty fund, every row lands in one bucket, and what is to
// add goes in whole or not at all.
void CheckPlan(const TStatement& statement)
{
    for (const TPriceThinning thinning :
         {TPriceThinning::Daily, TPriceThinning::Weekly, TPriceThinning::Monthly}) {
        TStatement thinned = statement;
        ThinPrices(thinned, thinning);
        Check(thinned.Rows.size() == statement.Rows.size(), "thinning lost or gained rows");
        const TPlanResult planned = PlanImport(thinned, TFund(), {});
        if (!planned.Ok()) {
            Check(!planned.Error.empty(), "a plan refused without a reason");
            continue;
        }
        const TImportPlan& plan = *planned.Plan;
        std::size_t counted = 0;
        for (const TBucket bucket : kBuckets)
            counted += plan.Counts.Of(bucket);
        Check(counted == plan.Counts.Read && plan.Counts.Read == thinned.Rows.size(), "bucket counts");
        Check(plan.Counts.Of(TBucket::Present) == 0 && plan.Counts.Of(TBucket::Conflict) == 0,
              "a row present in an empty fund");
        TFund fund;
        const TApplyResult applied = ApplyImport(plan, fund);
        Check(applied.Ok ? fund.Count() == static_cast<int>(plan.ToAdd.size()) : fund.Count() == 0,
              "an import added part of its rows");
        Check(fund.InDateOrder(), "an import left the fund out of date order");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TReadResult seen = ReadStatement(bytes, "fuzz.csv", {});
    CheckRead(seen);
    if (seen.Ok())
        CheckPlan(*seen.Statement);
    for (const TFormat format : {TFormat::Ofx, TFormat::Qif, TFormat::Csv}) {
        TReadOptions options;
        options.Format = format;
        CheckRead(ReadStatement(bytes, "fuzz.csv", options));
    }
    // The history read by a mapping of a date and a price column, day first,
    // with a decimal comma.
    TCsvMapping mapping;
    mapping.Column(TCsvField::Date) = {"Date"};
    mapping.Column(TCsvField::Price) = {"Close"};
    mapping.DecimalMark = ',';
    TReadOptions mapped;
    mapped.Mapping = mapping;
    mapped.DateOrder = TDateOrder::DayFirst;
    const TReadResult history = ReadStatement(bytes, "fuzz.csv", mapped);
    CheckRead(history);
    if (history.Ok())
        CheckPlan(*history.Statement);
    return 0;
}
