/*
 * Shows a fund's identification and computed figures in labels placed at fixed pixel positions.
 * The constructor builds a yellow panel and two group boxes, and AddFigure records each figure's
 * label together with its right edge and the statistics member it shows. Refresh computes the
 * statistics and passes them to Show, which fills the panel and walks that record. Clicks on the
 * panel or its labels arrive through the event filter and run OnEditFund.
 */
#include "statisticspage.h"

#include "model/charset.h"
#include "model/fund.h"
#include "platform/forms.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace sharetide {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QString kPanelHint = QStringLiteral(" Click to edit information");

constexpr int kPanelHeight = 113;
constexpr int kHeadingPixels = 16;

// Right edges of the figure columns, against which each figure sizes itself.
// A total of eight digits before the point ("$12,345,678.90") stays clear of
// its caption and of the next column; a per-share figure of seven does.
constexpr int kReinvestedRight = 232;
constexpr int kNotReinvestedRight = 336;
constexpr int kPerShareRight = 233;

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    // Measured in the font inherited from the parent at this moment; a caller that changes the
    // font or text later has to size the label again.
    label->adjustSize();
    return label;
}

// A caption of a given width, its text against the right edge.
QLabel* NewCaption(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                   int height = -1)
{
    QLabel* label = NewLabel(parent, name, text, left, top);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Without a height of its own, the caption keeps the one measured from its text.
    label->resize(width, height > 0 ? height : label->height());
    return label;
}

// Changes a copy of the palette and sets it back, so the widget's other colours stay. Set on the
// page, the colour also reaches children that have none of their own.
void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The identification labels keep their size; a text too wide for its label
// (forty capital Ws make a name) is set smaller rather than cut off, on the
// same baseline as its caption.
void SetFittedText(QLabel* label, const std::string& bytes)
{
    const QString text = QString::fromStdString(DecodeWindows1252(bytes));
    const QFont full = FormFont(kHeadingPixels, true);
    QFont font = full;
    // Tries one pixel size less at a time, from 16 down, and stops at 8 whether or not the text
    // fits.
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > label->width())
        font.setPixelSize(font.pixelSize() - 1);
    // The text is aligned to the top, so a smaller font would sit higher than the caption. The top
    // margin makes up the difference: with ascents of 15 and 10 pixels, the text moves down by 5.
    label->setContentsMargins(0, QFontMetrics(full).ascent() - QFontMetrics(font).ascent(), 0, 0);
    label->setFont(font);
    label->setText(text);
}

} // namespace

TStatisticsPage::TStatisticsPage(QWidget* parent) : QWidget(parent)
{
    // Comes before any child is made, because NewLabel sizes each label in the font it inherits
    // from here.
    setFont(FormFont(11, true));
    SetTextColor(this, Qt::black);
    CreatePanel();
    CreateTotals();
    CreateShareStatistics();
}

