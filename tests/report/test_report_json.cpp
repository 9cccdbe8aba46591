// The --json documents hold the text form's figures, and --date reads ISO
// dates besides the regional form.
#include "reporttest.h"

#include "model/formats.h"
#include "records.h"
#include "regional.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace sharetide {
namespace {

using testing::Day;
using testing::MakeTransaction;
using testing::Report;
using testing::TRun;
using TJson = nlohmann::json;

class ReportJson : public testing::TReportTest {};

// Takes the arguments by value so that --json can be added to its own copy. The exit code is only
// expected, not asserted, because gtest's ASSERT macros need a function returning void; text that
// is not JSON makes parse throw, which fails the test.
TJson JsonOf(std::vector<std::string> args)
{
    args.push_back("--json");
    const TRun run = Report(args);
    EXPECT_EQ(run.Code, 0) << run.Err;
    return TJson::parse(run.Out);
}

// The text form's "name<TAB>value" lines.
std::map<std::string, std::string> TextLines(const std::vector<std::string>& args)
{
    // Keyed by the text before the first tab. Further tabs stay in the value, so a line with two
    // amounts gives both, joined by a tab.
    std::map<std::string, std::string> lines;
    std::istringstream in(Report(args).Out);
    // Lines without a tab are passed over, and emplace keeps the first of several lines with one
    // name.
    for (std::string line; std::getline(in, line);)
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos)
            lines.emplace(line.substr(0, tab), line.substr(tab + 1));
    return lines;
}

// Writes a number of the document as the text form does, in the default regional settings. A null
// would make get throw, so callers with optional figures test for null first.
std::string Money(const TJson& value)
{
    return FormatMoney(value.get<double>(), TRegionalSettings{});
}

// As Money, for shares at three decimals and rates at one.
std::string Fixed(const TJson& value, int decimals)
{
    return FormatFixed(value.get<double>(), decimals, TRegionalSettings{});
}

