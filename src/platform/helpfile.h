#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace sharetide {

// One numbered topic of the help file. The body is the small HTML subset the
// viewer's text browser shows; links to other topics read "topic:N".
struct THelpTopic {
    int Context = 0;
    QString Title;
    QStringList Keywords;
    QString Body;
};

// The help file: plain UTF-8 text, so that it can be written and reviewed
// in any editor.
//
//   ; a comment line
//   @topic 2 The main window       starts topic 2, titled "The main window"
//   @keywords toolbar; menus       keywords, separated by ';' (may repeat)
//   <p>Body text ...</p>           every other line belongs to the body
//   @@ at the start of a body line stands for a single '@'
//
// Reading never fails on content: lines before the first topic, unknown
// '@' lines and topics with a bad number are skipped, and of two topics with
// the same number the first is kept. Each skipped line leaves a problem note.
class THelpFile {
public:
    static THelpFile Parse(const QString& text);
    // nullopt when the file cannot be read.
    static std::optional<THelpFile> Load(const QString& path);

    const QList<THelpTopic>& Topics() const { return m_topics; }
    const THelpTopic* Topic(int context) const;

    // Every keyword once (compared without case, spelled as first met),
    // sorted without case.
    QStringList Keywords() const;
    // The topics that carry the keyword (without case), in file order.
    QList<int> TopicsWithKeyword(const QString& keyword) const;

    // The problems met while reading: "line N: ...".
    const QStringList& Problems() const { return m_problems; }

private:
    QList<THelpTopic> m_topics;
    QStringList m_problems;
};

// The topic numbers an HTML body links to with "topic:N", in order of
// appearance; a link that names no number gives 0.
QList<int> TopicLinks(const QString& body);

// Where the help file of that name is: a bare name beside the program, then
// where the program's installation keeps it (share/sharetide), then among
// the built-in resources (":/help/NAME"); any other name as given.
// Empty when a bare name is in neither place.
QString ResolveHelpFile(const QString& name);

} // namespace sharetide
