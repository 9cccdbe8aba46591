/*
 * Lists the fund files of a folder in a sortable table, valued on one date, with a total row under
 * them and a chart. Reload empties the view, starts a reader thread and returns; the thread queues
 * FundRead for the files it has valued, then either Totalled or ReadingEnded, so controls change
 * only on the window's thread. FundRead stores a fund, ShowNewRows turns the stored ones into rows
 * in batches, and Totalled fills in the shares before passing on to ReadingEnded. Messages carry
 * their run's generation number, and those of an earlier run are dropped. StopReading must have
 * joined the reader before another starts or the window goes.
 */
#include "fportfolio.h"

#include "calculators/portfoliotext.h"
#include "model/daynumber.h"
#include "platform/chartbars.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace sharetide {

namespace {

constexpr QSize kClientSize(1240, 700);
constexpr QSize kMinimumSize(640, 420);
constexpr int kSortRole = Qt::UserRole + 1;   // the figure a cell sorts by
constexpr int kIndexRole = Qt::UserRole + 2;  // the file's place in the folder's list
// The chart names this many of the largest funds and adds the others up.
constexpr std::size_t kBarsShown = 15;

// A cell that sorts by its figure where it has one, by its text otherwise;
// cells without a figure come after those with one.
class TSortedItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;

    // Qt calls this for the column being sorted. The figures are compared as numbers, so 9 comes
    // before 10, where their texts would put "10" first.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(kSortRole);
        const QVariant theirs = other.data(kSortRole);
        if (mine.isValid() && theirs.isValid())
            return mine.toDouble() < theirs.toDouble();
        // Exactly one of the two has a figure here, and the one that has it counts as the smaller.
        // Asking both ways round gives opposite answers, which the sort relies on.
        if (mine.isValid() != theirs.isValid())
            return mine.isValid();
        return text().localeAwareCompare(other.text()) < 0;
    }
};

QColor OldPriceColor()
{
    return QColor(200, 0, 0);
}

} // namespace

