/*
 * Runs the fund report commands from a list of arguments and returns an exit code. RunReport looks
 * the command up in a table, has ParseArguments sort the remaining words against that command's
 * options, checks how many words are left and then hands over to the command's function. Results
 * go to `out` and messages to `err`, and a command that writes to `out` ends through Finish or
 * WriteJson. The ledger and check commands are worked out here, beside the helpers that report
 * errors, look options up and make control characters visible.
 */
#include "reportcommon.h"
#include "reportjson.h"

#include "model/charset.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "views/ledger.h"
#include "views/textexport.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace sharetide {

namespace {

// Written to `out` for --help and to `err` after a usage error. The options RunReport accepts come
// from its own table, not from this text, so a new option has to be entered in both.
constexpr const char* kUsageText =
    "Usage: sharetide-report ledger FILE   write the ledger as tab-separated text\n"
    "       sharetide-report check FILE    check that FILE is a fund file the program accepts\n"
    "       sharetide-report stats FILE    write the figures of the Statistics page\n"
    "       sharetide-report graph FILE --share-price|--fund-value [--svg OUT.svg] [--png OUT.png]\n"
    "                                      write what the graph is drawn from, and draw it\n"
    "       sharetide-report rate FILE [--date MM/DD/YYYY] [--price X]\n"
    "                                      find the rate the fund has earned, as the Interest Wizard\n"
    "       sharetide-report future [FILE] --principle P --rate R --monthly M --years N\n"
    "                                      project a future value, as the Future Value Estimator\n"
    "       sharetide-report summary FILE [--date MM/DD/YYYY] [--price X]\n"
    "                                      write what the fund has earned, as the Fund Summary\n"
    "       sharetide-report taxes FILE [--year YYYY] [--csv [--iso-dates]]\n"
    "                                      write each sale by holding period and each year's distributions\n"
    "       sharetide-report returns FILE [--date MM/DD/YYYY] [--price X] [--benchmark OTHER]\n"
    "                                      write the time- and money-weighted returns period by period\n"
    "       sharetide-report portfolio FILE... [--date MM/DD/YYYY]\n"
    "                                      write what several funds have earned, each and together\n"
    "       sharetide-report import FILE STATEMENT [--format ofx|qif|csv] [--symbol SYM] [--account ID] [--mapping MAP] [--day-first|--month-first] [--opening-balance [--opening-cost X]] [--transfers] [--prices daily|weekly|monthly] [--replace-conflicts|--replace ROWS] [--apply]\n"
    "                                      list where each row of a statement goes; --apply adds the new ones\n"
    "                                      (a CSV of Date and Close columns is a price history; --prices keeps the\n"
    "                                      last price of each week or month; with --replace-conflicts, or\n"
    "                                      --replace 7,12 by the listing's row numbers, conflicts replace the\n"
    "                                      fund's records they conflict with)\n"
    "       sharetide-report export FILE --format csv|qif|ofx [-o OUT]\n"
    "                                      write the records for other programs; to standard output without -o\n"
    "\n"
    "Every command but export also takes --json: one JSON document instead of the text lines.\n"
    "A --date is MM/DD/YYYY with the regional date separator (month first in every locale:\n"
    "in a German one 03.01.1996 is March 1) or ISO YYYY-MM-DD.\n";

// Builds the document from finished ledger entries. Every row has the same keys, with null where a
// figure does not apply: a row that is neither reinvested nor a marker has an amount but no
// share_price, shares or fund_value.
TJson LedgerJson(const TFund& fund, const TLedgerEntries& ledger)
{
    TJson rows = TJson::array();
    for (const TLedgerEntry& entry : ledger.Rows) {
        const TTransaction& t = entry.Record;
        const bool reinvested = t.Reinvested != 0;
        const bool marker = t.TransType == ttNAVMarker;
        TJson row;
        row["date"] = JsonDate(t.Date);
        // The range is tested before the table is indexed, so a type above ttNAVMarker gives null
        // instead of a lookup.
        row["type"] = t.TransType <= ttNAVMarker ? TJson(kTransTypeTexts[t.TransType]) : TJson(nullptr);
        row["reinvested"] = reinvested;
        row["amount"] = marker ? TJson(nullptr) : JsonMoney(t.DollarAmount.ToDouble());
        // A price marker has a price but neither amount nor shares, while a reinvested record that
        // is no marker has all three.
        row["share_price"] = marker || reinvested ? JsonMoney(t.SharePrice.ToDouble()) : TJson(nullptr);
        row["shares"] = !marker && reinvested ? JsonShares(t.NumberShares.ToDouble()) : TJson(nullptr);
        row["total_shares"] = JsonShares(entry.Total);
        row["fund_value"] = reinvested ? JsonMoney(entry.Value) : TJson(nullptr);
        rows.push_back(std::move(row));
    }
    TJson oversold = TJson::array();
    // Positions count from 0 and the document's row numbers from 1, so position 0 is written as 1.
    for (const int position : ledger.OversoldRows)
        oversold.push_back(position + 1);
    TJson document;
    document["name"] = JsonFundText(fund.Info.Name.Text());
    document["rows"] = std::move(rows);
    document["oversold_rows"] = std::move(oversold);
    return document;
}

// Writes the ledger as JSON or as tab-separated text. Rows below zero only add warnings on `err`;
// the exit code does not change for them.
int Ledger(const std::string& path, bool json, const TRegionalSettings& settings, std::ostream& out,
           std::ostream& err)
{
    TFund fund;
    if (!ReadFund(path, fund, err))
        return kFailed;
    TLedgerEntries ledger;
    // The whole ledger is built before anything is written, so a record that cannot be shown
    // leaves `out` empty.
    try {
        ledger = BuildLedgerEntries(fund, settings);
    } catch (const std::exception& e) {
        err << NamingFile(path, e.what()) << '\n';
        return kFailed;
    }
    // One line per row below zero, so that each can be found and mended.
    for (const int position : ledger.OversoldRows)
        err << "Warning: " << kOversoldMessage << " (" << OversoldRowPlace(ledger, position, settings) << ")\n";
    if (json)
        return WriteJson(out, err, LedgerJson(fund, ledger));
    TLedgerSheet sheet;
    // The entries are moved into the sheet, so the warnings and the JSON form, which read
    // `ledger`, have to come before this.
    sheet.Apply(std::move(ledger), settings);
    out << LedgerText(sheet.Grid());
    return Finish(out, err);
}

// Takes the source of the settings rather than the settings themselves, so that a file that passes
// never causes them to be read.
int Check(const std::string& path, bool json, const TRegionalSource& settings, std::ostream& out,
          std::ostream& err)
{
    TFund fund;
    if (!ReadFund(path, fund, err))
        return kFailed;
    // A file the program reads but whose ledger it cannot show is no good
    // to the user either. Whether it can be shown does not depend on the
    // regional form, which is looked up only to say where it fails.
    try {
        // Default settings are enough for the verdict; the exception's text is dropped here
        // because it may show dates or numbers in the wrong form.
        VerifyLedger(fund, TRegionalSettings());
    } catch (const std::exception&) {
        try {
            // Run again only for the wording of the message, now in the user's regional form.
            VerifyLedger(fund, settings());
        } catch (const std::exception& e) {
            err << NamingFile(path, e.what()) << '\n';
            return kFailed;
        }
    }
    if (json)
        return WriteJson(out, err, TJson{{"ok", true}, {"transactions", fund.Count()}});
    out << "ok " << fund.Count() << '\n';
    return Finish(out, err);
}

} // namespace

