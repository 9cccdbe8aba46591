#include "fgauge.h"

#include "platform/forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

namespace sharetide {

namespace {

constexpr qint64 kExposeWaitMilliseconds = 250;

// The whole part of the share done, and 0 while there is nothing to do: the
// reader opens with one less than its record count, so an empty file gives a
// maximum of 0 or below.
int GaugePercent(int position, int minimum, int maximum)
{
    if (maximum <= minimum)
        return 0;
    const qint64 span = qint64(maximum) - minimum;
    const qint64 done = qBound<qint64>(0, qint64(position) - minimum, span);
    return int(done * 100 / span);
}

// A plain bar of our own drawing: blue on white with the percentage in the
// middle, in blue over the white part and in white over the blue part. The
// styles' own bars round the percentage and animate a busy bar on an empty
// range, neither of which suits a gauge.
class TGaugeBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

    QString text() const override
    {
        return QStringLiteral("%1%").arg(GaugePercent(value(), minimum(), maximum()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor blue(0, 0, 192);
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));

        const QRect inner = rect().adjusted(1, 1, -1, -1);
        const int percent = GaugePercent(value(), minimum(), maximum());
        QRect done = inner;
        done.setWidth(inner.width() * percent / 100);
        painter.fillRect(done, blue);

        const QString label = text();
        painter.setClipRect(inner);
        painter.setPen(blue);
        painter.drawText(inner, Qt::AlignCenter, label);
        painter.setClipRect(done);
        painter.setPen(Qt::white);
        painter.drawText(inner, Qt::AlignCenter, label);
    }
};

} // namespace

TfrmGauge::TfrmGauge(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmGauge"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // The gauge comes and goes while the user works; it must not take the
    // keyboard from the window that opened it.
    setAttribute(Qt::WA_ShowWithoutActivating, true);

    setFont(FormFont(11, true));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("MainPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(0, 0, 281, 41);
    m_mainPanel = panel;

    m_gauge = new TGaugeBar(m_mainPanel);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setGeometry(6, 8, 267, 22);
    m_gauge->setOrientation(Qt::Horizontal);
    m_gauge->setTextVisible(true);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);

    FormCreate();
}

void TfrmGauge::FormCreate()
{
    resize(m_mainPanel->size());
    CentreOnScreen(this);
}

TGaugeProgress::~TGaugeProgress()
{
    Close();
}

void TGaugeProgress::Open(int maximum)
{
    Close();
    m_window = new TfrmGauge;
    // An empty file opens with -1; an empty range shows 0%.
    m_window->Gauge()->setRange(0, qMax(0, maximum));
    m_window->Gauge()->setValue(0);
    m_window->show();
    // The window system shows a new window only once it has answered, and
    // until then painting goes nowhere. Let it answer (briefly, and without
    // the user's input, which must wait for the reading to end).
    QElapsedTimer waited;
    waited.start();
    const QWindow* handle = m_window->windowHandle();
    while (handle && !handle->isExposed() && waited.elapsed() < kExposeWaitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    m_window->repaint();
}

void TGaugeProgress::SetPosition(int position)
{
    if (!m_window)
        return;
    QProgressBar* gauge = m_window->Gauge();
    // Only a new percentage changes the bar. Painting every record of a large
    // file would take seconds of round trips to the window system.
    if (GaugePercent(position, gauge->minimum(), gauge->maximum())
        == GaugePercent(gauge->value(), gauge->minimum(), gauge->maximum()))
        return;
    gauge->setValue(position);
    // The reading runs without an event loop: paint now, not when asked.
    m_window->repaint();
}

void TGaugeProgress::Close()
{
    delete m_window;
    m_window = nullptr;
}

} // namespace sharetide