// Builds the controls, connects them and starts the first reading. The chart, the watcher and both
// timers have to exist before Reload is called at the end, since Reload uses them straight away or
// through the messages it causes.
TfrmPortfolio::TfrmPortfolio(TPortfolioServices services, QWidget* parent)
    : QDialog(parent), m_services(std::move(services)), m_date(Today())
{
    setObjectName(QStringLiteral("frmPortfolio"));
    setWindowTitle(QStringLiteral("Portfolio"));
    setFont(FormFont(11, true));
    // This replaces the whole set of flags, so each button the title bar is to have must be named
    // here.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    SetHelpTopic(this, 72);
    ForwardHintsToOwner(this);
    SizeToScreen(this, kClientSize, kMinimumSize);

    auto* lblFolder = Named(new QLabel(QStringLiteral("&Folder"), this), "lblFolder");
    m_txtFolder = Named(new QLineEdit(this), "txtFolder");
    lblFolder->setBuddy(m_txtFolder);
    SetHint(m_txtFolder, QStringLiteral(" The folder whose fund files make up the portfolio"));
    m_btnBrowse = Named(new QPushButton(QStringLiteral("&Browse..."), this), "btnBrowse");
    SetHint(m_btnBrowse, QStringLiteral(" Chooses the folder"));
    m_chkSubfolders = Named(new QCheckBox(QStringLiteral("Include s&ubfolders"), this), "chkSubfolders");
    SetHint(m_chkSubfolders, QStringLiteral(" Takes in the fund files of the folders inside the folder too"));
    auto* lblDate = Named(new QLabel(QStringLiteral("&As of"), this), "lblDate");
    m_txtDate = Named(new QLineEdit(this), "txtDate");
    lblDate->setBuddy(m_txtDate);
    // The sample text has one digit more than a date with a four-digit year, and 16 pixels are
    // added for the frame and margins. It is measured in the dialog's font, so the font must be
    // set before this.
    m_txtDate->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    SetHint(m_txtDate, QStringLiteral(" The date the funds are valued on"));

    m_tblFunds = Named(new QTableWidget(0, kPortfolioColumns, this), "tblFunds");
    QStringList titles;
    for (const std::string& title : PortfolioTitles())
        titles << FromUtf8(title);
    m_tblFunds->setHorizontalHeaderLabels(titles);
    m_tblFunds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tblFunds->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tblFunds->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this off, Tab leaves the table for the next control instead of walking through its
    // cells.
    m_tblFunds->setTabKeyNavigation(false);
    m_tblFunds->verticalHeader()->hide();
    m_tblFunds->verticalHeader()->setDefaultSectionSize(m_tblFunds->fontMetrics().height() + 6);
    m_tblFunds->horizontalHeader()->setHighlightSections(false);
    // Fitting the columns measures the rows in sight and a few more, not a
    // thousand funds' cells.
    m_tblFunds->horizontalHeader()->setResizeContentsPrecision(100);
    m_tblFunds->setSortingEnabled(true);
    m_tblFunds->sortByColumn(pcName, Qt::AscendingOrder);
    SetHint(m_tblFunds, QStringLiteral(" Enter or a double-click opens the fund; a click on a title sorts by it"));
    // The total row stays under the funds whatever their order.
    m_tblTotal = Named(new QTableWidget(1, kPortfolioColumns, this), "tblTotal");
    m_tblTotal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tblTotal->setSelectionMode(QAbstractItemView::NoSelection);
    m_tblTotal->setFocusPolicy(Qt::NoFocus);
    m_tblTotal->horizontalHeader()->hide();
    m_tblTotal->verticalHeader()->hide();
    // The bars are hidden but still hold a position: the connection below moves the horizontal one
    // along with the funds table, which keeps each total under its column.
    m_tblTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tblTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tblTotal->verticalHeader()->setDefaultSectionSize(m_tblFunds->verticalHeader()->defaultSectionSize());
    // Just one row high: a row of 20 pixels in a frame of 1 pixel makes 22.
    m_tblTotal->setFixedHeight(m_tblTotal->verticalHeader()->defaultSectionSize() + 2 * m_tblTotal->frameWidth());
    QFont bold = m_tblTotal->font();
    bold.setBold(true);
    m_tblTotal->setFont(bold);
    // Column widths are passed on from the funds table only, so code that changes a width should
    // change it there and the total row follows.
    connect(m_tblFunds->horizontalHeader(), &QHeaderView::sectionResized, m_tblTotal,
            [this](int column, int, int width) { m_tblTotal->setColumnWidth(column, width); });
    connect(m_tblFunds->horizontalScrollBar(), &QScrollBar::valueChanged, m_tblTotal->horizontalScrollBar(),
            &QScrollBar::setValue);
    m_chtPortfolio = new TPortfolioChart(this);

    m_prgReading = Named(new QProgressBar(this), "prgReading");
    m_prgReading->setTextVisible(true);
    m_lblStatus = Named(new QLabel(this), "lblStatus");
    m_btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    SetHint(m_btnCancel, QStringLiteral(" Stops reading the folder; the rows read stay"));
    m_btnCopy = Named(new QPushButton(QStringLiteral("&Copy"), this), "btnCopy");
    SetHint(m_btnCopy, QStringLiteral(" Copies the table as tab-separated text"));
    m_btnPrint = Named(new QPushButton(QStringLiteral("&Print"), this), "btnPrint");
    SetHint(m_btnPrint, QStringLiteral(" Prints the table and the chart"));
    m_btnSaveCsv = Named(new QPushButton(QStringLiteral("Save as CS&V..."), this), "btnSaveCsv");
    SetHint(m_btnSaveCsv, QStringLiteral(" Saves the table as a file of comma-separated values"));
    m_btnClose = Named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    // Enter belongs to the table, where it opens a fund.
    for (QPushButton* button : {m_btnBrowse, m_btnCancel, m_btnCopy, m_btnPrint, m_btnSaveCsv, m_btnClose})
        button->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(lblFolder);
    top->addWidget(m_txtFolder, 1);
    top->addWidget(m_btnBrowse);
    top->addWidget(m_chkSubfolders);
    top->addSpacing(16);
    top->addWidget(lblDate);
    top->addWidget(m_txtDate);
    auto* tables = new QWidget;
    auto* tablesLayout = new QVBoxLayout(tables);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    tablesLayout->setSpacing(0);
    tablesLayout->addWidget(m_tblFunds, 1);
    tablesLayout->addWidget(m_tblTotal);
    auto* split = Named(new QSplitter(Qt::Vertical, this), "splPortfolio");
    split->addWidget(tables);
    split->addWidget(m_chtPortfolio);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    auto* reading = new QHBoxLayout;
    reading->addWidget(m_prgReading, 1);
    reading->addWidget(m_btnCancel);
    reading->addWidget(m_lblStatus, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCopy);
    buttons->addWidget(m_btnPrint);
    buttons->addWidget(m_btnSaveCsv);
    buttons->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(reading);
    layout->addLayout(buttons);

    setTabOrder(m_txtFolder, m_btnBrowse);
    setTabOrder(m_btnBrowse, m_chkSubfolders);
    setTabOrder(m_chkSubfolders, m_txtDate);
    setTabOrder(m_txtDate, m_tblFunds);
    setTabOrder(m_tblFunds, m_btnCancel);
    setTabOrder(m_btnCancel, m_btnCopy);
    setTabOrder(m_btnCopy, m_btnPrint);
    setTabOrder(m_btnPrint, m_btnSaveCsv);
    setTabOrder(m_btnSaveCsv, m_btnClose);

    // Each change in a watched folder starts the 300 ms again, so a burst of changes, such as many
    // files being copied in, leads to one Reload after the last of them.
    m_watcher = new QFileSystemWatcher(this);
    m_changed = new QTimer(this);
    m_changed->setSingleShot(true);
    m_changed->setInterval(300);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_changed, qOverload<>(&QTimer::start));
    connect(m_changed, &QTimer::timeout, this, &TfrmPortfolio::Reload);
    // Unlike the timer above, this one is not started again while it runs (see FundRead), so rows
    // appear at a steady pace even when funds arrive without a pause.
    m_showRows = new QTimer(this);
    m_showRows->setSingleShot(true);
    m_showRows->setInterval(100);
    connect(m_showRows, &QTimer::timeout, this, &TfrmPortfolio::ShowNewRows);

    // Enter and leaving the field both end in the same handler. The handlers compare with the
    // value in use, so Enter followed by Tab reads the folder once, not twice.
    m_exits.Add(m_txtFolder, [this] { txtFolderExit(); });
    m_exits.Add(m_txtDate, [this] { txtDateExit(); });
    connect(m_txtFolder, &QLineEdit::returnPressed, this, &TfrmPortfolio::txtFolderExit);
    connect(m_txtDate, &QLineEdit::returnPressed, this, &TfrmPortfolio::txtDateExit);
    connect(m_btnBrowse, &QPushButton::clicked, this, &TfrmPortfolio::btnBrowseClick);
    connect(m_chkSubfolders, &QCheckBox::toggled, this, &TfrmPortfolio::Reload);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmPortfolio::btnCancelClick);
    connect(m_btnCopy, &QPushButton::clicked, this, &TfrmPortfolio::btnCopyClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TfrmPortfolio::btnPrintClick);
    connect(m_btnSaveCsv, &QPushButton::clicked, this, &TfrmPortfolio::btnSaveCsvClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_tblFunds, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { tblFundsActivated(index.row()); });

    // Last in the constructor, because Reload needs the finished form: it reads the subfolder box
    // and sets the progress bar, the status and the chart.
    ReadSettings();
    m_txtDate->setText(FromUtf8(FormatDateLong(m_date, m_services.Regional)));
    Reload();
    m_tblFunds->setFocus();
}

