#pragma once

#include <QDialog>
#include <QRectF>
#include <QSizeF>

class QSpinBox;

namespace sharetide {

class TPagePreview;

// The graph's page setup: where on the page the graph prints, as left, top,
// width and height in percent of the printable area, with a picture of the
// page that follows the figures. The place always stays on the page.
class TfrmPageSetup : public QDialog {
    Q_OBJECT

public:
    // `place` in fractions of the printable area; `page` the area's size in
    // any unit, for the picture's shape (a letter page when empty).
    TfrmPageSetup(QWidget* parent, const QRectF& place, const QSizeF& page);

    QRectF Place() const;

private:
    // A figure changed: the width and height may reach the page's far edges
    // and no further, and the picture follows.
    void txtPlaceChange();

    QSpinBox* m_left;
    QSpinBox* m_top;
    QSpinBox* m_width;
    QSpinBox* m_height;
    TPagePreview* m_preview;
};

} // namespace sharetide
