/*
 * Checks the fund's list of transactions and the two functions that complete and check a single
 * transaction. The list stays in date order through adding and replacing, and a record keeps its
 * address while it moves, so the tests hold pointers and follow them with IndexOf. A date written
 * through such a pointer doesn't move the record until SortByDate is called. Two separate signals
 * of change are tested: Modified, which the tests clear by hand, and Revision, a number that must
 * never repeat. Amounts are six-byte reals, so expected values are often rounded with Round48
 * before they are compared.
 */
#include "model/fund.h"

#include "model/streams.h"
#include "records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace sharetide {
namespace {

using testing::Day;
using testing::MakeTransaction;

// A new fund already carries its signature, version and reserved word, and creating it is no edit,
// so Modified starts false.
TEST(Fund, NewFundIsEmpty)
{
    const TFund fund;
    EXPECT_EQ(fund.Count(), 0);
    EXPECT_EQ(fund.TotalShares().ToDouble(), 0.0);
    EXPECT_FALSE(fund.Modified);
    EXPECT_TRUE(fund.FileName.empty());
    EXPECT_EQ(fund.Signature.Text(), "Fundoscope");
    EXPECT_EQ(fund.Version, 1.0f);
    EXPECT_EQ(fund.ReservedWord, 1);
    EXPECT_EQ(fund.Info, TFundInfo{});
    EXPECT_EQ(fund.Info.FundType, 0);
}

TEST(Fund, BadPositionsAreListErrors)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 1), 100, 10, 10));
    // Adding has set the mark. It is cleared so that the check at the end shows that a refused
    // deletion doesn't set it.
    fund.Modified = false;
    // The fund holds one record, so 1 is the first position past the end, the edge most easily let
    // through.
    for (int position : {-1, 1, 1000}) {
        SCOPED_TRACE(position);
        EXPECT_THROW(fund.Item(position), EListError);
        EXPECT_THROW(fund.DeleteTransaction(position), EListError);
    }
    EXPECT_EQ(fund.Count(), 1);
    EXPECT_FALSE(fund.Modified);
    try {
        fund.Item(5);
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds");
    }
}

// The fund is filled in ascending order up to its limit. The refused record is older than the rest
// and would land at position 0 if it were let in, so the date found there shows that the list was
// left alone.
TEST(Fund, FullFundRefusesTheNextRecord)
{
    TFund fund;
    for (int i = 0; i < TFund::kMaxCount; ++i)
        fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 1) + i, 100, 10, 10));
    EXPECT_THROW(fund.AddTransaction(MakeTransaction(ttBuy, Day(1990, 1, 1), 1, 1, 1)), EListError);
    EXPECT_EQ(fund.Count(), TFund::kMaxCount);
    EXPECT_EQ(fund.Item(0).Date, Day(1995, 1, 1));
}

TEST(Fund, TotalSharesFollowsTheTypeRules)
{
    struct Row {
        const char* name;
        std::vector<TTransaction> records;
        double total;
    };
    const double d = Day(1995, 1, 5);
    // Purchases add shares and sales take them away without stopping at zero: 100 - 150 is -50.
    // Income counts when its reinvested flag is anything but 0, so 2 counts like 1. Markers and
    // unknown codes add nothing, even with a share count and the flag set.
    const Row rows[] = {
        {"buy 100 then sell 150 is negative",
         {MakeTransaction(ttBuy, d, 1000, 10, 100), MakeTransaction(ttSell, d + 1, 1500, 10, 150)}, -50},
        {"reinvested dividend counts", {MakeTransaction(ttDividend, d, 105, 10, 10.5, 1)}, 10.5},
        {"cash dividend never counts whatever its shares", {MakeTransaction(ttDividend, d, 105, 10, 10.5, 0)}, 0},
        {"reinvested flag 2 counts as reinvested", {MakeTransaction(ttLongTermCG, d, 105, 10, 10.5, 2)}, 10.5},
        {"short term gain reinvested", {MakeTransaction(ttShortTermCG, d, 20, 10, 2, 1)}, 2},
        {"marker never counts", {MakeTransaction(ttNAVMarker, d, 0, 13, 99, 1)}, 0},
        {"unknown code never counts", {MakeTransaction(9, d, 100, 10, 10, 1)}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TFund fund;
        for (const auto& t : row.records)
            fund.AddTransaction(t);
        EXPECT_EQ(fund.TotalShares().ToDouble(), row.total);
    }
}

TEST(Fund, TotalIsRoundedAfterEveryStep)
{
    // 0.1 + 0.2 in six-byte steps differs from the same sum in doubles.
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, 1000, 1, 1, 0.1));
    fund.AddTransaction(MakeTransaction(ttBuy, 1001, 1, 1, 0.2));
    // The two rounded values are added as long double, which leaves the rounding of the sum to the
    // outer Round48, the same step the fund takes after each record.
    const double expected = Round48(static_cast<long double>(Round48(0.1)) + Round48(0.2));
    EXPECT_EQ(fund.TotalShares().ToDouble(), expected);
}