// Each figure of the text form, made again from the document's number.
TEST_F(ReportJson, TheDocumentsHoldTheTextFormsFigures)
{
    // Each block below runs a command as text and with --json, and builds the text again from the
    // document. Comparing the strings, not the numbers, puts both through the same rounding.
    const std::string sample = SHARETIDE_SAMPLE;
    {
        SCOPED_TRACE("stats");
        const auto text = TextLines({"stats", sample});
        const TJson json = JsonOf({"stats", sample});
        EXPECT_EQ(json["name"], text.at("Name:"));
        EXPECT_EQ(Money(json["total_buys"]), text.at("Total Buys:"));
        EXPECT_EQ(Money(json["total_sells"]), text.at("Total Sells:"));
        // The text has both amounts on one line; TextLines keeps them as one value with the tab
        // between.
        EXPECT_EQ(Money(json["dividends"]["reinvested"]) + "\t" + Money(json["dividends"]["cash"]),
                  text.at("Dividends:"));
        EXPECT_EQ(Money(json["totals"]["reinvested"]) + "\t" + Money(json["totals"]["cash"]), text.at("Totals:"));
        EXPECT_EQ(Money(json["cost_per_share"]), text.at("Cost per Share:"));
    }
    {
        SCOPED_TRACE("summary");
        const std::vector<std::string> args = {"summary", sample, "--date", "12/31/1995"};
        const auto text = TextLines(args);
        const TJson json = JsonOf(args);
        EXPECT_EQ(json["date"], "1995-12-31");
        EXPECT_EQ(Fixed(json["shares"], 3), text.at("Shares"));
        for (const auto& [key, name] : std::vector<std::pair<std::string, std::string>>{
                 {"share_price", "Share Price"}, {"value", "Value"}, {"invested", "Invested"},
                 {"withdrawn", "Withdrawn"}, {"cost_basis", "Cost Basis"}, {"realised_gain", "Realised Gain"},
                 {"unrealised_gain", "Unrealised Gain"}, {"total_return", "Total Return"}})
            EXPECT_EQ(Money(json[key]), text.at(name)) << key;
        // The document's rate is already in percent: 7.5 would read "7.5%", with no factor of 100.
        EXPECT_EQ(Fixed(json["effective_interest_rate"], 1) + "%", text.at("Effective Interest Rate"));
        EXPECT_EQ(json["sales"].size(), 1u);
        // The gain is the last field of the Sale line, so it is cut out after the last tab. With a
        // single sale, the first Sale line kept by TextLines is the right one.
        EXPECT_EQ(Money(json["sales"][0]["gain"]), text.at("Sale").substr(text.at("Sale").rfind('\t') + 1));
    }
    {
        SCOPED_TRACE("an old price");
        // The price used for this date is of 1 March, so both forms must say how old it is.
        const std::vector<std::string> args = {"summary", sample, "--date", "1996-06-30"};
        const TJson json = JsonOf(args);
        EXPECT_EQ(TextLines(args).at("Old price"),
                  "price of " + FormatDateShort(Day(1996, 3, 1), TRegionalSettings{}) + ", "
                      + std::to_string(json["old_price"]["days_old"].get<int>()) + " days old");
        // 1 March to 30 June 1996: 30 + 30 + 31 + 30 days.
        EXPECT_EQ(json["old_price"]["days_old"], 121);
        EXPECT_EQ(json["old_price"]["price_date"], "1996-03-01");
        EXPECT_TRUE(JsonOf({"summary", sample})["old_price"].is_null());
    }
    {
        SCOPED_TRACE("returns");
        std::istringstream text(Report({"returns", sample, "--benchmark", sample}).Out);
        const TJson json = JsonOf({"returns", sample, "--benchmark", sample});
        std::vector<std::string> periods;
        for (std::string line; std::getline(text, line);)
            if (line.starts_with("Period\t"))
                periods.push_back(line);
        // Asserted, because the loop below uses one index for both lists.
        ASSERT_EQ(periods.size(), json["periods"].size());
        // A rate that does not exist is null in the document and an empty field in the text.
        const auto percent = [](const TJson& value) {
            return value.is_null() ? std::string() : Fixed(value, 1) + "%";
        };
        for (std::size_t i = 0; i < periods.size(); ++i) {
            const TJson& p = json["periods"][i];
            // The whole line is rebuilt, so the order of fields and the empty ones count too. The
            // document's dates are cut by position: "1995-12-31" gives 1995 from 0, 12 from 5 and
            // 31 from 8.
            EXPECT_EQ(periods[i], "Period\t" + p["period"].get<std::string>() + "\t"
                                      + FormatDateShort(Day(std::stoi(p["from"].get<std::string>().substr(0, 4)),
                                                            std::stoi(p["from"].get<std::string>().substr(5, 2)),
                                                            std::stoi(p["from"].get<std::string>().substr(8, 2))),
                                                        TRegionalSettings{})
                                      + "\t"
                                      + FormatDateShort(Day(std::stoi(p["to"].get<std::string>().substr(0, 4)),
                                                            std::stoi(p["to"].get<std::string>().substr(5, 2)),
                                                            std::stoi(p["to"].get<std::string>().substr(8, 2))),
                                                        TRegionalSettings{})
                                      + "\t" + percent(p["time_weighted"]) + "\t" + percent(p["time_weighted_a_year"])
                                      + "\t" + percent(p["money_weighted_a_year"]) + "\t" + percent(p["benchmark"]));
        }
        EXPECT_EQ(json["benchmark"]["file"], sample);
    }
    {
        SCOPED_TRACE("taxes");
        // The lines are read in order: one sale, then a line for each distribution year. A missing
        // or extra line before these would shift the comparison and fail.
        std::istringstream text(Report({"taxes", sample}).Out);
        const TJson json = JsonOf({"taxes", sample});
        std::string line;
        ASSERT_TRUE(std::getline(text, line));
        const TJson& sale = json["sales"][0];
        // The dates are fixed here and not taken from the document, so they check the text on its
        // own.
        EXPECT_EQ(line, "Sale\t" + FormatDateShort(Day(1995, 8, 21), TRegionalSettings{}) + "\t"
                            + sale["term"].get<std::string>() + "\t" + Fixed(sale["shares"], 3) + "\t"
                            + FormatDateShort(Day(1993, 1, 15), TRegionalSettings{}) + "\t" + Money(sale["proceeds"])
                            + "\t" + Money(sale["basis"]) + "\t" + Money(sale["gain"]));
        EXPECT_EQ(sale["date_sold"], "1995-08-21");
        EXPECT_EQ(sale["acquired"], "1993-01-15");
        for (const TJson& d : json["distributions"]) {
            ASSERT_TRUE(std::getline(text, line));
            EXPECT_EQ(line, "Distributions\t" + std::to_string(d["year"].get<int>()) + "\t" + Money(d["ordinary"])
                                + "\t" + Money(d["capital_gain"]));
        }
        EXPECT_EQ(Report({"taxes", sample, "--json", "--csv"}).Code, 2);
    }
    {
        SCOPED_TRACE("rate");
        const auto text = TextLines({"rate", sample});
        const TJson json = JsonOf({"rate", sample});
        // A share price is given with three decimals here, where summary shows it as money.
        EXPECT_EQ(Fixed(json["share_price"], 3), text.at("Share Price"));
        EXPECT_EQ(Money(json["fund_value"]), text.at("Fund Value"));
        EXPECT_EQ(json["iterations"].get<int>(), std::stoi(text.at("Iterations")));
        EXPECT_EQ(Fixed(json["effective_interest_rate"], 1) + "%", text.at("Effective Interest Rate"));
        EXPECT_EQ(Money(json["fund_value_at_rate"]), text.at("Fund Value at Rate"));
    }
    {
        SCOPED_TRACE("import");
        const std::string statement = Path("sample.qif");
        // The sample is exported and read back against itself, so each of its 63 records must be
        // found present and none is new. Asserted, since without the statement the rest says
        // nothing.
        ASSERT_EQ(Report({"export", sample, "--format", "qif", "-o", statement}).Code, 0);
        std::istringstream text(Report({"import", sample, statement}).Out);
        const TJson json = JsonOf({"import", sample, statement});
        std::string line;
        for (const TJson& row : json["rows"]) {
            ASSERT_TRUE(std::getline(text, line));
            EXPECT_TRUE(line.starts_with("Row\t" + std::to_string(row["source"].get<int>()) + "\t"
                                         + row["bucket"].get<std::string>() + "\t"))
                << line;
            if (!row["price"].is_null()) {
                // The price is looked for between tabs, so that it matches a whole field and not
                // part of a longer number.
                EXPECT_NE(line.find("\t" + Fixed(row["price"], 3) + "\t"), std::string::npos) << line;
            }
        }
        // Coming right after the loop, the summary also shows that the text has no more rows than
        // the document.
        ASSERT_TRUE(std::getline(text, line));
        EXPECT_EQ(line, "Summary\tread 63\tadd 0\tpresent 63\tconflict 0\tmerged 0\tnot importable 0\tignored 0");
        EXPECT_EQ(json["summary"]["present"], 63);
        EXPECT_EQ(json["summary"]["read"], 63);
        // Without --apply nothing was added, so the document has nothing to tell here.
        EXPECT_TRUE(json["added"].is_null());
    }
    {
        SCOPED_TRACE("ledger");
        std::istringstream text(Report({"ledger", sample}).Out);
        const TJson json = JsonOf({"ledger", sample});
        std::string line;
        std::getline(text, line);  // the titles
        for (const TJson& row : json["rows"]) {
            ASSERT_TRUE(std::getline(text, line));
            std::string made = FormatDateShort(Day(std::stoi(row["date"].get<std::string>().substr(0, 4)),
                                                   std::stoi(row["date"].get<std::string>().substr(5, 2)),
                                                   std::stoi(row["date"].get<std::string>().substr(8, 2))),
                                               TRegionalSettings{});
            made += "\t" + row["type"].get<std::string>();
            // Missing amounts, prices, shares and values are null and leave their field empty; the
            // tab stays, so the columns hold.
            for (const char* key : {"amount", "share_price"})
                made += "\t" + (row[key].is_null() ? std::string() : Money(row[key]));
            made += "\t" + (row["shares"].is_null() ? std::string() : Fixed(row["shares"], 3));
            made += "\t" + Fixed(row["total_shares"], 3);
            made += "\t" + (row["fund_value"].is_null() ? std::string() : Money(row["fund_value"]));
            // Ledger lines end in CR LF. getline takes off only the LF, so the CR is still at the
            // end of line.
            EXPECT_EQ(made + "\r", line);
        }
    }
}

