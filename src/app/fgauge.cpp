#include "fgauge.h"

#include "platform/forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <limits>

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
    explicit TGaugeBar(QWidget* parent) : QProgressBar(parent)
    {
        // The bar covers its whole rectangle. Marked opaque (Qt counts a
        // widget opaque only when it fills its background), a step paints the
        // bar alone, not the panel and the window beneath it as well.
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QString text() const override { return QStringLiteral("%1%").arg(Percent()); }

    int Percent() const { return GaugePercent(value(), minimum(), maximum()); }

    // Moves the bar, which is painted only when asked: QProgressBar::setValue
    // would paint at once by itself. The progress display moves it only to a
    // new percentage.
    void Move(int position)
    {
        setUpdatesEnabled(false);
        setValue(position);
        setUpdatesEnabled(true);
    }

    void PaintNow()
    {
        if (m_paintedPercent != Percent())
            repaint();
    }

    bool Painted() const { return m_paintedPercent == Percent(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Painted during a read without an event loop, so kept to plain
        // fills and two runs of text without layout.
        const QColor blue(0, 0, 192);
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const QRect inner = rect().adjusted(1, 1, -1, -1);
        painter.fillRect(inner, Qt::white);
        const int percent = Percent();
        QRect done = inner;
        done.setWidth(inner.width() * percent / 100);
        painter.fillRect(done, blue);

        const QString label = text();
        const QFontMetrics metrics(font());
        const QPoint baseline(inner.left() + (inner.width() - metrics.horizontalAdvance(label)) / 2,
                              inner.top() + (inner.height() + metrics.ascent() - metrics.descent()) / 2);
        painter.setClipRect(inner);
        painter.setPen(blue);
        painter.drawText(baseline, label);
        painter.setClipRect(done);
        painter.setPen(Qt::white);
        painter.drawText(baseline, label);
        m_paintedPercent = percent;
    }

private:
    int m_paintedPercent = -1;
};

TGaugeBar* BarOf(const TfrmGauge* window)
{
    return static_cast<TGaugeBar*>(window->Gauge());
}

} // namespace

TfrmGauge::TfrmGauge(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmGauge"));
    // Its own title, so that no tool takes it for the main window.
    setWindowTitle(QStringLiteral("Sharetide progress"));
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

namespace {

// The splash, while it shows, lies over the gauge, which is centred too and
// smaller: nothing of the gauge can be seen then.
bool UnderSplash(const QWidget* gauge)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [gauge](const QWidget* window) {
        return window != gauge && window->windowType() == Qt::SplashScreen && window->isVisible()
               && window->geometry().contains(gauge->geometry());
    });
}

// The first position that shows `percent` in a range of 0 to `maximum`.
int FirstPositionOf(int percent, int maximum)
{
    return int((qint64(percent) * maximum + 99) / 100);
}

} // namespace

TGaugeProgress::TGaugeProgress(TClock clock)
    : m_clock(clock ? std::move(clock) : TClock([] { return std::chrono::steady_clock::now(); }))
{
}

TGaugeProgress::~TGaugeProgress()
{
    Close();
}

void TGaugeProgress::Open(int maximum)
{
    Close();
    m_open = true;
    // An empty file opens with -1; an empty range shows 0%.
    m_maximum = qMax(0, maximum);
    m_stepFirst = std::numeric_limits<int>::min();
    m_stepNext = m_maximum > 0 ? FirstPositionOf(1, m_maximum) : std::numeric_limits<int>::max();
    m_opened = m_clock();
}

void TGaugeProgress::SetPosition(int position)
{
    // Called for every record: a record that leaves the percentage as it
    // was returns here.
    if (!m_open || (position >= m_stepFirst && position < m_stepNext))
        return;
    Step(position);
}

void TGaugeProgress::Step(int position)
{
    const int percent = GaugePercent(position, 0, m_maximum);
    m_stepFirst = percent > 0 ? FirstPositionOf(percent, m_maximum) : std::numeric_limits<int>::min();
    m_stepNext = percent < 100 ? FirstPositionOf(percent + 1, m_maximum) : std::numeric_limits<int>::max();
    const auto now = m_clock();
    if (!m_window) {
        // Nor is a window shown for the last record alone.
        if (now - m_opened >= kFrame && position < m_maximum)
            ShowWindow(position);
        return;
    }
    BarOf(m_window)->Move(position);
    // Each paint waits on the window system, and a read of a large file
    // passes a percentage in far less than a frame: a step is painted only
    // once a frame has passed since the last, and the last step always.
    if (m_covered || (position < m_maximum && now - m_painted < kFrame))
        return;
    BarOf(m_window)->PaintNow();
    m_painted = now;
}

void TGaugeProgress::ShowWindow(int position)
{
    m_window = new TfrmGauge;
    m_window->Gauge()->setRange(0, m_maximum);
    m_window->Gauge()->setValue(position);
    m_covered = UnderSplash(m_window);
    if (m_covered) {
        // Mapped beneath the splash rather than over it, so that neither
        // its showing nor its closing makes the splash paint again.
        CreateBeneath(m_window);
        m_window->show();
        return;
    }
    m_window->show();
    // The window system shows a new window only once it has answered, and
    // until then painting goes nowhere. Let it answer (briefly, and without
    // the user's input, which must wait for the reading to end).
    QElapsedTimer waited;
    waited.start();
    const QWindow* handle = m_window->windowHandle();
    while (handle && !handle->isExposed() && waited.elapsed() < kExposeWaitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // Being shown paints the window; paint it here only where that did not.
    if (!BarOf(m_window)->Painted())
        m_window->repaint();
    m_painted = m_clock();
}

void TGaugeProgress::Close()
{
    m_open = false;
    delete m_window;
    m_window = nullptr;
}

} // namespace sharetide
