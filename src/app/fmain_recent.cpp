// The list of recent funds and the fund's name in the status line, and
// opening a fund by name, from that list or dropped on the window.
#include "calculators/priceage.h"
#include "fmain.h"
#include "funddocument.h"
#include "fundfilecommands.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "platform/text.h"
#include "recentfunds.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

namespace sharetide {

void TfrmMain::OpenNamedFund(const std::string& path)
{
    ShowOutcome(m_files->OpenNamed(path));
}

void TfrmMain::mnuFileRecentClick(int index)
{
    const auto& paths = m_recent->Paths();
    if (index < 0 || index >= static_cast<int>(paths.size()))
        return;
    const std::string path = paths[static_cast<std::size_t>(index)];
    // Nothing would replace the fund, so there is nothing to ask first.
    if (IsGoneFromDisk(path)) {
        m_recent->Forget(path);
        ShowRecentFunds();
        Message(TMsgKind::Error,
                "The fund " + FromUtf8(path).toStdString()
                    + " is no longer there: it was moved, renamed or deleted. It is taken off the list of recent funds.",
                mbOK);
        return;
    }
    OpenNamedFund(path);
}

void TfrmMain::ShowRecentFunds()
{
    const auto& paths = m_recent->Paths();
    for (int i = 0; i < TRecentFunds::kMax; ++i) {
        QAction* item = Command(RecentFundCommand(i));
        const bool shown = i < static_cast<int>(paths.size());
        item->setVisible(shown);
        if (shown)
            item->setText(RecentFundCaption(i, paths[static_cast<std::size_t>(i)]));
    }
    Command("N13")->setVisible(!paths.empty());
}

void TfrmMain::ShowFundName()
{
    const std::string& file = m_document->FileName();
    const QString unnamed = m_document->ShownAs().empty() ? QStringLiteral("New fund") : FromUtf8(m_document->ShownAs());
    const QString name = file.empty() ? unnamed : FromUtf8(NameOf(file));
    // A long name is shortened, so that it never widens the window.
    const QString shown = m_fundName->fontMetrics().elidedText(name, Qt::ElideMiddle, 320);
    m_fundName->setText(m_document->Modified() ? shown + QStringLiteral(" *") : shown);
    m_fundName->setToolTip(file.empty() ? QString() : FromUtf8(file));
}

void TfrmMain::ShowPriceAge()
{
    const TFund& fund = m_document->Fund();
    const int today = Today();
    if (!m_priceAgeFound || m_priceAgeFound->Revision != fund.Revision() || m_priceAgeFound->Day != today)
        m_priceAgeFound = TPriceAgeFound{fund.Revision(), today, PriceAgeOn(fund.Transactions(), today)};
    const std::optional<TPriceAge>& age = m_priceAgeFound->Age;
    const std::string mark = age && age->IsOld() ? PriceAgeText(*age, m_services.Regional) : std::string();
    m_priceAge->setText(FromUtf8(mark));
    m_priceAge->setVisible(!mark.empty());
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedFundFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const auto path = DroppedFundFile(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The file manager waits for the drop to end: the save prompt and the
    // reading come once it has.
    QTimer::singleShot(0, this, [this, file = *path] { Guarded([this, &file] { OpenNamedFund(file); }); });
}

} // namespace sharetide
