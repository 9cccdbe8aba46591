// The Fund Summary following a date change on the sample fund, its Returns
// table, the sample as its own benchmark, and the chart painted: within one
// frame (16.7 ms) in a Release build. The largest fund is timed beside it.
#include "app/windowsettings.h"
#include "benchfund.h"
#include "windowbench.h"
#include "dialogs/fsummary.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace sharetide;

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A fund read from `path`, remembered with itself as its benchmark.
struct TOpened {
    TFund Fund;
    QString Profile;
};

TOpened Read(const std::string& path)
{
    TOpened opened;
    if (!ReadFundFile(path, opened.Fund).Ok())
        qFatal("cannot read the benchmark's fund");
    opened.Fund.FileName = path;
    opened.Profile = Folder().filePath(QStringLiteral("SHRTIDE.INI"));
    TProfile(opened.Profile).WriteString(QStringLiteral("Benchmarks"), QFile::decodeName(path.c_str()),
                                         QFile::decodeName(path.c_str()));
    return opened;
}

void DateChanges(benchmark::State& state, const TOpened& opened)
{
    static TQtPrompter prompter;
    TPrinterSource printer{[]() -> IPrinter& { throw std::runtime_error("no printing here"); }, {}};
    TSettingsBenchmarks benchmarks(opened.Profile);
    TfrmFundSummary dialog(opened.Fund, prompter, TRegionalSettings{}, printer, &benchmarks);
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    auto* date = dialog.findChild<QLineEdit*>(QStringLiteral("txtDate"));
    auto* price = dialog.findChild<QLineEdit*>(QStringLiteral("txtSharePrice"));
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblReturns"));
    const double last = opened.Fund.Item(opened.Fund.Count() - 1).Date;
    int step = 0;
    for (auto _ : state) {
        // A year back and forth, each new date read as the field is left.
        date->setFocus();
        date->setText(QString::fromStdString(FormatDateLong(last - (step++ % 2) * 365, TRegionalSettings{})));
        price->setFocus();
        dialog.repaint();
    }
    state.counters["rows"] = table->rowCount();
    state.counters["columns"] = table->columnCount();
    if (table->columnCount() != 7)
        state.SkipWithError("the benchmark was not taken");
}

void BM_SampleSummaryDateChange(benchmark::State& state)
{
    static const TOpened sample = Read(SHARETIDE_SAMPLE);
    DateChanges(state, sample);
}
BENCHMARK(BM_SampleSummaryDateChange)->Unit(benchmark::kMillisecond);

void BM_LargestSummaryDateChange(benchmark::State& state)
{
    static const TOpened largest = [] {
        const std::string path = QFile::encodeName(Folder().filePath(QStringLiteral("large.trx"))).toStdString();
        if (!bench::WriteFundFile(path, bench::RealisticRecords()))
            qFatal("cannot write the benchmark's fund");
        return Read(path);
    }();
    DateChanges(state, largest);
}
BENCHMARK(BM_LargestSummaryDateChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return sharetide::bench::RunWindowBenchmarks(argc, argv);
}
