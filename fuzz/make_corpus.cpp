// Writes the seed corpus of the fund fuzzer into a folder: small files that
// reach every way the reader can go (refusals, damage, mending, sorting) and
// the ledger's overflow, made with the program's own model so that the good
// parts are exactly what the program would write.
//
//   make_fuzz_corpus fuzz/corpus
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/streams.h"
#include "model/transaction.h"
#include "records.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace sharetide;

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes Saved(TFund& fund)
{
    TMemoryOutStream out;
    (void)fund.SaveToStream(out);
    return out.Data();
}

// The header of `fund`, then the records in the order given, under a record
// count that may disagree with them.
TBytes RawFile(const TFund& fund, const std::vector<TTransaction>& records, std::optional<int> count = {})
{
    return testing::RawFundFile(records, count, fund);
}

// A record as the editor makes it: the share count follows amount and price
// when the money went into shares.
TTransaction Record(std::uint8_t type, int day, double amount, double price, bool reinvested = true)
{
    return NewTransaction(type, day, amount, price, reinvested);
}

// A record exactly as given, as only a damaged file or another writer has it.
using testing::MakeTransaction;
constexpr auto Raw = MakeTransaction;

int Day(int year, int month, int day)
{
    return EncodeDayNumber(year, month, day);
}

TFund NamedFund()
{
    TFund fund;
    fund.Info.Name.SetText("Cedar Ridge Income Fund");
    fund.Info.Symbol.SetText("CRIFX");
    fund.Info.AccountNumber.SetText("7730-11942");
    fund.Info.PhoneNumber.SetText("1-800-555-0199");
    fund.Info.Notes.SetText("Gains reinvested from 1996.\r\nCash dividends go to checking.");
    fund.Info.FundType = 1;
    return fund;
}

// A year of one account: every record type, reinvested and in cash.
std::vector<TTransaction> EveryType()
{
    return {
        Record(ttBuy, Day(1995, 1, 3), 2000, 14.25),
        Record(ttBuy, Day(1995, 2, 1), 150, 14.61),
        Record(ttDividend, Day(1995, 3, 31), 31.20, 14.90),
        Record(ttNAVMarker, Day(1995, 6, 30), 0, 15.37),
        Record(ttDividend, Day(1995, 6, 30), 33.05, 0, false),
        Record(ttSell, Day(1995, 8, 14), 500, 15.02),
        Record(ttShortTermCG, Day(1995, 12, 18), 12.40, 15.88),
        Record(ttLongTermCG, Day(1995, 12, 18), 48.75, 15.88),
        Record(ttShortTermCG, Day(1995, 12, 19), 3.10, 0, false),
        Record(ttLongTermCG, Day(1995, 12, 19), 9.80, 0, false),
        Record(ttNAVMarker, Day(1995, 12, 29), 0, 16.02),
    };
}