void TStatisticsPage::CreatePanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    m_panel->setAutoFillBackground(true);
    QPalette yellow = m_panel->palette();
    yellow.setColor(QPalette::Window, kYellow);
    m_panel->setPalette(yellow);
    m_panel->setGeometry(0, 0, width(), kPanelHeight);

    const QFont heading = FormFont(kHeadingPixels, true);
    struct TLine {
        const char* CaptionName;
        const char* Caption;
        int CaptionLeft;
        int CaptionWidth;
        const char* TextName;
        int TextWidth;
        QLabel** Text;
    };
    // Each caption's left edge and width add up to 117 (24 + 93, 16 + 101, 8 + 109), so the
    // captions end on one line, 5 pixels before the texts at 122. The last field says which member
    // receives the text's label, for Show to fill later.
    const TLine lines[] = {
        {"LabelName", "Name:", 24, 93, "lblFundName", 551, &m_name},
        {"LabelSymbol", "Symbol:", 16, 101, "lblFundSymbol", 359, &m_symbol},
        {"LabelAccountNumber", "Account #:", 8, 109, "lblFundAccountNumber", 287, &m_accountNumber},
        {"LabelPhoneNumber", "Phone #:", 24, 93, "lblFundPhoneNumber", 287, &m_phoneNumber},
    };
    SetHint(m_panel, kPanelHint);
    m_panel->installEventFilter(this);
    // The rows start at 8, 32, 56 and 80. The last text ends at 105, which leaves 8 pixels of the
    // panel below it, as above the first.
    int top = 8;
    for (const TLine& line : lines) {
        QLabel* caption = NewCaption(m_panel, line.CaptionName, QString::fromLatin1(line.Caption), line.CaptionLeft,
                                     top, line.CaptionWidth, 20);
        caption->setFont(heading);
        QLabel* text = NewLabel(m_panel, line.TextName, QString(), 122, top);
        text->setFont(heading);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->resize(line.TextWidth, 25);
        SetTextColor(text, kBlue);
        *line.Text = text;
        // The labels cover much of the panel, so each needs the hint and the filter itself for a
        // click on it to count.
        for (QLabel* label : {caption, text}) {
            SetHint(label, kPanelHint);
            label->installEventFilter(this);
        }
        top += 24;
    }
}

void TStatisticsPage::CreateTotals()
{
    auto* group = new QGroupBox(QStringLiteral("TOTALS BUYS/SELLS/DISTRIBUTIONS"), this);
    group->setObjectName(QStringLiteral("grpTotals"));
    group->setGeometry(8, 128, 345, 177);
    // Positions are relative to the group box. The captions end at 112, here 16 + 96 and for the
    // totals 48 + 64.
    NewCaption(group, "LabelTotalBuys", QStringLiteral("Total Buys:"), 16, 32, 96);
    NewCaption(group, "LabelTotalSells", QStringLiteral("Total Sells:"), 16, 48, 96);
    NewLabel(group, "LabelReinvested", QStringLiteral("Reinvested"), 136, 72);
    NewLabel(group, "LabelNotReinvested", QStringLiteral("Not Reinvested"), 233, 72);
    NewCaption(group, "LabelDividends", QStringLiteral("Dividends:"), 16, 96, 96);
    NewCaption(group, "LabelShortTermCG", QStringLiteral("Short Term CG:"), 16, 112, 96);
    NewCaption(group, "LabelLongTermCG", QStringLiteral("Long Term CG:"), 16, 128, 96);
    NewCaption(group, "LabelTotals", QStringLiteral("Totals:"), 48, 152, 64);

    using S = TFundStatistics;
    // The left edge only places the empty label; Show moves it as soon as it has text. The columns
    // run from 136 to 232 and from 240 to 336, and a wider figure grows to the left, towards its
    // caption or the column before.
    AddFigure(group, "lblTotalBuys", 136, 32, kReinvestedRight, &S::TotalBuys);
    AddFigure(group, "lblTotalSells", 136, 48, kReinvestedRight, &S::TotalSells);
    AddFigure(group, "lblTotalRDividends", 136, 96, kReinvestedRight, &S::ReinvestedDividends);
    AddFigure(group, "lblTotalNRDividends", 240, 96, kNotReinvestedRight, &S::CashDividends);
    AddFigure(group, "lblTotalRShortTermCG", 136, 112, kReinvestedRight, &S::ReinvestedShortTermCG);
    AddFigure(group, "lblTotalNRShortTermCG", 240, 112, kNotReinvestedRight, &S::CashShortTermCG);
    AddFigure(group, "lblTotalRLongTermCG", 136, 128, kReinvestedRight, &S::ReinvestedLongTermCG);
    AddFigure(group, "lblTotalNRLongTermCG", 240, 128, kNotReinvestedRight, &S::CashLongTermCG);
    AddFigure(group, "lblTotalRDistributions", 136, 152, kReinvestedRight, &S::ReinvestedDistributions);
    AddFigure(group, "lblTotalNRDistributions", 240, 152, kNotReinvestedRight, &S::CashDistributions);
}

