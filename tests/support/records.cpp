/*
 * Builds transactions, fund files and small worked accounts for tests to read back or compute on.
 * Bytes come by two routes: one adds the records to a fund and saves it, while the other saves an
 * empty fund and attaches raw records behind it, so that neither their order nor their count is
 * put right. The accounts are returned by value, so a test may alter its copy.
 */
#include "records.h"

#include "model/streams.h"

#include <stdexcept>

namespace sharetide::testing {

TTransaction MakeTransaction(std::uint8_t type, double date, double amount, double price, double shares,
                             std::uint8_t reinvested)
{
    TTransaction t;
    t.TransType = type;
    t.Date = date;
    // Amount, price and shares are converted separately, so they need not agree with one another.
    t.DollarAmount = Real48::FromValue(amount);
    t.SharePrice = Real48::FromValue(price);
    t.NumberShares = Real48::FromValue(shares);
    t.Reinvested = reinvested;
    return t;
}

TBytes BytesOf(const TFund& fund)
{
    TMemoryOutStream out;
    // Throwing keeps a test from comparing against a partly written file.
    if (!fund.SaveToStream(out).Ok())
        throw std::runtime_error("the fund could not be written");
    return out.Data();
}

TBytes FundBytes(const std::vector<TTransaction>& records)
{
    return BytesOf(FundOf(records));
}

TBytes RawFundFile(const std::vector<TTransaction>& records, std::optional<int> count, const TFund& header)
{
    // Only the header fields are copied: transactions held by `header` would otherwise be saved
    // ahead of the raw ones.
    TFund empty;
    empty.Signature = header.Signature;
    empty.Version = header.Version;
    empty.ReservedWord = header.ReservedWord;
    empty.Info = header.Info;
    TMemoryOutStream out;
    (void)empty.SaveToStream(out);
    TBytes bytes = out.Data();
    // The count is cut to 16 bits and stored low byte first: 258 gives the bytes 2 and 1, and -1
    // gives 65535.
    const auto n = static_cast<std::uint16_t>(count.value_or(static_cast<int>(records.size())));
    bytes[TFund::kHeaderSize] = static_cast<std::uint8_t>(n);
    bytes[TFund::kHeaderSize + 1] = static_cast<std::uint8_t>(n >> 8);
    for (const auto& record : records) {
        std::uint8_t raw[TTransaction::kFileSize];
        record.ToBytes(raw);
        bytes.insert(bytes.end(), raw, raw + sizeof raw);
    }
    return bytes;
}

// Shares held run 100, 200, 220, 110, 55, 0.
std::vector<TTransaction> SummaryAccount()
{
    return {
        Record(ttBuy, 2020, 1, 2, 1000, 10, 100),
        Record(ttBuy, 2020, 3, 2, 1100, 11, 100),
        Record(ttDividend, 2020, 6, 30, 240, 12, 20),
        Record(ttLongTermCG, 2020, 9, 30, 50, 0, 0, 0),
        Record(ttSell, 2020, 11, 2, 1430, 13, 110),
        Record(ttSell, 2021, 2, 1, 660, 12, 55),
        Record(ttNAVMarker, 2023, 3, 1, 0, 14, 0),
        Record(ttSell, 2023, 6, 1, 825, 15, 55),
    };
}

// Five shares remain at the end, with a basis of 1380 - 1322.50 = 57.50.
std::vector<TTransaction> TaxAccount()
{
    return {
        Record(ttBuy, 2008, 5, 15, 2000, 10, 200),
        Record(ttBuy, 2009, 5, 14, 2400, 12, 200),
        Record(ttSell, 2009, 11, 10, 4500, 15, 300),
        Record(ttDividend, 2009, 12, 15, 150, 15, 10),
        Record(ttLongTermCG, 2009, 12, 15, 40, 0, 0, 0),
        Record(ttShortTermCG, 2010, 6, 1, 130, 13, 10),
        Record(ttSell, 2011, 3, 1, 2300, 20, 115),
    };
}

// Ends with 104 shares at 11, worth 1144.
std::vector<TTransaction> ReinvestingAccount()
{
    return {
        Record(ttBuy, 2021, 1, 1, 1000, 10, 100),
        Record(ttDividend, 2021, 6, 30, 50, 12.5, 4),
        Record(ttNAVMarker, 2021, 12, 31, 0, 11, 0),
    };
}

// The cash dividend has no price, so the marker of the same day carries it. The end is 50 shares
// at 13, worth 650.
std::vector<TTransaction> SaleAndCashAccount()
{
    return {
        Record(ttBuy, 2020, 12, 31, 1000, 10, 100),
        Record(ttNAVMarker, 2021, 4, 30, 0, 12, 0),
        Record(ttDividend, 2021, 4, 30, 40, 0, 0, 0),
        Record(ttSell, 2021, 9, 30, 550, 11, 50),
        Record(ttNAVMarker, 2021, 12, 31, 0, 13, 0),
    };
}

// The holding falls to zero and starts again, ending at 100 x 6 = 600.
std::vector<TTransaction> RestartingAccount()
{
    return {
        Record(ttBuy, 2019, 12, 31, 1000, 10, 100),
        Record(ttSell, 2020, 6, 30, 1200, 12, 100),
        Record(ttBuy, 2022, 3, 1, 500, 5, 100),
        Record(ttNAVMarker, 2022, 12, 31, 0, 6, 0),
    };
}

std::vector<TTransaction> ThreePriceBenchmark()
{
    return {
        Record(ttBuy, 2021, 1, 1, 1000, 10, 100),
        Record(ttNAVMarker, 2021, 4, 1, 0, 12, 0),
        Record(ttNAVMarker, 2021, 7, 1, 0, 9, 0),
    };
}

// The first three dates match the benchmark's price dates; keep them in step. The end is 25 shares
// at 20, worth 500.
std::vector<TTransaction> BenchmarkedAccount()
{
    return {
        Record(ttBuy, 2021, 1, 1, 1000, 20, 50),
        Record(ttBuy, 2021, 4, 1, 600, 24, 25),
        Record(ttSell, 2021, 7, 1, 900, 18, 50),
        Record(ttNAVMarker, 2021, 12, 31, 0, 20, 0),
    };
}

} // namespace sharetide::testing
