#pragma once

#include "dialogform.h"

#include <QDialog>

#include <functional>

class QRect;

namespace sharetide {

// What both editors share: every showing fills the controls from the working
// record (FormShow), and a control's exit handler reads into the record only
// while the dialog is up, never while the program fills the controls or once
// the dialog has closed.
class TEditorForm : public QDialog {
    Q_OBJECT

public:
    void done(int result) override;

protected:
    explicit TEditorForm(QWidget* parent) : QDialog(parent) {}

    void showEvent(QShowEvent* event) override;
    virtual void FormShow() = 0;

    void OnControlExit(QWidget* control, std::function<void()> handler);

    // OK with its picture, and Cancel, which Esc presses.
    void AddButtons(const QRect& okPlace, const QRect& cancelPlace);

private:
    TFieldExits m_exits{this};
};

} // namespace sharetide
