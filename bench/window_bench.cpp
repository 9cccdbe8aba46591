// Rebuilding the main window's pages for the largest fund, widgets and
// painting included: the ledger grid aims for under 12 ms, the Graph and
// Statistics pages for under 30 ms.
#include "app/fmain.h"
#include "benchfund.h"
#include "model/fund.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sharetide;

namespace {

// One window with the largest fund, kept for every benchmark.
TfrmMain& Window()
{
    static QTemporaryDir dir;
    static TQtPrompter prompter;
    static std::unique_ptr<TfrmMain> window = [] {
        const QString path = dir.filePath(QStringLiteral("large.trx"));
        const auto bytes = bench::FileOf(bench::RealisticRecords());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        file.close();
        TMainServices services;
        services.Prompter = &prompter;
        services.CommandLineFile = QFile::encodeName(path).toStdString();
        auto w = std::make_unique<TfrmMain>(services);
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return *window;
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
    if (window.Fund().Count() != bench::kRecords)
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
BENCHMARK(BM_RefreshGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSharePriceGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshFundValueGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshStatistics)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
