// Opening, showing and saving a full fund (16,368 records) must feel
// immediate. What the program aims for on an ordinary desktop:
//   - reading a file from memory under 5 ms, whatever the order of its
//     records, and a file in reverse date order within twice the time of
//     one in date order (sorting must not degrade to exchanging neighbours);
//   - building the ledger rows under 20 ms.
// The files are made once, outside the timed loops.
#include "model/daynumber.h"
#include "model/formats.h"
#include "model/fund.h"
#include "model/streams.h"
#include "views/ledger.h"
#include "views/textexport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace sharetide;

namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr int kRecords = TFund::kMaxCount;

double PriceOn(int day, int firstDay)
{
    const double years = (day - firstDay) / 365.25;
    const double price = 10.0 * std::pow(1.07, years) + 0.8 * std::sin(years * 6.2832) + 0.3 * std::sin(years * 41.0);
    return std::round(price * 100) / 100;
}

TTransaction Make(std::uint8_t type, int day, double amount, double price, bool reinvested)
{
    TTransaction t;
    t.TransType = type;
    t.Date = day;
    t.Reinvested = reinvested ? 1 : 0;
    t.SharePrice = Real48::FromValue(price);
    if (type != ttNAVMarker) {
        t.DollarAmount = Real48::FromValue(amount);
        if (reinvested)
            t.NumberShares = CalcNumberShares(t.DollarAmount, t.SharePrice);
        else
            t.SharePrice = Real48{};
    }
    return t;
}

// A long-lived account: a purchase every few days, monthly dividends (now
// and then in cash), year-end gains on one day, quarterly price markers, and
// an occasional sale. Several records share a date, as they do in practice.
std::vector<TTransaction> RealisticRecords()
{
    std::vector<TTransaction> records;
    records.reserve(kRecords);
    const int first = EncodeDayNumber(1960, 1, 4);
    int day = first;
    int step = 0;
    while (static_cast<int>(records.size()) < kRecords) {
        const double price = PriceOn(day, first);
        const int kind = step % 12;
        if (kind == 3)
            records.push_back(Make(ttDividend, day, 18.0 + (step % 37) * 0.85, price, step % 5 != 0));
        else if (kind == 7)
            records.push_back(Make(ttNAVMarker, day, 0, price, true));
        else if (kind == 11 && step % 48 == 11) {
            records.push_back(Make(ttShortTermCG, day, 9.40 + (step % 13), price, true));
            records.push_back(Make(ttLongTermCG, day, 31.25 + (step % 29), price, true));
        } else if (kind == 11)
            records.push_back(Make(ttSell, day, 120.0 + (step % 17) * 10, price, true));
        else
            records.push_back(Make(ttBuy, day, 50.0 + (step % 19) * 25, price, true));
        ++step;
        day += step % 3;  // a third of the records share the day of the one before
    }
    records.resize(kRecords);
    return records;
}

TBytes FileOf(const std::vector<TTransaction>& records)
{
    TFund fund;
    fund.Info.Name.SetText("Benchmark Growth and Income Fund");
    TBytes bytes;
    {
        TMemoryOutStream out;
        fund.SaveToStream(out);
        bytes = out.Data();
    }
    bytes[TFund::kHeaderSize] = static_cast<std::uint8_t>(records.size());
    bytes[TFund::kHeaderSize + 1] = static_cast<std::uint8_t>(records.size() >> 8);
    for (const auto& record : records) {
        std::uint8_t out[TTransaction::kFileSize];
        record.ToBytes(out);
        bytes.insert(bytes.end(), out, out + sizeof out);
    }
    return bytes;
}

const TBytes& InOrderFile()
{
    static const TBytes bytes = FileOf(RealisticRecords());
    return bytes;
}

const TBytes& ReversedFile()
{
    static const TBytes bytes = [] {
        auto records = RealisticRecords();
        std::reverse(records.begin(), records.end());
        return FileOf(records);
    }();
    return bytes;
}

const TBytes& ShuffledFile()
{
    static const TBytes bytes = [] {
        auto records = RealisticRecords();
        std::mt19937 random(20240611);
        std::shuffle(records.begin(), records.end(), random);
        return FileOf(records);
    }();
    return bytes;
}

void Read(benchmark::State& state, const TBytes& bytes)
{
    for (auto _ : state) {
        TFund fund;
        TMemoryInStream stream(bytes);
        const TLoadResult result = fund.LoadFromStream(stream);
        if (!result.Accepted() || fund.Count() != kRecords) {
            state.SkipWithError("the benchmark file was not accepted whole");
            break;
        }
        benchmark::DoNotOptimize(fund.Item(kRecords - 1).Date);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReadInDateOrder(benchmark::State& state) { Read(state, InOrderFile()); }
void BM_ReadReverseDateOrder(benchmark::State& state) { Read(state, ReversedFile()); }
void BM_ReadShuffled(benchmark::State& state) { Read(state, ShuffledFile()); }

// The fund as the program holds it after opening the file.
const TFund& LoadedFund()
{
    static const TFund fund = [] {
        TFund f;
        TMemoryInStream stream(InOrderFile());
        f.LoadFromStream(stream);
        return f;
    }();
    return fund;
}

void BM_BuildLedger(benchmark::State& state)
{
    const TFund& fund = LoadedFund();
    const TRegionalSettings settings;
    for (auto _ : state) {
        TLedger ledger = BuildLedger(fund, settings);
        benchmark::DoNotOptimize(ledger.Rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Filling a fresh grid and copying it as text: the first display of the
// ledger and Edit > Copy Transactions.
void BM_ApplyLedgerAndText(benchmark::State& state)
{
    const TLedger ledger = BuildLedger(LoadedFund(), TRegionalSettings());
    for (auto _ : state) {
        TLedgerGrid grid;
        ApplyLedger(ledger, grid);
        std::string text = LedgerText(grid);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Save(benchmark::State& state)
{
    // Saving clears the modified flag, so it needs a fund of its own.
    TFund fund;
    {
        TMemoryInStream stream(InOrderFile());
        fund.LoadFromStream(stream);
    }
    for (auto _ : state) {
        TMemoryOutStream out;
        const TSaveResult result = fund.SaveToStream(out);
        if (!result.Ok) {
            state.SkipWithError("saving failed");
            break;
        }
        benchmark::DoNotOptimize(out.Data().data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

} // namespace

BENCHMARK(BM_ReadInDateOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReverseDateOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadShuffled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyLedgerAndText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