// The three types on one date show that the type has no say in the order. The record ten days
// older goes in front and pushes the others up by one, and the last one added on the shared date
// goes behind them all.
TEST(Fund, AddingKeepsDateOrderAndEntryOrderWithinADate)
{
    TFund fund;
    const double d = Day(1996, 6, 1);
    auto* a = fund.AddTransaction(MakeTransaction(ttBuy, d, 1, 1, 1));
    auto* b = fund.AddTransaction(MakeTransaction(ttSell, d, 2, 1, 2));
    auto* c = fund.AddTransaction(MakeTransaction(ttDividend, d, 3, 1, 3));
    auto* early = fund.AddTransaction(MakeTransaction(ttBuy, d - 10, 4, 1, 4));
    auto* same = fund.AddTransaction(MakeTransaction(ttBuy, d, 5, 1, 5));
    ASSERT_EQ(fund.Count(), 5);
    EXPECT_EQ(fund.IndexOf(early), 0);
    EXPECT_EQ(fund.IndexOf(a), 1);
    EXPECT_EQ(fund.IndexOf(b), 2);
    EXPECT_EQ(fund.IndexOf(c), 3);
    EXPECT_EQ(fund.IndexOf(same), 4);
    TTransaction stranger;
    // IndexOf looks for the object itself and gives -1 for one the fund doesn't hold.
    EXPECT_EQ(fund.IndexOf(&stranger), -1);
}

TEST(Fund, ModifiedMarks)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, 1000, 1, 1, 1));
    EXPECT_TRUE(fund.Modified) << "adding in last place exchanges nothing but still marks";
    // Cleared by hand, so that the next check sees only what the sort does.
    fund.Modified = false;
    fund.SortByDate();
    EXPECT_FALSE(fund.Modified) << "a sort that changes nothing does not mark";
    fund.DeleteTransaction(0);
    EXPECT_EQ(fund.Count(), 0);
    EXPECT_TRUE(fund.Modified);
}

TEST(Fund, EditedRecordMovesAsItselfAndSortMarks)
{
    TFund fund;
    auto* first = fund.AddTransaction(MakeTransaction(ttBuy, 1000, 1, 1, 1));
    auto* second = fund.AddTransaction(MakeTransaction(ttBuy, 2000, 2, 1, 2));
    auto* third = fund.AddTransaction(MakeTransaction(ttBuy, 3000, 3, 1, 3));
    fund.Modified = false;

    // Writing the date leaves the list as 4000, 2000, 3000. The sort then has to carry the first
    // record past both others.
    first->Date = 4000;
    fund.SortByDate();
    EXPECT_TRUE(fund.Modified);
    EXPECT_EQ(fund.IndexOf(second), 0);
    EXPECT_EQ(fund.IndexOf(third), 1);
    EXPECT_EQ(fund.IndexOf(first), 2);
    // The amount of 1 shows that the record's content went along with its address.
    EXPECT_EQ(fund.Item(2).DollarAmount.ToDouble(), 1.0);

    // An edit to a date shared by others keeps its earlier place among
    // them, and a sort that moves nothing leaves the mark alone.
    second->Date = 3000;
    fund.Modified = false;
    fund.SortByDate();
    EXPECT_FALSE(fund.Modified);
    EXPECT_EQ(fund.IndexOf(second), 0);
    EXPECT_EQ(fund.IndexOf(third), 1);

    // Moving the last record back among equal dates puts it after them.
    first->Date = 3000;
    // Before the sort the list reads 5000, 3000, 3000 for second, third and first. Only second has
    // to move, and third and first, now equal, keep the order they had.
    second->Date = 5000;
    fund.SortByDate();
    EXPECT_TRUE(fund.Modified);
    EXPECT_EQ(fund.IndexOf(third), 0);
    EXPECT_EQ(fund.IndexOf(first), 1);
    EXPECT_EQ(fund.IndexOf(second), 2);
}

