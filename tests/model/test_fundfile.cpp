/*
 * Checks the binary fund file byte by byte, in both directions. Files are built in memory, either
 * by saving a fund or by FileBytes for contents a fund would not write itself, and then loaded
 * through a stream. Loading can end in three ways: Ok; Refused, with the fund untouched; or
 * Failed, with the records read so far kept. Small stream and progress classes stand in for a full
 * disk, a read error and a display, so that messages and the order of progress calls can be
 * compared exactly.
 */
#include "model/fund.h"
#include "model/progress.h"
#include "model/streams.h"

#include "records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace sharetide {
namespace {

using testing::BytesOf;
using testing::Day;
using testing::MakeTransaction;
using Bytes = std::vector<std::uint8_t>;
using TStatus = TFileResult::TStatus;

// The stream reads from the caller's bytes and lives only for this call. Without a display the
// load runs with a null pointer, which is allowed.
TFileResult Load(TFund& fund, const Bytes& bytes, IProgressDisplay* progress = nullptr)
{
    TMemoryInStream in(bytes);
    return fund.LoadFromStream(in, progress);
}

// A file as another writer may have left it: header fields and raw records.
Bytes FileBytes(const std::vector<TTransaction>& records, float version = 1.0f, std::optional<int> count = {})
{
    TFund header;
    header.Version = version;
    return testing::RawFundFile(records, count, header);
}

// Writes every call into one string, so a single comparison checks the calls, their values and
// their order. An empty log means the display was never opened.
class TRecordingProgress : public IProgressDisplay {
public:
    void Open(int maximum) override { Log += "open " + std::to_string(maximum) + ";"; }
    void SetPosition(int position) override { Log += std::to_string(position) + ";"; }
    void Close() override { Log += "close;"; }
    std::string Log;
};

TEST(FundFile, TransactionRecordBytes)
{
    const TTransaction t = MakeTransaction(ttBuy, Day(1995, 1, 1), 1000, 12.5, 80, 1);
    std::uint8_t raw[28];
    t.ToBytes(raw);
    // The bytes are written out instead of taken from ToBytes, and FromBytes reads this list
    // rather than the array above. A mistake made the same way in both directions would otherwise
    // cancel out.
    const Bytes expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0xCC, 0x39, 0x26, 0x41, 0x8A, 0x00, 0x00, 0x00, 0x00,
                            0x7A, 0x84, 0x00, 0x00, 0x00, 0x00, 0x48, 0x87, 0x00, 0x00, 0x00, 0x00, 0x20, 0x01};
    EXPECT_EQ(Bytes(raw, raw + 28), expected);
    EXPECT_EQ(TTransaction::FromBytes(expected.data()), t);
}

TEST(FundFile, NewFundWritesThe396ByteFileAndReadsItBack)
{
    TFund fund;
    const Bytes bytes = BytesOf(fund);
    // The signature starts with its length, 10 for the ten letters that follow.
    Bytes expected = {0x0A};
    for (char c : std::string("Fundoscope"))
        expected.push_back(static_cast<std::uint8_t>(c));
    // The length byte and room for 30 characters make 31 bytes; those after the text are zero in a
    // new fund.
    expected.resize(31, 0);
    // The version takes bytes 31 to 34 and the reserved word bytes 35 and 36, so the fund
    // information starts at 37.
    for (int b : {0x00, 0x00, 0x80, 0x3F, 0x01, 0x00})
        expected.push_back(static_cast<std::uint8_t>(b));
    // 357 bytes of fund information and a two-byte record count, all zero here, bring the file to
    // 37 + 357 + 2 = 396 bytes.
    expected.resize(expected.size() + 357 + 2, 0);
    EXPECT_EQ(bytes, expected);

    TFund back;
    EXPECT_TRUE(Load(back, bytes).Ok());
    EXPECT_EQ(back.Count(), 0);
    EXPECT_FALSE(back.Modified);
    EXPECT_EQ(BytesOf(back), bytes);
}