// The reader uses this object's m_stop and posts to it, so it must have ended before the members
// go. Destroying a std::thread that is still joinable would also end the program.
TfrmPortfolio::~TfrmPortfolio()
{
    StopReading();
}

// Both accepting and rejecting the dialog come through here, so the reading stops and the settings
// are written whichever way it is closed.
void TfrmPortfolio::done(int result)
{
    StopReading();
    WriteSettings();
    QDialog::done(result);
    // Where no window manager hands the keyboard back, the main window takes it.
    if (QWidget* owner = parentWidget(); owner && owner->isVisible())
        owner->activateWindow();
}

// Asks the reader to stop and waits until it has. The flag must be set before the join, or the
// wait would last for the whole folder. Calling it with no reader running does no harm. Messages
// already queued are not removed; the generation number deals with them when a new run follows.
void TfrmPortfolio::StopReading()
{
    m_stop = true;
    if (m_reader.joinable())
        m_reader.join();
    m_reading = false;
}

// Starts again from nothing: a changed folder, date, subfolder choice or watched directory all
// come here. The old reader is joined first, as assigning to a std::thread that is still joinable
// ends the program.
void TfrmPortfolio::Reload()
{
    StopReading();
    // From here on, messages still queued by the previous run carry a lower number and are
    // ignored, so an old index can't be written into the new list.
    const int generation = ++m_generation;
    m_tblFunds->setRowCount(0);
    m_unshown.clear();
    m_total.reset();
    m_read = 0;
    m_cancelled = false;
    std::string error;
    const std::vector<std::string> paths = PortfolioFiles(m_folder, m_chkSubfolders->isChecked(), error);
    // Both lists get one entry for each path and keep that size for the run, so a file's index
    // names the same fund in the messages, the lists and the cells' kIndexRole.
    m_funds.assign(paths.size(), {});
    m_received.assign(paths.size(), false);
    WatchFolders();
    // A range of 0 to 0 would make Qt show a busy bar without end, so an empty folder gets 0 to 1.
    m_prgReading->setRange(0, static_cast<int>(std::max<std::size_t>(paths.size(), 1)));
    m_prgReading->setValue(0);
    // m_total was reset above, so this blanks the total row and the chart instead of leaving the
    // previous run's figures on show.
    ShowChart();
    if (!error.empty()) {
        m_lblStatus->setText(FromUtf8(error));
        m_btnCancel->setEnabled(false);
        return;
    }
    m_reading = true;
    // StopReading left the flag set; it has to be cleared before the thread starts, or the new run
    // would stop at once.
    m_stop = false;
    ShowStatus();
    // The paths, the generation and the date are copied into the thread, so the window may change
    // its own while the reader works. Of the members, the thread reads only m_stop directly.
    m_reader = std::thread([this, paths, generation, date = m_date] {
        // Every message to the window waits in its queue: the readers never
        // touch its controls.
        const auto post = [this](auto message) { QMetaObject::invokeMethod(this, std::move(message), Qt::QueuedConnection); };
        try {
            // The reader keeps its own full list for the total, apart from m_funds, which belongs
            // to the window's thread.
            std::vector<TPortfolioFund> funds(paths.size());
            ValuePortfolioFunds(
                paths, date,
                [&](std::size_t i, TPortfolioFund fund) {
                    // The rate records are needed for the total but not for the rows. They are set
                    // aside while the copy for the window is made, so that copy travels without
                    // them, and are put back before the fund is stored here.
                    std::vector<TTransaction> records = std::move(fund.RateRecords);
                    fund.RateRecords = {};
                    post([this, generation, i, shown = fund] { FundRead(generation, i, shown); });
                    fund.RateRecords = std::move(records);
                    funds[i] = std::move(fund);
                },
                &m_stop);
            // A stopped run leaves entries of the list empty, so no total is made from it. An
            // empty status text lets ShowStatus word the outcome.
            if (m_stop) {
                post([this, generation] { ReadingEnded(generation, QString()); });
                return;
            }
            // The total is worked out here on the reader's thread, and only the result is sent. It
            // is posted after the funds, and Qt delivers queued messages in order, so Totalled
            // finds them stored.
            post([this, generation, total = PortfolioTotal(funds, date)] { Totalled(generation, total); });
        } catch (const std::exception& e) {
            // An exception leaving a thread's function would end the program; its text becomes the
            // status line instead.
            post([this, generation, why = FromUtf8(e.what())] { ReadingEnded(generation, why); });
        }
    });
}

