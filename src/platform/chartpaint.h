#pragma once

#include "chartlayout.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSize>

#include <deque>

class QPainter;
class QPaintDevice;

namespace sharetide {

// The chart's font, measured on the device it is drawn on.
class TFontChartMetrics : public IChartMetrics {
public:
    // The family actually in use is named, so that a vector picture names a
    // font its viewer can find.
    TFontChartMetrics(const QFont& font, const QPaintDevice* device);

    QFont Font(int px, bool bold) const;

    int PixelSize() const override;
    double Height(int px) const override;
    double Width(const QString& text, int px, bool bold) const override;
    QString Elided(const QString& text, int px, bool bold, double width) const override;
    QSizeF WrappedSize(const QString& text, int px, double width) const override;

private:
    // The metrics of one size and weight, and the widths measured in it: a
    // large fund's graph has hundreds of tick labels, each measured more
    // than once, and a chart on screen measures the same ones at every
    // paint.
    struct TSized {
        int Px;
        bool Bold;
        QFontMetricsF Metrics;
        QHash<QString, double> Widths;
    };
    TSized& Sized(int px, bool bold) const;

    QFont m_font;
    const QPaintDevice* m_device;
    mutable std::deque<TSized> m_sized;  // a deque, so that each stays put
};

// Draws a chart laid out with the same fonts, step by step: the background
// and axes, the labels and titles, the series, the pop-up.
void PaintChart(QPainter& painter, const TChartContent& content, const TChartLayout& layout,
                const TFontChartMetrics& fonts);

// Lays the chart out in `bounds` with text measured on the painter's device,
// and draws it. Every output of the chart comes through here.
void DrawChart(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QFont& font);

// The chart drawn offscreen at `size` in logical pixels. The image has
// `devicePixelRatio` times as many pixels, for sharp output on a HiDPI screen.
QImage ChartImage(const TChartContent& content, QSize size, qreal devicePixelRatio, const QFont& font);
// A chart already laid out, drawn offscreen the same way.
QImage ChartImage(const TChartContent& content, const TChartLayout& layout, const TFontChartMetrics& fonts,
                  QSize size, qreal devicePixelRatio);
// An image as PNG bytes.
QByteArray PngBytes(const QImage& image);
// The chart as PNG bytes at one pixel per logical pixel; empty when the size
// is empty.
QByteArray ChartPng(const TChartContent& content, QSize size, const QFont& font);
// A vector picture of `size` logical pixels; empty when the size is empty.
QByteArray ChartSvg(const TChartContent& content, QSize size, const QFont& font);

// Where the chart prints: `place` as fractions of `page`, kept on the page.
QRectF PlaceOnPage(const QRectF& page, const QRectF& place);

// Draws the chart at its place on a page. It is laid out `logicalWidth`
// wide and scaled to the place, so that text keeps the proportions it has on
// screen.
void DrawChartOnPage(QPainter& painter, const QRectF& page, const QRectF& place, double logicalWidth,
                     const TChartContent& content, const QFont& font);

} // namespace sharetide
