/*
 * Each showing is framed by two switches of the same quiet flag: FormShow fills the controls while
 * their exit handlers are silenced, and they work again once it returns. Closing silences them
 * until the next showing has been filled.
 */
#include "editorform.h"

#include <QIcon>
#include <QPushButton>
#include <QShowEvent>

namespace sharetide {

void TEditorForm::done(int result)
{
    // This must come before QDialog::done, which hides the dialog: hiding takes the focus from the
    // current field, and that would count as leaving it.
    m_exits.SetQuiet(true);
    QDialog::done(result);
}

void TEditorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window the system shows again (after minimising) keeps what it had.
    if (event->spontaneous())
        return;
    m_exits.SetQuiet(true);
    FormShow();
    m_exits.SetQuiet(false);
}

void TEditorForm::OnControlExit(QWidget* control, std::function<void()> handler)
{
    m_exits.Add(control, std::move(handler));
}

void TEditorForm::AddButtons(const QRect& okPlace, const QRect& cancelPlace)
{
    auto* okBtn = new QPushButton(QIcon(QStringLiteral(":/dialogs/edok.svg")), QStringLiteral("OK"), this);
    okBtn->setObjectName(QStringLiteral("OKBtn"));
    okBtn->setGeometry(okPlace);
    okBtn->setIconSize(QSize(16, 16));
    auto* cancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    cancelBtn->setGeometry(cancelPlace);
    connect(okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace sharetide