// 0.10 + 0.20 is 0.30000000000000004 in binary; the document says 0.3, as
// the text says $0.30.
TEST_F(ReportJson, MoneyIsTheDecimalTheTextShows)
{
    TFund fund;
    // One byte for the accented e here; JSON is UTF-8, so the document must hold it as the two
    // bytes C3 A9.
    fund.Info.Name.SetText("Caf\xe9");
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 1), 0.10, 10, 0.01));
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 2), 0.20, 10, 0.02));
    const TRun run = Report({"stats", Write("cents.trx", fund), "--json"});
    // The comma ends the number in the search, so 0.30000000000000004 cannot pass for 0.3.
    EXPECT_NE(run.Out.find("\"total_buys\": 0.3,"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\"name\": \"Caf\xc3\xa9\""), std::string::npos) << run.Out;
}

// ISO dates read in every locale; the regional form is month first also
// where the locale writes the day first.
TEST_F(ReportJson, DatesReadAsIsoOrRegionalMonthFirst)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 1), 1000, 10, 100));
    fund.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 12, 31), 0, 11, 0));
    const std::string path = Write("dates.trx", fund);
    // 03.01.1996 is the telling one: day first it would be 3 January, and it must be 1 March. The
    // refused ones have too many digits, too few, a day that does not exist or the wrong separator
    // for the locale.
    const struct {
        const char* Name;
        TRegionalSettings Settings;
        const char* Date;
        const char* Read;  // nullptr: a usage error
    } cases[] = {
        {"ISO", TRegionalSettings{}, "1996-03-01", "1996-03-01"},
        {"ISO, one-digit month and day", TRegionalSettings{}, "1996-3-1", "1996-03-01"},
        {"ISO in a European locale", testing::European(), "1996-03-01", "1996-03-01"},
        {"regional", TRegionalSettings{}, "03/01/1996", "1996-03-01"},
        {"European: month first", testing::European(), "03.01.1996", "1996-03-01"},
        {"ISO, no such day", TRegionalSettings{}, "1996-02-30", nullptr},
        {"ISO, a five-digit year", TRegionalSettings{}, "19960-03-01", nullptr},
        {"ISO, a three-digit month", TRegionalSettings{}, "1996-003-01", nullptr},
        {"ISO, cut short", TRegionalSettings{}, "1996-03-", nullptr},
        {"dashes in a European locale", testing::European(), "03-01-1996", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char* command : {"summary", "rate", "returns"}) {
            // RunReport is called directly because these cases need their own regional settings,
            // which Report is not given.
            std::ostringstream out, err;
            const int code = RunReport({command, path, "--date", c.Date, "--json"}, c.Settings, out, err);
            if (!c.Read) {
                EXPECT_EQ(code, 2);
                // The message repeats the date as typed; more text may follow it.
                EXPECT_TRUE(err.str().starts_with("--date does not read as a date: " + std::string(c.Date) + "\n"))
                    << err.str();
                continue;
            }
            EXPECT_EQ(code, 0) << err.str();
            // Whatever form was typed, the document gives ISO with two-digit month and day.
            EXPECT_EQ(TJson::parse(out.str())["date"], c.Read) << command;
        }
    }
    std::ostringstream out, err;
    ASSERT_EQ(RunReport({"portfolio", path, "--date", "1995-06-30", "--json"}, TRegionalSettings{}, out, err), 0);
    EXPECT_EQ(TJson::parse(out.str())["date"], "1995-06-30");
}

} // namespace
} // namespace sharetide
