#pragma once

#include <QWidget>

class QTimer;

namespace sharetide {

// The splash window shown while the program starts: no frame, on top,
// centred, 529 x 241. Its timer hides it 2300 ms after creation, once an
// event loop runs.
class TfrmSplash : public QWidget {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    QTimer* tmrQuit() const { return m_tmrQuit; }

    // Shows the window and paints it at once, before the caller goes on.
    void ShowAndPaint();

    void FormCreate();    // sizes the window to its panel
    void tmrQuitTimer();  // closes (hides) the window
    void FormClose();     // stops the timer

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_mainPanel = nullptr;
    QTimer* m_tmrQuit = nullptr;
    bool m_painted = false;
};

} // namespace sharetide
