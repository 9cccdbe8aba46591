// Reading and writing the fund file: a 394-byte header, a signed 16-bit
// record count and that many 28-byte records, all little-endian.
#include "daynumber.h"
#include "formats.h"
#include "fund.h"
#include "progress.h"
#include "streams.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace sharetide {

namespace {

constexpr const char* kNotFundFile = "This is not a Fundoscope file!";
constexpr const char* kNewerVersion = "This fund file requires a newer version of Fundoscope!";

// Opens the display on construction and closes it on every way out.
class TProgressScope {
public:
    // A null display turns the whole scope into a no-op, so the load and save loops need no checks
    // of their own. The maximum is the last record's index, hence -1 for an empty fund.
    TProgressScope(IProgressDisplay* display, int maximum) : m_display(display)
    {
        if (m_display)
            m_display->Open(maximum);
    }
    ~TProgressScope()
    {
        if (m_display)
            m_display->Close();
    }
    // A copy would close the same display a second time.
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

    void SetPosition(int position)
    {
        if (m_display)
            m_display->SetPosition(position);
    }

private:
    IProgressDisplay* m_display;
};

// Low byte first, whatever the machine's own order: bytes F0 3F give 0x3FF0, which is 16368.
std::uint16_t GetU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

float GetFloat(const std::uint8_t* p)
{
    // Each byte is widened to 32 unsigned bits before its shift, since a high byte shifted by 24
    // could overflow a signed int.
    const std::uint32_t bits = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16)
        | (std::uint32_t{p[3]} << 24);
    return std::bit_cast<float>(bits);
}

void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutFloat(std::uint8_t* p, float v)
{
    const auto bits = std::bit_cast<std::uint32_t>(v);
    // Lowest byte first, the mirror of GetFloat: 1.0f has the bits 0x3F800000 and is stored as 00
    // 00 80 3F.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

TFileResult Failed(std::string message)
{
    return {TFileResult::TStatus::Failed, std::move(message)};
}

TFileResult ShortRead(const TInStream& stream, std::string whatEnded)
{
    // A short read has two causes: the stream's own error is reported when there is one, otherwise
    // the file simply ended too early.
    const std::string error = stream.ErrorText();
    if (!error.empty())
        return Failed("Error reading fund file: " + error);
    return Failed("The fund file is damaged: it ends " + whatEnded + ".");
}

std::string RecordName(int index)
{
    return "transaction " + std::to_string(index + 1);
}

// The list's own error, then what it means for this file.
std::string TooManyRecords(int count)
{
    return std::string(EListError().what()) + "\nThe file holds " + GroupedCount(count)
        + " transactions; a fund holds at most " + GroupedCount(TFund::kMaxCount) + ".";
}

} // namespace

bool TFund::StartsAsFundFile(std::string_view head)
{
    // The size test comes first, so neither the length byte nor the text is read past the end of a
    // short `head`.
    return head.size() >= 1 + kSignature.size() && static_cast<unsigned char>(head[0]) == kSignature.size()
           && head.substr(1, kSignature.size()) == kSignature;
}

