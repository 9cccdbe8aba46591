/*
 * Shows help topics in a window of their own, on request or when F1 is pressed in a window that
 * carries a topic number. THelp finds and loads the file, creates the viewer at the first
 * successful request, fills it and then brings it forward. The viewer keeps the file, the current
 * topic number and a history of earlier numbers; new topics and steps back both pass through GoTo,
 * which keeps these in step. THelp needs a file name from SetHelpFile before a request can
 * succeed.
 */
#include "helpviewer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace sharetide {

namespace {

constexpr int kContents = 1;
constexpr const char* kHelpTopic = "sharetideHelpTopic";

} // namespace

void SetHelpTopic(QWidget* window, int context)
{
    window->setProperty(kHelpTopic, context);
}

// A window that was given no topic has no such property, which reads as 0; the F1 handling takes
// that as "no help here".
int HelpTopic(const QWidget* window)
{
    return window->property(kHelpTopic).toInt();
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Sharetide Help"));
    // Help left open must not keep the program running once its main window
    // has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(600, 480);
    // Esc and Ctrl+W close it as they close other viewers; it only hides,
    // keeping the way back.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    m_contentsButton = new QPushButton(QStringLiteral("&Contents"), this);
    m_contentsButton->setObjectName(QStringLiteral("btnContents"));
    m_backButton = new QPushButton(QStringLiteral("&Back"), this);
    m_backButton->setObjectName(QStringLiteral("btnBack"));
    // Set after the text, because giving a button a text with "&" sets its shortcut as well and
    // would overwrite this one.
    m_backButton->setShortcut(QKeySequence::Back);
    m_searchButton = new QPushButton(QStringLiteral("&Search"), this);
    m_searchButton->setObjectName(QStringLiteral("btnSearch"));
    for (QPushButton* button : {m_contentsButton, m_backButton, m_searchButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_pages = new QStackedWidget(this);
    m_topicView = new QTextBrowser(m_pages);
    m_topicView->setObjectName(QStringLiteral("txtTopic"));
    // Links between topics are ours to follow, so the way back is kept.
    m_topicView->setOpenLinks(false);
    m_pages->addWidget(m_topicView);

    m_searchPage = new QWidget(m_pages);
    m_searchPage->setObjectName(QStringLiteral("pgSearch"));
    auto* search = new QVBoxLayout(m_searchPage);
    search->setContentsMargins(0, 0, 0, 0);
    auto* keyLabel = new QLabel(QStringLiteral("&Type a word, or choose one from the list:"), m_searchPage);
    m_searchEdit = new QLineEdit(m_searchPage);
    m_searchEdit->setObjectName(QStringLiteral("edtSearch"));
    keyLabel->setBuddy(m_searchEdit);
    m_keywordList = new QListWidget(m_searchPage);
    m_keywordList->setObjectName(QStringLiteral("lstKeywords"));
    auto* topicLabel = new QLabel(QStringLiteral("T&opics with this keyword:"), m_searchPage);
    m_topicList = new QListWidget(m_searchPage);
    m_topicList->setObjectName(QStringLiteral("lstTopics"));
    topicLabel->setBuddy(m_topicList);
    m_displayButton = new QPushButton(QStringLiteral("&Display"), m_searchPage);
    m_displayButton->setObjectName(QStringLiteral("btnDisplay"));
    m_displayButton->setAutoDefault(false);
    search->addWidget(keyLabel);
    search->addWidget(m_searchEdit);
    search->addWidget(m_keywordList, 3);
    search->addWidget(topicLabel);
    search->addWidget(m_topicList, 2);
    auto* displayRow = new QHBoxLayout;
    displayRow->addStretch(1);
    displayRow->addWidget(m_displayButton);
    search->addLayout(displayRow);
    m_pages->addWidget(m_searchPage);
    layout->addWidget(m_pages, 1);

    connect(m_contentsButton, &QPushButton::clicked, this, [this] { ShowTopic(kContents); });
    connect(m_backButton, &QPushButton::clicked, this, &THelpWindow::Back);
    // The text left in the box is passed on, so coming back to the search page takes up the last
    // search.
    connect(m_searchButton, &QPushButton::clicked, this, [this] { ShowSearch(m_searchEdit->text()); });
    connect(m_topicView, &QTextBrowser::anchorClicked, this, &THelpWindow::LinkClicked);
    // textEdited comes from typing and not from setText or clear, which is why ShowSearch and
    // SetHelpFile call FillKeywords themselves.
    connect(m_searchEdit, &QLineEdit::textEdited, this, &THelpWindow::FillKeywords);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &THelpWindow::KeywordActivated);
    connect(m_keywordList, &QListWidget::currentRowChanged, this, [this] { FillTopics(); });
    connect(m_keywordList, &QListWidget::itemActivated, this, [this] { KeywordActivated(); });
    connect(m_topicList, &QListWidget::itemActivated, this, [this] { OpenChosenTopic(); });
    connect(m_displayButton, &QPushButton::clicked, this, &THelpWindow::OpenChosenTopic);
    UpdateButtons();
}

// Topic numbers mean something only within one file, so the current topic and the way back are
// dropped with the old one. The buttons are updated last, as their state depends on the new file
// and the emptied history.
void THelpWindow::SetHelpFile(const THelpFile& file, const QString& path)
{
    m_file = file;
    m_path = path;
    m_current = 0;
    m_history.clear();
    m_topicView->clear();
    m_searchEdit->clear();
    FillKeywords(QString());
    UpdateButtons();
}

bool THelpWindow::ShowTopic(int context)
{
    return GoTo(context, true);
}

// Shows a topic, and with `remember` set puts the one being left on the history. From topic 2,
// ShowTopic(5) makes the history [2]; Back then takes the 2 off and comes here with `remember`
// false, leaving the history empty. Were 5 remembered at that point, Back would swing between the
// two for good.
bool THelpWindow::GoTo(int context, bool remember)
{
    const THelpTopic* topic = m_file.Topic(context);
    if (!topic)
        return false;
    // 0 means that no topic was shown yet, and showing the current topic again must not add a step
    // that leads nowhere.
    if (remember && m_current != 0 && m_current != context)
        m_history << m_current;
    m_current = context;
    // The title is plain text and has to be escaped, whereas the body is HTML already. Both go
    // into one arg() call, so a "%2" within the title is left alone.
    m_topicView->setHtml(QStringLiteral("<h2>%1</h2>\n%2").arg(topic->Title.toHtmlEscaped(), topic->Body));
    m_pages->setCurrentWidget(m_topicView);
    UpdateButtons();
    return true;
}

// The whole text is selected, so that the next key typed replaces the old search.
void THelpWindow::ShowSearch(const QString& key)
{
    m_searchEdit->setText(key);
    FillKeywords(key);
    m_pages->setCurrentWidget(m_searchPage);
    m_searchEdit->setFocus();
    m_searchEdit->selectAll();
    UpdateButtons();
}

void THelpWindow::Back()
{
    // From the search page, Back returns to the topic it was opened over.
    if (SearchShown() && m_current != 0) {
        m_pages->setCurrentWidget(m_topicView);
        UpdateButtons();
        return;
    }
    if (m_history.isEmpty())
        return;
    // The number still exists in the file: GoTo remembers a topic only after it was found and
    // shown, and SetHelpFile empties the history.
    GoTo(m_history.takeLast(), false);
}

bool THelpWindow::SearchShown() const
{
    return m_pages->currentWidget() == m_searchPage;
}

QStringList THelpWindow::ListedKeywords() const
{
    QStringList keywords;
    for (int row = 0; row < m_keywordList->count(); ++row)
        keywords << m_keywordList->item(row)->text();
    return keywords;
}

QList<int> THelpWindow::ListedTopics() const
{
    QList<int> contexts;
    for (int row = 0; row < m_topicList->count(); ++row)
        contexts << m_topicList->item(row)->data(Qt::UserRole).toInt();
    return contexts;
}

// Lists the keywords that begin with the key, without regard to case. With "menus", "toolbar" and
// "Topics" in the file, "to" lists the last two and picks "toolbar". An empty or blank key fits
// every keyword, and then no row is picked.
void THelpWindow::FillKeywords(const QString& key)
{
    const QString prefix = key.trimmed();
    m_keywordList->clear();
    for (const QString& keyword : m_file.Keywords())
        if (keyword.startsWith(prefix, Qt::CaseInsensitive))
            m_keywordList->addItem(keyword);
    // Typing picks the first keyword that fits, so its topics show at once.
    if (!prefix.isEmpty() && m_keywordList->count() > 0)
        m_keywordList->setCurrentRow(0);
    // Called outright, since without a picked row there may be no row change to bring the topic
    // list and the Display button up to date.
    FillTopics();
}

void THelpWindow::FillTopics()
{
    m_topicList->clear();
    const QListWidgetItem* keyword = m_keywordList->currentItem();
    if (keyword) {
        for (int context : m_file.TopicsWithKeyword(keyword->text())) {
            // The number was just taken from the same file, so the lookup cannot come back empty.
            // Naming the list as parent adds the item to it.
            auto* item = new QListWidgetItem(m_file.Topic(context)->Title, m_topicList);
            item->setData(Qt::UserRole, context);
        }
        // A first choice lets Display and Enter in the search box work without a click in the
        // list.
        m_topicList->setCurrentRow(0);
    }
    m_displayButton->setEnabled(m_topicList->count() > 0);
}

// Both Enter in the search box and activating a keyword lead here; with no topics listed nothing
// happens.
void THelpWindow::KeywordActivated()
{
    // A keyword of a single topic goes straight there; otherwise the user
    // picks one of its topics.
    if (m_topicList->count() == 1)
        OpenChosenTopic();
    else if (m_topicList->count() > 1)
        m_topicList->setFocus();
}

void THelpWindow::OpenChosenTopic()
{
    const QListWidgetItem* item = m_topicList->currentItem();
    if (item)
        ShowTopic(item->data(Qt::UserRole).toInt());
}

// "topic:7" has the scheme "topic" and the path "7". A path that is no number turns into 0, which
// Parse admits for no topic, so the page stays. Links with another scheme are ignored, as the
// browser was told not to open links itself.
void THelpWindow::LinkClicked(const QUrl& url)
{
    if (url.scheme() == QLatin1String("topic"))
        ShowTopic(url.path().toInt());
}

// Has to run after each change of page, current topic, history or file. The test for Back mirrors
// the two cases that Back() handles.
void THelpWindow::UpdateButtons()
{
    m_backButton->setEnabled((SearchShown() && m_current != 0) || !m_history.isEmpty());
    m_contentsButton->setEnabled(m_file.Topic(kContents) != nullptr);
}

THelp::THelp()
{
    // F1 reaches the window that has the keyboard; a dialog has no menu
    // that could take it.
    qApp->installEventFilter(this);
}

// The viewer has no parent widget that would delete it. If it is gone already, the guarded pointer
// is null and the delete does nothing.
THelp::~THelp()
{
    delete m_window.data();
}

void THelp::SetHelpFile(const QString& name)
{
    m_name = name;
}

// The name is resolved again at each request, but the file is read only when the path differs from
// the loaded one or there is no viewer yet. Changes to a file under the same path are therefore
// not picked up while the viewer exists. A failed load leaves an existing viewer as it was.
bool THelp::EnsureWindow()
{
    const QString path = ResolveHelpFile(m_name);
    if (path.isEmpty())
        return false;
    if (m_window && m_window->HelpFilePath() == path)
        return true;
    const std::optional<THelpFile> file = THelpFile::Load(path);
    if (!file)
        return false;
    if (!m_window)
        m_window = new THelpWindow;
    m_window->SetHelpFile(*file, path);
    return true;
}

bool THelp::ShowContext(int context)
{
    // The topic is set before the window is presented, so an unknown number brings up nothing.
    // EnsureWindow must come first, since m_window may be null until it succeeds.
    if (!EnsureWindow() || !m_window->ShowTopic(context))
        return false;
    Present();
    return true;
}

bool THelp::ShowKeywordSearch(const QString& key)
{
    if (!EnsureWindow())
        return false;
    m_window->ShowSearch(key);
    Present();
    return true;
}

void THelp::Present()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A viewer that is already open stays where the user put it; a hidden one is placed anew.
    if (!m_window->isVisible()) {
        const QWidget* owner = m_owner ? m_owner.data() : QApplication::activeWindow();
        // From a dialog, beside the window the dialog belongs to.
        while (owner && owner->parentWidget())
            owner = owner->parentWidget()->window();
        if (owner && owner != m_window)
            PlaceBeside(owner);
    }
    // Opened from a modal dialog, the viewer belongs to it, so that it takes
    // the keyboard and the mouse while the dialog is up.
    m_window->winId();
    // windowHandle() is null until the native window exists, which the winId() call above sees to.
    if (QWindow* handle = m_window->windowHandle()) {
        // Without a modal dialog this is null, which also undoes the tie to an earlier dialog.
        QWindow* parent = modal && modal != m_window ? modal->windowHandle() : nullptr;
        if (handle->transientParent() != parent) {
            // Which windows a modal dialog leaves free is settled as a
            // window is shown.
            m_window->hide();
            handle->setTransientParent(parent);
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// On a free area 1920 wide, with the viewer 600 wide: an owner at 100 and 800 wide puts it at 908.
// An owner of that width at 700 leaves no room on the right, so it goes to 700 - 8 - 600 = 92. An
// owner at 400 and 1200 wide has room on neither side, and the viewer ends at the screen's right
// edge, at 1320.
void THelp::PlaceBeside(const QWidget* owner)
{
    const QRect frame = owner->frameGeometry();
    const QScreen* screen = owner->screen();
    const QRect free = screen ? screen->availableGeometry() : frame;
    // Limiting the size to the free area also keeps the upper bound of the clamp below from
    // falling under its lower one, which std::clamp does not allow.
    const QSize size = m_window->size().boundedTo(free.size());
    const int gap = 8;
    // Right of the owner where there is room, else left of it, else as far
    // right as the screen lets it stand.
    int left = frame.right() + 1 + gap;
    if (left + size.width() > free.right() + 1)
        left = frame.left() - gap - size.width() >= free.left() ? frame.left() - gap - size.width()
                                                                : free.right() + 1 - size.width();
    const int top = std::clamp(frame.top(), free.top(), free.bottom() + 1 - size.height());
    m_window->resize(size);
    m_window->move(left, top);
}

// Sees the events of the whole application, so anything but a plain F1 is let through at once. Qt
// first offers a key as ShortcutOverride and then sends the KeyPress, and both are handled here.
bool THelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Takes the key at the control with the focus, or at the window itself when no control has it.
    // Objects that are not widgets, such as the native window that gets the key first, are passed
    // over.
    if (!widget || (widget != QApplication::focusWidget() && !widget->isWindow()))
        return false;
    // With no topic on the window the key goes on its normal way, for instance to a menu shortcut.
    const int context = HelpTopic(widget->window());
    if (context <= 0)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keeps the key from any shortcut, so that it arrives as a key press.
        event->accept();
        return true;
    }
    // The key counts as used even if the topic could not be shown.
    ShowContext(context);
    return true;
}

} // namespace sharetide