TEST(Fund, ReplacingKeepsTheRecordObjectAndSaysWhereItWent)
{
    struct Row {
        const char* name;
        int position;
        double newDate;
        int expected;  // where the record goes, by the neighbour exchange
    };
    // Dates 1000, 2000, 2000, 3000: positions 0 to 3.
    const Row rows[] = {
        {"first to the last date goes after it", 0, 4000, 3},
        {"first to a shared date stays before the records of it", 0, 2000, 0},
        {"last to a shared date stays after the records of it", 3, 2000, 3},
        {"last to the earliest place", 3, 500, 0},
        {"unchanged date stays", 1, 2000, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TFund fund;
        for (const double date : {1000.0, 2000.0, 2000.0, 3000.0})
            fund.AddTransaction(MakeTransaction(ttBuy, date, date / 1000, 1, 1));
        fund.Modified = false;
        // The address is kept to show that Replace writes into the existing record and doesn't put
        // a new one in its place; pointers held elsewhere stay good.
        const TTransaction* object = &fund.Item(row.position);
        TTransaction edited = *object;
        edited.Date = row.newDate;
        edited.DollarAmount = Real48::FromValue(77);
        EXPECT_EQ(fund.Replace(row.position, edited), row.expected);
        EXPECT_EQ(&fund.Item(row.expected), object);
        EXPECT_EQ(fund.Item(row.expected), edited);
        EXPECT_TRUE(fund.Modified) << "marked even when no record moved";
        EXPECT_TRUE(fund.InDateOrder());
    }
}

TEST(Fund, SettingTheInformationMarksEvenWithoutAChange)
{
    TFund fund;
    TFundInfo info = fund.Info;
    // The information handed in equals what the fund already has, so the mark can't come from a
    // comparison.
    fund.SetInfo(info);
    EXPECT_TRUE(fund.Modified);
    info.Name.SetText("Growth");
    fund.SetInfo(info);
    EXPECT_EQ(fund.Info.Name.Text(), "Growth");
}

TEST(Fund, RestoringPutsEveryRecordBackWhereItWas)
{
    TFund fund;
    for (const double date : {1000.0, 2000.0, 2000.0, 3000.0})
        fund.AddTransaction(MakeTransaction(ttBuy, date, date / 1000, 1, 1));
    const std::vector<TTransaction> before = fund.Transactions();

    // An edit moving the middle record of a shared date past the other:
    // re-sorting the old content would not bring it back before it.
    TTransaction edited = fund.Item(1);
    const TTransaction old = edited;
    edited.Date = 2500;
    // With 2500 the record passes the other one dated 2000 and stops before 3000, at position 2.
    const int to = fund.Replace(1, edited);
    ASSERT_EQ(to, 2);
    // Takes the place where the record is now, the place it came from and its old content. Undo
    // needs both places, because the date alone can't tell which of two equal dates came first.
    fund.RestoreMoved(to, 1, old);
    EXPECT_EQ(fund.Transactions(), before);

    const TTransaction removed = fund.Item(2);
    fund.DeleteTransaction(2);
    fund.RestoreAt(2, removed);
    EXPECT_EQ(fund.Transactions(), before);

    // With four records, 6 is past any place to insert at, and 4 is one past the last place a
    // record can be moved to.
    EXPECT_THROW(fund.RestoreAt(6, removed), EListError);
    EXPECT_THROW(fund.RestoreMoved(0, 4, removed), EListError);
}

TEST(Fund, InDateOrderOnlyWhenNoRecordIsLaterThanTheNext)
{
    struct Row {
        const char* name;
        std::vector<double> dates;
        bool inOrder;
    };
    // Each comparison with a NaN is false. Order therefore has to be shown by a date being no
    // later than the next; asking only whether it is later would let the NaN pass as sorted.
    const Row rows[] = {
        {"empty", {}, true},
        {"ascending with a shared date", {1, 2, 2, 3}, true},
        {"one out of place", {1, 3, 2}, false},
        {"a date that is not a number", {1, std::nan(""), 3}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TFund fund;
        // RestoreAt puts a record exactly where it is told, also at the end of the list, and
        // doesn't sort. AddTransaction would put the dates in order and leave nothing to test.
        for (std::size_t i = 0; i < row.dates.size(); ++i)
            fund.RestoreAt(static_cast<int>(i), MakeTransaction(ttBuy, row.dates[i], 1, 1, 1));
        EXPECT_EQ(fund.InDateOrder(), row.inOrder);
    }
}

TEST(Fund, SortMatchesNeighbourExchangeOnScrambledLists)
{
    // A literal exchange sort as the reference for the order it must give.
    auto reference = [](std::vector<TTransaction> v) {
        bool sorted = false;
        // Each pass carries the latest remaining date to position n, and a pass without an
        // exchange ends the sort. The list must not be empty, since size() - 1 would wrap around;
        // the lists here hold 40 records.
        for (std::size_t n = v.size() - 1; !sorted && n >= 1; --n) {
            sorted = true;
            // The strict comparison never exchanges equal dates, so records of one date stay in
            // the order of entry.
            for (std::size_t i = 0; i < n; ++i)
                if (v[i].Date > v[i + 1].Date) {
                    std::swap(v[i], v[i + 1]);
                    sorted = false;
                }
        }
        return v;
    };
    // A fixed seed gives the same lists in every run, so a failing round can be repeated. The
    // unsigned arithmetic wraps by definition.
    std::uint32_t seed = 7;
    for (int round = 0; round < 50; ++round) {
        std::vector<TTransaction> records;
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Forty records share the eight dates 1000 to 1007, so ties are certain. The amount i
            // + 1 differs for each record and shows up two of one date that have changed places.
            records.push_back(MakeTransaction(ttBuy, 1000 + (seed >> 16) % 8, i + 1, 1, 1));
        }
        TFund fund;
        for (const auto& t : records)
            fund.AddTransaction(t);
        const auto expected = reference(records);
        // The fund placed its records one at a time, while the reference sorted the whole list at
        // once; both must end in the same order.
        for (int i = 0; i < fund.Count(); ++i)
            ASSERT_EQ(fund.Item(i), expected[static_cast<std::size_t>(i)]) << "round " << round << " item " << i;
    }
}

} // namespace
} // namespace sharetide