// Returns the exit code as well as writing the text, so a caller can return the call itself. With
// an empty `why` only the usage text is written.
int UsageError(std::ostream& err, const std::string& why)
{
    if (!why.empty())
        err << why << '\n';
    err << kUsageText;
    return kUsage;
}

// Puts the path before a message that does not contain it yet: "bad header" for a.dat becomes
// "a.dat: bad header", while "Cannot open a.dat" stays as it is.
std::string NamingFile(const std::string& path, const std::string& message)
{
    return message.find(path) == std::string::npos ? path + ": " + message : message;
}

// Writes the reason for a failure itself, so a caller that gets false only has to return its exit
// code.
bool ReadFund(const std::string& path, TFund& fund, std::ostream& err)
{
    const TFileResult result = ReadFundFile(path, fund);
    if (!result.Ok())
        err << NamingFile(path, result.Message) << '\n';
    return result.Ok();
}

int Finish(std::ostream& out, std::ostream& err)
{
    // Flushed before the stream is tested, because a full disk or closed pipe may show only when
    // buffered text is really written. An earlier failed write is still remembered in the stream's
    // state.
    out.flush();
    if (out)
        return kDone;
    err << "Cannot write the output\n";
    return kFailed;
}

namespace {

// Two lower-case digits, high half first: 0x1B is added as \x1b.
void AppendHex(std::string& shown, unsigned char b)
{
    constexpr char kHex[] = "0123456789abcdef";
    shown += "\\x";
    shown += kHex[b >> 4];
    shown += kHex[b & 0xF];
}

// The escapes every text shares: the backslash itself, the tab and line
// breaks by name, and the other controls of ASCII as hex. False for a byte
// that may stand as it is.
bool AppendControl(std::string& shown, unsigned char b)
{
    // The backslash is doubled so that escapes stay unambiguous: a tab shows as \t, but a
    // backslash followed by the letter t shows as \\t.
    switch (b) {
    case '\\': shown += "\\\\"; return true;
    case '\t': shown += "\\t"; return true;
    case '\n': shown += "\\n"; return true;
    case '\r': shown += "\\r"; return true;
    default: break;
    }
    // Bytes from 0x80 up also give false here; what they mean depends on the encoding, which the
    // two callers deal with.
    if (b >= 0x20 && b != 0x7F)
        return false;
    AppendHex(shown, b);
    return true;
}

} // namespace

