#include "fsplash.h"

#include "platform/forms.h"
#include "startup.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace sharetide {

namespace {

constexpr int kShowMilliseconds = 2300;


QLabel* AddPicture(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// The picture drawn at build time, sharp on high-density screens too.
void SetPicture(QLabel* label, const char* picture)
{
    const QPixmap pixmap = StartPicture(QString::fromLatin1(picture), label->devicePixelRatioF());
    if (!pixmap.isNull())
        label->setPixmap(pixmap);
}

QLabel* AddText(QWidget* parent, const char* name, const QString& text, int left, int top, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QFrame* AddFrame(QWidget* parent, const char* name, int shape, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameStyle(shape);
    frame->setLineWidth(1);
    frame->setGeometry(geometry);
    return frame;
}

} // namespace

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Its own title, so that no tool takes it for the main window.
    setWindowTitle(QStringLiteral("Sharetide is starting"));
    // The splash never keeps the program alive once the main window is gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(FormFont(11, false));

    m_mainPanel = AddFrame(this, "MainPanel", QFrame::Panel | QFrame::Raised, QRect(0, 0, 529, 241));
    AddFrame(m_mainPanel, "Bevel1", QFrame::Panel | QFrame::Sunken, QRect(16, 14, 489, 211));
    QLabel* logo = AddPicture(m_mainPanel, "imgLogo", QRect(24, 24, 297, 193));
    // The name panel lies over the logo's empty upper right corner and must
    // hide it, so it paints its own background.
    QFrame* panelName = AddFrame(m_mainPanel, "PanelName", QFrame::Panel | QFrame::Raised, QRect(264, 24, 249, 57));
    panelName->setAutoFillBackground(true);
    QLabel* title = AddPicture(panelName, "imgTitle", QRect(8, 8, 233, 41));

    AddText(m_mainPanel, "lblVersion", QStringLiteral("Version 1.6g"), 328, 88, FormFont(20, true));
    const QFont notice = FormFont(11, false);
    AddText(m_mainPanel, "Label1", QStringLiteral("Fund account keeping"), 328, 145, notice);
    AddText(m_mainPanel, "Label2", QStringLiteral("for the private investor"), 328, 161, notice);
    AddText(m_mainPanel, "Label3", QStringLiteral("Free software"), 328, 193, notice);
    // Set last: start-up reads them on another thread meanwhile.
    SetPicture(logo, "logo");
    SetPicture(title, "title");

    m_tmrQuit = new QTimer(this);
    m_tmrQuit->setObjectName(QStringLiteral("tmrQuit"));
    m_tmrQuit->setSingleShot(true);
    m_tmrQuit->setInterval(kShowMilliseconds);
    connect(m_tmrQuit, &QTimer::timeout, this, &TfrmSplash::tmrQuitTimer);

    FormCreate();
    m_tmrQuit->start();
}

void TfrmSplash::ShowAndPaint()
{
    // Qt lets a splash window's showing handle pending events, which
    // usually paints it already.
    m_painted = false;
    show();
    if (!m_painted)
        repaint();
}

void TfrmSplash::paintEvent(QPaintEvent* event)
{
    m_painted = true;
    QWidget::paintEvent(event);
}

void TfrmSplash::FormCreate()
{
    resize(m_mainPanel->size());
    CentreOnScreen(this);
}

void TfrmSplash::tmrQuitTimer()
{
    close();
}

void TfrmSplash::FormClose()
{
    m_tmrQuit->stop();
}

void TfrmSplash::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

} // namespace sharetide