// Replaces the watched set with the present folder and, if the box is checked, the folders below
// it. Reload calls it each time, so a new subfolder is watched after the reload its creation sets
// off.
void TfrmPortfolio::WatchFolders()
{
    // Qt prints a warning when it is given an empty list.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    QStringList folders{FromUtf8(m_folder)};
    if (m_chkSubfolders->isChecked()) {
        std::error_code code;
        namespace fs = std::filesystem;
        // The error code forms are used so that an unreadable or vanished folder ends the walk
        // without an exception. The folders found up to then are still watched.
        fs::recursive_directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, code);
        for (; !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
            // A separate code, so that failing to examine one entry skips that entry and does not
            // end the loop, which tests the other.
            std::error_code ignored;
            if (it->is_directory(ignored))
                folders << FromUtf8(it->path().string());
        }
    }
    folders.removeDuplicates();
    (void)m_watcher->addPaths(folders);
}

// Shortens a path to the part below the folder: with "/data/funds", "/data/funds/old/a" becomes
// "old/a". The slash is added before comparing, so "/data/funds2/a" is not taken for a file of
// that folder and stays whole.
std::string TfrmPortfolio::ShownFile(const std::string& path) const
{
    std::string folder = m_folder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return path.starts_with(folder) ? path.substr(folder.size()) : path;
}

