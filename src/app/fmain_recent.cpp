// What follows a fund being replaced, read or saved: the undo steps, the
// list of recent funds, the fund's name in the status line; and opening a
// fund by name, from that list or dropped on the window.
#include "fmain.h"
#include "fundfilecommands.h"
#include "calculators/priceage.h"
#include "fundundo.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "platform/text.h"
#include "recentfunds.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <optional>

namespace sharetide {

namespace {

// The one local file a drag carries, by its exact bytes; none for several
// files, a remote one or anything else.
std::optional<std::string> DraggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return std::nullopt;
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return std::nullopt;
    // The encoded path keeps bytes that are not valid text.
    const std::string path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8()).toStdString();
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    return path;
}

// A regular file that starts as every fund file does, with its signature.
bool IsFundFile(const std::string& path)
{
    // Nothing else is opened while a drag passes over: opening a pipe or a
    // device can be felt at its other end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return false;
    TFileBytes start;
    return ReadRegularFile(path, 1 + TFund::kSignature.size(), start).Ok() && TFund::StartsAsFundFile(start.Bytes);
}

// Gone: nothing by that name any more (a link to nothing included), or a
// folder on its way that is not one. A file that cannot be reached for
// want of permission is not gone; opening it says why.
bool IsGone(const std::string& path)
{
    std::error_code error;
    return std::filesystem::status(std::filesystem::path(path), error).type()
           == std::filesystem::file_type::not_found;
}

} // namespace

void TfrmMain::FundReplaced()
{
    m_undo->Clear();
}

void TfrmMain::FundSaved(const std::string& path)
{
    // Save As writes a copy, but the fund as held is then on disk too.
    m_undo->MarkSaved();
    m_recent->Use(path);
    ShowRecentFunds();
}

void TfrmMain::FundOpened(const std::string& path)
{
    m_recent->Use(path);
    ShowRecentFunds();
}

void TfrmMain::OpenNamedFund(const std::string& path)
{
    ShowOpened(m_files->OpenNamed(*m_fund, path));
}

void TfrmMain::mnuFileRecentClick(int index)
{
    const auto& paths = m_recent->Paths();
    if (index < 0 || index >= static_cast<int>(paths.size()))
        return;
    const std::string path = paths[static_cast<std::size_t>(index)];
    // Nothing would replace the fund, so there is nothing to ask first.
    if (IsGone(path)) {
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
        QAction* item = Command(("mnuFileRecent" + std::to_string(i + 1)).c_str());
        const bool shown = i < static_cast<int>(paths.size());
        item->setVisible(shown);
        if (shown)
            item->setText(RecentFundCaption(i, paths[static_cast<std::size_t>(i)]));
    }
    Command("N13")->setVisible(!paths.empty());
}

void TfrmMain::ShowFundName()
{
    const QString unnamed = m_shownAs.isEmpty() ? QStringLiteral("New fund") : m_shownAs;
    const QString name = m_fund->FileName.empty() ? unnamed : FromUtf8(NameOf(m_fund->FileName));
    // A long name is shortened, so that it never widens the window.
    const QString shown = m_fundName->fontMetrics().elidedText(name, Qt::ElideMiddle, 320);
    m_fundName->setText(m_fund->Modified ? shown + QStringLiteral(" *") : shown);
    m_fundName->setToolTip(m_fund->FileName.empty() ? QString() : FromUtf8(m_fund->FileName));
}

void TfrmMain::ShowPriceAge()
{
    const std::string mark = m_fund->Count() > 0 ? OldPriceMark(m_fund->Transactions(), Today(), m_services.Regional)
                                                 : std::string();
    m_priceAge->setText(FromUtf8(mark));
    m_priceAge->setVisible(!mark.empty());
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    const auto path = DraggedFile(event->mimeData());
    if (path && IsFundFile(*path))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const auto path = DraggedFile(event->mimeData());
    if (!path || !IsFundFile(*path)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The file manager waits for the drop to end: the save prompt and the
    // reading come once it has.
    QTimer::singleShot(0, this, [this, file = *path] { Guarded([this, &file] { OpenNamedFund(file); }); });
}

} // namespace sharetide
