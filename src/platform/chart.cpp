/*
 * Shows one TChartContent through a kept picture. Changes to the content, pop-up or font only
 * clear the picture's Valid flag and, where needed, ask for a repaint; DrawPicture then renders
 * afresh on the next paint, or earlier through DrawAhead. Mouse handling edits the pop-up fields
 * inside m_content, so they are drawn as part of the picture. Printing, images and SVG bypass the
 * kept picture and draw from m_content directly.
 */
#include "chart.h"

#include "chartpaint.h"
#include "prompter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPagedPaintDevice>

#include <algorithm>

namespace sharetide {

TChartFX::TChartFX(QWidget* parent)
    : QWidget(parent)
{
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartFX::SetContent(TChartContent content)
{
    // The caller's pop-up is dropped before the comparison, so it cannot get into m_content. Equal
    // content leaves the kept picture valid, and the repaint only copies it.
    content.Decimals = std::clamp(content.Decimals, 0, 10);
    content.PopupPoint = -1;
    content.PopupText.clear();
    if (content != m_content) {
        m_content = std::move(content);
        m_picture.Valid = false;
    }
    update();
}

void TChartFX::HidePopup()
{
    if (m_content.PopupPoint == -1 && m_content.PopupText.isEmpty())
        return;
    m_content.PopupPoint = -1;
    m_content.PopupText.clear();
    m_picture.Valid = false;
    update();
}

int TChartFX::PointAt(const QPoint& position) const
{
    return PointNear(m_content, ChartFrame(m_content, QRectF(rect())), position);
}

void TChartFX::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    DrawPicture(size());
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture.Image);
}

void TChartFX::DrawAhead(QSize size)
{
    DrawPicture(size);
}

void TChartFX::DrawPicture(QSize size)
{
    // Measured on the widget, as a paint straight onto it would be.
    const TFontChartMetrics& fonts = Metrics();
    const qreal ratio = devicePixelRatioF();
    // The size is compared in device pixels: 400 by 300 at a ratio of 1.5 needs an image of 600 by
    // 450. Metrics must have run before this test, since a changed font makes it clear Valid.
    if (m_picture.Valid && m_picture.Image.size() == size * ratio && m_picture.Image.devicePixelRatio() == ratio)
        return;
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    m_picture.Image = ChartImage(m_content, LayoutChart(m_content, bounds, fonts), fonts, size, ratio);
    // A null image stays invalid, so the next paint tries again.
    m_picture.Valid = !m_picture.Image.isNull();
}

const TFontChartMetrics& TChartFX::Metrics()
{
    if (!m_metrics || m_metricsFont != font() || m_metricsDpi != logicalDpiY()) {
        m_metrics.emplace(font(), this);
        m_metricsFont = font();
        m_metricsDpi = logicalDpiY();
        // The kept picture was drawn in the old font.
        m_picture.Valid = false;
    }
    // The reference holds only until a later call sees another font or resolution and replaces the
    // metrics in place.
    return *m_metrics;
}

void TChartFX::mousePressEvent(QMouseEvent* event)
{
    // Qt sends a press before a double-click, so going to another point closes the old text before
    // the handler is asked for a new one.
    if (m_content.PopupPoint != -1 && PointAt(event->position().toPoint()) != m_content.PopupPoint)
        HidePopup();
    QWidget::mousePressEvent(event);
}

void TChartFX::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The index is taken before the handler runs. If it was 7 and the handler left five points,
    // the check below fails and any open text is closed instead.
    const int point = PointAt(event->position().toPoint());
    const QString text = OnPointDoubleClicked ? OnPointDoubleClicked(point) : QString();
    // The handler may have changed the content; only a point that is still
    // there gets the text.
    if (point != -1 && point < PointCount() && !text.isEmpty()) {
        m_content.PopupPoint = point;
        m_content.PopupText = text;
        m_picture.Valid = false;
        update();
    } else {
        HidePopup();
    }
    event->accept();
}

void TChartFX::SetPrintArea(const QRectF& fractions)
{
    m_printArea = fractions;
}

bool TChartFX::PageSetup(IPrompter& prompter, const QPageLayout& page)
{
    const auto place = prompter.GraphPageSetup(this, m_printArea, page.paintRect(QPageLayout::Point).size());
    if (!place)
        return false;
    SetPrintArea(*place);
    return true;
}

bool TChartFX::Print(QPagedPaintDevice& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top left of the printable area. The chart
    // is laid out at its width on screen, so that it prints as it shows.
    const QRectF page(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.logicalDpiX()).size());
    // A widget narrower than 300 is laid out as if it were 300 wide.
    DrawChartOnPage(painter, page, m_printArea, std::max(width(), 300), m_content, font());
    return painter.end();
}

QImage TChartFX::ToImage()
{
    return ChartImage(m_content, size(), devicePixelRatioF(), font());
}

QByteArray TChartFX::ToSvg()
{
    return ChartSvg(m_content, size(), font());
}

bool TChartFX::CopyImageToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage image = clipboard ? ToImage() : QImage();
    // Both failures return before the clipboard is touched, which keeps its former contents.
    if (image.isNull())
        return false;
    clipboard->setImage(image);
    return true;
}

bool TChartFX::CopyVectorToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage image = clipboard ? ToImage() : QImage();
    if (image.isNull())
        return false;
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), ToSvg());
    mime->setData(QStringLiteral("image/png"), PngBytes(image));
    mime->setImageData(image);
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    clipboard->setMimeData(mime);
    return true;
}

} // namespace sharetide
