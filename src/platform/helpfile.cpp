/*
 * Turns the text of a help file into numbered topics and answers lookups on them by number and by
 * keyword. A file name goes through ResolveHelpFile to get a path, Load reads that path as UTF-8,
 * and Parse walks the lines while remembering which topic is open. Odd content ends up in the list
 * of problems and does not stop the reading, so a missing result from Load means that the file
 * could not be opened. TopicLinks stands apart and works on a single body.
 */
#include "helpfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace sharetide {

namespace {

bool ContainsWithoutCase(const QStringList& list, const QString& text)
{
    return std::any_of(list.begin(), list.end(),
                       [&text](const QString& s) { return s.compare(text, Qt::CaseInsensitive) == 0; });
}

} // namespace

THelpFile THelpFile::Parse(const QString& text)
{
    THelpFile file;
    // The topic the body lines go to; -1 while lines are being skipped.
    qsizetype current = -1;
    // The line number is filled in first and the message last, so a "%1" that came from the file's
    // own text is not taken for a placeholder.
    auto problem = [&file](qsizetype line, const QString& what) {
        file.m_problems << QStringLiteral("line %1: %2").arg(line).arg(what);
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Load opens the file in binary mode, so lines ending in CR LF still carry their CR here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype number = i + 1;

        if (line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('@')) && !line.startsWith(QLatin1String("@@"))) {
            // simplified() also folds runs of blanks, so "@topic  2  The main window" splits into
            // "@topic", "2" and "The main window".
            const QString simple = line.simplified();
            const QString directive = simple.section(QLatin1Char(' '), 0, 0);
            const QString rest = simple.mid(directive.size()).trimmed();
            if (directive == QLatin1String("@topic")) {
                bool ok = false;
                const int context = rest.section(QLatin1Char(' '), 0, 0).toInt(&ok);
                // Numbers start at 1 because 0 stands for "no topic" in the viewer and in
                // HelpTopic.
                if (!ok || context <= 0) {
                    problem(number, QStringLiteral("a topic needs a number above 0"));
                    current = -1;
                    continue;
                }
                if (file.Topic(context)) {
                    problem(number, QStringLiteral("topic %1 appears twice; the first is kept").arg(context));
                    // Closes the open topic, so that the body of the repeated one is not added to
                    // the topic before it. Each of its non-blank body lines then gets a note of
                    // its own.
                    current = -1;
                    continue;
                }
                THelpTopic topic;
                topic.Context = context;
                topic.Title = rest.section(QLatin1Char(' '), 1).trimmed();
                if (topic.Title.isEmpty()) {
                    problem(number, QStringLiteral("topic %1 has no title").arg(context));
                    topic.Title = QStringLiteral("Topic %1").arg(context);
                }
                file.m_topics.append(topic);
                current = file.m_topics.size() - 1;
            } else if (directive == QLatin1String("@keywords")) {
                if (current < 0) {
                    problem(number, QStringLiteral("keywords outside a topic"));
                    continue;
                }
                QStringList& keywords = file.m_topics[current].Keywords;
                // "toolbar; menus;" splits into three parts, of which the empty last one is
                // dropped. Repeated @keywords lines add to the same list, and a word already there
                // in other letter case is passed over.
                for (const QString& part : rest.split(QLatin1Char(';'))) {
                    const QString keyword = part.simplified();
                    if (!keyword.isEmpty() && !ContainsWithoutCase(keywords, keyword))
                        keywords << keyword;
                }
            } else {
                problem(number, QStringLiteral("unknown line %1").arg(directive));
            }
            continue;
        }

        if (line.startsWith(QLatin1String("@@")))
            line.remove(0, 1);
        if (current < 0) {
            if (!line.trimmed().isEmpty())
                problem(number, QStringLiteral("text outside a topic"));
            continue;
        }
        QString& body = file.m_topics[current].Body;
        // Blank lines ahead of the first text are dropped, while those between paragraphs stay.
        if (!body.isEmpty() || !line.trimmed().isEmpty()) {
            body += line;
            body += QLatin1Char('\n');
        }
    }
    // Each body line was given a newline, so the last one comes off here together with blank lines
    // at the end.
    for (THelpTopic& topic : file.m_topics) {
        while (topic.Body.endsWith(QLatin1Char('\n')) || topic.Body.endsWith(QLatin1Char(' ')))
            topic.Body.chop(1);
    }
    return file;
}

// An empty file is not a failure: it gives a help file without topics.
std::optional<THelpFile> THelpFile::Load(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Parse(QString::fromUtf8(file.readAll()));
}

// The pointer leads into this object's list, so don't keep it past a new assignment to the object
// or its end. Parse uses the same lookup to find repeated numbers.
const THelpTopic* THelpFile::Topic(int context) const
{
    for (const THelpTopic& topic : m_topics)
        if (topic.Context == context)
            return &topic;
    return nullptr;
}

QStringList THelpFile::Keywords() const
{
    QStringList keywords;
    QHash<QString, bool> seen;
    for (const THelpTopic& topic : m_topics)
        for (const QString& keyword : topic.Keywords) {
            // The folded form serves for comparing and the first spelling is what gets listed:
            // "Menus" in one topic and "menus" in a later one give a single "Menus".
            const QString key = keyword.toCaseFolded();
            if (!seen.contains(key)) {
                seen.insert(key, true);
                keywords << keyword;
            }
        }
    std::stable_sort(keywords.begin(), keywords.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return keywords;
}

QList<int> THelpFile::TopicsWithKeyword(const QString& keyword) const
{
    QList<int> contexts;
    for (const THelpTopic& topic : m_topics)
        if (ContainsWithoutCase(topic.Keywords, keyword))
            contexts << topic.Context;
    return contexts;
}

QList<int> TopicLinks(const QString& body)
{
    static const QRegularExpression link(QStringLiteral("href\\s*=\\s*[\"']topic:([^\"']*)[\"']"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<int> contexts;
    for (auto it = link.globalMatch(body); it.hasNext();) {
        bool ok = false;
        const int context = it.next().captured(1).trimmed().toInt(&ok);
        // "topic:7" gives 7, while "topic:abc", "topic:" and "topic:-3" each give 0. The bad link
        // thus keeps its place in the list instead of vanishing.
        contexts << (ok && context > 0 ? context : 0);
    }
    return contexts;
}

QString ResolveHelpFile(const QString& name)
{
    if (name.isEmpty())
        return QString();
    // A name with a path in it, or a resource name, is returned without a look at whether it
    // exists; Load finds that out when it opens the file.
    if (name.contains(QLatin1Char('/')) || name.contains(QDir::separator()) || name.startsWith(QLatin1Char(':')))
        return name;
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {program.filePath(name), program.filePath(QStringLiteral(SHARETIDE_HELP_FROM_PROGRAM "/") + name)}) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    const QString builtIn = QStringLiteral(":/help/") + name;
    if (QFileInfo(builtIn).isFile())
        return builtIn;
    return QString();
}

} // namespace sharetide