// Stores one fund on the window's thread. It may come in any order of index; m_received tells a
// fund that has arrived from an entry still empty.
void TfrmPortfolio::FundRead(int generation, std::size_t index, const TPortfolioFund& fund)
{
    if (generation != m_generation || index >= m_funds.size())
        return;
    m_funds[index] = fund;
    m_received[index] = true;
    ++m_read;
    m_prgReading->setValue(static_cast<int>(m_read));
    // The rows come faster than a table sorts them one at a time: they go
    // in together a few times a second.
    m_unshown.push_back(index);
    if (!m_showRows->isActive())
        m_showRows->start();
}

// Adds the waiting funds to the table. The timer calls it during a run; Totalled and ReadingEnded
// call it to bring in what is left, and with nothing waiting it returns at once.
void TfrmPortfolio::ShowNewRows()
{
    m_showRows->stop();
    if (m_unshown.empty())
        return;
    // With sorting on, setting a cell in the sorted column could move the row, and the cells after
    // it would land in another fund's row. Turning it on again below sorts the whole batch once.
    m_tblFunds->setSortingEnabled(false);
    for (const std::size_t index : m_unshown) {
        const TPortfolioFund& fund = m_funds[index];
        const int row = m_tblFunds->rowCount();
        m_tblFunds->insertRow(row);
        const std::vector<std::string> cells =
            PortfolioFundCells(fund, std::nullopt, ShownFile(fund.Path), m_services.Regional);
        for (int c = 0; c < kPortfolioColumns; ++c) {
            auto* item = new TSortedItem(FromUtf8(cells[static_cast<std::size_t>(c)]));
            item->setTextAlignment(IsPortfolioTextColumn(c) ? Qt::AlignLeft | Qt::AlignVCenter
                                                   : Qt::AlignRight | Qt::AlignVCenter);
            // Sorting moves the rows, so the row number doesn't lead back to m_funds; this index
            // does.
            item->setData(kIndexRole, static_cast<qulonglong>(index));
            // A cell without a key keeps the role unset, and TSortedItem then goes by its text.
            // The share of the total has to wait for Totalled, as no total is passed here.
            if (const auto key = PortfolioSortKey(fund, c, std::nullopt))
                item->setData(kSortRole, *key);
            if (!fund.Valued()) {
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
                item->setToolTip(FromUtf8(fund.Problem));
            } else if (c == pcPriceDate && fund.Price && fund.Price->IsOld()) {
                item->setForeground(OldPriceColor());
            }
            m_tblFunds->setItem(row, c, item);
        }
    }
    m_unshown.clear();
    m_tblFunds->setSortingEnabled(true);
    ShowStatus();
}

