// The tax report of the largest fund (16,368 records over 45 years) must run
// within twice the Fund Summary's time, the figures alone and the report
// tool's commands as a whole (reading the file, working out, writing the
// text): the lots and lines it adds to the summary's basis must cost less
// than the summary itself.
#include "benchfund.h"
#include "calculators/summary.h"
#include "calculators/taxes.h"
#include "report/report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

using namespace sharetide;

namespace {

const std::vector<TTransaction>& LargestRecords()
{
    static const std::vector<TTransaction> records = bench::LargestFund().Transactions();
    return records;
}

// The largest fund's file, written once into the system's temporary folder.
const std::string& LargestFile()
{
    static const std::string path = [] {
        const std::string made =
            (std::filesystem::temp_directory_path() / ("sharetide-taxes-bench-" + std::to_string(::getpid()) + ".trx"))
                .string();
        if (!bench::WriteFundFile(made, bench::RealisticRecords()))
            std::perror(made.c_str());
        return made;
    }();
    return path;
}

void BM_SummaryFigures(benchmark::State& state)
{
    const auto& records = LargestRecords();
    const double date = DefaultSummaryDate(records);
    const double price = DefaultSummaryPrice(records, date);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeSummary(records, date, price));
}
BENCHMARK(BM_SummaryFigures)->Unit(benchmark::kMillisecond);

void BM_TaxFigures(benchmark::State& state)
{
    const auto& records = LargestRecords();
    TTaxReport report;
    for (auto _ : state) {
        report = ComputeTaxes(records);
        benchmark::DoNotOptimize(report);
    }
    state.counters["lines"] = static_cast<double>(report.Sales.size());
    state.counters["years"] = static_cast<double>(report.Years.size());
}
BENCHMARK(BM_TaxFigures)->Unit(benchmark::kMillisecond);

void Command(benchmark::State& state, const char* command)
{
    const std::string& path = LargestFile();
    std::size_t written = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunReport({command, path}, TRegionalSettings{}, out, err) != 0)
            state.SkipWithError(err.str().c_str());
        written = out.str().size();
    }
    state.counters["bytes"] = static_cast<double>(written);
}

void BM_SummaryCommand(benchmark::State& state)
{
    Command(state, "summary");
}
BENCHMARK(BM_SummaryCommand)->Unit(benchmark::kMillisecond);

void BM_TaxesCommand(benchmark::State& state)
{
    Command(state, "taxes");
}
BENCHMARK(BM_TaxesCommand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(LargestFile());
    return 0;
}
