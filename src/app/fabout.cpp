/*
 * Builds a fixed-size dialog from widgets at set coordinates: a raised panel with the title lines,
 * a close button, a label and a block of contact lines. Both text blocks come from AddMemo, which
 * makes them look like labels; the constructor then disables the title and leaves the contact
 * lines selectable. The font and palette are set on the dialog before its children are made, so
 * that they inherit them. The button is kept in a member because showEvent gives it the focus
 * again at each showing.
 */
#include "fabout.h"

#include "platform/forms.h"

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextFrameFormat>

namespace sharetide {

namespace {


// A borderless, read-only block of lines on the window's own colour, so it
// reads as part of the box rather than as a field to type in.
QTextEdit* AddMemo(QWidget* parent, const char* name, const QString& lines, const QRect& geometry,
                   Qt::Alignment alignment)
{
    // The parent owns the returned editor. With both scroll bars off, lines that do not fit the
    // rectangle are cut off with no sign of it, so longer text needs a larger geometry.
    auto* memo = new QTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(geometry);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setReadOnly(true);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setPlainText(lines);
    // Alignment belongs to a block, and each line of the text is a block of its own. The text must
    // therefore be in place first, and the whole document selected, or only the cursor's line
    // would be aligned.
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);

    QPalette palette = memo->palette();
    // All three groups are set because a palette keeps separate colours for each: without
    // Disabled, the title lines would turn grey once their editor is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    memo->setPalette(palette);
    return memo;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Sharetide"));
    setFixedSize(366, 243);
    setSizeGripEnabled(false);
    // Must come before the label is made and sized, since adjustSize measures its text in this
    // font.
    setFont(FormFont(11, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    auto* panelTop = new QFrame(this);
    panelTop->setObjectName(QStringLiteral("PanelTop"));
    panelTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelTop->setLineWidth(1);
    panelTop->setGeometry(8, 8, 265, 97);
    QTextEdit* memo2 = AddMemo(panelTop, "Memo2",
                               QStringLiteral("Sharetide\n"
                                              "Version 1.6g - March  3, 1996\n"
                                              "Keeps the history of your\n"
                                              "mutual fund accounts"),
                               QRect(8, 8, 249, 81), Qt::AlignHCenter);
    // The title lines are not for selecting; disabled, but drawn in black.
    memo2->setEnabled(false);
    // They sit in the middle of their panel, whatever font stands in.
    QTextDocument* title = memo2->document();
    // The width has to be set before the height is read, as it decides where lines wrap. With a
    // viewport 81 high and a text 61 high, 20 is spare and the top margin grows by 10. A text that
    // fills the viewport or overflows it keeps its margin and starts at the top.
    title->setTextWidth(memo2->viewport()->width());
    const qreal spare = memo2->viewport()->height() - title->size().height();
    if (spare > 0) {
        QTextFrameFormat frame = title->rootFrame()->frameFormat();
        frame.setTopMargin(frame.topMargin() + spare / 2);
        title->rootFrame()->setFrameFormat(frame);
    }

    auto* okBtn = new QPushButton(QIcon(QStringLiteral(":/app/ok.svg")), QStringLiteral("Close"), this);
    okBtn->setObjectName(QStringLiteral("OKBtn"));
    okBtn->setGeometry(281, 12, 77, 27);
    okBtn->setIconSize(QSize(16, 16));
    okBtn->setDefault(true);
    connect(okBtn, &QPushButton::clicked, this, &QDialog::accept);
    m_okButton = okBtn;

    auto* label4 = new QLabel(QStringLiteral("For more information contact the author:"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->move(8, 112);
    label4->adjustSize();

    QTextEdit* memo1 = AddMemo(this, "Memo1",
                               QStringLiteral("Sharetide project\n"
                                              "Report problems through\n"
                                              "the project's issue tracker"),
                               QRect(16, 136, 249, 97), Qt::AlignLeft);
    // The contact lines may be selected and copied, but not changed.
    memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // Each call puts its second widget after its first, so the calls must follow the tab order
    // itself: the button, then the contact lines, then the panel.
    setTabOrder(okBtn, memo1);
    setTabOrder(memo1, panelTop);
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    // The base class goes first, so that the focus set here is the last word. This also runs when
    // the window system shows the dialog again, for example after it was minimized.
    QDialog::showEvent(event);
    m_okButton->setFocus();
}

} // namespace sharetide
