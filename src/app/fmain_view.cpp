// The main window's views, page switching, hints, help and the reading of a
// fund file named at start-up.
#include "fabout.h"
#include "fgauge.h"
#include "fmain.h"
#include "ledgermodel.h"
#include "model/fund.h"
#include "platform/chart.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "platform/qtstreams.h"
#include "views/ledger.h"
#include "views/textexport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace sharetide {

// Sets which commands can be used from the current tab: 0 has the transaction commands and the
// grid font, 1 the two graph commands.
void TfrmMain::RefreshView()
{
    const int tab = TabSet->currentIndex();
    EnableCommand(btnSetGridFont, tab == 0);
    for (QAction* graph : {mnuGraphSharePrice, mnuGraphFundValue})
        EnableCommand(graph, tab == 1);
    for (QAction* command : {mnuTransactionAdd, mnuTransactionEdit, mnuTransactionDelete})
        EnableCommand(command, tab == 0);
    mnuTransactionAddOptions->setEnabled(tab == 0);
    // Must follow the enabling above: RefreshGrid turns Edit and Delete off again when the fund
    // has no transactions.
    if (tab == 0)
        RefreshGrid();
}

void TfrmMain::RefreshGrid()
{
    const TFund& fund = *m_fund;
    EnableCommand(mnuTransactionEdit, fund.Count() > 0);
    EnableCommand(mnuTransactionDelete, fund.Count() > 0);

    TLedger ledger;
    try {
        ledger = BuildLedger(fund, m_services.Regional);
    } catch (const std::exception& e) {
        // Only absurd figures from a damaged file get here.
        m_services.Dialogs->MessageBox(this, TMsgKind::Error, QString::fromUtf8(e.what()), mbOK);
        // The grid keeps its former rows and the tabs their former state, though Edit and Delete
        // already follow the new count.
        return;
    }
    // The row whose running total falls below zero warns while the rows
    // after it are not yet rebuilt, as the grid fills in order.
    const int current = GridRow();
    // The current row was read before the model changes, so that it can be set again afterwards.
    // If the new ledger is too short for it, SetGridRow goes to row 1.
    GridModel->Apply(ledger);
    SetGridRow(current);
    // One message for each oversold row, so three such rows show the same warning three times, one
    // after the other.
    for (std::size_t i = 0; i < ledger.OversoldRows.size(); ++i)
        m_services.Dialogs->MessageBox(this, TMsgKind::Warning, QString::fromUtf8(kOversoldMessage.data(),
                                                                                    static_cast<qsizetype>(kOversoldMessage.size())),
                                       mbOK);
    // The ledger decides whether the user may change tabs; this comes only after the warnings are
    // answered.
    TabSet->setEnabled(ledger.TabsEnabled);
}

// Rows count from 1 here and from 0 in the model: model row 4 is returned as 5. With no current
// row the answer is 1.
int TfrmMain::GridRow() const
{
    const QModelIndex index = Grid->currentIndex();
    return index.isValid() ? index.row() + 1 : 1;
}

void TfrmMain::SetGridRow(int row)
{
    // A row out of range becomes the first: asking for row 9 of a grid with 6 rows selects row 1.
    if (row < 1 || row > GridModel->rowCount())
        row = 1;
    Grid->setCurrentIndex(GridModel->index(row - 1, 0));
    Grid->selectRow(row - 1);
}

void TfrmMain::TabSetClick(int index)
{
    // RefreshView goes by the tab bar's own current index, not by the argument. The page is turned
    // last, so the ledger is filled before it appears.
    RefreshView();
    Notebook->setCurrentIndex(index);
}

void TfrmMain::GridDblClick()
{
    // Double-clicking a row edits its transaction, whenever Edit can.
    if (mnuTransactionEdit->isEnabled())
        mnuTransactionEdit->trigger();
}

void TfrmMain::OpenFundFile(const QString& path)
{
    // The former fund is released before the file is even opened, so a failure below does not
    // bring it back. Unsaved changes are not asked about here, and the views are not refreshed.
    m_fund = std::make_unique<TFund>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_services.Dialogs->MessageBox(this, TMsgKind::Error, QStringLiteral("Cannot open file %1").arg(path), mbOK);
        return;
    }
    TDeviceInStream stream(file);
    TGaugeProgress gauge;
    const TLoadResult result = m_fund->LoadFromStream(stream, &gauge);
    // The gauge is closed before any message about the result is shown.
    gauge.Close();
    file.close();
    switch (result.Status) {
    case TLoadResult::TStatus::Accepted:
        // Only an accepted file gives the fund its name; after the other two results FileName is
        // not set here.
        m_fund->FileName = path.toStdString();
        break;
    case TLoadResult::TStatus::Refused:
        m_services.Dialogs->MessageBox(this, TMsgKind::Error, QString::fromStdString(result.Message), mbAbort);
        break;
    case TLoadResult::TStatus::Failed:
        m_services.Dialogs->MessageBox(this, TMsgKind::Error, QString::fromStdString(result.Message), mbOK);
        break;
    }
}

void TfrmMain::mnuEditCopyTransactionsClick()
{
    // Takes the text from the grid's model, not from the fund: what is copied is the ledger as
    // RefreshGrid last built it, whichever tab is shown.
    QApplication::clipboard()->setText(QString::fromStdString(LedgerText(GridModel->Grid())));
}

void TfrmMain::ShowInterestWizard()
{
    if (m_fund->Count() == 0) {
        m_services.Dialogs->MessageBox(
            this, TMsgKind::Information,
            QStringLiteral("There are no transaction to process!\nPlease load or enter fund information\nfirst."), mbOK);
        return;
    }
    m_services.Dialogs->MessageBox(this, TMsgKind::Information,
                                   QStringLiteral("The Interest Wizard is not part of this version of Sharetide."), mbOK);
}

void TfrmMain::mnuHelpContentsClick()
{
    // The help viewer is optional; without one the command does nothing.
    if (m_services.Help)
        m_services.Help->ShowContext(1);
}

void TfrmMain::mnuHelpTopicSearchClick()
{
    if (m_services.Help)
        m_services.Help->ShowKeywordSearch(QString());
}

void TfrmMain::mnuHelpAboutClick()
{
    if (m_services.About)
        m_services.About->exec();
}

void TfrmMain::AppHint(const QString& hint)
{
    StatusLine->setText(hint);
}

bool TfrmMain::event(QEvent* event)
{
    // Qt sends status tips as events, for instance when the pointer moves over a menu item.
    // Returning true keeps them from QMainWindow, which would pass them to its own status bar
    // instead of StatusLine.
    if (event->type() == QEvent::StatusTip) {
        AppHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::FormShow()
{
    if (m_services.Help)
        m_services.Help->SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event every time the window is shown, so FormShow must bear being run more
    // than once.
    FormShow();
}

} // namespace sharetide
