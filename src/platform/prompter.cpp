#include "prompter.h"

#include "helpviewer.h"
#include "pagesetup.h"
#include "printer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <QDir>
#include <QUrl>
#include <QFontDialog>
#include <QKeyEvent>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace sharetide {

namespace {

constexpr TMsgButton kButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort};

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

// Qt's dialog with two mends for fund files: a name typed without its
// extension opens as typed when such a file exists (and gets the extension
// only when it does not), and its columns show sizes and dates whole.
class TFileDialog : public QFileDialog {
public:
    TFileDialog(QWidget* parent, const TFileDialogRequest& request, AcceptMode mode)
        : QFileDialog(parent, request.Title), m_request(request)
    {
        // Qt's own dialog everywhere: the filter trick below and the sizing
        // rely on it.
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(mode);
        setViewMode(QFileDialog::Detail);
        setFileMode(mode == AcceptOpen && request.FileMustExist ? ExistingFile : AnyFile);
        if (request.ChooseFolder) {
            setFileMode(Directory);
            setOption(QFileDialog::ShowDirsOnly);
        }
        if (!request.StartFolder.isEmpty())
            setDirectory(request.StartFolder);
        // Qt reads a filter's patterns from its last brackets, so each label
        // is followed by the patterns that really apply and the dialog shows
        // the label alone: "All Files (*.*)" then lists every file, also
        // those without a dot.
        setOption(QFileDialog::HideNameFilterDetails);
        const QStringList labels = NameFilters(request.Filter);
        const QStringList parts = request.Filter.split(QLatin1Char('|'));
        QStringList filters;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QString patterns = parts.value(2 * i + 1).replace(QLatin1Char(';'), QLatin1Char(' '));
            if (patterns == QLatin1String("*.*"))
                patterns = QStringLiteral("*");
            filters << labels.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
        setNameFilters(filters);
        if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
            selectNameFilter(filters.at(request.FilterIndex - 1));
        if (mode == AcceptSave) {
            setDefaultSuffix(request.DefaultExt);
            // A name typed without an extension takes that of the kind of
            // file chosen ("QIF Files" names a .qif); "All Files" the default.
            connect(this, &QFileDialog::filterSelected, this,
                    [this, defaultExt = request.DefaultExt](const QString& filter) {
                const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
                const QString patterns = filter.mid(open + 1).chopped(1);
                const bool one = patterns.startsWith(QLatin1String("*.")) && patterns.size() > 2
                                 && !patterns.contains(QLatin1Char(' ')) && patterns.count(QLatin1Char('*')) == 1;
                setDefaultSuffix(one ? patterns.mid(2) : defaultExt);
            });
        }
        if (!request.OverwritePrompt)
            setOption(QFileDialog::DontConfirmOverwrite);
        AddPlaces(request.Places);
        if (auto* view = findChild<QTreeView*>(QStringLiteral("treeView"))) {
            for (int column = 1; column < view->header()->count(); ++column)
                view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
        const QFontMetrics metrics(font());
        resize(std::max(width(), metrics.horizontalAdvance(QLatin1Char('x')) * 110),
               std::max(height(), metrics.height() * 28));
    }

    void accept() override
    {
        if (acceptMode() == AcceptOpen && !m_request.DefaultExt.isEmpty()) {
            const QStringList files = selectedFiles();
            if (files.size() == 1 && !QFileInfo::exists(files.front())) {
                const QString withExtension = files.front() + QLatin1Char('.') + m_request.DefaultExt;
                if (QFileInfo(withExtension).isFile()) {
                    m_chosen = withExtension;
                    QDialog::accept();
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

    void done(int result) override
    {
        // Qt keeps the sidebar for every later dialog: the places belong to
        // this one only.
        if (m_ownUrls)
            setSidebarUrls(*m_ownUrls);
        QFileDialog::done(result);
    }

    QString Chosen() const { return m_chosen.isEmpty() ? selectedFiles().value(0) : m_chosen; }

private:
    void AddPlaces(const QList<TFileDialogRequest::TPlace>& places)
    {
        if (places.isEmpty())
            return;
        m_ownUrls = sidebarUrls();
        QList<QUrl> urls = *m_ownUrls;
        for (const auto& place : places)
            urls << QUrl::fromLocalFile(place.Folder);
        setSidebarUrls(urls);
        // The sidebar names a folder by its own name, and names it again
        // whenever the folder's details arrive; these keep the program's.
        auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
        QAbstractItemModel* model = sidebar ? sidebar->model() : nullptr;
        if (!model)
            return;
        const auto name = [model, places] {
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                const QString folder = QDir::cleanPath(index.data(Qt::UserRole + 1).toUrl().toLocalFile());
                for (const auto& place : places)
                    if (folder == QDir::cleanPath(place.Folder) && index.data(Qt::DisplayRole) != place.Name)
                        model->setData(index, place.Name, Qt::DisplayRole);
            }
        };
        name();
        connect(model, &QAbstractItemModel::dataChanged, this, name, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::rowsInserted, this, name, Qt::QueuedConnection);
    }

    TFileDialogRequest m_request;
    QString m_chosen;
    // The sidebar as the user keeps it, without the program's places.
    std::optional<QList<QUrl>> m_ownUrls;
};

std::optional<QString> RunFileDialog(QWidget* parent, const TFileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    TFileDialog dialog(parent, request, mode);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty())
        return std::nullopt;
    return dialog.Chosen();
}

// A message as the box shows it: a very long path would make a box as tall
// or wide as the screen, so long words get places to wrap after each "/" and
// lose their middle beyond what a reader can take in.
QString Wrapped(const QString& text)
{
    constexpr qsizetype kLongWord = 60;
    constexpr qsizetype kLongest = 300;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words) {
            if (word.size() <= kLongWord)
                continue;
            if (word.size() > kLongest)
                word = word.left(kLongest / 2) + QChar(0x2026) + word.right(kLongest / 2);
            word.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
        }
        line = words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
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

TMsgButton TQtPrompter::MessageBox(QWidget* parent, TMsgKind kind, const QString& text, int buttons)
{
    QMessageBox box(IconOf(kind), MessageTitle(kind), Wrapped(text), QMessageBox::NoButton, parent);
    SetHelpTopic(&box, 14);
    // A file name is never markup.
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<TMsgButton, QPushButton*>> added;
    for (TMsgButton b : kButtonOrder) {
        if (!(buttons & b))
            continue;
        QPushButton* button = box.addButton(ButtonCaption(b), RoleOf(b));
        added.emplace_back(b, button);
    }
    if (added.empty())
        added.emplace_back(mbOK, box.addButton(ButtonCaption(mbOK), QMessageBox::AcceptRole));
    box.setDefaultButton((buttons & mbDefaultLast) ? added.back().second : added.front().second);
    TMsgButton escape = mbNone;
    for (const auto& [b, button] : added)
        if (b == mbCancel || added.size() == 1) {
            box.setEscapeButton(button);
            escape = b;
        }
    box.exec();
    // Where no window manager hands the keyboard back, the window the box
    // stood over would take keys but never read its fields, as it is no
    // longer the active window.
    QWidget* owner = parent ? parent->window() : nullptr;
    if (owner && owner->isVisible() && !owner->isActiveWindow())
        owner->activateWindow();
    for (const auto& [b, button] : added)
        if (box.clickedButton() == button)
            return b;
    return escape;
}

TFileDialogRequest SaveFileRequest(const QString& title, const QString& filter, const QString& defaultExt)
{
    TFileDialogRequest request;
    request.Title = title;
    request.Filter = filter;
    request.DefaultExt = defaultExt;
    request.OverwritePrompt = true;
    return request;
}

bool ChooseFileToPrintInto(IPrompter& prompter, QWidget* parent, IPrinter& printer, const QString& what)
{
    if (prompter.MessageBox(parent, TMsgKind::Confirmation,
                           QStringLiteral("There is no printer to print the %1 on.\n\nPrint the %1 into a PDF "
                                          "file instead?")
                               .arg(what),
                           mbYes | mbNo)
        != mbYes)
        return false;
    const auto path = prompter.SaveFileName(
        parent, SaveFileRequest(QStringLiteral("Print to File"), QStringLiteral("PDF Files (*.pdf)|*.pdf"),
                                QStringLiteral("pdf")));
    if (!path)
        return false;
    printer.SetOutputFileName(*path);
    return true;
}

std::optional<QString> TQtPrompter::OpenFileName(QWidget* parent, const TFileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> TQtPrompter::SaveFileName(QWidget* parent, const TFileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

namespace {

// Qt's font dialog set inside the program's own: it is a dialog of its own,
// and would close itself alone on Esc or Enter, leaving an empty frame.
// Its ways out are the frame's.
class TEmbeddedFontChooser : public QFontDialog {
public:
    TEmbeddedFontChooser(const QFont& font, QDialog* frame) : QFontDialog(font, frame), m_frame(frame) {}

    void done(int result) override { m_frame->done(result); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool plain = event->modifiers() == Qt::NoModifier
                           || (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
        if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            m_frame->accept();
            return;
        }
        if (plain && event->key() == Qt::Key_Escape) {
            m_frame->reject();
            return;
        }
        QFontDialog::keyPressEvent(event);
    }

private:
    QDialog* m_frame;
};

} // namespace

std::optional<TFontChoice> TQtPrompter::ChooseFont(QWidget* parent, const TFontChoice& initial)
{
    // Qt's font dialog has the effects but no colour: it is framed here with
    // the sixteen standard colours beside it.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    SetHelpTopic(&dialog, 25);
    auto* layout = new QVBoxLayout(&dialog);
    // The dialog lists installed faces in points: offer the face and size
    // that actually show, also for a stand-in or a font sized in pixels.
    const QFontInfo shown(initial.Font);
    QFont offered = initial.Font;
    offered.setFamily(shown.family());
    offered.setPointSize(shown.pointSize() > 0 ? shown.pointSize() : 8);
    auto* fonts = new TEmbeddedFontChooser(offered, &dialog);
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
        colours->addItem(QIcon(swatch), QString::fromLatin1(name), colour);
    }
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
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TFontChoice{fonts->currentFont(), colours->currentData().value<QColor>()};
}

bool TQtPrompter::PrinterSetup(QWidget* parent, IPrinter& printer)
{
    return printer.ShowSetup(parent, [](QDialog& dialog) {
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        SetHelpTopic(&dialog, 27);
        // The dialog sets the printer up; nothing prints when it closes.
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    button->setText(QStringLiteral("&OK"));
    });
}

std::optional<QRectF> TQtPrompter::GraphPageSetup(QWidget* parent, const QRectF& place, const QSizeF& page)
{
    TfrmPageSetup dialog(parent, place, page);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Place();
}

} // namespace sharetide
