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

// The progress display of the fund reader and writer: a gauge window that
// lives from Open to Close. The work runs without an event loop, so the bar
// paints itself, at once: its first and last step, and between them a new
// percentage at most once a display frame. Under the splash, which covers it
// while the program starts, it is never painted.
class TGaugeProgress : public IProgressDisplay {
public:
    // Where the time between paints is read; the steady clock unless a test
    // gives its own.
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // The least time between two paints of the bar: a frame at 60 Hz.
    static constexpr std::chrono::microseconds kFrame{16667};

    explicit TGaugeProgress(TClock clock = {});
    TGaugeProgress(const TGaugeProgress&) = delete;
    TGaugeProgress& operator=(const TGaugeProgress&) = delete;
    ~TGaugeProgress() override;
    void Open(int maximum) override;
    void SetPosition(int position) override;
    void Close() override;

    TfrmGauge* Window() const { return m_window; }

private:
    TClock m_clock;
    TfrmGauge* m_window = nullptr;
    bool m_covered = false;
    std::chrono::steady_clock::time_point m_painted;
};

} // namespace sharetide
