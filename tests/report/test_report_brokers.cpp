// What brokers really send, on statements written for these tests (every
// fund, account, amount and date invented): each imported into a new fund
// with --apply, and the fund's summary checked figure by figure against the
// arithmetic done by hand in each case's comment.
#include "reporttest.h"

#include "calculators/summary.h"
#include "model/fund.h"
#include "model/fundio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace sharetide {
namespace {

using testing::LineOf;
using testing::Report;
using testing::TRun;

std::string Broker(const std::string& name)
{
    return std::string(SHARETIDE_BROKER_FIXTURES) + "/" + name;
}


class ReportBrokers : public testing::TReportTest {};

struct TCase {
    const char* Name;
    std::vector<std::string> Args;  // after the fund and the statement
    const char* Summary;            // the listing's count line
    std::vector<std::pair<std::string, std::string>> Rows;  // a row's start and its bucket and detail
    int Records;
    double Invested, Withdrawn, Cash, Reinvested, Shares;
};

TEST_F(ReportBrokers, EachStatementGivesTheFundItsOwnFigures)
{
    const TCase cases[] = {
        // A reinvested dividend sent as INCOME and REINVEST of one day and
        // amount: one reinvested distribution. Bought 100 x 10.00 = 1,000.00;
        // reinvested 25.00 / 10.00 = 2.5 shares; no cash paid out.
        {"repeated_income.ofx", {}, "Summary\tread 3\tadd 2\tpresent 0\tconflict 0\tmerged 1\tnot importable 0\tignored 0",
         {{"Row\t2\t", "merged\t03/28/24\tDIV\t$25.00\t\t\t\tpaid into row 3's reinvestment"}},
         2, 1000, 0, 0, 25, 102.5},
        // 0.15 paid and taken back on 04/15 add nothing; 12.00 is paid in
        // cash; a lone -2.00 reverses nothing and is refused. 50 x 20 = 1,000.
        {"reversed_income.ofx", {}, "Summary\tread 5\tadd 2\tpresent 0\tconflict 0\tmerged 0\tnot importable 1\tignored 2",
         {{"Row\t2\t", "ignored\t04/15/24\tDIV\t$0.15\t\t\t\treversed by row 3"},
          {"Row\t3\t", "ignored\t04/15/24\tDIV\t($0.15)\t\t\t\treverses row 2"},
          {"Row\t5\t", "not importable\t07/02/24\tDIV\t($2.00)\t\t\t\tINCOME DIV: a negative distribution that "
                       "reverses no distribution of the same kind and amount within a week"}},
         2, 1000, 0, 12, 0, 50},
        // One purchase of 600.03 = 100.01 + 150.01 + 350.01 on their day
        // reinvests all three at 10.00: 10.001 + 15.001 + 35.001 = 60.003
        // shares, the broker's; 100 + 60.003 = 160.003 held.
        {"shared_reinvestment.ofx", {},
         "Summary\tread 5\tadd 4\tpresent 0\tconflict 0\tmerged 1\tnot importable 0\tignored 0",
         {{"Row\t3\t", "add\t12/16/24\tSTCG\t$150.01\t10.000\t15.001\t\tpaired with row 5"},
          {"Row\t5\t", "merged\t12/16/24\tBUY\t$600.03\t10.000\t\t60.003\treinvests rows 2, 3, 4"}},
         4, 1000, 0, 0, 600.03, 160.003},
        // Funds filed as other securities: bought 40 x 25 = 1,000; the
        // 15.00 dividend reinvested four days later at 25 = 0.6 shares;
        // sold 10 x 26 = 260; the position's price a marker. The bond bought
        // is another security. 40 + 0.6 - 10 = 30.6, the position's.
        {"other_security.ofx", {"--symbol", "PRFX"},
         "Summary\tread 6\tadd 4\tpresent 0\tconflict 0\tmerged 1\tnot importable 0\tignored 1",
         {{"Row\t5\t", "ignored\t05/20/24\t\t$985.00\t\t\t\tanother security: 000000009 (BUYDEBT)"},
          {"Position\t", "30.600\t30.600\t0.000"}},
         4, 1000, 260, 0, 15, 30.6},
        // QIF with CR line ends: the Div beside the ReinvDiv of its day and
        // amount merges; 0.15 and -0.15 cancel. 100 x 10 = 1,000; 25 / 10 =
        // 2.5 reinvested shares.
        {"repeated_and_reversed_cr.qif", {},
         "Summary\tread 5\tadd 2\tpresent 0\tconflict 0\tmerged 1\tnot importable 0\tignored 2",
         {{"Row\t9\t", "merged\t03/28/24\tDIV\t$25.00\t\t\t\tpaid into row 14's reinvestment"}},
         2, 1000, 0, 0, 25, 102.5},
        // The newest-first layout's own words: "Qual Div Reinvest" is the
        // dividend its "Reinvest Shares" reinvests (30 / 12 = 2.5 shares),
        // the 4.00 "Non-Qualified Div" is taken back, "Pr Yr Cash Div" 1.50
        // is cash, a split is refused by name and a wire as unknown.
        {"newest_first_words.csv", {},
         "Summary\tread 10\tadd 3\tpresent 0\tconflict 0\tmerged 1\tnot importable 2\tignored 4",
         {{"Row\t3\t", "add\t06/28/24\tDIV\t$30.00\t12.000\t2.500\t\tpaired with row 4"},
          {"Row\t8\t", "not importable\t03/15/24\t\t\t\t\t\t\"Stock Split\" is not a transaction of a fund"},
          {"Row\t9\t", "not importable\t02/20/24\t\t$100.00\t\t\t\tunknown action \"Wire Funds\""}},
         3, 1000, 0, 1.5, 30, 102.5},
        // Fees: 200 x 30.00 = 6,000.00 bought for 6,004.95, and 100 x
        // 32.3944 = 3,239.44 sold for 3,239.37. The fund keeps the cash and
        // the broker's shares, at 6,004.95 / 200 = 30.02475 and 32.3937.
        {"fees.ofx", {}, "Summary\tread 2\tadd 2\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 0",
         {{"Row\t2\t", "add\t09/10/24\tSELL\t$3,239.37\t32.394\t100.000\t100.000\ta fee of $0.07: 100.000 shares at "
                       "32.394 are $3,239.44; the price stored is the cash per share"}},
         2, 6004.95, 3239.37, 0, 0, 100},
        // Two accounts: the one named is taken, the other's rows ignored.
        // Bought 20 x 12.50 = 250.00, sold 5 x 13.00 = 65.00; 15 held.
        {"two_accounts.ofx", {"--account", "222000222"},
         "Summary\tread 4\tadd 2\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 2",
         {{"Row\t1\t", "ignored\t01/10/24\tBUY\t$1,000.00\t10.000\t\t100.000\tanother account: 111000111"}},
         2, 250, 65, 0, 0, 15},
        // A statement of the last months: it sells 30 shares, buys 10, and
        // its position is 130, so the fund lacks 130 - (10 - 30) = 150
        // shares before its first row. The opening balance buys them on
        // 09/30/24 at the first price given, 150 x 20.00 = 3,000.00;
        // invested 3,000.00 + 210.00 = 3,210.00.
        {"partial_statement.ofx", {"--opening-balance"},
         "Summary\tread 3\tadd 3\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 0",
         {{"Opening\t", "add\t09/30/24\t150.000\t$3,000.00\tthe statement's position is 150.000 shares more than "
                        "the fund will hold"},
          {"Position\t", "130.000\t130.000\t0.000"}},
         4, 3210, 600, 0, 0, 130},
        // The cost the user knows: 2,500.00 for the 150 shares, at 2,500 /
        // 150 = 16.6667 a share, the shares still exactly 150; invested
        // 2,500.00 + 210.00 = 2,710.00.
        {"partial_statement.ofx", {"--opening-balance", "--opening-cost", "2500"},
         "Summary\tread 3\tadd 3\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 0",
         {{"Opening\t", "add\t09/30/24\t150.000\t$2,500.00\tthe statement's position is 150.000 shares more than "
                        "the fund will hold"}},
         4, 2710, 600, 0, 0, 130},
        // Shares moved in (100 at 10.00) and 20 sold at 12.00: with
        // --transfers the move is a purchase of 100 x 10 = 1,000.00; 80 held.
        {"share_transfer.qif", {"--transfers"},
         "Summary\tread 2\tadd 2\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 0", {}, 2, 1000, 240,
         0, 0, 80},
        // Without it the move stays not importable, and the 100 shares the
        // statement holds are the opening balance the day before, at its
        // first price: 100 x 10.00 = 1,000.00.
        {"share_transfer.qif", {"--opening-balance"},
         "Summary\tread 2\tadd 1\tpresent 0\tconflict 0\tmerged 0\tnot importable 1\tignored 0",
         {{"Opening\t", "add\t01/09/24\t100.000\t$1,000.00\tthe statement moves in 100.000 shares by transfers the "
                        "fund does not take"},
          {"Row\t2\t", "not importable\t01/10/24\t\t$1,000.00\t10.000\t\t100.000\tShrsIn: shares moved in without "
                        "money (taken as a purchase with --transfers)"}},
         2, 1000, 240, 0, 0, 80},
        // Semicolons and decimal commas, as the mapping says: 1.000,00 is
        // 1,000.00 at 10,00 = 100 shares; 12,50 paid in cash.
        {"semicolon.csv", {"--mapping", Broker("semicolon.mapping")},
         "Summary\tread 2\tadd 2\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 0", {}, 2, 1000, 0, 12.5,
         0, 100},
        // No decimal mark named: the points of the amounts decide it, so
        // 1.5 is one and a half, not 15. 1,000.50 / 10.005 = 100 shares.
        {"dot_decimals.csv", {"--mapping", Broker("dot_decimals.mapping")},
         "Summary\tread 2\tadd 2\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 0", {}, 2, 1000.5, 0,
         1.5, 0, 100},
    };
    int made = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string fund = Path(std::to_string(++made) + ".trx");
        std::vector<std::string> args = {"import", fund, Broker(c.Name)};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        args.push_back("--apply");
        const TRun run = Report(args);
        ASSERT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(LineOf(run.Out, "Summary"), c.Summary) << run.Out;
        for (const auto& [start, rest] : c.Rows)
            EXPECT_EQ(LineOf(run.Out, start), start + rest);
        TFund saved;
        ASSERT_TRUE(ReadFundFile(fund, saved).Ok());
        ASSERT_EQ(saved.Count(), c.Records);
        std::vector<TTransaction> records;
        for (int i = 0; i < saved.Count(); ++i)
            records.push_back(saved.Item(i));
        const double date = DefaultSummaryDate(records);
        const TFundSummary summary = ComputeSummary(records, date, PriceOn(records, date).value_or(0), false);
        EXPECT_NEAR(summary.Invested, c.Invested, 0.005);
        EXPECT_NEAR(summary.Withdrawn, c.Withdrawn, 0.005);
        EXPECT_NEAR(summary.CashDistributions, c.Cash, 0.005);
        EXPECT_NEAR(summary.ReinvestedDistributions, c.Reinvested, 0.005);
        EXPECT_NEAR(summary.Shares, c.Shares, 0.0005);

        // The same statement again adds nothing.
        args.pop_back();
        const TRun again = Report(args);
        EXPECT_EQ(again.Code, 0) << again.Err;
        EXPECT_NE(LineOf(again.Out, "Summary").find("\tadd 0\t"), std::string::npos) << again.Out;
    }
}

