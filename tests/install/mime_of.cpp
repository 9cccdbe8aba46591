// Prints the type Qt's MIME database gives each file named, one a line: the
// program's open and save dialogs see fund files through the same database.
// After --name, by the name alone, as a dialog's filter sees it.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QMimeDatabase database;
    auto mode = QMimeDatabase::MatchDefault;
    for (const QString& path : QCoreApplication::arguments().mid(1)) {
        if (path == QLatin1String("--name")) {
            mode = QMimeDatabase::MatchExtension;
            continue;
        }
        std::printf("%s\n", qPrintable(database.mimeTypeForFile(path, mode).name()));
    }
    return 0;
}
