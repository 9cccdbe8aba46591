/*
 * Builds the labels, edits and buttons that calculator forms are assembled from, setting name,
 * place and look in one call. Each widget is created with its parent, which deletes it in the
 * usual Qt way, so the returned pointers do not carry ownership.
 */
#include "calcform.h"

#include "platform/forms.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace sharetide {

namespace calcform {

QLabel* Caption(QWidget* parent, const char* name, const char* text, QPoint at)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    // Measures the text in the font in force now, so the parent's font should be set before
    // captions are made.
    label->adjustSize();
    return label;
}

QLabel* Figure(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = Place(new QLabel(text, parent), name, geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QRect& geometry)
{
    return Place(new QLineEdit(parent), name, geometry);
}

QPushButton* PictureButton(QWidget* parent, const char* name, const char* picture, const char* caption,
                           const QRect& geometry)
{
    auto* button = Place(new QPushButton(QIcon(QString::fromLatin1(picture)), QString::fromLatin1(caption), parent),
                         name, geometry);
    button->setIconSize(QSize(16, 16));
    return button;
}

QLabel* Result(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = Place(new QLabel(text, parent), name, geometry);
    label->setFont(FormFont(16, true));
    QPalette blue = label->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(blue);
    // An explicit hide lasts when the parent is shown; the label appears only once it is shown
    // itself.
    label->hide();
    return label;
}

void SetStatusHint(QWidget* widget, const QString& hint)
{
    SetHint(widget, hint);
    // Cleared after the hint is set, so that no tooltip is left whatever the call before it did.
    widget->setToolTip(QString());
}

} // namespace calcform

} // namespace sharetide
