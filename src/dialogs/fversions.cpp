/*
 * Lists the kept versions of one fund file and lets the user pick one to restore. Each version is
 * read in full while the list is filled, and the funds read are kept in m_funds, where the index
 * is the row in the list. The selection decides whether Restore is enabled, and TakeChosen gives
 * the fund of the current row to the caller. Sorting the list, or adding or removing a row without
 * doing the same to m_funds, would hand back the wrong version.
 */
#include "fversions.h"

#include "calculators/summary.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "platform/helpviewer.h"
#include "platform/text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sharetide {

namespace {

// colCount comes last so that it equals the number of columns; a new column goes before it and
// needs a heading in the constructor.
enum TColumn { colWritten, colTransactions, colValue, colCount };

// The value at the fund's own last price, as the summary shows it first.
std::string ValueText(const TFund& fund, const TRegionalSettings& regional)
{
    const std::vector<TTransaction> records = fund.Transactions();
    // The date is settled first because the default price depends on it, and the value depends on
    // both.
    const double date = DefaultSummaryDate(records);
    return FormatMoney(ComputeSummary(records, date, DefaultSummaryPrice(records, date), false).Value, regional);
}

} // namespace

TfrmVersions::TfrmVersions(const std::string& backupsFolder, const std::string& fundPath,
                           const TRegionalSettings& regional, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVersions"));
    setWindowTitle(QStringLiteral("Earlier Versions"));
    SetHelpTopic(this, 29);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    m_lblFund = new QLabel(this);
    m_lblFund->setObjectName(QStringLiteral("lblFund"));
    m_lblFund->setWordWrap(true);
    layout->addWidget(m_lblFund);

    m_lstVersions = new QTreeWidget(this);
    m_lstVersions->setObjectName(QStringLiteral("lstVersions"));
    m_lstVersions->setColumnCount(colCount);
    m_lstVersions->setHeaderLabels(
        {QStringLiteral("Written"), QStringLiteral("Transactions"), QStringLiteral("Value")});
    m_lstVersions->setRootIsDecorated(false);
    m_lstVersions->setUniformRowHeights(true);
    m_lstVersions->setAllColumnsShowFocus(true);
    m_lstVersions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstVersions->header()->setStretchLastSection(false);
    m_lstVersions->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The other two columns stay as wide as their contents and this one takes the rest. It must
    // come after the call that sets the mode of the whole header, which would undo it.
    m_lstVersions->header()->setSectionResizeMode(colWritten, QHeaderView::Stretch);
    // The label's &V moves the keyboard to the list; the texts for an empty list have no such key.
    m_lblFund->setBuddy(m_lstVersions);
    layout->addWidget(m_lstVersions, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_btnRestore = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    m_btnRestore->setObjectName(QStringLiteral("btnRestore"));
    m_btnRestore->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lstVersions, &QTreeWidget::itemSelectionChanged, this, &TfrmVersions::SelectionChanged);
    // A double click does not pass through the button, so its state is checked here: an unreadable
    // version must not be accepted.
    connect(m_lstVersions, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_btnRestore->isEnabled())
            accept();
    });

    Fill(backupsFolder, fundPath, regional);
    // Sized after filling, and never below 460 by 320: a hint of 400 by 350 gives 460 by 350.
    resize(sizeHint().expandedTo(QSize(460, 320)));
}

// Defined here because the header only declares TFund, and destroying the unique_ptr elements of
// m_funds needs the whole type.
TfrmVersions::~TfrmVersions() = default;

void TfrmVersions::Fill(const std::string& backupsFolder, const std::string& fundPath,
                        const TRegionalSettings& regional)
{
    // A fund never saved has no path to look versions up by, so the list is left empty without a
    // search.
    const std::vector<TVersion> versions =
        fundPath.empty() ? std::vector<TVersion>() : ListVersions(backupsFolder, fundPath);
    if (fundPath.empty())
        m_lblFund->setText(QStringLiteral("This fund has not been saved yet, so no earlier version of it is kept."));
    else if (versions.empty())
        m_lblFund->setText(QStringLiteral("No earlier version of %1 is kept.").arg(FromUtf8(NameOf(fundPath))));
    else
        m_lblFund->setText(QStringLiteral("&Versions of %1 kept, newest first:").arg(FromUtf8(NameOf(fundPath))));
    for (const TVersion& version : versions) {
        auto fund = std::make_unique<TFund>();
        const bool read = ReadFundFile(version.Path, *fund).Ok();
        auto* item = new QTreeWidgetItem(m_lstVersions);
        item->setText(colWritten, FromUtf8(WrittenText(version.Written, regional)));
        if (read) {
            item->setText(colTransactions, QString::number(fund->Count()));
            item->setText(colValue, FromUtf8(ValueText(*fund, regional)));
        } else {
            item->setText(colTransactions, QStringLiteral("cannot be read"));
            // A failed read may have filled part of the fund, so it is dropped. The null is still
            // stored below to keep the rows in step: with the second of three versions unreadable,
            // m_funds holds fund, null, fund.
            fund.reset();
        }
        item->setTextAlignment(colTransactions, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(colValue, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(colWritten, FromUtf8(version.Path));
        m_funds.push_back(std::move(fund));
    }
    // Selecting a row runs SelectionChanged, which looks into m_funds, so this waits until every
    // row has its entry.
    if (!m_funds.empty())
        m_lstVersions->setCurrentItem(m_lstVersions->topLevelItem(0));
    m_lstVersions->setFocus();
    // An empty list sends no selection signal, and Restore would stay enabled without this call.
    SelectionChanged();
}

void TfrmVersions::SelectionChanged()
{
    // With no current item the index is -1, which the test below checks before using it on
    // m_funds.
    const int row = m_lstVersions->indexOfTopLevelItem(m_lstVersions->currentItem());
    m_btnRestore->setEnabled(row >= 0 && m_funds[static_cast<std::size_t>(row)] != nullptr);
}

// Moves the fund out and leaves null in its place, so a second call for the same row returns null
// while Count() stays the same. It does not look at how the dialog ended: the caller must check
// that it was accepted.
std::unique_ptr<TFund> TfrmVersions::TakeChosen()
{
    const int row = m_lstVersions->indexOfTopLevelItem(m_lstVersions->currentItem());
    if (row < 0)
        return nullptr;
    return std::move(m_funds[static_cast<std::size_t>(row)]);
}

} // namespace sharetide
