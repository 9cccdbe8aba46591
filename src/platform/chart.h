#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace sharetide {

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
    // Removes every point (titles and bounds stay).
    void ClearData();
    // Redraws at once.
    void Repaint();
    // Numbered start-up settings; they mean nothing to this control.
    void SetStartupProperty(int number, int value);

    // The one string the events exchange: a label's text in the legend
    // event, the text to show for a point in the double-click event.
    QString ExchangeText() const { return m_exchangeText; }
    void SetExchangeText(const QString& text) { m_exchangeText = text; }

    // Raised before each axis label is drawn; bYLegend is 0 for an x-axis
    // label, whose text ExchangeText() holds as a plain decimal number.
    // Setting nRes to 1 draws ExchangeText() instead of the default label.
    std::function<void(int& bYLegend, int& nRes)> OnGetLegend;
    // Raised on a left double-click; nPoint is the point under the mouse or
    // -1. Text the handler writes to ExchangeText() is shown for the point.
    std::function<void(int x, int y, int nSerie, int nPoint, int& nRes)> OnLButtonDblClk;

    // Draws the chart into any device at any size.
    void Paint(QPainter& painter, const QRectF& bounds);
    int PointAt(const QPoint& position) const;  // -1 when none is near

    // Output: where on the page the chart prints, as fractions of the page.
    QRectF PrintArea() const { return m_printArea; }
    void SetPrintArea(const QRectF& fractions) { m_printArea = fractions; }
    void Print(QPrinter& printer);
    QImage ToImage() const;         // the chart as on screen
    QByteArray ToSvg() const;       // the chart as a vector picture

    int PointCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct TPoint {
        float Y = 0;
        float X = 0;
        QColor Color;
    };

    // Paint works through this so that the const outputs (ToImage, ToSvg)
    // share it; the legend event only touches the exchange text.
    void render(QPainter& painter, const QRectF& bounds) const;
    // Raises the legend event for one label and returns the text to draw.
    QString legendText(bool yAxis, const QString& defaultText) const;
    void hidePopup();
    // A click away from the point that has a pop-up label closes it.
    void mousePressEvent(QMouseEvent* event) override;

    std::vector<TPoint> m_points;
    bool m_dataOpen = false;
    int m_series = 0;
    float m_yMin = 0, m_yMax = 1, m_yStep = 0.5f, m_xMin = 0, m_xMax = 1;
    int m_decimals = 2;
    QString m_leftTitle, m_topTitle, m_bottomTitle;
    mutable QString m_exchangeText;
    int m_popupPoint = -1;
    QString m_popupText;
    QRectF m_printArea{0.1, 0.1, 0.8, 0.5};
};

} // namespace sharetide
