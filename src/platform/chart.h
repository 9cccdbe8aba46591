#pragma once

#include "chartcontent.h"
#include "chartlayout.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QPageLayout;
class QPainter;
class QPrinter;

namespace sharetide {

class IDialogs;

// The chart control of the Graph page: one series of coloured points on
// numeric axes, with three titles. The program only writes to it. One paint
// routine serves the screen, the printer, bitmaps and vector pictures, so
// that what is printed or copied is what is on screen.
class TChartFX : public QWidget {
    Q_OBJECT

public:
    // Axis bound codes of Adm.
    enum TAdm { admYMin = 0, admYMax = 1, admYStep = 2, admXMin = 6, admXMax = 7 };
    // Title codes of SetTitle.
    enum TTitle { titleLeft = 0, titleTop = 2, titleBottom = 3 };
    // Formats of CopyToClipboard.
    enum TCopyFormat { copyBitmap = 1, copyMetafile = 2 };

    explicit TChartFX(QWidget* parent = nullptr);

    // Points: open the data for one series of `points` points, write each
    // point's value, x value and colour, then close the data to redraw.
    void OpenData(int series, int points);
    void ThisSerie(int series);
    void SetValue(int point, float y);
    void SetXValue(int point, float x);
    void SetColor(int point, QColor color);
    void CloseData();

    void Adm(int code, float value);
    void SetDecimals(int decimals);
    void SetTitle(int code, const QString& text);
    // Removes every point (titles and bounds stay, but a chart without
    // points shows neither).
    void ClearData();
    // Redraws at once.
    void Repaint();
    // Numbered start-up settings; they mean nothing to this control.
    void SetStartupProperty(int number, int value);

    // What the chart shows, for tools and tests.
    const TChartContent& Content() const { return m_content; }

    // The one string the events exchange: a label's text in the legend
    // event, the text to show for a point in the double-click event.
    QString ExchangeText() const { return m_exchangeText; }
    void SetExchangeText(const QString& text) { m_exchangeText = text; }

    // Raised for each axis label each time the chart is laid out, before
    // anything is drawn; bYLegend is 0 for an x-axis label, whose text
    // ExchangeText() holds as a plain decimal number. Setting nRes to 1
    // draws ExchangeText() instead of the default label.
    std::function<void(int& bYLegend, int& nRes)> OnGetLegend;
    // Raised on a left double-click; nPoint is the point under the mouse or
    // -1. Text the handler writes to ExchangeText() is shown for the point.
    std::function<void(int x, int y, int nSerie, int nPoint, int& nRes)> OnLButtonDblClk;

    // Draws the chart into any device at any size. Not const: the legend
    // event runs first.
    void Paint(QPainter& painter, const QRectF& bounds);
    int PointAt(const QPoint& position) const; // -1 when none is near
    int PointCount() const { return int(m_content.Points.size()); }

    // Output: where on the page the chart prints, as fractions of the
    // page's printable area, kept for the run.
    QRectF PrintArea() const { return m_printArea; }
    void SetPrintArea(const QRectF& fractions);
    // Lets the user choose the print area in the page-setup dialog; true
    // when a new one was chosen.
    bool PageSetup(IDialogs& dialogs, const QPageLayout& page);
    // False when the printer could not be started.
    bool Print(QPrinter& printer);
    QImage ToImage();   // the chart as on screen, at the screen's pixel ratio
    QByteArray ToSvg(); // the chart as a vector picture, in the widget's units
    // Puts the chart on the clipboard: copyBitmap as an image, copyMetafile
    // as SVG with a PNG beside it for programs that take no SVG. False for
    // any other format or an empty chart.
    bool CopyToClipboard(int format);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The legend event in the form the layout asks it.
    TChartLegend legend();
    // The point a write goes to, or none; a write outside OpenData and
    // CloseData redraws.
    TChartPoint* pointToWrite(int point);
    void hidePopup();

    TChartContent m_content;
    bool m_dataOpen = false;
    int m_series = 0;
    QString m_exchangeText;
    QRectF m_printArea{0.1, 0.1, 0.8, 0.5};
};

} // namespace sharetide
