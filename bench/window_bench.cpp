// Rebuilding the ledger grid of the main window for the largest fund and
// painting what it shows must not freeze the window: the program aims for
// under 12 ms.
#include "app/fmain.h"
#include "benchfund.h"
#include "model/fund.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace sharetide;

namespace {

void BM_RefreshGrid(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.trx"));
    const auto bytes = bench::FileOf(bench::RealisticRecords());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();

    TQtDialogs dialogs;
    TMainServices services;
    services.Dialogs = &dialogs;
    services.CommandLineFile = QFile::encodeName(path).toStdString();
    TfrmMain window(services);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.RefreshGrid();
        QApplication::processEvents();
    }
    const auto* grid = window.findChild<QTableView*>(QStringLiteral("Grid"));
    if (window.Fund().Count() != bench::kRecords || grid->model()->rowCount() != bench::kRecords)
        state.SkipWithError("the fund was not read whole");
    state.SetItemsProcessed(state.iterations() * bench::kRecords);
}
BENCHMARK(BM_RefreshGrid)->Unit(benchmark::kMillisecond);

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
