#pragma once

// What the import tests share: the fixtures, and a plan as short texts.
#include "import/engine.h"

#include "contents.h"
#include "model/fund.h"
#include "records.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace sharetide::import::testing {

using sharetide::testing::Contents;
using sharetide::testing::Day;
using sharetide::testing::FundOf;

// A day number as the statements' rows hold it.
inline int D(int y, int m, int d)
{
    return static_cast<int>(Day(y, m, d));
}

inline std::string Fixture(const std::string& name)
{
    return std::string(SHARETIDE_IMPORT_FIXTURES) + "/" + name;
}

// The statement read; a read that failed throws its error.
inline TStatement StatementOf(const TReadResult& read)
{
    if (!read.Ok())
        throw std::runtime_error(read.Error);
    return *read.Statement;
}

// The statement file `name` in `folder`, read as the program reads it.
inline TStatement ReadPath(const std::filesystem::path& folder, const std::string& name,
                           const TReadOptions& options = {})
{
    return StatementOf(ReadStatement(Contents(folder / name), name, options));
}

// A fixture read as the program reads it.
inline TStatement Read(const std::string& name, const TReadOptions& options = {})
{
    return ReadPath(SHARETIDE_IMPORT_FIXTURES, name, options);
}

// A statement of these rows, in no format of its own.
inline TStatement Of(std::vector<TStatementRow> rows)
{
    TStatement s;
    s.Format = "test";
    s.Rows = std::move(rows);
    return s;
}

inline TImportPlan Plan(const TStatement& statement, const TFund& fund, const std::string& symbol = {})
{
    TImportOptions options;
    options.Symbol = symbol;
    const TPlanResult planned = PlanImport(statement, fund, options);
    if (!planned.Ok())
        throw std::runtime_error(planned.Error);
    return *planned.Plan;
}

// Each row's bucket by its source position.
inline std::map<std::size_t, std::string> Buckets(const TImportPlan& plan)
{
    std::map<std::size_t, std::string> out;
    for (const TListedRow& row : plan.Rows)
        out[row.Row.Source] = std::string(BucketText(row.Bucket));
    return out;
}

// A fund typed by hand: the finished records the editor hands back.
inline TTransaction Typed(std::uint8_t type, int y, int m, int d, double amount, double price, bool reinvested = true)
{
    return NewTransaction(type, Day(y, m, d), amount, price, reinvested);
}

inline TStatementRow Row(std::size_t source, TRowKind kind, int day, double amount, double price,
                         bool reinvested = false, TPairRole pair = TPairRole::None, std::string security = {})
{
    TStatementRow row;
    row.Source = source;
    row.Kind = kind;
    row.Day = day;
    row.Amount = amount;
    row.Price = price;
    row.Reinvested = reinvested;
    row.Pair = pair;
    row.Security = std::move(security);
    row.Action = "test";
    return row;
}

} // namespace sharetide::import::testing
