#pragma once

#include "helpfile.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QUrl;

namespace sharetide {

// The viewer: one topic at a time with Contents and Back, and a search page
// of every keyword, narrowed as the user types, with the topics of the chosen
// one. Closing it only hides it, so the way back is kept for the next time.
class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* parent = nullptr);

    void SetHelpFile(const THelpFile& file, const QString& path);
    const THelpFile& HelpFile() const { return m_file; }
    QString HelpFilePath() const { return m_path; }

    // Shows the topic page; false, and nothing changes, when there is no
    // such topic.
    bool ShowTopic(int context);
    void ShowSearch(const QString& key);
    void Back();

    int CurrentContext() const { return m_current; }  // 0 before any topic
    bool SearchShown() const;
    QStringList ListedKeywords() const;
    QList<int> ListedTopics() const;

    QTextBrowser* TopicView() const { return m_topicView; }
    QLineEdit* SearchEdit() const { return m_searchEdit; }
    QListWidget* KeywordList() const { return m_keywordList; }
    QListWidget* TopicList() const { return m_topicList; }

private:
    bool GoTo(int context, bool remember);
    void FillKeywords(const QString& key);
    void FillTopics();
    void OpenChosenTopic();
    void KeywordActivated();
    void LinkClicked(const QUrl& url);
    void UpdateButtons();

    THelpFile m_file;
    QString m_path;
    int m_current = 0;
    QList<int> m_history;

    QPushButton* m_contentsButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_searchButton = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTextBrowser* m_topicView = nullptr;
    QWidget* m_searchPage = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QListWidget* m_keywordList = nullptr;
    QListWidget* m_topicList = nullptr;
    QPushButton* m_displayButton = nullptr;
};

// The program's help: a help file of numbered topics with keywords, shown in
// a viewer window of our own. The viewer is not modal, as help sits beside
// the program. F1 in a window given a topic (SetHelpTopic) opens that topic.
class THelp : public QObject {
public:
    THelp();
    ~THelp();
    THelp(const THelp&) = delete;
    THelp& operator=(const THelp&) = delete;

    // A bare name is looked up beside the program, then among the program's
    // built-in resources.
    void SetHelpFile(const QString& name);
    QString HelpFile() const { return m_name; }

    // Context 1 is the contents. Returns false, and shows nothing, when the
    // file cannot be read or holds no such topic.
    bool ShowContext(int context);
    // Opens the keyword index, with the search key typed in; an empty key
    // lists every keyword.
    bool ShowKeywordSearch(const QString& key);

    // The window the viewer first opens beside (the main window); without
    // one, the window that is active.
    void SetOwner(QWidget* owner) { m_owner = owner; }

    // The viewer, once it has been opened; for tests.
    THelpWindow* Window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EnsureWindow();
    void Present();
    void PlaceBeside(const QWidget* owner);

    QString m_name;
    QPointer<THelpWindow> m_window;
    QPointer<QWidget> m_owner;
};

// The help topic of a window (a dialog): F1 anywhere in it opens that topic.
void SetHelpTopic(QWidget* window, int context);
int HelpTopic(const QWidget* window);

} // namespace sharetide