TEST(FundFile, EveryFieldAndItsUnusedBytesWriteBackUnchanged)
{
    TFund fund;
    fund.Info.Name.SetText("Long Horizon Growth Fund");
    fund.Info.Symbol.SetText("LHGFX");
    fund.Info.Notes.SetText("line one\r\nline two");
    fund.Info.FundType = 1;
    // The 80 shares are exactly 1000 / 12.5. Loading works the count out again, so any other
    // number would come back changed and break the byte comparison at the end.
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 12.5, 80));
    fund.AddTransaction(MakeTransaction(ttDividend, Day(1995, 6, 30), 25, 0, 0, 0));
    fund.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 7, 1), 0, 13, 0));
    // An unknown type code with an unusual flag has to pass through loading and saving as it is,
    // not be dropped or corrected.
    fund.AddTransaction(MakeTransaction(9, Day(1995, 8, 1), 5, 6, 7, 3));
    Bytes bytes = BytesOf(fund);
    // What another writer left behind the texts and in the spare byte.
    bytes[37 + 30] = 0xAB;
    bytes[37 + 41 + 15] = 0xCD;
    // The fund information covers bytes 37 to 393, so this is its last byte, just before the
    // record count.
    bytes[37 + 355 + 1] = 0x7F;
    bytes[20] = 0x55;        // behind the signature text
    bytes[35] = 0x34;        // reserved word
    bytes[31] = 0x00;        // version 0.5
    bytes[34] = 0x3F;
    bytes[33] = 0x00;
    bytes[32] = 0x00;

    TFund back;
    ASSERT_TRUE(Load(back, bytes).Ok());
    EXPECT_EQ(back.Version, 0.5f);
    EXPECT_EQ(back.Info.Name.Text(), "Long Horizon Growth Fund");
    EXPECT_EQ(back.Info.Notes.Text(), "line one\r\nline two");
    EXPECT_EQ(back.Item(3).TransType, 9);
    EXPECT_EQ(BytesOf(back), bytes);
}