namespace sharetide {
namespace {

TEST(Transaction, FinishingGivesTheShapesTheEditorHandsBack)
{
    struct Row {
        const char* name;
        TTransaction given;
        double amount, price, shares;
        int reinvested;
    };
    // The share count is worked out anew from amount and price: 1000 / 12.345 is 81.0045, stored
    // as 81.004, whatever was given. A price of 0 gives 0 shares, not a division. Only flag 1
    // counts as reinvested here, so a 2 loses price and shares but stays a 2, although TotalShares
    // would count it. A marker keeps its price, loses amount and shares, and gets flag 1.
    const Row rows[] = {
        {"buy gets its share count", testing::MakeTransaction(ttBuy, 1000, 1000, 12.345, 5, 1), 1000, 12.345, 81.004, 1},
        {"sale at price 0 gets no shares", testing::MakeTransaction(ttSell, 1000, 100, 0, 5, 1), 100, 0, 0, 1},
        {"cash dividend keeps no price", testing::MakeTransaction(ttDividend, 1000, 25, 12, 2, 0), 25, 0, 0, 0},
        {"odd flag counts as cash", testing::MakeTransaction(ttLongTermCG, 1000, 25, 12, 2, 2), 25, 0, 0, 2},
        {"marker moves no money", testing::MakeTransaction(ttNAVMarker, 1000, 50, 13, 4, 0), 0, 13, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTransaction t = row.given;
        FinishTransaction(t);
        // Values such as 12.345 have no exact six-byte form, so the expected number goes through
        // the same rounding before the comparison.
        EXPECT_EQ(t.DollarAmount.ToDouble(), Round48(row.amount));
        EXPECT_EQ(t.SharePrice.ToDouble(), Round48(row.price));
        EXPECT_EQ(t.NumberShares.ToDouble(), Round48(row.shares));
        EXPECT_EQ(t.Reinvested, row.reinvested);
    }
}

} // namespace
} // namespace sharetide

namespace sharetide {
namespace {

TEST(Transaction, CheckTransactionNamesTheFieldAndTheText)
{
    using TField = TTransactionFault::TField;
    struct Row {
        const char* name;
        TTransaction record;
        std::optional<TField> field;  // none: the record passes
        const char* message;
        bool error;
    };
    // One day and no shares: the check looks at the amount and the price.
    const auto make = [](std::uint8_t type, double amount, double price, std::uint8_t reinvested) {
        return MakeTransaction(type, 728294, amount, price, 0, reinvested);
    };
    // The amount is checked first and must be above zero except for a marker. The price may be
    // zero but not negative, and it is looked at only where the type and flag make use of it. In
    // the last row 1e38 / 1e-30 is 1e68, far beyond the largest six-byte real of about 1.7e38;
    // that is reported on the price with Error set, unlike the plain input mistakes.
    const Row rows[] = {
        {"a purchase passes", make(ttBuy, 1000, 12.345, 1), std::nullopt, "", false},
        {"a price of zero passes", make(ttBuy, 100, 0, 1), std::nullopt, "", false},
        {"a sale of nothing", make(ttSell, 0, 10, 1), TField::DollarAmount, "Dollar amount must be greater than zero!",
         false},
        {"a negative amount", make(ttDividend, -5, 10, 1), TField::DollarAmount,
         "Dollar amount must be greater than zero!", false},
        {"a marker needs no amount", make(ttNAVMarker, 0, 13, 1), std::nullopt, "", false},
        {"a negative price where it is used", make(ttDividend, 10, -1, 1), TField::SharePrice,
         "Share price must not be negative!", false},
        {"a negative price paid in cash is not looked at", make(ttDividend, 10, -1, 0), std::nullopt, "", false},
        {"the amount is checked before the price", make(ttBuy, 0, -1, 1), TField::DollarAmount,
         "Dollar amount must be greater than zero!", false},
        {"a share count too large to store", make(ttBuy, 1e38, 1e-30, 1), TField::SharePrice,
         "Floating point overflow", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto fault = CheckTransaction(row.record);
        // Stops the row on a mismatch, because the field is dereferenced below once a fault is
        // there.
        ASSERT_EQ(fault.has_value(), row.field.has_value());
        if (!fault)
            continue;
        EXPECT_EQ(fault->Field, *row.field);
        EXPECT_EQ(fault->Message, row.message);
        EXPECT_EQ(fault->Error, row.error);
    }
}

// A view keeps what it built while the revision stays: every way the fund
// can change must give a number no fund has had, and a read must not.
TEST(Fund, EveryEditGivesANewRevisionAndReadsKeepIt)
{
    struct TRow {
        const char* Name;
        std::function<void(TFund&)> Change;
    };
    // Each change is applied to a fresh fund with a purchase on 1 January and a dividend on 1
    // February 1995. Handing out a writable record counts as a change in itself, since the fund
    // can't see what is written through the reference later.
    const TRow rows[] = {
        {"add after the others", [](TFund& f) { f.AddTransaction(MakeTransaction(ttBuy, Day(1995, 3, 1), 50, 10, 5)); }},
        {"add before the others", [](TFund& f) { f.AddTransaction(MakeTransaction(ttBuy, Day(1990, 1, 1), 5, 5, 1)); }},
        {"replace with the same record", [](TFund& f) { f.Replace(0, f.Item(0)); }},
        {"delete the last", [](TFund& f) { f.DeleteTransaction(1); }},
        {"delete the first", [](TFund& f) { f.DeleteTransaction(0); }},
        {"information", [](TFund& f) { f.SetInfo(f.Info); }},
        {"restore at", [](TFund& f) { f.RestoreAt(1, MakeTransaction(ttSell, Day(1995, 1, 2), 10, 10, 1)); }},
        {"restore moved", [](TFund& f) { f.RestoreMoved(1, 0, MakeTransaction(ttBuy, Day(1994, 1, 2), 10, 10, 1)); }},
        {"restore the list", [](TFund& f) { f.RestoreTransactions(f.Transactions()); }},
        {"a record handed out to write to", [](TFund& f) { f.Item(1).SharePrice = Real48::FromValue(99); }},
        {"sort a list written out of order",
         [](TFund& f) {
             // 1999 is later than the dividend's date, so the sort has something to move. The
             // revision is taken again after this write, to tell the sort's own new number from
             // the one the write caused.
             f.Item(0).Date = Day(1999, 1, 1);
             const std::uint64_t written = f.Revision();
             f.SortByDate();
             EXPECT_NE(f.Revision(), written);
         }},
        {"read a file",
         [](TFund& f) {
             const testing::TBytes bytes = testing::FundBytes({MakeTransaction(ttBuy, Day(1995, 1, 1), 100, 10, 10)});
             TMemoryInStream in(bytes);
             EXPECT_TRUE(f.LoadFromStream(in).Ok());
         }},
    };
    // Shared by all rows, so a number used by one fund and given again to another fails as well. A
    // view that compares nothing but the number would otherwise show the old fund's content for
    // the new one.
    std::set<std::uint64_t> seen;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TFund fund;
        fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 1), 100, 10, 10));
        fund.AddTransaction(MakeTransaction(ttDividend, Day(1995, 2, 1), 10, 10, 1));
        const std::uint64_t before = fund.Revision();
        EXPECT_TRUE(seen.insert(before).second);
        row.Change(fund);
        EXPECT_NE(fund.Revision(), before);
        EXPECT_TRUE(seen.insert(fund.Revision()).second);
    }

    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 1), 100, 10, 10));
    fund.Modified = false;
    const std::uint64_t before = fund.Revision();
    // Through the const reference, Item hands out a record that can't be written to, and so the
    // revision stays. Calling Item on fund itself would change it.
    const TFund& reader = fund;
    EXPECT_EQ(reader.Item(0).Date, Day(1995, 1, 1));
    EXPECT_EQ(reader.IndexOf(&reader.Item(0)), 0);
    EXPECT_TRUE(reader.InDateOrder());
    EXPECT_EQ(reader.Transactions().size(), 1u);
    EXPECT_EQ(reader.TotalShares().ToDouble(), 10.0);
    fund.SortByDate();  // already in order: nothing changes
    // Saving changes no content, so what a view has built is still right.
    fund.MarkSaved();
    EXPECT_EQ(fund.Revision(), before);
}

