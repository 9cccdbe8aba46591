// The Statistics and Graph pages are rebuilt on every switch to them and
// after every change while they are shown, so for the largest fund (16,368
// records) each of these must stay under 5 ms on an ordinary desktop:
// the statistics, and the data of either graph with its point map.
#include "benchfund.h"
#include "model/fund.h"
#include "views/graphdata.h"
#include "views/statistics.h"

#include <benchmark/benchmark.h>

using namespace sharetide;

namespace {

using namespace sharetide::bench;

void BM_Statistics(benchmark::State& state)
{
    const TFund& fund = LargestFund();
    if (fund.Count() != kRecords) {
        state.SkipWithError("the benchmark fund was not read whole");
        return;
    }
    for (auto _ : state) {
        TFundStatistics statistics = ComputeStatistics(fund);
        benchmark::DoNotOptimize(statistics.CostPerShare);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void Graph(benchmark::State& state, TGraph graph)
{
    const TFund& fund = LargestFund();
    TPointMap map;
    for (auto _ : state) {
        const auto data = BuildGraphData(fund, graph);
        if (!data) {
            state.SkipWithError("no graph for the benchmark fund");
            break;
        }
        map.Write(*data);
        benchmark::DoNotOptimize(data->Points.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SharePriceGraph(benchmark::State& state) { Graph(state, TGraph::SharePrice); }
void BM_FundValueGraph(benchmark::State& state) { Graph(state, TGraph::FundValue); }

} // namespace

BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharePriceGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FundValueGraph)->Unit(benchmark::kMillisecond);