// A refusal depends on the signature and the version alone and comes before anything is stored in
// the fund. The length byte and letter case of the signature both count. The version limit is
// exact: the next float above 1 is already too new, while an older version such as 0.5 loads.
TEST(FundFile, Refusals)
{
    struct Row {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // These files hold a complete record, so a count of 0 afterwards shows that reading stopped at
    // the version.
    const auto withVersion = [](float v) { return FileBytes({MakeTransaction(ttBuy, 1000, 1, 1, 1)}, v); };
    Bytes wrongLength = FileBytes({});
    wrongLength[0] = 11;
    Bytes wrongCase = FileBytes({});
    wrongCase[1] = 'f';
    const std::string text = "Date,Type,Amount\r\n01/05/95,BUY,1000\r\n";
    const Row rows[] = {
        {"a text file", Bytes(text.begin(), text.end()), "This is not a Fundoscope file!"},
        {"an empty file", {}, "This is not a Fundoscope file!"},
        {"length byte off", wrongLength, "This is not a Fundoscope file!"},
        {"signature in other case", wrongCase, "This is not a Fundoscope file!"},
        {"version 1.5", withVersion(1.5f), "This fund file requires a newer version of Fundoscope!"},
        {"version just above 1", withVersion(std::nextafter(1.0f, 2.0f)),
         "This fund file requires a newer version of Fundoscope!"},
        {"version infinite", withVersion(std::numeric_limits<float>::infinity()),
         "This fund file requires a newer version of Fundoscope!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TFund fund;
        TRecordingProgress progress;
        const TFileResult result = Load(fund, row.bytes, &progress);
        EXPECT_EQ(result.Status, TStatus::Refused);
        EXPECT_EQ(result.Message, row.message);
        EXPECT_EQ(progress.Log, "") << "refused before the progress display opens";
        // The fund is left exactly as new.
        EXPECT_EQ(fund.Count(), 0);
        EXPECT_FALSE(fund.Modified);
        EXPECT_EQ(fund.Version, 1.0f);
        EXPECT_EQ(fund.ReservedWord, 1);
        EXPECT_EQ(fund.Signature, TFund().Signature);
        EXPECT_EQ(fund.Info, TFundInfo{});
    }
}

TEST(FundFile, SignatureBytesBehindTheTextDoNotMatter)
{
    Bytes bytes = FileBytes({});
    // The text ends at byte 10, so this is the first unused byte of the signature and 30 is the
    // last. They are ignored when the signature is compared but kept for writing back.
    bytes[11] = 'X';
    bytes[30] = 0xFF;
    TFund fund;
    EXPECT_TRUE(Load(fund, bytes).Ok());
    EXPECT_EQ(BytesOf(fund), bytes);
}

// Purchases, sales and distributions with flag 1 get amount / price to three decimals in place of
// the stored count: 1000 / 12.345 gives 81.004, not 99. A sale stays positive, since the sign is
// applied only when totals are made. Flag 2 keeps its stored count here, unlike in
// FinishTransaction, which clears it.
TEST(FundFile, ShareCountsAreRecomputedOnlyForReinvestedFlagOne)
{
    struct Row {
        const char* name;
        TTransaction stored;
        double shares;
    };
    const double d = Day(1995, 3, 1);
    const Row rows[] = {
        {"reinvested dividend recomputed", MakeTransaction(ttDividend, d, 1000, 12.345, 99, 1), 81.004},
        {"cash dividend keeps what it holds", MakeTransaction(ttDividend, d, 1000, 12.345, 99, 0), 99},
        {"flag 2 keeps what it holds", MakeTransaction(ttShortTermCG, d, 1000, 12.345, 99, 2), 99},
        {"purchase at price 0 gets 0 shares", MakeTransaction(ttBuy, d, 100, 0, 8, 1), 0},
        {"sale recomputed, positive", MakeTransaction(ttSell, d, 1500, 10, 1, 1), 150},
        {"marker keeps what it holds", MakeTransaction(ttNAVMarker, d, 10, 5, 3, 1), 3},
        {"unknown code keeps what it holds", MakeTransaction(7, d, 10, 5, 3, 1), 3},
        {"rounds to three decimals", MakeTransaction(ttBuy, d, 100, 3, 0, 1), 33.333},
        {"beyond 32 bits of thousandths still rounds",
         MakeTransaction(ttBuy, d, 5e9, 1, 0, 1), 5e9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TFund fund;
        ASSERT_TRUE(Load(fund, FileBytes({row.stored})).Ok());
        EXPECT_EQ(fund.Item(0).NumberShares.ToDouble(), Round48(row.shares));
        // Working out a count again while loading is not an edit, even where the number differs
        // from the one in the file.
        EXPECT_FALSE(fund.Modified);
    }
}

// The dates 3000, 1000, 3000, 2000, 1000 become b, e, d, a, c, with equal dates in file order.
// SortByDate marks a fund when it moves something; the sort during loading does not.
TEST(FundFile, OutOfOrderRecordsAreSortedStablyWithoutMarking)
{
    const auto a = MakeTransaction(ttBuy, 3000, 1, 1, 1);
    const auto b = MakeTransaction(ttBuy, 1000, 2, 1, 2);
    const auto c = MakeTransaction(ttBuy, 3000, 3, 1, 3);
    const auto d = MakeTransaction(ttBuy, 2000, 4, 1, 4);
    const auto e = MakeTransaction(ttBuy, 1000, 5, 1, 5);
    TFund fund;
    ASSERT_TRUE(Load(fund, FileBytes({a, b, c, d, e})).Ok());
    EXPECT_FALSE(fund.Modified);
    const std::vector<TTransaction> expected = {b, e, d, a, c};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fund.Item(i), expected[static_cast<std::size_t>(i)]) << i;
}

TEST(FundFile, RecordCountsOfZeroOrLessMeanNoRecords)
{
    for (int count : {0, -1, -32768}) {
        SCOPED_TRACE(count);
        TFund fund;
        TRecordingProgress progress;
        // Records behind a count of zero or less are not read.
        EXPECT_TRUE(Load(fund, FileBytes({MakeTransaction(ttBuy, 1000, 1, 1, 1)}, 1.0f, count), &progress).Ok());
        EXPECT_EQ(fund.Count(), 0);
        // The display gets count - 1 as its maximum, with any negative count treated as 0, so
        // -32768 gives -1 as well. It is opened and closed even though there is nothing to read.
        EXPECT_EQ(progress.Log, "open -1;close;");
    }
}

// Records before the damaged one are kept and the message numbers the bad one from 1. The cuts at
// 33, 200 and 395 bytes fall inside the version, the fund information and the two-byte count, so
// no record has been read yet.
TEST(FundFile, DamagedFilesAreClearErrorsKeepingWhatWasRead)
{
    const auto good = MakeTransaction(ttBuy, 1000, 10, 1, 10);
    auto withDate = [&](double date) {
        auto t = good;
        t.Date = date;
        return t;
    };
    const Bytes twoRecords = FileBytes({good, good});
    struct Row {
        const char* name;
        Bytes bytes;
        int kept;
        const char* message;
    };
    const Row rows[] = {
        {"ends inside the version", Bytes(twoRecords.begin(), twoRecords.begin() + 33), 0,
         "The fund file is damaged: it ends inside its header."},
        {"ends inside the fund information", Bytes(twoRecords.begin(), twoRecords.begin() + 200), 0,
         "The fund file is damaged: it ends inside its header."},
        {"ends inside the record count", Bytes(twoRecords.begin(), twoRecords.begin() + 395), 0,
         "The fund file is damaged: it ends inside its header."},
        {"ends inside the second record", Bytes(twoRecords.begin(), twoRecords.end() - 1), 1,
         "The fund file is damaged: it ends inside transaction 2 of 2."},
        {"count larger than the records", FileBytes({good}, 1.0f, 32767), 1,
         "The fund file is damaged: it ends inside transaction 2 of 32767."},
        {"NaN date", FileBytes({good, withDate(std::numeric_limits<double>::quiet_NaN())}), 1,
         "The fund file is damaged: transaction 2 has an invalid date."},
        {"infinite date", FileBytes({withDate(std::numeric_limits<double>::infinity())}), 0,
         "The fund file is damaged: transaction 1 has an invalid date."},
        {"date before year 1", FileBytes({withDate(0)}), 0,
         "The fund file is damaged: transaction 1 has an invalid date."},
        {"date after year 9999", FileBytes({withDate(3652060)}), 0,
         "The fund file is damaged: transaction 1 has an invalid date."},
        {"share count overflows", FileBytes({good, MakeTransaction(ttBuy, 1000, 1e38, 1e-30, 0)}), 1,
         "The fund file is damaged: transaction 2 gives a share count too large to hold."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TFund fund;
        TRecordingProgress progress;
        const TFileResult result = Load(fund, row.bytes, &progress);
        EXPECT_EQ(result.Status, TStatus::Failed);
        EXPECT_EQ(result.Message, row.message);
        EXPECT_EQ(fund.Count(), row.kept);
        // A fund holding part of a damaged file counts as modified; with no record kept the mark
        // stays off.
        EXPECT_EQ(fund.Modified, row.kept > 0);
        // Damage in the header may end the load before the display opens. Once open, it has to be
        // closed on every way out.
        if (!progress.Log.empty()) {
            EXPECT_TRUE(progress.Log.ends_with("close;")) << progress.Log;
        }
    }
}

TEST(FundFile, MoreThanTheListHoldsEndsWithTheListError)
{
    // One record more than the limit, all of them really present in the file. With a large count
    // but too few records, the early end is reported instead, as in the case of 32767 above.
    std::vector<TTransaction> records(TFund::kMaxCount + 1, MakeTransaction(ttBuy, 1000, 1, 1, 1));
    TFund fund;
    const TFileResult result = Load(fund, FileBytes(records));
    EXPECT_EQ(result.Status, TStatus::Failed);
    EXPECT_EQ(result.Message,
              "List index out of bounds\nThe file holds 16,369 transactions; a fund holds at most 16,368.");
    // The list is filled up to its limit before the load fails, and those records stay.
    EXPECT_EQ(fund.Count(), TFund::kMaxCount);
    EXPECT_TRUE(fund.Modified);
}

// The maximum is the last position and not the count: three records give 2, with one step for each
// record from 0. Loading and saving report the same sequence.
TEST(FundFile, ProgressRunsFromZeroToTheLastRecord)
{
    std::vector<TTransaction> records(3, MakeTransaction(ttBuy, 1000, 1, 1, 1));
    TFund fund;
    TRecordingProgress reading;
    ASSERT_TRUE(Load(fund, FileBytes(records), &reading).Ok());
    EXPECT_EQ(reading.Log, "open 2;0;1;2;close;");

    TRecordingProgress writing;
    TMemoryOutStream out;
    EXPECT_TRUE(fund.SaveToStream(out, &writing).Ok());
    EXPECT_EQ(writing.Log, "open 2;0;1;2;close;");
}

// Takes a given number of bytes, then fails as a full disk would.
class TFailingOutStream : public TOutStream {
public:
    explicit TFailingOutStream(std::size_t room) : m_room(room) {}
    bool Write(const void*, std::size_t count) override
    {
        // A write that does not fit takes nothing at all and leaves the remaining room as it was.
        if (count > m_room)
            return false;
        m_room -= count;
        return true;
    }
    std::string ErrorText() const override { return "No space left on device"; }

private:
    std::size_t m_room;
};

TEST(FundFile, AFailedWriteKeepsTheFundModified)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, 1000, 1, 1, 1));
    fund.AddTransaction(MakeTransaction(ttBuy, 1001, 1, 1, 1));
    // The whole file is 396 + 2 * 28 = 452 bytes, so all three sizes are too small: room for
    // nothing, for the header alone, and for the header and one record.
    for (std::size_t room : {std::size_t{0}, std::size_t{396}, std::size_t{396 + 28}}) {
        SCOPED_TRACE(room);
        TFailingOutStream out(room);
        TRecordingProgress progress;
        const TFileResult result = fund.SaveToStream(out, &progress);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.Message, "Error writing fund file: No space left on device");
        // The adds set the mark, and only a completed save may clear it, or the unsaved records
        // could be lost without a question.
        EXPECT_TRUE(fund.Modified);
        if (!progress.Log.empty()) {
            EXPECT_TRUE(progress.Log.ends_with("close;"));
        }
    }
}

