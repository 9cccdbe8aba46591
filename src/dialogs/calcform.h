#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sharetide {

// The pieces both calculators' forms are made of.
namespace calcform {

// A widget with its object name, at its place.
template <class W>
W* Place(W* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A caption sized to its text, so that no stand-in font can clip it.
QLabel* Caption(QWidget* parent, const char* name, const char* text, QPoint at);
// A figure, right-aligned in its box.
QLabel* Figure(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
QLineEdit* Edit(QWidget* parent, const char* name, const QRect& geometry);
QPushButton* PictureButton(QWidget* parent, const char* name, const char* picture, const char* caption,
                           const QRect& geometry);
// The blue result in 16-pixel bold, hidden until a calculation shows it.
QLabel* Result(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
// A hint for the status line alone, without a tooltip.
void SetStatusHint(QWidget* widget, const QString& hint);

} // namespace calcform

} // namespace sharetide
