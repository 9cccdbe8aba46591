/*
 * Lets the user set where a graph goes on a page, as four whole percentages with a small picture
 * beside them. The constructor turns the given fractions into percentages, and Place() turns the
 * boxes back into fractions. Every change of a box runs txtPlaceChange, which holds left plus
 * width and top plus height to at most 100 and then redraws the picture.
 */
#include "pagesetup.h"

#include "forms.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sharetide {

namespace {

constexpr int kLeast = 5; // percent: the smallest graph worth printing

int Percent(double fraction, int lo, int hi)
{
    // 0.333 becomes 33, and 0.02 with a lower limit of 5 becomes 5. Infinity and NaN have no
    // usable rounded value and give the lower limit. `lo` must not exceed `hi`.
    return std::isfinite(fraction) ? std::clamp(int(std::lround(fraction * 100)), lo, hi) : lo;
}

} // namespace

// A page in miniature with the graph's place on it.
class TPagePreview : public QWidget {
public:
    // Only the ratio of the page's sides matters here, not its unit. A size with a side of zero or
    // less is replaced, as paintEvent divides by both.
    TPagePreview(QWidget* parent, const QSizeF& page)
        : QWidget(parent)
        , m_page(page.isEmpty() ? QSizeF(8.5, 11) : page)
    {
        setObjectName(QStringLiteral("pnlPreview"));
        setFixedSize(150, 170);
    }

    void SetPlace(const QRectF& place)
    {
        m_place = place;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The right and bottom margins are 3 wider, to leave room for the shadow.
        const QRectF room = QRectF(rect()).adjusted(6, 6, -9, -9);
        // The smaller factor lets the whole page fit. The room is 135 by 155, so a page of 8.5 by
        // 11 gets min(15.9, 14.1) and is drawn about 120 by 155.
        const double scale = std::min(room.width() / m_page.width(), room.height() / m_page.height());
        const QSizeF size = m_page * scale;
        const QRectF page(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(page, Qt::white);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(page);

        // The place is in fractions, so it is scaled by the drawn page, whose full area stands for
        // the printable area.
        const QRectF graph(page.x() + page.width() * m_place.x(), page.y() + page.height() * m_place.y(),
                           page.width() * m_place.width(), page.height() * m_place.height());
        painter.fillRect(graph, QColor(192, 192, 192));
        painter.setPen(Qt::black);
        painter.drawRect(graph);
        // A plot with a rising line, to tell the graph from the paper.
        const QRectF plot = graph.adjusted(graph.width() * 0.15, graph.height() * 0.15, -graph.width() * 0.1,
                                           -graph.height() * 0.2);
        if (plot.width() < 4 || plot.height() < 4)
            return;
        painter.fillRect(plot, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF line[] = {plot.bottomLeft(), {plot.left() + plot.width() * 0.3, plot.top() + plot.height() * 0.6},
                                {plot.left() + plot.width() * 0.6, plot.top() + plot.height() * 0.7},
                                plot.topRight()};
        painter.drawPolyline(line, 4);
    }

private:
    QSizeF m_page;
    QRectF m_place;
};

TfrmPageSetup::TfrmPageSetup(QWidget* parent, const QRectF& place, const QSizeF& page)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Page Setup for Graph"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFont(FormFont(11, true));

    auto* group = new QGroupBox(QStringLiteral("Place on the page"), this);
    group->setObjectName(QStringLiteral("grpPlace"));
    auto* grid = new QGridLayout(group);
    // Each call fills two grid columns, the label's and the box's. The pairs start at 0 and 3,
    // which leaves column 2 as the gap between them.
    auto spin = [&](const char* name, const char* caption, const char* hint, int row, int column) {
        auto* box = new QSpinBox(group);
        box->setObjectName(QString::fromLatin1(name));
        box->setSuffix(QStringLiteral(" %"));
        SetHint(box, QString::fromLatin1(hint));
        auto* label = new QLabel(QString::fromLatin1(caption), group);
        label->setBuddy(box);
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
        return box;
    };
    m_left = spin("txtLeft", "&Left:", " Distance of the graph from the left edge of the printable area", 0, 0);
    m_top = spin("txtTop", "&Top:", " Distance of the graph from the top edge of the printable area", 0, 3);
    m_width = spin("txtWidth", "&Width:", " Width of the graph, in percent of the printable width", 1, 0);
    m_height = spin("txtHeight", "&Height:", " Height of the graph, in percent of the printable height", 1, 3);
    grid->setColumnMinimumWidth(2, 12);
    auto* note = new QLabel(QStringLiteral("In percent of the page's printable area."), group);
    note->setObjectName(QStringLiteral("lblUnits"));
    note->setFont(FormFont(11, false));
    grid->addWidget(note, 2, 0, 1, 5);

    // Left and top are settled before width and height, whose limits depend on them. A place with
    // x 0.9 and width 0.5 gives left 90, a width range of 5 to 10, and so a width of 10. Stopping
    // left and top at 95 keeps room for the least size.
    m_left->setRange(0, 100 - kLeast);
    m_top->setRange(0, 100 - kLeast);
    m_left->setValue(Percent(place.x(), 0, 100 - kLeast));
    m_top->setValue(Percent(place.y(), 0, 100 - kLeast));
    m_width->setRange(kLeast, 100 - m_left->value());
    m_height->setRange(kLeast, 100 - m_top->value());
    m_width->setValue(Percent(place.width(), kLeast, 100 - m_left->value()));
    m_height->setValue(Percent(place.height(), kLeast, 100 - m_top->value()));

    m_preview = new TPagePreview(this, page);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(group);
    left->addStretch();
    left->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(m_preview);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected after the boxes have their first values and the preview exists, since the slot
    // uses all of them.
    for (QSpinBox* box : {m_left, m_top, m_width, m_height})
        connect(box, &QSpinBox::valueChanged, this, &TfrmPageSetup::txtPlaceChange);
    setTabOrder(m_left, m_top);
    setTabOrder(m_top, m_width);
    setTabOrder(m_width, m_height);
    setTabOrder(m_height, ok);
    setTabOrder(ok, cancel);
    // The first values raised no call, so the preview gets its first place here.
    txtPlaceChange();
    m_left->setFocus();

    // The final size has to be known before the window can be centred.
    adjustSize();
    CentreOnScreen(this);
    // This and the next call deal with the dialog's controls, so they follow once all of those are
    // built.
    TEnterMovesFocus::Install(this);
    ForwardHintsToOwner(this);
}

QRectF TfrmPageSetup::Place() const
{
    return QRectF(m_left->value() / 100.0, m_top->value() / 100.0, m_width->value() / 100.0,
                  m_height->value() / 100.0);
}

// With left moved to 60 while width is 50, the width's maximum drops to 40 and the box cuts its
// value to 40. That change calls this slot again, and the inner call ends there because it finds
// the limits already set. Moving left back raises the maximum but not the width.
void TfrmPageSetup::txtPlaceChange()
{
    m_width->setMaximum(100 - m_left->value());
    m_height->setMaximum(100 - m_top->value());
    // Comes after both limits, so that the preview is given the values as cut.
    m_preview->SetPlace(Place());
}

} // namespace sharetide