// Several accounts and none chosen: refused, naming them. A new fund takes
// the chosen account's number, which then chooses it.
TEST_F(ReportBrokers, SeveralAccountsAreChosenAmongNeverMerged)
{
    const std::string fund = Path("accounts.trx");
    const TRun none = Report({"import", fund, Broker("two_accounts.ofx"), "--apply"});
    EXPECT_EQ(none.Code, 1);
    EXPECT_NE(none.Err.find("two_accounts.ofx: The statement holds 2 accounts (111000111, 222000222) and none is "
                            "named to import; name one with --account"),
              std::string::npos)
        << none.Err;
    EXPECT_FALSE(std::filesystem::exists(fund));

    const TRun chosen = Report({"import", fund, Broker("two_accounts.ofx"), "--account", "111000111", "--apply"});
    ASSERT_EQ(chosen.Code, 0) << chosen.Err;
    TFund saved;
    ASSERT_TRUE(ReadFundFile(fund, saved).Ok());
    EXPECT_EQ(saved.Info.AccountNumber.Text(), "111000111");
    EXPECT_EQ(saved.Info.Symbol.Text(), "LVIX");
    const TRun again = Report({"import", fund, Broker("two_accounts.ofx")});
    EXPECT_EQ(again.Code, 0) << again.Err;
    EXPECT_EQ(LineOf(again.Out, "Summary"),
              "Summary\tread 4\tadd 0\tpresent 2\tconflict 0\tmerged 0\tnot importable 0\tignored 2");
}