// A file's records come in one block, records added later one by one; the
// fund frees each kind its own way, also when a fund is moved or replaced
// (the address sanitizer's build checks that nothing leaks or is freed
// twice).
TEST(Fund, RecordsReadAndRecordsAddedLeaveAndMoveAsThemselves)
{
    std::vector<TTransaction> read;
    for (int day = 1; day <= 5; ++day)
        read.push_back(MakeTransaction(ttBuy, Day(1995, 1, day), 100, 10, 10));
    const testing::TBytes bytes = testing::FundBytes(read);
    TFund fund;
    TMemoryInStream in(bytes);
    ASSERT_TRUE(fund.LoadFromStream(in).Ok());
    ASSERT_EQ(fund.Count(), 5);

    const TTransaction* third = &fund.Item(2);
    // The record leaves the list, but the others read with it keep their addresses: third moves
    // from position 2 to 1.
    fund.DeleteTransaction(0);  // a record of the file's
    EXPECT_EQ(fund.IndexOf(third), 1);
    const TTransaction added = MakeTransaction(ttSell, Day(1995, 1, 3), 50, 10, 5);
    const int at = fund.IndexOf(fund.AddTransaction(added));  // one of its own, after the file's of that day
    EXPECT_EQ(at, 2);
    const TTransaction* own = &fund.Item(at);
    // This removes the file's record of 3 January. The added one of the same day moves up to
    // position 1, and its neighbours are still the file's.
    fund.DeleteTransaction(fund.IndexOf(third));
    EXPECT_EQ(fund.Item(1), added);
    // The record comes back as a copy in front of the added one, so own is at 2 again and the
    // count is back to 5.
    fund.RestoreAt(1, read[2]);
    EXPECT_EQ(fund.IndexOf(own), 2);

    // Moved, every record keeps its place and object.
    TFund moved(std::move(fund));
    EXPECT_EQ(moved.Count(), 5);
    EXPECT_EQ(moved.IndexOf(own), 2);
    TFund replaced;
    // The target already holds a record of its own, which the move assignment has to free before
    // it takes over the other list.
    replaced.AddTransaction(added);
    replaced = std::move(moved);
    EXPECT_EQ(replaced.IndexOf(own), 2);
    const std::vector<TTransaction> before = replaced.Transactions();

    // Restoring a whole list replaces both kinds.
    replaced.RestoreTransactions(read);
    EXPECT_EQ(replaced.Transactions(), read);
    EXPECT_EQ(replaced.IndexOf(own), -1);
    replaced.RestoreTransactions(before);
    EXPECT_EQ(replaced.Transactions(), before);
    // Deleting from the end empties the list one record at a time, so freeing single records is
    // tried after a restore too.
    while (replaced.Count() > 0)
        replaced.DeleteTransaction(replaced.Count() - 1);
}

} // namespace
} // namespace sharetide
