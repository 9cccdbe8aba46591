#pragma once

#include "model/progress.h"

#include <QWidget>

#include <chrono>
#include <functional>

class QProgressBar;

namespace sharetide {

// The progress window shown while a fund file is read or written: a panel
// of 281 x 41 with a blue bar that shows its percentage.
class TfrmGauge : public QWidget {
    Q_OBJECT

public:
    explicit TfrmGauge(QWidget* parent = nullptr);

    void FormCreate();  // sizes the window to its panel
    QProgressBar* Gauge() const { return m_gauge; }

private:
    QWidget* m_mainPanel = nullptr;
    QProgressBar* m_gauge = nullptr;
};

// The progress display of the fund reader and writer. The work runs without
// an event loop, so the bar paints itself, at once. A window shows only once
// the work has lasted a display frame: what ends sooner could never reach
// the screen. From then on it paints its first step, a new percentage at
// most once a frame, and its last step, until Close. Under the splash, which
// covers it while the program starts, it is never painted.
class TGaugeProgress : public IProgressDisplay {
public:
    // Where the time between paints is read; the steady clock unless a test
    // gives its own.
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // The least time between two paints of the bar, and the time the work
    // lasts before the window shows: a frame at 60 Hz.
    static constexpr std::chrono::microseconds kFrame{16667};

    explicit TGaugeProgress(TClock clock = {});
    TGaugeProgress(const TGaugeProgress&) = delete;
    TGaugeProgress& operator=(const TGaugeProgress&) = delete;
    ~TGaugeProgress() override;
    void Open(int maximum) override;
    void SetPosition(int position) override;
    void Close() override;

    // The window, once the work has lasted a frame; null before.
    TfrmGauge* Window() const { return m_window; }

private:
    void Step(int position);
    void ShowWindow(int position);

    TClock m_clock;
    TfrmGauge* m_window = nullptr;
    bool m_open = false;
    bool m_covered = false;
    int m_maximum = 0;
    // The positions of the percentage last seen, [first, next): a record
    // within them changes nothing and costs two comparisons.
    int m_stepFirst = 0;
    int m_stepNext = 0;
    std::chrono::steady_clock::time_point m_opened;
    std::chrono::steady_clock::time_point m_painted;
};

} // namespace sharetide
