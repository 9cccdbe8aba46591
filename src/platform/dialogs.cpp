/*
 * Runs the program's modal dialogs on Qt: message boxes, file choosers, a font and colour chooser,
 * printer setup and the placing of a graph on its page. Each TQtDialogs method builds its dialog
 * on the stack, blocks in exec() and turns the outcome into a plain value, so no dialog outlives
 * its call. The choosers answer std::nullopt on cancel, which keeps "no choice" apart from a
 * chosen value. The free functions translate the program's own kinds, button bits and filter
 * strings into Qt's terms.
 */
#include "dialogs.h"

#include "pagesetup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>
#include <QPrintDialog>
#include <QPrinter>

namespace sharetide {

namespace {

// The order in which buttons are added, whatever the values of their bits. The first one present
// also becomes the default, so a box with Yes, No and Cancel has Yes as its default.
constexpr TMsgButton kButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort};

// The role lets Qt place the button where the platform's style expects it. Of the buttons in
// kButtonOrder, only mbAbort reaches the default case.
QMessageBox::ButtonRole RoleOf(TMsgButton button)
{
    switch (button) {
    case mbYes:
        return QMessageBox::YesRole;
    case mbNo:
        return QMessageBox::NoRole;
    case mbOK:
        return QMessageBox::AcceptRole;
    case mbCancel:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::DestructiveRole;
    }
}

QMessageBox::Icon IconOf(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Warning:
        return QMessageBox::Warning;
    case TMsgKind::Error:
        return QMessageBox::Critical;
    case TMsgKind::Information:
        return QMessageBox::Information;
    case TMsgKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Shared by the open and save choosers, which differ only in `mode`. An accepted dialog with
// nothing selected counts as cancelled, so constFirst() always has an element.
std::optional<QString> RunFileDialog(QWidget* parent, const TFileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.Title);
    dialog.setAcceptMode(mode);
    // Only an open dialog can insist on an existing file; when saving, FileMustExist is ignored,
    // since a new name must be allowed.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen && request.FileMustExist ? QFileDialog::ExistingFile
                                                                             : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(request.Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1: 2 selects filters.at(1). Zero or an index past the end leaves
    // Qt's own initial choice.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.FilterIndex - 1));
    dialog.setDefaultSuffix(request.DefaultExt);
    // Qt asks before overwriting unless told not to, so the option is set only when no prompt is
    // wanted.
    if (!request.OverwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString MessageTitle(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Warning:
        return QStringLiteral("Warning");
    case TMsgKind::Error:
        return QStringLiteral("Error");
    case TMsgKind::Information:
        return QStringLiteral("Information");
    case TMsgKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return {};
}

QString ButtonCaption(TMsgButton button)
{
    switch (button) {
    case mbOK:
        return QStringLiteral("&OK");
    case mbCancel:
        return QStringLiteral("&Cancel");
    case mbYes:
        return QStringLiteral("&Yes");
    case mbNo:
        return QStringLiteral("&No");
    case mbAbort:
        return QStringLiteral("Abort");
    default:
        return {};
    }
}

// The filter holds labels and patterns in turn, parted by bars: "Text|*.txt;*.log|Data|*.dat"
// becomes "Text (*.txt *.log)" and "Data (*.dat)". Qt wants spaces between patterns, hence the
// replaced semicolons. A last label without a pattern is dropped.
QStringList NameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // A label that names its patterns already, as "Fund Files (*.trx)",
        // is what Qt's dialog reads its patterns from.
        const QString& label = parts.at(i);
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (label.contains(QLatin1Char('(')) ? label : label + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

// `buttons` is a set of TMsgButton bits. The pairs in `added` keep each bit beside its push
// button, so that the click can be turned back into a bit after exec().
TMsgButton TQtDialogs::MessageBox(QWidget* parent, TMsgKind kind, const QString& text, int buttons)
{
    QMessageBox box(IconOf(kind), MessageTitle(kind), text, QMessageBox::NoButton, parent);
    std::vector<std::pair<TMsgButton, QPushButton*>> added;
    for (TMsgButton b : kButtonOrder) {
        if (!(buttons & b))
            continue;
        QPushButton* button = box.addButton(ButtonCaption(b), RoleOf(b));
        added.emplace_back(b, button);
    }
    // With no known bit set, the box still gets an OK button; front() below needs at least one
    // entry.
    if (added.empty())
        added.emplace_back(mbOK, box.addButton(ButtonCaption(mbOK), QMessageBox::AcceptRole));
    box.setDefaultButton(added.front().second);
    TMsgButton escape = mbNone;
    // Escape goes to Cancel, or to the only button there is. Yes and No without Cancel match
    // neither case, so Qt's own rules decide what Escape does.
    for (const auto& [b, button] : added)
        if (b == mbCancel || added.size() == 1) {
            box.setEscapeButton(button);
            escape = b;
        }
    box.exec();
    for (const auto& [b, button] : added)
        if (box.clickedButton() == button)
            return b;
    // Reached when none of the added buttons counts as clicked: the answer is then the escape
    // button's bit, or mbNone if none was set above.
    return escape;
}

std::optional<QString> TQtDialogs::OpenFileName(QWidget* parent, const TFileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> TQtDialogs::SaveFileName(QWidget* parent, const TFileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<TFontChoice> TQtDialogs::ChooseFont(QWidget* parent, const TFontChoice& initial)
{
    // Qt's font dialog has the effects but no colour: it is framed here with
    // the sixteen standard colours beside it.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&dialog);
    // The dialog lists installed faces in points: offer the face and size
    // that actually show, also for a stand-in or a font sized in pixels.
    const QFontInfo shown(initial.Font);
    // Starting from a copy keeps the weight, slant and effects; only family and size are replaced.
    QFont offered = initial.Font;
    offered.setFamily(shown.family());
    offered.setPointSize(shown.pointSize() > 0 ? shown.pointSize() : 8);
    auto* fonts = new QFontDialog(offered, &dialog);
    // QFontDialog is normally a window of its own. The Qt::Widget flag lets it sit in this layout,
    // a native dialog could not be embedded, and without its own buttons only the outer OK and
    // Cancel end the choice.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    layout->addWidget(fonts);

    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("&Color:"), &dialog);
    auto* colours = new QComboBox(&dialog);
    colours->setObjectName(QStringLiteral("FontColor"));
    colourLabel->setBuddy(colours);
    const std::pair<const char*, QColor> standard[] = {
        {"Black", QColor(0, 0, 0)},        {"Maroon", QColor(128, 0, 0)},   {"Green", QColor(0, 128, 0)},
        {"Olive", QColor(128, 128, 0)},    {"Navy", QColor(0, 0, 128)},     {"Purple", QColor(128, 0, 128)},
        {"Teal", QColor(0, 128, 128)},     {"Gray", QColor(128, 128, 128)}, {"Silver", QColor(192, 192, 192)},
        {"Red", QColor(255, 0, 0)},        {"Lime", QColor(0, 255, 0)},     {"Yellow", QColor(255, 255, 0)},
        {"Blue", QColor(0, 0, 255)},       {"Fuchsia", QColor(255, 0, 255)}, {"Aqua", QColor(0, 255, 255)},
        {"White", QColor(255, 255, 255)},
    };
    for (const auto& [name, colour] : standard) {
        QPixmap swatch(14, 14);
        swatch.fill(colour);
        // The colour travels as the item's data: findData() looks it up below, and the result is
        // read from it, never from the name.
        colours->addItem(QIcon(swatch), QString::fromLatin1(name), colour);
    }
    // A colour outside the sixteen gets an entry of its own, at index 16, so that pressing OK
    // without touching the list gives the same colour back.
    int current = colours->findData(initial.Color);
    if (current < 0) {
        QPixmap swatch(14, 14);
        swatch.fill(initial.Color);
        colours->addItem(QIcon(swatch), QStringLiteral("Custom"), initial.Color);
        current = colours->count() - 1;
    }
    colours->setCurrentIndex(current);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colours);
    colourRow->addStretch();
    layout->addLayout(colourRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TFontChoice{fonts->currentFont(), colours->currentData().value<QColor>()};
}

// The choices go into the caller's printer; the return value only tells whether the dialog was
// accepted.
bool TQtDialogs::PrinterSetup(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QRectF> TQtDialogs::GraphPageSetup(QWidget* parent, const QRectF& place, const QSizeF& page)
{
    TfrmPageSetup dialog(parent, place, page);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Place();
}

} // namespace sharetide
