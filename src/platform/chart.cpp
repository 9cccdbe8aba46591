#include "chart.h"

#include "chartpaint.h"
#include "dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace sharetide {

TChartFX::TChartFX(QWidget* parent)
    : QWidget(parent)
{
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartFX::OpenData(int series, int points)
{
    Q_UNUSED(series); // the Graph page has a single series
    m_content.Points.assign(std::size_t(std::max(0, points)), TChartPoint{});
    m_series = 0;
    m_dataOpen = true;
    hidePopup();
}

void TChartFX::ThisSerie(int series)
{
    m_series = series;
}

TChartPoint* TChartFX::pointToWrite(int point)
{
    if (!m_dataOpen)
        update();
    if (m_series != 0 || point < 0 || point >= PointCount())
        return nullptr;
    return &m_content.Points[std::size_t(point)];
}

void TChartFX::SetValue(int point, float y)
{
    if (TChartPoint* p = pointToWrite(point))
        p->Y = y;
}

void TChartFX::SetXValue(int point, float x)
{
    if (TChartPoint* p = pointToWrite(point))
        p->X = x;
}

void TChartFX::SetColor(int point, QColor color)
{
    if (TChartPoint* p = pointToWrite(point))
        p->Color = color;
}

void TChartFX::CloseData()
{
    m_dataOpen = false;
    hidePopup();
    update();
}

void TChartFX::Adm(int code, float value)
{
    switch (code) {
    case admYMin:
        m_content.YMin = value;
        break;
    case admYMax:
        m_content.YMax = value;
        break;
    case admYStep:
        m_content.YStep = value;
        break;
    case admXMin:
        m_content.XMin = value;
        break;
    case admXMax:
        m_content.XMax = value;
        break;
    default:
        return;
    }
    update();
}

void TChartFX::SetDecimals(int decimals)
{
    m_content.Decimals = std::clamp(decimals, 0, 10);
    update();
}

void TChartFX::SetTitle(int code, const QString& text)
{
    switch (code) {
    case titleLeft:
        m_content.LeftTitle = text;
        break;
    case titleTop:
        m_content.TopTitle = text;
        break;
    case titleBottom:
        m_content.BottomTitle = text;
        break;
    default:
        return;
    }
    update();
}

void TChartFX::ClearData()
{
    m_content.Points.clear();
    m_dataOpen = false;
    hidePopup();
    update();
}

void TChartFX::Repaint()
{
    repaint();
}

void TChartFX::SetStartupProperty(int number, int value)
{
    Q_UNUSED(number);
    Q_UNUSED(value);
}

void TChartFX::hidePopup()
{
    if (m_content.PopupPoint == -1 && m_content.PopupText.isEmpty())
        return;
    m_content.PopupPoint = -1;
    m_content.PopupText.clear();
    update();
}

TChartLegend TChartFX::legend()
{
    if (!OnGetLegend)
        return {};
    return [this](TChartAxis axis, const QString& text) {
        m_exchangeText = text;
        int bYLegend = axis == TChartAxis::Y ? 1 : 0;
        int nRes = 0;
        OnGetLegend(bYLegend, nRes);
        return nRes == 1 ? m_exchangeText : text;
    };
}

void TChartFX::Paint(QPainter& painter, const QRectF& bounds)
{
    DrawChart(painter, bounds, m_content, font(), legend());
}

int TChartFX::PointAt(const QPoint& position) const
{
    return PointNear(m_content, ChartFrame(m_content, QRectF(rect())), position);
}

void TChartFX::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    Paint(painter, QRectF(rect()));
}

void TChartFX::mousePressEvent(QMouseEvent* event)
{
    if (m_content.PopupPoint != -1 && PointAt(event->position().toPoint()) != m_content.PopupPoint)
        hidePopup();
    QWidget::mousePressEvent(event);
}

void TChartFX::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    const int point = PointAt(position);
    m_exchangeText.clear();
    int nRes = 0;
    if (OnLButtonDblClk)
        OnLButtonDblClk(position.x(), position.y(), point == -1 ? -1 : 0, point, nRes);
    // The handler may have changed the data; only a point that is still
    // there gets the text.
    if (point != -1 && point < PointCount() && !m_exchangeText.isEmpty()) {
        m_content.PopupPoint = point;
        m_content.PopupText = m_exchangeText;
        update();
    } else {
        hidePopup();
    }
    event->accept();
}

void TChartFX::SetPrintArea(const QRectF& fractions)
{
    m_printArea = fractions;
}

bool TChartFX::PageSetup(IDialogs& dialogs, const QPageLayout& page)
{
    const auto place = dialogs.GraphPageSetup(this, m_printArea, page.paintRect(QPageLayout::Point).size());
    if (!place)
        return false;
    SetPrintArea(*place);
    return true;
}

bool TChartFX::Print(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top left of the printable area. The chart
    // is laid out at its width on screen, so that it prints as it shows.
    const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    DrawChartOnPage(painter, page, m_printArea, std::max(width(), 300), m_content, font(), legend());
    return painter.end();
}

QImage TChartFX::ToImage()
{
    return ChartImage(m_content, size(), devicePixelRatioF(), font(), legend());
}

QByteArray TChartFX::ToSvg()
{
    return ChartSvg(m_content, size(), font(), legend());
}

bool TChartFX::CopyToClipboard(int format)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (format != copyBitmap && format != copyMetafile))
        return false;
    const QImage image = ToImage();
    if (image.isNull())
        return false;
    if (format == copyBitmap) {
        clipboard->setImage(image);
        return true;
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), ToSvg());
    mime->setData(QStringLiteral("image/png"), PngBytes(image));
    mime->setImageData(image);
    clipboard->setMimeData(mime);
    return true;
}

} // namespace sharetide