TFileResult TFund::LoadFromStream(TInStream& stream, IProgressDisplay* progress)
{
    // The two extra bytes take the record count that follows the header.
    std::uint8_t header[kHeaderSize + 2];
    const std::size_t got = stream.Read(header, sizeof header);

    if (got < sizeof header && !stream.ErrorText().empty())
        return ShortRead(stream, "inside its header");

    // The signature is checked on whatever arrived, so that a short text
    // file is refused as not being a fund file rather than called damaged.
    TShortString<30> signature;
    std::memcpy(signature.Bytes.data(), header, std::min<std::size_t>(got, signature.Bytes.size()));
    if (!StartsAsFundFile(std::string_view(reinterpret_cast<const char*>(header), got)))
        return {TFileResult::TStatus::Refused, kNotFundFile};
    // The version occupies bytes 31 to 34, so 35 bytes are enough to judge it. Testing it before
    // the full header length lets a newer file be refused as newer even if it is shorter than this
    // header.
    if (got < 35)
        return ShortRead(stream, "inside its header");
    const float version = GetFloat(header + 31);
    if (version > 1.0f)
        return {TFileResult::TStatus::Refused, kNewerVersion};
    if (got < sizeof header)
        return ShortRead(stream, "inside its header");

    // Every refusal has returned by now; the fund is changed only from here on.
    Signature = signature;
    Version = version;
    ReservedWord = GetU16(header + 35);
    Info = TFundInfo::FromBytes(header + 37);
    Touch();
    // The count is signed: FF FF reads as -1, the loop below then runs zero times and the fund
    // loads empty.
    const int count = static_cast<std::int16_t>(GetU16(header + kHeaderSize));

    std::vector<TTransaction> records;
    // The clamp keeps a negative count from turning into a huge size, and an excessive one from
    // reserving beyond the capacity.
    records.reserve(static_cast<std::size_t>(std::clamp(count, 0, kMaxCount)));
    TFileResult result;
    {
        TProgressScope scope(progress, std::max(count, 0) - 1);
        std::uint8_t bytes[TTransaction::kFileSize];
        for (int i = 0; i < count; ++i) {
            scope.SetPosition(i);
            if (stream.Read(bytes, sizeof bytes) != sizeof bytes) {
                result = ShortRead(stream, "inside " + RecordName(i) + " of " + std::to_string(count));
                break;
            }
            TTransaction t = TTransaction::FromBytes(bytes);
            if (!IsValidDayNumber(t.Date)) {
                result = Failed("The fund file is damaged: " + RecordName(i) + " has an invalid date.");
                break;
            }
            // For these reinvested records the share count from the file is replaced by one
            // computed from amount and price.
            if (t.TransType <= ttLongTermCG && t.Reinvested == 1) {
                try {
                    t.NumberShares = CalcNumberShares(t.DollarAmount, t.SharePrice);
                } catch (const std::exception&) {
                    result = Failed("The fund file is damaged: " + RecordName(i)
                                    + " gives a share count too large to hold.");
                    break;
                }
            }
            // Tested only after the record was read and checked, so damage in record 16,369 is
            // reported as damage. The first 16,368 records are kept.
            if (i >= kMaxCount) {
                result = Failed(TooManyRecords(count));
                break;
            }
            records.push_back(t);
        }
    }
    // Runs after a failure too, so the records read before the break stay in the fund. It sets
    // Modified when there are any, which is why the flag is cleared afterwards, and only on
    // success.
    AppendRead(std::move(records));
    if (result.Ok())
        Modified = false;
    return result;
}

TFileResult TFund::SaveToStream(TOutStream& stream, IProgressDisplay* progress) const
{
    auto failed = [&stream]() {
        const std::string error = stream.ErrorText();
        return TFileResult{TFileResult::TStatus::Failed,
                           "Error writing fund file: " + (error.empty() ? std::string("not every byte was written") : error)};
    };

    std::uint8_t header[kHeaderSize + 2];
    std::memcpy(header, Signature.Bytes.data(), Signature.Bytes.size());
    PutFloat(header + 31, Version);
    PutU16(header + 35, ReservedWord);
    Info.ToBytes(header + 37);
    // kMaxCount is below 32,768, so the count reads back as a positive signed number.
    PutU16(header + kHeaderSize, static_cast<std::uint16_t>(Count()));
    if (!stream.Write(header, sizeof header))
        return failed();

    TProgressScope scope(progress, Count() - 1);
    std::uint8_t bytes[TTransaction::kFileSize];
    for (int i = 0; i < Count(); ++i) {
        scope.SetPosition(i);
        m_list.Items[static_cast<std::size_t>(i)]->ToBytes(bytes);
        if (!stream.Write(bytes, sizeof bytes))
            return failed();
    }
    return {};
}

} // namespace sharetide