TBytes Truncated(TBytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

bool Write(const std::filesystem::path& path, const TBytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "Cannot create file " << path.string() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_corpus FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    const TFund named = NamedFund();
    const TFund blank;
    const std::string text = "Date,Type,Amount\r\n01/03/95,BUY,2000.00\r\n";
    const TBytes everyType = RawFile(named, EveryType());

    TFund newFund;
    TFund newer = NamedFund();
    newer.Version = 1.5f;
    TFund older = NamedFund();
    older.Version = 0.5f;

    // Texts longer than their fields claim, junk behind them and odd spare
    // bytes: all of it must write back as read.
    TFund damagedInfo = NamedFund();
    damagedInfo.Signature.Bytes[25] = 0x5A;
    damagedInfo.ReservedWord = 0xBEEF;
    damagedInfo.Info.Name.Bytes[0] = 200;
    damagedInfo.Info.Symbol.Bytes[14] = 0xFF;
    damagedInfo.Info.Notes.Bytes[0] = 255;
    damagedInfo.Info.FundType = 7;
    damagedInfo.Info.Spare = 0xA5;
    TBytes damagedInfoFile = RawFile(damagedInfo, {Record(ttBuy, Day(1996, 4, 1), 100, 9.5)});
    damagedInfoFile.insert(damagedInfoFile.end(), {'t', 'a', 'i', 'l'});

    // Same-day records out of order test that sorting keeps their file order;
    // the last sale takes more than is held.
    const std::vector<TTransaction> shuffled = {
        Record(ttBuy, Day(1997, 5, 1), 300, 20.00),
        Record(ttDividend, Day(1997, 3, 31), 12.00, 19.50),
        Record(ttBuy, Day(1997, 1, 2), 1000, 18.75),
        Record(ttShortTermCG, Day(1997, 3, 31), 4.00, 19.50),
        Record(ttNAVMarker, Day(1997, 1, 2), 0, 18.75),
        Record(ttSell, Day(1997, 6, 2), 5000, 21.10),
    };

    // One record more than a fund holds: the reader stops at the capacity.
    std::vector<TTransaction> overCapacity;
    for (int i = 0; i <= TFund::kMaxCount; ++i)
        overCapacity.push_back(Record(ttBuy, Day(1950, 1, 1) + i, 100, 10));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<std::string, TBytes>> files = {
        {"empty", {}},
        {"text_file.txt", TBytes(text.begin(), text.end())},
        {"new_fund.trx", Saved(newFund)},
        {"every_type.trx", everyType},
        {"out_of_order.trx", RawFile(blank, shuffled)},
        {"truncated_header.trx", Truncated(everyType, 200)},
        {"truncated_record.trx", Truncated(everyType, TFund::kHeaderSize + 2 + 2 * 28 + 13)},
        {"count_minus_one.trx", RawFile(named, {Record(ttBuy, Day(1995, 1, 3), 2000, 14.25)}, -1)},
        {"count_32767.trx", RawFile(named, EveryType(), 32767)},
        {"version_1_5.trx", RawFile(newer, EveryType())},
        {"version_0_5.trx", RawFile(older, EveryType())},
        {"type_code_9.trx", RawFile(blank, {Record(ttBuy, Day(1998, 2, 2), 100, 10),
                                            Raw(9, Day(1998, 2, 3), 55, 11, 5, 1)})},
        {"reinvested_2.trx", RawFile(blank, {Record(ttBuy, Day(1998, 2, 2), 100, 10),
                                             Raw(ttDividend, Day(1998, 3, 31), 20, 10.5, 1.905, 2)})},
        {"nan_date.trx", RawFile(blank, {Record(ttBuy, Day(1998, 2, 2), 100, 10),
                                         Raw(ttBuy, nan, 100, 10, 10, 1)})},
        // Not reinvested, so the reader leaves the count alone; a buy adds it
        // all the same.
        {"huge_shares.trx", RawFile(blank, {Raw(ttBuy, Day(1999, 1, 4), 100, 10, 1e30, 0),
                                            Record(ttDividend, Day(1999, 3, 31), 25, 10.25)})},
        {"recompute_overflow.trx", RawFile(blank, {Record(ttBuy, Day(1999, 1, 4), 100, 10),
                                                   Raw(ttBuy, Day(1999, 2, 1), 1e38, 1e-30, 1, 1)})},
        // The running total fits, its value at the share price does not.
        {"ledger_overflow.trx", RawFile(blank, {Raw(ttBuy, Day(1999, 1, 4), 100, 10, 1e38, 0),
                                                Record(ttDividend, Day(1999, 3, 31), 25, 100)})},
        {"mended_shares.trx", RawFile(named, {Raw(ttBuy, Day(2000, 1, 3), 1000, 12.5, 999, 1),
                                              Raw(ttSell, Day(2000, 2, 1), 250, 12.75, 0, 1)})},
        // Figures an export must still write as a statement writes them:
        // a price of many decimal places, and shares below zero.
        {"tiny_price.trx", RawFile(blank, {Raw(ttBuy, Day(1998, 2, 2), 0.25, 6.938893905573303e-18, 0, 0)})},
        {"negative_shares.trx", RawFile(named, {Raw(ttBuy, Day(2000, 1, 3), 1000, 12.5, -768, 0)})},
        {"damaged_info.trx", damagedInfoFile},
        {"over_capacity.trx", RawFile(blank, overCapacity)},
    };

    for (const auto& [name, bytes] : files)
        if (!Write(folder / name, bytes))
            return 1;
    return 0;
}
