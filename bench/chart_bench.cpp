// Painting the graph of the largest fund, and finding the point under the
// mouse on it, must not freeze the window: the program aims for well under
// 30 ms a paint.
#include "benchfund.h"
#include "model/formats.h"
#include "platform/chartcontent.h"
#include "platform/chartpaint.h"
#include "views/graphdata.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace sharetide;

namespace {

const QSize kSize(800, 500);

// The share-price graph of the largest fund, coloured by transaction type.
TChartContent LargeGraph()
{
    TChartContent content;
    double lo = 1e300, hi = -1e300;
    for (const TTransaction& t : bench::RealisticRecords()) {
        const double price = t.SharePrice.ToDouble();
        const QColor colour = t.TransType == ttBuy ? QColor(0, 0, 255)
                              : t.TransType == ttSell ? QColor(255, 0, 0)
                              : t.TransType == ttNAVMarker ? QColor(0, 0, 0)
                                                      : QColor(0, 255, 0);
        content.Points.push_back({float(t.Date), float(price), colour});
        lo = std::min(lo, price);
        hi = std::max(hi, price);
    }
    content.XMin = content.Points.front().X;
    content.XMax = content.Points.back().X;
    content.YMin = float(std::trunc(lo));
    // Below the highest price, as the program's rounding can leave it, so
    // that the clipping is part of the figure.
    content.YMax = float(std::trunc(hi - 1));
    content.YStep = 2;
    content.TopTitle = QStringLiteral("Harbor Light Growth Fund");
    content.LeftTitle = QStringLiteral("Share Price");
    content.BottomTitle = QStringLiteral("Transaction Date");
    // A tick a year, labelled with its month as the graph's are.
    for (double day = content.XMin; day <= content.XMax; day += 365)
        content.XTicks.push_back({day, QString::fromStdString(FormatMonthYear(day)), true});
    return content;
}

void BM_PaintLargeChart(benchmark::State& state)
{
    const TChartContent content = LargeGraph();
    QImage image(kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(kSize)), content, QFont());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (content.Points.size() != std::size_t(bench::kRecords))
        state.SkipWithError("not the largest fund");
    state.SetItemsProcessed(state.iterations() * std::int64_t(content.Points.size()));
}
BENCHMARK(BM_PaintLargeChart)->Unit(benchmark::kMillisecond);

// What the Graph page hands the chart at each refresh, and the check that
// keeps the chart's last picture when it is the same again.
void BM_SameContentAgain(benchmark::State& state)
{
    const TFund& fund = bench::LargestFund();
    const auto graph = BuildGraphData(fund, TGraph::SharePrice);
    const TChartContent shown = GraphChartContent(*graph);
    for (auto _ : state) {
        const TChartContent content = GraphChartContent(*graph);
        benchmark::DoNotOptimize(content == shown);
    }
}
BENCHMARK(BM_SameContentAgain)->Unit(benchmark::kMicrosecond);

void BM_PointAtLargeChart(benchmark::State& state)
{
    const TChartContent content = LargeGraph();
    const TChartFrame frame = ChartFrame(content, QRectF(QPointF(0, 0), QSizeF(kSize)));
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PointNear(content, frame, QPointF(58 + x, 250)));
        x = (x + 37) % 692;
    }
}
BENCHMARK(BM_PointAtLargeChart)->Unit(benchmark::kMicrosecond);

// The steps of a first switch to the Graph page, each on its own, for a
// small fund and the largest one: the graph of the fund, the chart's content,
// the layout and the picture, with the font measured once as on screen.
enum TStage { kGraphData, kChartContent, kLayout, kPicture };

void BM_FirstGraphStage(benchmark::State& state)
{
    std::vector<TTransaction> records = bench::RealisticRecords();
    records.resize(std::size_t(state.range(0)));
    const TFund fund = bench::FundOf(records);
    const QImage device(1, 1, QImage::Format_RGB32);
    const TFontChartMetrics fonts(QFont(), &device);
    const QRectF bounds(QPointF(0, 0), QSizeF(kSize));
    const auto graph = BuildGraphData(fund, TGraph::SharePrice);
    const TChartContent content = GraphChartContent(*graph);
    const TChartLayout layout = LayoutChart(content, bounds, fonts);
    for (auto _ : state) {
        switch (state.range(1)) {
        case kGraphData:
            benchmark::DoNotOptimize(BuildGraphData(fund, TGraph::SharePrice));
            break;
        case kChartContent:
            benchmark::DoNotOptimize(GraphChartContent(*graph));
            break;
        case kLayout:
            benchmark::DoNotOptimize(LayoutChart(content, bounds, fonts));
            break;
        default:
            benchmark::DoNotOptimize(ChartImage(content, layout, fonts, kSize, 1));
            break;
        }
    }
}
BENCHMARK(BM_FirstGraphStage)
    ->ArgNames({"records", "stage"})
    ->ArgsProduct({{100, bench::kRecords}, {kGraphData, kChartContent, kLayout, kPicture}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