// What cannot be read right is refused whole, naming the file and why; a
// run that adds nothing writes no fund.
TEST_F(ReportBrokers, StatementsThatCannotBeReadRightAreRefused)
{
    struct TRefusal {
        const char* Name;
        std::vector<std::string> Args;
        int Code;
        const char* Says;
    };
    // A statement of share transfers only: read, listed, and nothing to add.
    const std::string nothing = Path("nothing.qif");
    {
        std::ofstream file(nothing);
        file << "!Type:Invst\nD1/10/24\nNShrsIn\nYLVIX\nQ10\n^\n";
    }
    // Statements read whole in which no record is found.
    const std::string empty = Path("empty.ofx");
    {
        std::ofstream file(empty);
        file << "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><DTASOF>20241231"
                "<INVTRANLIST><DTSTART>20240101<DTEND>20241231</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS>"
                "</INVSTMTMSGSRSV1></OFX>\n";
    }
    const std::string bank = Path("bank.qif");
    {
        std::ofstream file(bank);
        file << "!Type:Bank\r\nD1/10/24\r\nT-25.00\r\n^\r\n";
    }
    const TRefusal cases[] = {
        {"no record", {empty}, 1, "empty.ofx: no transaction, price or position is found in the statement"},
        {"a bank register only", {bank}, 1, "bank.qif: no transaction, price or position is found in the statement"},
        {"cut short", {Broker("cut_short.ofx")}, 1, "cut_short.ofx, line 23: the statement ends before <OFX> is closed"},
        {"a comma mark for points", {Broker("dot_decimals.csv"), "--mapping", Broker("dot_decimals_as_commas.mapping")},
         1, "dot_decimals.csv, line 2, column \"Sum\": \"1000.50\" is not a number"},
        {"nothing to add", {nothing}, 0, "Nothing to add; no fund file written"},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string fund = Path("refused.trx");
        std::vector<std::string> args = {"import", fund};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        args.push_back("--apply");
        const TRun run = Report(args);
        EXPECT_EQ(run.Code, c.Code) << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(fund));
    }
}

} // namespace
} // namespace sharetide
