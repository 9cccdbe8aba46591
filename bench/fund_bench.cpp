// Opening, showing and saving a full fund (16,368 records) must feel
// immediate. What the program aims for on an ordinary desktop:
//   - reading a file from memory under 5 ms, whatever the order of its
//     records, and a file in reverse date order within twice the time of
//     one in date order (sorting must not degrade to exchanging neighbours);
//   - building the ledger the grid keeps (its rows as values, the running
//     figures rounded) under 8 ms, and every text of it (the sheet's grid,
//     as the report tool writes it) under 20 ms.
// The files are made once, outside the timed loops.
#include "benchfund.h"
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

using namespace sharetide::bench;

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
        const TFileResult result = fund.LoadFromStream(stream);
        if (!result.Ok() || fund.Count() != kRecords) {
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

// The whole ledger of the largest fund, built again and again.
template <class TBuild>
void Build(benchmark::State& state, TBuild build)
{
    const TFund& fund = LargestFund();
    const TRegionalSettings settings;
    for (auto _ : state) {
        auto ledger = build(fund, settings);
        benchmark::DoNotOptimize(ledger.Rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Every text of the ledger, as the report tool writes it.
void BM_LedgerTexts(benchmark::State& state)
{
    const TFund& fund = LargestFund();
    const TRegionalSettings settings;
    for (auto _ : state) {
        TLedgerSheet sheet;
        sheet.Apply(BuildLedgerEntries(fund, settings), settings);
        TLedgerGrid grid = sheet.Grid();
        benchmark::DoNotOptimize(grid.Rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
// What the window's grid keeps: rows of values whose texts are made as
// they are shown. This is the ledger build of every refresh.
void BM_BuildLedgerEntries(benchmark::State& state) { Build(state, BuildLedgerEntries); }

// Filling a fresh grid and copying it as text: the first display of the
// ledger and Edit > Copy Transactions.
void BM_LedgerGridAndText(benchmark::State& state)
{
    TLedgerSheet sheet;
    sheet.Apply(BuildLedgerEntries(LargestFund(), TRegionalSettings()), TRegionalSettings());
    for (auto _ : state) {
        std::string text = LedgerText(sheet.Grid());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Save(benchmark::State& state)
{
    TFund fund;
    {
        TMemoryInStream stream(InOrderFile());
        (void)fund.LoadFromStream(stream);
    }
    for (auto _ : state) {
        TMemoryOutStream out;
        const TFileResult result = fund.SaveToStream(out);
        if (!result.Ok()) {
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
BENCHMARK(BM_BuildLedgerEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerGridAndText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