void TStatisticsPage::CreateShareStatistics()
{
    auto* group = new QGroupBox(QStringLiteral("SHARE PRICE STATISTICS"), this);
    group->setObjectName(QStringLiteral("grpDollarCostAverage"));
    // Starts level with the totals box and 15 pixels to the right of its edge at 353.
    group->setGeometry(368, 128, 241, 89);
    NewCaption(group, "LabelAverageSharePrice", QStringLiteral("Average Share Price:"), 16, 28, 136, 21);
    NewCaption(group, "LabelCostPerShare", QStringLiteral("Cost per Share:"), 16, 52, 136, 21);
    AddFigure(group, "lblAverageSharePrice", 166, 28, kPerShareRight, &TFundStatistics::AverageSharePrice);
    AddFigure(group, "lblCostPerShare", 166, 52, kPerShareRight, &TFundStatistics::CostPerShare);
}

void TStatisticsPage::AddFigure(QWidget* group, const char* name, int left, int top, int right,
                                double TFundStatistics::*value)
{
    // Empty, the figure stands at its place; each text then sizes it against
    // the column's right edge.
    QLabel* label = NewLabel(group, name, QString(), left, top);
    label->setFont(FormFont(12, true));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    SetTextColor(label, kBlue);
    // The pointer to member lets Show read any figure in the same way, so a new one needs only
    // another AddFigure call. The label itself belongs to its group box.
    m_figures.push_back({label, right, value});
}

// Returns nothing on success, or the error's text when the figures could not be shown. In that
// case the page still names the fund, and no figure of an earlier one stays beside it.
std::optional<QString> TStatisticsPage::Refresh(const TFund& fund, const TRegionalSettings& settings)
{
    try {
        // Show is inside the try as well: should formatting fail halfway, the call below blanks
        // the figures already set.
        Show(ComputeStatistics(fund), &settings);
        return std::nullopt;
    } catch (const std::exception& e) {
        // Only the four texts are filled in. The numbers are not read, as Show gets no settings.
        TFundStatistics identification;
        identification.Name = fund.Info.Name.Text();
        identification.Symbol = fund.Info.Symbol.Text();
        identification.AccountNumber = fund.Info.AccountNumber.Text();
        identification.PhoneNumber = fund.Info.PhoneNumber.Text();
        Show(identification, nullptr);
        return QString::fromUtf8(e.what());
    }
}

// Without settings the figures are blanked.
void TStatisticsPage::Show(const TFundStatistics& statistics, const TRegionalSettings* settings)
{
    SetFittedText(m_name, statistics.Name);
    SetFittedText(m_symbol, statistics.Symbol);
    SetFittedText(m_accountNumber, statistics.AccountNumber);
    SetFittedText(m_phoneNumber, statistics.PhoneNumber);
    for (const TFigure& figure : m_figures) {
        figure.Label->setText(settings ? QString::fromStdString(FormatMoney(statistics.*figure.Value, *settings))
                                       : QString());
        // The order matters: the new text gives the width, and the width gives the position. A
        // figure 60 pixels wide in the column ending at 232 moves to 172, and its height on the
        // page stays the same.
        figure.Label->adjustSize();
        figure.Label->move(figure.Right - figure.Label->width(), figure.Label->y());
    }
}

void TStatisticsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the panel, so its width has to follow the page's here.
    m_panel->setGeometry(0, 0, width(), kPanelHeight);
}

bool TStatisticsPage::eventFilter(QObject* watched, QEvent* event)
{
    // A click is a left press and release on the same control.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // This page installs the filter only on the panel and its labels, so the watched object is
        // a widget. The position and the rectangle are both in that widget's own coordinates.
        const auto* control = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && control->rect().contains(mouse->position().toPoint())) {
            if (OnEditFund)
                OnEditFund();
            // Ends the event here, even with no handler set. A label would otherwise leave the
            // release to its parent, and the panel's filter would run the handler a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sharetide
