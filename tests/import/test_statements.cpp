// Statements that other people's programs were tested with, tried when the
// folder holding them is there. Nothing of them is kept here.
#include "importtest.h"
#include "scratchfolder.h"

#include "model/fundio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace sharetide::import {
namespace {

using namespace testing;

std::filesystem::path Folder()
{
    const char* env = std::getenv("SHARETIDE_STATEMENTS");
    return env ? env : SHARETIDE_STATEMENTS;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a user would type to pick each security the rows name.
std::vector<std::string> Symbols(const TStatement& s)
{
    std::vector<std::string> out;
    std::set<std::string> keys;
    for (const TStatementRow& row : s.Rows)
        if (!row.Security.empty() && row.Kind != TRowKind::NotImportable && row.Kind != TRowKind::Ignored)
            keys.insert(row.Security);
    for (const std::string& key : keys) {
        std::string word = key;
        for (const TSecurity& sec : s.Securities) {
            if (sec.Key == key) {
                word = !sec.Ticker.empty() ? sec.Ticker : !sec.Cusip.empty() ? sec.Cusip : sec.Name;
                break;
            }
        }
        out.push_back(word);
    }
    if (out.empty())
        out.push_back({});
    return out;
}

class RealStatements : public sharetide::testing::TScratchFolderTest {
protected:
    RealStatements() : TScratchFolderTest("sharetide-real") {}

    void SetUp() override
    {
        if (!std::filesystem::is_directory(Folder()))
            GTEST_SKIP() << "no folder of real statements at " << Folder();
    }
};

TEST_F(RealStatements, EveryRowLandsInABucketAndASecondImportAddsNothing)
{
    std::size_t tried = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        const std::string name = entry.path().filename().string();
        const std::string ext = Lower(entry.path().extension().string());
        if (ext != ".ofx" && ext != ".qfx" && ext != ".qif" && ext != ".csv")
            continue;
        const TReadResult read = ReadStatement(Contents(entry.path().string()), name, {});
        if (!read.Ok()) {
            // The one CSV layout that needs a mapping file says so.
            EXPECT_EQ(ext, ".csv") << read.Error;
            EXPECT_NE(read.Error.find("mapping"), std::string::npos) << read.Error;
            continue;
        }
        ++tried;
        for (const std::string& symbol : Symbols(*read.Statement)) {
            TFund fund;
            const TImportPlan plan = Plan(*read.Statement, fund, symbol);
            std::size_t sum = 0;
            for (const std::size_t n : plan.Counts.ByBucket)
                sum += n;
            EXPECT_EQ(plan.Counts.Read, read.Statement->Rows.size()) << name;
            EXPECT_EQ(sum, plan.Counts.Read) << name << " " << symbol;
            ASSERT_TRUE(ApplyImport(plan, fund).Ok) << name;
            const std::string path = Path("fund.trx");
            ASSERT_TRUE(WriteFundFile(fund, path).Ok()) << name;
            TFund saved;
            ASSERT_TRUE(ReadFundFile(path, saved).Ok()) << name;
            const TImportPlan again = Plan(*read.Statement, saved, symbol);
            EXPECT_EQ(again.Counts.Of(TBucket::Add), 0u) << name << " " << symbol;
            EXPECT_EQ(again.Counts.Of(TBucket::Present), plan.Counts.Of(TBucket::Add)) << name << " " << symbol;
        }
    }
    EXPECT_GE(tried, 20u);
}

TEST_F(RealStatements, WhatTheyShow)
{
    // A reinvestment sent as an income and a stock purchase of one amount.
    const TImportPlan incomeAndPurchase = Plan(ReadPath(Folder(), "ofxparse__fidelity.ofx"), TFund(), "CLCT");
    EXPECT_EQ(incomeAndPurchase.Counts.Of(TBucket::Merged), 1u);
    // A dividend with tax withheld buys less than it paid: no pair, and why.
    const TImportPlan taxWithheld =
        Plan(ReadPath(Folder(), "beancount_reds_importers__etrade_09092023.QFX"), TFund(), "TSM");
    EXPECT_EQ(taxWithheld.Counts.Of(TBucket::Merged), 0u);
    EXPECT_TRUE(std::any_of(taxWithheld.Rows.begin(), taxWithheld.Rows.end(), [](const TListedRow& r) {
        return r.Detail.rfind("not paired: ", 0) == 0 && r.Detail.find("$82.34") != std::string::npos;
    }));
    // A position and the security list at one price on one day: one marker.
    const TStatement cusip = ReadPath(Folder(), "ledger-autosync__cusip.ofx");
    EXPECT_EQ(std::count_if(cusip.Rows.begin(), cusip.Rows.end(),
                            [](const TStatementRow& r) { return r.Kind == TRowKind::Mark; }),
              1);
    // Two holdings of one fund at two prices: two markers, one position.
    const TImportPlan twoPrices = Plan(ReadPath(Folder(), "ofxparse__vanguard.ofx"), TFund(), "VFIAX");
    ASSERT_TRUE(twoPrices.Position);
    EXPECT_NEAR(twoPrices.Position->StatementShares, 244.2, 1e-9);
    // Every record of the five funds' account is a row.
    const TStatement every = ReadPath(Folder(), "gnucash__every.qif");
    EXPECT_EQ(every.Rows.size(), 164u);
    // A long fund name matched by --symbol when the file has no security list.
    EXPECT_EQ(Plan(every, TFund(), "fid govt res").Counts.Of(TBucket::Ignored), 164u - 79u);
}

} // namespace
} // namespace sharetide::import
