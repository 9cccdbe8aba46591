#pragma once

#include "chartcontent.h"
#include "chartlayout.h"
#include "chartpaint.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPageLayout;
class QPagedPaintDevice;

namespace sharetide {

class IPrompter;

// The chart control of the Graph page: one series of coloured points on
// numeric axes, with three titles. The program only writes to it. One paint
// routine serves the screen, the printer, bitmaps and vector pictures, so
// that what is printed or copied is what is on screen.
class TChartFX : public QWidget {
    Q_OBJECT

public:
    explicit TChartFX(QWidget* parent = nullptr);

    // Shows the content, without any pop-up it may name.
    void SetContent(TChartContent content);
    // Closes the text a double-click left beside a point, if any.
    void HidePopup();
    // Draws the picture the chart will show at `size`, so that showing it
    // there only copies it: for a chart not shown yet, while the window is
    // idle.
    void DrawAhead(QSize size);
    // What the chart shows, for tools and tests.
    const TChartContent& Content() const { return m_content; }

    // Asked on a left double-click with the point under the mouse, or -1:
    // the text to show beside the point, or an empty text for none.
    std::function<QString(int point)> OnPointDoubleClicked;

    int PointAt(const QPoint& position) const; // -1 when none is near
    int PointCount() const { return int(m_content.Points.size()); }

    // Output: where on the page the chart prints, as fractions of the
    // page's printable area, kept for the run.
    QRectF PrintArea() const { return m_printArea; }
    void SetPrintArea(const QRectF& fractions);
    // Lets the user choose the print area in the page-setup dialog; true
    // when a new one was chosen.
    bool PageSetup(IPrompter& prompter, const QPageLayout& page);
    // False when the printer could not be started.
    bool Print(QPagedPaintDevice& printer);
    QImage ToImage();   // the chart as on screen, at the screen's pixel ratio
    QByteArray ToSvg(); // the chart as a vector picture, in the widget's units
    // Put the chart on the clipboard, as an image, or as SVG with a PNG
    // beside it for programs that take no SVG. False, the clipboard left as
    // it was, for a chart with no room to be drawn in.
    bool CopyImageToClipboard();
    bool CopyVectorToClipboard();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TChartContent m_content;
    // The chart as last painted on screen, copied while nothing it shows
    // has changed: a large fund's graph takes far longer to draw than to
    // copy, and the Graph page is shown again and again with the same one.
    // A new font or resolution draws it again.
    struct TPicture {
        QImage Image;
        bool Valid = false;
    };
    TPicture m_picture;
    // The kept picture, drawn again unless it shows the content at `size`.
    void DrawPicture(QSize size);
    // The widget's font measured on it, kept with what it has measured
    // while the font and the resolution stay.
    const TFontChartMetrics& Metrics();
    std::optional<TFontChartMetrics> m_metrics;
    QFont m_metricsFont;
    int m_metricsDpi = 0;
    QRectF m_printArea{0.1, 0.1, 0.8, 0.5};
};

} // namespace sharetide
