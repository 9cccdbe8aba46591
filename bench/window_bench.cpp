// Rebuilding the main window's pages for the largest fund, widgets and
// painting included: the ledger grid aims for under 12 ms, the Graph and
// Statistics pages for under 30 ms.
#include "app/fmain.h"
#include "app/funddocument.h"
#include "benchfund.h"
#include "windowbench.h"
#include "model/fund.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace sharetide;

namespace {

// The windows go before the application does: a window that outlives it
// crashes the program on the way out.
std::vector<std::unique_ptr<TfrmMain>>& OpenWindows()
{
    static std::vector<std::unique_ptr<TfrmMain>> windows;
    return windows;
}

// A main window shown with the first `count` records of the largest fund.
TfrmMain& WindowWith(int count)
{
    static QTemporaryDir dir;
    static TQtPrompter prompter;
    const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("fund%1.trx").arg(count))).toStdString();
    std::vector<TTransaction> records = bench::RealisticRecords();
    records.resize(std::size_t(count));
    if (!bench::WriteFundFile(path, records))
        qFatal("cannot write the benchmark's fund");
    TMainServices services;
    services.Prompter = &prompter;
    services.CommandLineFile = path;
    auto w = std::make_unique<TfrmMain>(services);
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    return *OpenWindows().emplace_back(std::move(w));
}

// One window with the largest fund, kept for every benchmark.
TfrmMain& Window()
{
    static TfrmMain& window = WindowWith(bench::kRecords);
    return window;
}

void ShowPage(TfrmMain& window, int page)
{
    window.findChild<QTabBar*>(QStringLiteral("TabSet"))->setCurrentIndex(page);
    QApplication::processEvents();
}

template <void (TfrmMain::*Refresh)()>
void BM_Page(benchmark::State& state, int page)
{
    TfrmMain& window = Window();
    ShowPage(window, page);
    for (auto _ : state) {
        (window.*Refresh)();
        // The page paints what it was given.
        QApplication::processEvents();
    }
    if (window.Document().Fund().Count() != bench::kRecords)
        state.SkipWithError("the fund was not read whole");
    state.SetItemsProcessed(state.iterations() * bench::kRecords);
}

void BM_RefreshGrid(benchmark::State& state)
{
    BM_Page<&TfrmMain::RefreshGrid>(state, 0);
    const auto* grid = Window().findChild<QTableView*>(QStringLiteral("Grid"));
    if (grid->model()->rowCount() != bench::kRecords)
        state.SkipWithError("the grid does not show the fund whole");
}
void BM_RefreshSharePriceGraph(benchmark::State& state)
{
    BM_Page<&TfrmMain::RefreshSharePriceGraph>(state, 1);
}
void BM_RefreshFundValueGraph(benchmark::State& state)
{
    BM_Page<&TfrmMain::RefreshFundValueGraph>(state, 1);
}
void BM_RefreshStatistics(benchmark::State& state)
{
    BM_Page<&TfrmMain::RefreshStatistics>(state, 2);
}
// A window on the ledger that opens its fund afresh before each switch to
// the Graph page: two files of the same records under two names, read in
// turns, so that every switch builds and draws a graph the chart has not
// drawn before.
class TFreshFund {
public:
    explicit TFreshFund(int count) : m_count(count), m_window(WindowWith(count))
    {
        std::vector<TTransaction> records = bench::RealisticRecords();
        records.resize(std::size_t(count));
        for (int i = 0; i < 2; ++i) {
            m_paths[i] = QFile::encodeName(Dir().filePath(QStringLiteral("fresh%1-%2.trx").arg(count).arg(i)))
                             .toStdString();
            if (!bench::WriteFundFile(m_paths[i], records, i == 0 ? "Fresh Fund One" : "Fresh Fund Two"))
                qFatal("cannot write the benchmark's fund");
        }
    }

    // Reads the fund on the ledger, lets the window paint what the read
    // left and do what it does while idle, as it does before the user can
    // click, and times the switch to
    // the Graph page, refreshed and painted.
    double FirstSwitchMs()
    {
        ShowPage(m_window, 0);
        TReadFund read = ReadFund(m_paths[m_next], nullptr);
        m_next = 1 - m_next;
        if (!read.Result.Ok())
            qFatal("cannot read the benchmark's fund");
        m_window.Document().Take(std::move(read));
        // A user takes longer than this to reach for the Graph tab.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < kPauseMs)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto start = std::chrono::steady_clock::now();
        ShowPage(m_window, 1);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    bool ReadWhole() const { return m_window.Document().Fund().Count() == m_count; }

private:
    static constexpr int kPauseMs = 50;

    static QTemporaryDir& Dir()
    {
        static QTemporaryDir dir;
        return dir;
    }

    int m_count;
    TfrmMain& m_window;
    std::string m_paths[2];
    int m_next = 0;
};

double Median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The first switch to the Graph page after a fund is read, for a small fund
// and the largest one in turns, so that both are timed under the same load:
// the switch should cost the same whatever the fund's size.
void BM_SwitchToGraphSmallAndLarge(benchmark::State& state)
{
    static TFreshFund small(100);
    static TFreshFund large(bench::kRecords);
    std::vector<double> smallMs, largeMs;
    for (auto _ : state) {
        smallMs.push_back(small.FirstSwitchMs());
        largeMs.push_back(large.FirstSwitchMs());
        state.SetIterationTime((smallMs.back() + largeMs.back()) / 1000);
    }
    if (smallMs.empty())
        return;
    state.counters["small_ms"] = Median(smallMs);
    state.counters["large_ms"] = Median(largeMs);
    state.counters["ratio"] = Median(largeMs) / Median(smallMs);
    if (!large.ReadWhole() || !small.ReadWhole())
        state.SkipWithError("the funds were not read whole");
}
// Each pair reads the largest fund and rebuilds its ledger, which the
// switch does not count: a fixed number of pairs keeps the run short.
BENCHMARK(BM_SwitchToGraphSmallAndLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK(BM_RefreshGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSharePriceGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshFundValueGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshStatistics)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return sharetide::bench::RunWindowBenchmarks(argc, argv, [] { OpenWindows().clear(); });
}
