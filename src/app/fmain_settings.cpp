// The settings profile, read once at start and written once at the end, and
// the grid font command.
#include "fmain.h"
#include "ledgerpage.h"
#include "recentfunds.h"
#include "windowsettings.h"

#include <QAction>

namespace sharetide {

namespace {

// The add options, by their menu item.
struct TOption {
    const char* Name;
    // A pointer to member, so ReadProfile and WriteProfile walk the same table: s.*option.Value is
    // the field that belongs to the menu item in Name.
    bool TWindowSettings::*Value;
};
constexpr TOption kOptions[] = {
    {"mnuTransactionAddOptionsKeepAdding", &TWindowSettings::KeepOnAdding},
    {"mnuTransactionAddOptionsLastDollarAmount", &TWindowSettings::UseLastDollarAmount},
    {"mnuTransactionAddOptionsLastSharePrice", &TWindowSettings::UseLastSharePrice},
    {"mnuTransactionAddOptionsLastTransType", &TWindowSettings::UseLastTransType},
};

} // namespace

void TfrmMain::ReadProfile()
{
    // With no profile path the window keeps the size, font and options it was built with.
    if (m_services.ProfilePath.isEmpty())
        return;
    const TWindowSettings s = ReadWindowSettings(m_services.ProfilePath, WindowScreens(m_services.Screen));
    const QRect geometry = s.Geometry();
    resize(geometry.size());
    move(geometry.topLeft());
    for (const TOption& option : kOptions)
        Command(option.Name)->setChecked(s.*option.Value);
    for (int c = 0; c < TWindowSettings::kColumns; ++c)
        m_ledgerPage->SetColumnWidth(c, s.ColumnWidths[static_cast<std::size_t>(c)]);
    m_ledgerPage->SetGridFont(s.GridFont(m_ledgerPage->GridFont()), s.GridFontColor());
    m_recent->SetFromSettings(s.RecentFunds);
}

void TfrmMain::WriteProfile()
{
    if (m_services.ProfilePath.isEmpty())
        return;
    // Begins from a fresh TWindowSettings, not from what ReadProfile read: a field not filled in
    // below is passed on with its default.
    TWindowSettings s;
    // In Qt x() and y() include the window frame while width() and height() leave it out, just as
    // move() and resize() take them in ReadProfile. With geometry() instead, the window would
    // shift by its frame at each start.
    s.SetGeometry(QRect(x(), y(), width(), height()));
    for (const TOption& option : kOptions)
        s.*option.Value = Command(option.Name)->isChecked();
    for (int c = 0; c < TWindowSettings::kColumns; ++c)
        s.ColumnWidths[static_cast<std::size_t>(c)] = m_ledgerPage->ColumnWidth(c);
    s.SetGridFont(m_ledgerPage->GridFont(), m_ledgerPage->GridFontColor());
    s.RecentFunds = m_recent->ForSettings();
    WriteWindowSettings(m_services.ProfilePath, s);
}

void TfrmMain::btnSetGridFontClick()
{
    // Without a choice the grid keeps its font. A new one reaches the profile only when
    // WriteProfile runs.
    if (const auto choice = m_services.Prompter->ChooseFont(
            this, TFontChoice{m_ledgerPage->GridFont(), m_ledgerPage->GridFontColor()}))
        m_ledgerPage->SetGridFont(choice->Font, choice->Color);
}

} // namespace sharetide
