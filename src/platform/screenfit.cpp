#include "screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace sharetide {

namespace {

// A window of the kinds the window system frames: not a menu, a tooltip
// or the splash, which lie on the screen as they are.
bool Framed(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(window->windowFlags() & Qt::FramelessWindowHint);
}

std::optional<QMargins>& SeenFrame()
{
    static std::optional<QMargins> seen;
    return seen;
}

// The frame the window system gave the window; none before it has one.
// While the window is being framed the system may report nonsense (the
// inside's size as negative margins), which is no frame yet either.
QMargins OwnFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return {};
    const QMargins frame = handle->frameMargins();
    const bool sensible = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0
                          && frame.left() + frame.right() < 200 && frame.top() + frame.bottom() < 200;
    return sensible ? frame : QMargins();
}

// The screen that shows most of the window, else the one Qt gives it.
QScreen* ScreenOf(const QWidget* window, const QRect& outer)
{
    QScreen* best = window->screen();
    long long most = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(outer);
        const long long area = seen.isEmpty() ? 0 : static_cast<long long>(seen.width()) * seen.height();
        if (area > most) {
            most = area;
            best = screen;
        }
    }
    return best;
}

class TScreenFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !Framed(window))
            return false;
        if (type == QEvent::Show) {
            // Shown here before the window system maps it: fitted with the
            // frame it is likely to get.
            FitOnScreen(window);
            Settle(window);
        } else if (IsSettling(window) && !OwnFrame(window).isNull()) {
            FitWithItsFrame(window);
        }
        return false;
    }

private:
    // The frame is known: fitted once more with it, after the window
    // system's own move is done.
    void FitWithItsFrame(QWidget* window)
    {
        Forget(window);
        const QPointer<QWidget> fitted(window);
        QTimer::singleShot(0, this, [fitted] {
            if (fitted && fitted->isVisible())
                FitOnScreen(fitted);
        });
    }

    // For a short while after it is shown, until the frame comes; later
    // moves and sizes are the user's own.
    void Settle(QWidget* window)
    {
        if (IsSettling(window))
            return;
        m_settling.push_back(window);
        const QPointer<QWidget> settling(window);
        // A frame that comes without moving the window's inside sends no
        // event: it is looked for a little later too.
        for (const int ms : {200, 1000}) {
            QTimer::singleShot(ms, this, [this, settling] {
                if (settling && IsSettling(settling) && !OwnFrame(settling).isNull())
                    FitWithItsFrame(settling);
            });
        }
        QTimer::singleShot(3000, this, [this, settling] {
            if (settling)
                Forget(settling);
        });
    }

    bool IsSettling(const QWidget* window) const
    {
        return std::find(m_settling.begin(), m_settling.end(), window) != m_settling.end();
    }

    void Forget(const QWidget* window)
    {
        m_settling.erase(std::remove_if(m_settling.begin(), m_settling.end(),
                                        [window](const QPointer<QWidget>& w) { return !w || w == window; }),
                         m_settling.end());
    }

    std::vector<QPointer<QWidget>> m_settling;
};

} // namespace

QRect FitInside(const QRect& outer, const QRect& area)
{
    QRect fitted(outer.topLeft(), outer.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.left() + area.width() - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.top() + area.height() - fitted.height()));
    return fitted;
}

QMargins FrameMargins(const QWidget* window)
{
    if (!Framed(window))
        return {};
    if (const QMargins own = OwnFrame(window); !own.isNull()) {
        SeenFrame() = own;
        return own;
    }
    if (SeenFrame())
        return *SeenFrame();
    // A title bar a little taller than a line of the form's text, and a
    // few pixels of border: more than most window systems take.
    const int title = QFontMetrics(window->font()).height() + 10;
    return QMargins(4, title, 4, 4);
}

void FitOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    const QMargins frame = FrameMargins(window);
    // Until it has a frame a window's place is that of its frame.
    const QRect client = window->geometry();
    const QRect outer = !OwnFrame(window).isNull() ? client.marginsAdded(frame)
                                                   : QRect(client.topLeft(), client.size().grownBy(frame));
    const QScreen* screen = ScreenOf(window, outer);
    if (!screen)
        return;
    if (outer.isEmpty())
        return;
    const QRect fitted = FitInside(outer, screen->availableGeometry());
    if (fitted == outer)
        return;
    const QSize size = fitted.size().shrunkBy(frame);
    if (size != client.size()) {
        // A form's least size gives way: its content scrolls or packs
        // tighter rather than leaving the screen.
        const QSize least = window->minimumSize();
        if (least.width() > size.width() || least.height() > size.height())
            window->setMinimumSize(least.boundedTo(size));
        window->resize(size);
    }
    // A size set once the window exists makes its place the inside's, not
    // the frame's: a window that was placed is placed again by its frame,
    // which the window system then puts where asked, frame known or not.
    if (fitted.topLeft() != outer.topLeft() || (size != client.size() && window->testAttribute(Qt::WA_Moved))) {
        if (QWindow* handle = window->windowHandle())
            handle->setFramePosition(fitted.topLeft());
        else
            window->move(fitted.topLeft());
    }
}

void FitEveryWindowOnScreen()
{
    static QPointer<TScreenFitter> fitter;
    if (fitter || !QCoreApplication::instance())
        return;
    fitter = new TScreenFitter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(fitter);
}

} // namespace sharetide
