#pragma once

#include "model/progress.h"

#include <QWidget>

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
// lives from Open to Close and repaints at once on every position, since the
// work runs without an event loop.
class TGaugeProgress : public IProgressDisplay {
public:
    TGaugeProgress() = default;
    TGaugeProgress(const TGaugeProgress&) = delete;
    TGaugeProgress& operator=(const TGaugeProgress&) = delete;
    ~TGaugeProgress() override;
    void Open(int maximum) override;
    void SetPosition(int position) override;
    void Close() override;

    TfrmGauge* Window() const { return m_window; }

private:
    TfrmGauge* m_window = nullptr;
};

} // namespace sharetide
