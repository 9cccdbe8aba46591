// The import of a broker's statement into a fund: a listing of every row
// read and where it goes, and with --apply the rows to add saved.
#include "reportcommon.h"
#include "reportjson.h"

#include "import/engine.h"
#include "import/listing.h"
#include "import/pricehistory.h"
#include "import/statementtext.h"
#include "model/charset.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "platform/backupsettings.h"
#include "views/ledger.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <ostream>
#include <sys/stat.h>

namespace sharetide {

namespace {

using namespace import;

// Plans how a statement's rows go into a fund and lists that plan as tab-separated lines or a JSON
// document. Import checks options, reads the fund or starts a new one, reads the statement, thins
// its prices and has PlanImport sort the rows into buckets. Chosen conflicts are then turned into
// replacements, the plan is listed, and only with --apply is it carried out and the fund file
// written. Inside the code a row is known by its index in plan.Rows, while the user sees and types
// its Source number; ListedRowsNamed translates between them.
void ListRow(const TListedRow& listed, const TRegionalSettings& settings, std::ostream& out)
{
    const TListingCells cells = ListingCells(listed, settings);
    out << "Row\t" << listed.Row.Source << '\t' << BucketText(listed.Bucket) << '\t' << cells.Date << '\t'
        << cells.Type << '\t' << cells.Amount << '\t' << cells.Price << '\t' << cells.Shares << '\t'
        << cells.Broker << '\t' << VisibleUtf8(listed.Detail) << '\n';
}

// The row's figures as the listing shows them: the transaction the fund
// would store where there is one, else what the statement gave.
TJson RowJson(const TListedRow& listed)
{
    const TStatementRow& row = listed.Row;
    TJson json;
    json["source"] = row.Source;
    json["bucket"] = BucketText(listed.Bucket);
    // These stay null unless a figure is found below, so that each row carries the same keys
    // whatever the statement gave.
    TJson date, type, amount, price, shares;
    // A merged row takes the statement branch even when it has a record, so its own figures are
    // shown and not the record's.
    if (listed.Record && listed.Bucket != TBucket::Merged) {
        const TTransaction& t = *listed.Record;
        date = JsonDate(t.Date);
        type = kTransTypeTexts[t.TransType];
        // A NAV marker gets neither amount nor shares, whatever its record holds in those fields;
        // only its price can appear.
        if (t.TransType != ttNAVMarker)
            amount = JsonMoney(t.DollarAmount.ToDouble());
        if (t.Reinvested != 0)
            price = JsonDecimal(t.SharePrice.ToDouble(), 3);
        if (t.Reinvested != 0 && t.TransType != ttNAVMarker)
            shares = JsonShares(t.NumberShares.ToDouble());
    } else {
        // Zero stands for not given here: a day of 0, or an amount or price of 0 or less, stays
        // null instead of reading as a real figure.
        if (row.Day != 0)
            date = JsonDate(row.Day);
        if (const std::optional<std::uint8_t> kind = RecordTypeOf(row.Kind))
            type = kTransTypeTexts[*kind];
        if (row.Amount > 0)
            amount = JsonMoney(RoundedToCent(row.Amount));
        if (row.Price > 0)
            price = JsonDecimal(row.Price, 3);
    }
    json["date"] = std::move(date);
    json["type"] = std::move(type);
    json["amount"] = std::move(amount);
    json["price"] = std::move(price);
    json["shares"] = std::move(shares);
    // The broker's count goes in as it stands, not through JsonShares. The explicit TJson in both
    // arms gives the conditional one type.
    json["broker_shares"] = row.BrokerShares ? TJson(*row.BrokerShares) : TJson(nullptr);
    json["detail"] = listed.Detail;
    return json;
}

// The conflicts chosen to replace their fund records: their listing
// indexes.
TJson PlanJson(const TImportPlan& plan, bool openingAdded, const std::vector<std::size_t>& replacing)
{
    TJson document;
    document["format"] = plan.Format;
    document["layout"] = plan.Layout;
    document["security"] = SecuritySymbol(plan.Security);
    TJson rows = TJson::array();
    for (const TListedRow& row : plan.Rows)
        rows.push_back(RowJson(row));
    document["rows"] = std::move(rows);
    // Set to null first, as opening is below, so that the key is there whether or not the plan has
    // the part.
    document["position"] = nullptr;
    if (plan.Position)
        document["position"] = {{"statement_shares", JsonShares(plan.Position->StatementShares)},
                                {"fund_shares", JsonShares(plan.Position->FundShares)},
                                {"difference", JsonShares(plan.Position->Difference)},
                                {"warning", plan.Position->Warning}};
    document["opening"] = nullptr;
    // The bucket is add only when the opening balance was asked for and has a record to store;
    // asked for without one, it is still told as offered. The text listing follows the same rule.
    if (plan.Opening)
        document["opening"] = {{"bucket", openingAdded && plan.Opening->Record ? "add" : "offered"},
                               {"date", JsonDate(plan.Opening->Day)},
                               {"shares", JsonShares(plan.Opening->Shares)},
                               {"cost", JsonMoney(plan.Opening->Cost)},
                               {"reason", plan.Opening->Reason}};
    // The keys are read and then each bucket's text, taken from kBuckets like the text summary, so
    // both forms count the same buckets.
    TJson counts = {{"read", plan.Counts.Read}};
    for (const TBucket bucket : kBuckets)
        counts[std::string(BucketText(bucket))] = plan.Counts.Of(bucket);
    document["summary"] = std::move(counts);
    TJson replaces = TJson::array();
    // Each index must name a row with a FundRow, as it is dereferenced untested. FundRow counts
    // from zero and the document from one: 4 is written as 5.
    for (const std::size_t i : replacing)
        replaces.push_back({{"source", plan.Rows[i].Row.Source}, {"fund_row", *plan.Rows[i].FundRow + 1}});
    document["replaces"] = std::move(replaces);
    return document;
}

// An empty Error means Rows is complete. With an error, Rows may still hold the numbers resolved
// before the bad one and is not to be used.
struct TNamedRows {
    std::vector<std::size_t> Rows;  // listing indexes
    std::string Error;
};

// The conflicts the listing's row numbers name ("7,12"): each number must
// name a conflict.
TNamedRows ListedRowsNamed(const TImportPlan& plan, const std::string& text)
{
    TNamedRows named;
    std::size_t at = 0;
    // The bound is <= so that the empty word after a trailing comma is seen and refused. For
    // "7,12" at goes 0, 2, 5 and the loop ends past the size of 4; for "7," it goes 0, 2 and the
    // second word is empty.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string_view word = TrimBlanks(std::string_view(text).substr(at, end - at));
        std::size_t number = 0;
        // from_chars stops at the first character that is no digit, so the stop is compared with
        // the word's end: "12x" yields 12 but is refused. A minus sign or a number too large for
        // size_t sets the fault.
        const auto [stop, fault] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (word.empty() || fault != std::errc() || stop != word.data() + word.size()) {
            named.Error = "\"" + std::string(word) + "\" is not a row number";
            return named;
        }
        bool found = false;
        // Does not stop at a match, so if several conflicts carry the same Source number, the
        // number names them all.
        for (std::size_t i = 0; i < plan.Rows.size(); ++i) {
            if (plan.Rows[i].Row.Source != number || plan.Rows[i].Bucket != TBucket::Conflict)
                continue;
            found = true;
            // Keeps a number typed twice, as in "7,7", from entering its row twice.
            if (std::find(named.Rows.begin(), named.Rows.end(), i) == named.Rows.end())
                named.Rows.push_back(i);
        }
        if (!found) {
            named.Error = "row " + std::to_string(number) + " is not a conflict";
            return named;
        }
        at = end + 1;
    }
    return named;
}

// Only a fund file that is not there yet makes a new fund: one that cannot
// be reached is named by the reading, and a link to a missing file gets
// that file, as the window's Save does.
bool Missing(const std::string& path)
{
    struct stat info {};
    // stat follows links where lstat would not, so a link to a missing file counts as missing.
    // errno is looked at only once stat has failed, as it means nothing after a success.
    return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

} // namespace

int Import(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    const std::string& fundPath = args.Words[0];
    const std::string& statementPath = args.Words[1];
    TReadOptions readOptions;
    if (args.Has("--day-first") && args.Has("--month-first"))
        return UsageError(err, "--day-first and --month-first exclude each other");
    if (args.Has("--day-first"))
        readOptions.DateOrder = TDateOrder::DayFirst;
    if (args.Has("--month-first"))
        readOptions.DateOrder = TDateOrder::MonthFirst;
    if (const auto word = args.Value("--format")) {
        readOptions.Format = FormatFromWord(*word);
        if (!readOptions.Format)
            return UsageError(err, "--format takes " + FormatWords() + ", not " + *word);
    }
    // A mapping that cannot be read or understood is a fault of that file and ends with kFailed,
    // where a wrong word for another option is a usage error.
    if (const auto mappingPath = args.Value("--mapping")) {
        std::string text;
        if (const TFileResult read = ReadStatementFile(*mappingPath, text); !read.Ok()) {
            err << read.Message << '\n';
            return kFailed;
        }
        const TCsvMappingResult mapping = ReadCsvMapping(text, *mappingPath);
        if (!mapping.Ok()) {
            err << VisibleUtf8(mapping.Error) << '\n';
            return kFailed;
        }
        readOptions.Mapping = mapping.Mapping;
    }
    // Without --prices the statement still goes through ThinPrices, as Daily.
    TPriceThinning thinning = TPriceThinning::Daily;
    if (const auto word = args.Value("--prices")) {
        const auto chosen = PriceThinningFromWord(*word);
        if (!chosen)
            return UsageError(err, "--prices takes daily, weekly or monthly, not " + *word);
        thinning = *chosen;
    }
    const std::string symbol = args.Value("--symbol").value_or(std::string());
    const std::string account = args.Value("--account").value_or(std::string());

    TFund fund;
    // Settled once, before anything is written; the message for an import with nothing to add
    // depends on it later.
    const bool newFund = Missing(fundPath);
    if (newFund) {
        // Only a new fund takes its symbol from --symbol, and it must be encodable for the file. A
        // fund read from disk keeps its own here, and the option merely goes to the planner
        // through options.Symbol.
        const auto encoded = EncodeWindows1252(symbol);
        if (!encoded) {
            err << "The symbol " << symbol << " has characters a fund file cannot hold\n";
            return kFailed;
        }
        fund.Info.Symbol.SetText(*encoded);
    } else if (!ReadFund(fundPath, fund, err)) {
        return kFailed;
    }

    std::string bytes;
    if (const TFileResult file = ReadStatementFile(statementPath, bytes); !file.Ok()) {
        err << file.Message << '\n';
        return kFailed;
    }
    TReadResult read = ReadStatement(bytes, statementPath, readOptions);
    if (!read.Ok()) {
        err << VisibleUtf8(read.Error) << '\n';
        return kFailed;
    }
    // Changes the statement in place, so it has to come before PlanImport, which then plans only
    // the prices that are left.
    ThinPrices(*read.Statement, thinning);
    TImportOptions options;
    options.Symbol = symbol;
    options.Account = account;
    options.Settings = settings;
    options.OpeningBalance = args.Has("--opening-balance");
    options.TakeTransfers = args.Has("--transfers");
    if (const auto cost = args.Value("--opening-cost")) {
        // The negated comparison refuses zero, negative amounts and a value that is not a number
        // alike.
        const auto value = PlainNumber(*cost);
        if (!value || !(*value > 0))
            return UsageError(err, "--opening-cost takes an amount of money, not " + *cost);
        if (!options.OpeningBalance)
            return UsageError(err, "--opening-cost goes with --opening-balance");
        options.OpeningCost = *value;
    }
    const TPlanResult planned = PlanImport(*read.Statement, fund, options);
    if (!planned.Ok()) {
        // The planner's error is completed with the option that answers it: --account when the
        // account is what is missing, else --symbol.
        err << statementPath << ": " << VisibleUtf8(planned.Error) << "; name one with "
            << (planned.AccountMissing ? "--account" : "--symbol") << '\n';
        return kFailed;
    }
    // Conflicts replace the fund's records they conflict with where asked:
    // every one, or those of the rows named by the listing's row numbers.
    std::vector<std::size_t> replacing;
    if (args.Has("--replace-conflicts") && args.Value("--replace"))
        return UsageError(err, "--replace-conflicts and --replace exclude each other");
    if (args.Has("--replace-conflicts"))
        replacing = ConflictRows(*planned.Plan);
    if (const auto rows = args.Value("--replace")) {
        // Can be checked only now, since row numbers mean nothing before there is a plan. A wrong
        // number still ends the command before a line is listed or a file written.
        const auto wanted = ListedRowsNamed(*planned.Plan, *rows);
        if (!wanted.Error.empty())
            return UsageError(err, "--replace " + *rows + ": " + wanted.Error);
        replacing = wanted.Rows;
    }
    // WithChosenRows is given the whole choice, additions and replacements together, so the rows
    // already planned as Add are gathered here to stay in it.
    std::vector<std::size_t> adding;
    for (std::size_t i = 0; i < planned.Plan->Rows.size(); ++i)
        if (planned.Plan->Rows[i].Bucket == TBucket::Add)
            adding.push_back(i);
    // The rows in add as planned, with the conflicts replacing.
    TImportPlan plan = replacing.empty()
                           ? *planned.Plan
                           : WithChosenRows(*planned.Plan, adding, options.OpeningBalance, replacing);
    // Replacing records changes what the fund will hold, so the share check is made again over the
    // new plan's additions and replacements. It must run before ApplyImport alters the fund it
    // compares with.
    if (!replacing.empty() && plan.Position)
        plan.Position = CheckPosition(plan, fund, plan.ToAdd, plan.ToReplace);
    const bool json = args.Has("--json");
    // Built before the plan is applied, so it tells what was planned; finish adds the outcome
    // later.
    TJson document = json ? PlanJson(plan, options.OpeningBalance, replacing) : TJson();
    if (!json) {
        for (const TListedRow& row : plan.Rows)
            ListRow(row, settings, out);
        // Which fund row each conflict chosen replaces.
        for (const std::size_t i : replacing)
            out << "Replace\t" << plan.Rows[i].Row.Source << "\tfund row " << *plan.Rows[i].FundRow + 1 << '\n';
    }
    if (plan.Position) {
        const TPositionCheck& p = *plan.Position;
        if (!json)
            out << "Position\t" << FormatShares(p.StatementShares, settings) << '\t'
                << FormatShares(p.FundShares, settings) << '\t' << FormatShares(p.Difference, settings) << '\n';
        // The warning goes to err in both forms, which keeps it out of the listing and the
        // document.
        if (p.Warning)
            err << "Warning: after the import the fund holds " << FormatShares(p.FundShares, settings)
                << " shares of " << VisibleUtf8(p.Security) << ", the statement " << FormatShares(p.StatementShares, settings)
                << '\n';
    }
    if (plan.Opening && !json) {
        // The shares the statement shows before its first row, offered as
        // one purchase; added with --opening-balance.
        const TOpeningBalance& o = *plan.Opening;
        out << "Opening\t" << (options.OpeningBalance && o.Record ? "add" : "offered") << '\t'
            << FormatDateShort(o.Day, settings) << '\t' << FormatShares(o.Shares, settings) << '\t'
            << FormatMoney(o.Cost, settings) << '\t' << o.Reason << '\n';
    }
    if (!json) {
        const TImportCounts& c = plan.Counts;
        // Buckets with a count of zero are printed too, so the fields of this line keep their
        // places from one import to the next.
        out << "Summary\tread " << c.Read;
        for (const TBucket bucket : kBuckets)
            out << '\t' << BucketText(bucket) << ' ' << c.Of(bucket);
        out << '\n';
    }
    // The document tells what was added; without --apply, null.
    const auto finish = [&](std::optional<int> added) {
        // The text listing is already out by now, but the document has not been written yet. Each
        // way out below therefore has to pass through finish, the failing ones included, or --json
        // would print nothing.
        if (!json)
            return Finish(out, err);
        document["added"] = added ? TJson(*added) : TJson(nullptr);
        return WriteJson(out, err, document);
    };

    if (args.Has("--apply")) {
        const TApplyResult applied = ApplyImport(plan, fund);
        if (!applied.Ok) {
            // The document goes out first with nothing added; its own result is dropped, as the
            // command fails in any case.
            finish(0);
            err << fundPath << ": " << applied.Message << '\n';
            return kFailed;
        }
        // Both counts are tested because an import that only replaces records adds none and must
        // still be saved.
        if (applied.Added == 0 && applied.Replaced == 0) {
            // Nothing the user asked for is there to write: a fund that did
            // not exist stays so.
            err << fundPath << ": Nothing to add; " << (newFund ? "no fund file written" : "the fund is unchanged")
                << '\n';
            return finish(0);
        }
        // Versions are kept as the window's Save keeps them.
        const TBackups backups = ReadBackupSettingsFile(DefaultSettingsFile(), DefaultBackupsFolder());
        const TFileResult saved = WriteFundFile(fund, fundPath, nullptr, &backups);
        if (!saved.Ok()) {
            // The fund in memory has been changed by now, but saving it failed, so the document
            // reports 0 added and not applied.Added.
            finish(0);
            err << NamingFile(fundPath, saved.Message) << '\n';
            return kFailed;
        }
        // A note can come with a save that succeeded, so it is passed on without touching the exit
        // code.
        if (!saved.Note.empty())
            err << saved.Note << '\n';
        err << fundPath << ": " << applied.Added << (applied.Added == 1 ? " transaction" : " transactions")
            << " added";
        if (applied.Replaced > 0)
            err << ", " << applied.Replaced << " replaced";
        err << '\n';
        // Counts additions alone; replaced records are found in the document's replaces array.
        return finish(applied.Added);
    }
    return finish(std::nullopt);
}

} // namespace sharetide