// Runs once at the end of a complete reading. The waiting rows go in first, so that the loop below
// reaches all of them.
void TfrmPortfolio::Totalled(int generation, const TPortfolioTotal& total)
{
    if (generation != m_generation)
        return;
    ShowNewRows();
    m_total = total;
    // The shares of the total, now that it is known.
    m_tblFunds->setSortingEnabled(false);
    // Only the share column is rewritten, both its text and its sort key. The file name is passed
    // empty because that cell isn't used here.
    for (int row = 0; row < m_tblFunds->rowCount(); ++row) {
        QTableWidgetItem* item = m_tblFunds->item(row, pcPart);
        const TPortfolioFund& fund = m_funds[item->data(kIndexRole).toULongLong()];
        const std::vector<std::string> cells = PortfolioFundCells(fund, total.Value, {}, m_services.Regional);
        item->setText(FromUtf8(cells[pcPart]));
        if (const auto key = PortfolioSortKey(fund, pcPart, total.Value))
            item->setData(kSortRole, *key);
    }
    // If the table is sorted by share, this puts the rows into their new order.
    m_tblFunds->setSortingEnabled(true);
    const std::vector<std::string> cells = PortfolioTotalCells(total, m_services.Regional);
    for (int c = 0; c < kPortfolioColumns; ++c) {
        auto* item = new QTableWidgetItem(FromUtf8(cells[static_cast<std::size_t>(c)]));
        item->setTextAlignment(IsPortfolioTextColumn(c) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        m_tblTotal->setItem(0, c, item);
    }
    ReadingEnded(generation, QString());
}

// The common end of a run, whether it was complete, stopped or failed.
void TfrmPortfolio::ReadingEnded(int generation, const QString& status)
{
    if (generation != m_generation)
        return;
    // The reader posted this as its last act, so the join waits only for its function to return.
    // It leaves the thread object ready for the next run.
    if (m_reader.joinable())
        m_reader.join();
    m_reading = false;
    ShowNewRows();
    // Until the user sets the widths, the columns fit what they show.
    if (!m_widthsKept) {
        m_tblFunds->resizeColumnsToContents();
        // An empty table doesn't count, so the first folder that has rows still gets its columns
        // fitted.
        m_widthsKept = m_tblFunds->rowCount() > 0;
    }
    // Enter opens a fund at once: the first row is current.
    if (m_tblFunds->currentRow() < 0 && m_tblFunds->rowCount() > 0)
        m_tblFunds->setCurrentCell(0, pcName);
    ShowChart();
    // ShowStatus sets the label itself, so a failure's message has to be written after it.
    ShowStatus();
    if (!status.isEmpty())
        m_lblStatus->setText(status);
}

// Words the status from the present state. With 12 files of which 5 have arrived, one of them
// without a value, it says "Reading 5 of 12 files, 1 not read (greyed)".
void TfrmPortfolio::ShowStatus()
{
    const std::size_t count = m_funds.size();
    std::size_t unread = 0;
    // Entries that haven't arrived yet are passed over; otherwise files still waiting would be
    // counted as not read.
    for (std::size_t i = 0; i < count; ++i)
        if (m_received[i] && !m_funds[i].Valued())
            ++unread;
    m_btnCancel->setEnabled(m_reading);
    m_prgReading->setVisible(m_reading);
    QString text;
    if (m_reading)
        text = QStringLiteral("Reading %1 of %2 files").arg(m_read).arg(count);
    else if (m_cancelled || !m_total)
        text = QStringLiteral("Stopped: %1 of %2 files read, no total").arg(m_read).arg(count);
    else
        text = QStringLiteral("%1 fund files").arg(count);
    if (unread > 0)
        text += QStringLiteral(", %1 not read (greyed)").arg(unread);
    if (count == 0 && !m_reading)
        text = QStringLiteral("No fund files in this folder");
    m_lblStatus->setText(text);
}

// Draws the total and the chart only when a total is known; a run that was stopped or failed has
// none and leaves both blank.
void TfrmPortfolio::ShowChart()
{
    if (!m_total) {
        for (int c = 0; c < kPortfolioColumns; ++c)
            m_tblTotal->setItem(0, c, new QTableWidgetItem);
        m_chtPortfolio->SetContent(ValueBarsContent({}, QStringLiteral("Value by Fund")), {},
                                   ValueLineContent({}, QStringLiteral("Total Value by Month")));
        return;
    }
    // The largest funds first; the rest in one bar.
    std::vector<std::size_t> valued;
    for (std::size_t i = 0; i < m_funds.size(); ++i)
        if (m_received[i] && m_funds[i].Valued())
            valued.push_back(i);
    // Sorts indexes, not funds, so m_funds keeps the order the cells refer to. Funds of equal
    // value stay in the order of the folder's list.
    std::stable_sort(valued.begin(), valued.end(), [this](std::size_t a, std::size_t b) {
        return m_funds[a].Figures.Value > m_funds[b].Figures.Value;
    });
    std::vector<double> values;
    QStringList names;
    double others = 0;
    for (std::size_t k = 0; k < valued.size(); ++k) {
        const TPortfolioFund& fund = m_funds[valued[k]];
        // A single fund left over gets its own bar, as a bar for "1 others" would take the same
        // room. So 16 funds give 16 named bars, while 17 give 15 and "2 others".
        if (k < kBarsShown || valued.size() == kBarsShown + 1) {
            values.push_back(fund.Figures.Value);
            const std::string name = PortfolioFundCells(fund, std::nullopt, {}, m_services.Regional)[pcName];
            // A fund without a name is labelled with its file, so no bar goes unnamed.
            names << (name.empty() ? FromUtf8(ShownFile(fund.Path)) : FromUtf8(name));
        } else {
            others += fund.Figures.Value;
        }
    }
    if (valued.size() > kBarsShown + 1) {
        values.push_back(others);
        names << QStringLiteral("%1 others").arg(valued.size() - kBarsShown);
    }
    std::vector<std::pair<double, double>> points;
    // The values are for consecutive months from FirstMonth on, so the third stands for FirstMonth
    // + 2.
    for (std::size_t m = 0; m < m_total->MonthValues.size(); ++m)
        points.emplace_back(MonthValueDay(m_total->FirstMonth + static_cast<int>(m), m_date), m_total->MonthValues[m]);
    m_chtPortfolio->SetContent(ValueBarsContent(values, QStringLiteral("Value by Fund")), names,
                               ValueLineContent(points, QStringLiteral("Total Value by Month")));
}

void TfrmPortfolio::txtFolderExit()
{
    const std::string typed = m_txtFolder->text().toStdString();
    if (typed != m_folder) {
        m_folder = typed;
        Reload();
    }
}

// Text that can't be read as a date changes nothing. Either way the field is written again from
// m_date, so it shows the date the figures are for.
void TfrmPortfolio::txtDateExit()
{
    const auto date = ReadDate(m_txtDate->text().toStdString(), m_services.Regional, Today(), m_date);
    if (date && *date != m_date) {
        m_date = *date;
        Reload();
    }
    m_txtDate->setText(FromUtf8(FormatDateLong(m_date, m_services.Regional)));
}

void TfrmPortfolio::btnBrowseClick()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Portfolio Folder");
    request.ChooseFolder = true;
    request.StartFolder = FromUtf8(m_folder);
    if (const auto chosen = m_services.Prompter->OpenFileName(this, request)) {
        // The folder is set along with the text, so leaving the field afterwards finds no
        // difference and doesn't read again. Choosing the same folder once more does read it
        // again.
        m_folder = chosen->toStdString();
        m_txtFolder->setText(*chosen);
        Reload();
    }
}

// Only raises the flag and doesn't wait, so the window stays responsive; the reader notices it and
// ReadingEnded joins it later. The generation stays the same, so funds already on their way are
// still shown.
void TfrmPortfolio::btnCancelClick()
{
    m_cancelled = true;
    m_stop = true;
}

// The row is the one on screen, whatever the sorting, and the index in its name cell finds the
// fund. Nothing happens when no OpenFund was supplied.
void TfrmPortfolio::tblFundsActivated(int row)
{
    const QTableWidgetItem* item = m_tblFunds->item(row, pcName);
    if (!item || !m_services.OpenFund)
        return;
    const TPortfolioFund& fund = m_funds[item->data(kIndexRole).toULongLong()];
    // A file that is no fund, or is damaged, would only be refused again.
    if (fund.Valued())
        m_services.OpenFund(fund.Path);
}

} // namespace sharetide