// Delivers part of the data, then reports an input/output error.
class TBrokenInStream : public TInStream {
public:
    TBrokenInStream(const Bytes& data, std::size_t good) : m_data(data), m_good(good) {}
    std::size_t Read(void* buffer, std::size_t count) override
    {
        // The position moves on by no more than what is left, so it cannot pass the limit and the
        // subtraction cannot wrap around.
        const std::size_t n = std::min(count, m_good - m_at);
        std::memcpy(buffer, m_data.data() + m_at, n);
        m_at += n;
        // A short read sets the error text. This is what separates a failing device from a file
        // that simply ends too early, which is reported as damaged.
        if (n < count)
            m_error = "Input/output error";
        return n;
    }
    std::string ErrorText() const override { return m_error; }

private:
    // Only a reference is held, so the bytes must outlive the stream.
    const Bytes& m_data;
    std::size_t m_good;
    std::size_t m_at = 0;
    std::string m_error;
};

TEST(FundFile, AReadFailureSaysSo)
{
    const Bytes bytes = FileBytes({MakeTransaction(ttBuy, 1000, 1, 1, 1), MakeTransaction(ttBuy, 1000, 1, 1, 1)});
    // The data stops five bytes into the second record, at 429 of 452 bytes. The first record is
    // complete and kept, and the message gives the stream's error instead of calling the file
    // damaged.
    TBrokenInStream in(bytes, 396 + 28 + 5);
    TFund fund;
    const TFileResult result = fund.LoadFromStream(in);
    EXPECT_EQ(result.Status, TStatus::Failed);
    EXPECT_EQ(result.Message, "Error reading fund file: Input/output error");
    EXPECT_EQ(fund.Count(), 1);
}

} // namespace
} // namespace sharetide
