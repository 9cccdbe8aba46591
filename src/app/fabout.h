#pragma once

#include <QDialog>

namespace sharetide {

// The about box: created hidden at start-up and shown modally as often as
// the user asks. "Close" is the default button, so Enter closes it.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);

protected:
    // Every showing starts on "Close", wherever the focus was left last time.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_okButton = nullptr;
};

} // namespace sharetide
