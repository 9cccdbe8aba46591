#include "records.h"

#include "model/streams.h"

namespace sharetide::testing {

TTransaction MakeTransaction(std::uint8_t type, double date, double amount, double price, double shares,
                             std::uint8_t reinvested)
{
    TTransaction t;
    t.TransType = type;
    t.Date = date;
    t.DollarAmount = Real48::FromValue(amount);
    t.SharePrice = Real48::FromValue(price);
    t.NumberShares = Real48::FromValue(shares);
    t.Reinvested = reinvested;
    return t;
}

TBytes FundBytes(const std::vector<TTransaction>& records)
{
    TFund fund;
    for (const auto& t : records)
        fund.AddTransaction(t);
    TMemoryOutStream out;
    (void)fund.SaveToStream(out);
    return out.Data();
}

TBytes RawFundFile(const std::vector<TTransaction>& records, std::optional<int> count, const TFund& header)
{
    TFund empty;
    empty.Signature = header.Signature;
    empty.Version = header.Version;
    empty.ReservedWord = header.ReservedWord;
    empty.Info = header.Info;
    TMemoryOutStream out;
    (void)empty.SaveToStream(out);
    TBytes bytes = out.Data();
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

} // namespace sharetide::testing