// Makes Windows Western bytes printable on one line. Each byte can be decoded alone because that
// encoding has one byte to a character.
std::string VisibleText(std::string_view bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and match none of the
        // comparisons below.
        const auto b = static_cast<unsigned char>(c);
        if (AppendControl(shown, b))
            continue;
        // The five bytes Windows Western leaves undefined decode to C1 controls.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            AppendHex(shown, b);
        else
            shown += DecodeWindows1252(std::string_view(&c, 1));
    }
    return shown;
}

// Does the same for text that is already UTF-8. Other multi-byte characters pass through byte by
// byte, unchanged.
std::string VisibleUtf8(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (AppendControl(shown, b))
            continue;
        // C1 controls are two bytes in UTF-8, C2 80 to C2 9F.
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            AppendHex(shown, b);
            AppendHex(shown, next);
            // The second byte is already written, so the loop must not meet it again.
            ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

// Neither part is escaped, so a value that may hold a tab or line break has to be made visible
// first, or it would split the line.
void Line(std::ostream& out, const std::string& name, const std::string& value)
{
    out << name << '\t' << value << '\n';
}

bool TArguments::Has(const std::string& flag) const
{
    return std::find(Flags.begin(), Flags.end(), flag) != Flags.end();
}

// Nothing means the option was not given, which differs from one given with an empty value.
// ParseArguments refuses a second use, so the first match is the only one.
std::optional<std::string> TArguments::Value(const std::string& option) const
{
    for (const auto& [name, value] : Values)
        if (name == option)
            return value;
    return std::nullopt;
}

// Sorts words into plain words, flags and options with values. It stops at the first error and
// leaves the rest unread, so Error has to be looked at before anything else in the result.
TArguments ParseArguments(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                          const std::vector<std::string>& valued)
{
    TArguments parsed;
    const auto listed = [](const std::vector<std::string>& list, const std::string& word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The valued list is asked too because an option may start with a single dash: -o is an
        // option for export, but for a command that does not list it, it counts as a plain word.
        if (!word.starts_with("--") && !listed(valued, word)) {
            parsed.Words.push_back(word);
        } else if (listed(flags, word)) {
            parsed.Flags.push_back(word);
        } else if (listed(valued, word)) {
            if (i + 1 >= args.size()) {
                parsed.Error = word + " needs a value";
                break;
            }
            if (parsed.Value(word)) {
                parsed.Error = word + " is given twice";
                break;
            }
            // Whatever follows is taken as the value, even if it starts with dashes, so "--price
            // -5" gives "-5". Advancing `i` keeps the value from being read again as a word.
            parsed.Values.emplace_back(word, args[++i]);
        } else {
            parsed.Error = "Unknown option: " + word;
            break;
        }
    }
    return parsed;
}

int RunReport(const std::vector<std::string>& args, const TRegionalSettings& settings, std::ostream& out,
              std::ostream& err, IGraphPictures* pictures)
{
    // Naming TRegionalSource selects the overload below. The settings are captured by reference,
    // which holds because the source is used only during this call.
    return RunReport(args, TRegionalSource([&settings] { return settings; }), out, err, pictures);
}

int RunReport(const std::vector<std::string>& args, const TRegionalSource& regional, std::ostream& out,
              std::ostream& err, IGraphPictures* pictures)
{
    // Help counts only as the sole argument. It was asked for, so it goes to `out` and ends as a
    // normal result, unlike the same text after an error.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsageText;
        return Finish(out, err);
    }
    const auto usage = [&err](const std::string& why) { return UsageError(err, why); };
    if (args.empty())
        return usage("No command given");
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    struct TCommand {
        const char* Name;
        std::vector<std::string> Flags;
        std::vector<std::string> Valued;
        // How many plain words the command takes, both bounds included.
        std::size_t MinWords, MaxWords;
    };
    // An option missing from a command's row is refused as unknown, which is how export turns
    // --json away. Only future can do without a file, import needs exactly two, and SIZE_MAX
    // leaves portfolio without an upper limit.
    const TCommand commands[] = {
        {"ledger", {"--json"}, {}, 1, 1},
        {"check", {"--json"}, {}, 1, 1},
        {"stats", {"--json"}, {}, 1, 1},
        {"graph", {"--share-price", "--fund-value", "--json"}, {"--svg", "--png"}, 1, 1},
        {"rate", {"--json"}, {"--date", "--price"}, 1, 1},
        {"future", {"--json"}, {"--principle", "--rate", "--monthly", "--years"}, 0, 1},
        {"summary", {"--json"}, {"--date", "--price"}, 1, 1},
        {"taxes", {"--csv", "--iso-dates", "--json"}, {"--year"}, 1, 1},
        {"returns", {"--json"}, {"--date", "--price", "--benchmark"}, 1, 1},
        {"portfolio", {"--json"}, {"--date"}, 1, SIZE_MAX},
        {"import", {"--day-first", "--month-first", "--apply", "--opening-balance", "--transfers", "--json", "--replace-conflicts"},
         {"--format", "--symbol", "--account", "--mapping", "--opening-cost", "--prices", "--replace"}, 2, 2},
        {"export", {}, {"--format", "-o"}, 1, 1},
    };
    const auto found = std::find_if(std::begin(commands), std::end(commands),
                                    [&command](const TCommand& c) { return command == c.Name; });
    if (found == std::end(commands))
        return usage("Unknown command: " + command);
    const TArguments parsed = ParseArguments(rest, found->Flags, found->Valued);
    // Tested before the word counts, since parsing that stopped early may not have reached the
    // file name and would blame the wrong thing.
    if (!parsed.Error.empty())
        return usage(parsed.Error);
    if (parsed.Words.size() < found->MinWords)
        return usage(command + " needs a fund file");
    // The word at index MaxWords is the first one too many: "ledger a b" allows one, so Words[1],
    // "b", is named.
    if (parsed.Words.size() > found->MaxWords)
        return usage("Unexpected argument: " + parsed.Words[found->MaxWords]);

    // Handled ahead of the other commands because the next step reads the regional settings, which
    // check wants only for a failure.
    if (command == "check")
        return Check(parsed.Words[0], parsed.Has("--json"), regional, out, err);
    const TRegionalSettings settings = regional();
    if (command == "ledger")
        return Ledger(parsed.Words[0], parsed.Has("--json"), settings, out, err);
    if (command == "stats")
        return Stats(parsed, settings, out, err);
    if (command == "graph")
        return Graph(parsed, settings, out, err, pictures);
    if (command == "rate")
        return Rate(parsed, settings, out, err);
    if (command == "summary")
        return Summary(parsed, settings, out, err);
    if (command == "taxes")
        return Taxes(parsed, settings, out, err);
    if (command == "returns")
        return Returns(parsed, settings, out, err);
    if (command == "portfolio")
        return Portfolio(parsed, settings, out, err);
    if (command == "import")
        return Import(parsed, settings, out, err);
    if (command == "export")
        return Export(parsed, out, err);
    // Only future is left, as names outside the table were turned away above. A command added to
    // the table without a branch of its own would end up here.
    return Future(parsed, settings, out, err);
}

} // namespace sharetide
