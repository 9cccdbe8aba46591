#include "startup.h"

#include "fmain.h"
#include "fsplash.h"
#include "model/fundio.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/profile.h"
#include "platform/regionalsettings.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>

#include <dlfcn.h>

#include <thread>

namespace sharetide {

namespace {

// The font system's own start-up (fontconfig reading its configuration and
// font caches) would otherwise stall the splash's first text for several
// milliseconds. It needs nothing of Qt, so it runs while the application
// object is built; Qt's font database then finds it done. Qt links the
// library already, so it is looked up rather than linked again, and where
// Qt uses none nothing is started.
class TFontSystemStart {
public:
    TFontSystemStart()
    {
        using TInit = int (*)();
        if (auto* init = reinterpret_cast<TInit>(dlsym(RTLD_DEFAULT, "FcInit")))
            m_thread = std::thread(init);
    }
    TFontSystemStart(const TFontSystemStart&) = delete;
    TFontSystemStart& operator=(const TFontSystemStart&) = delete;
    ~TFontSystemStart() { Finish(); }

    // Waits for it, before Qt's own font database first looks.
    void Finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

// A PNG file drawn at build time. The reader is told the format: left to
// find it out, it would load every image plugin to ask each whether it
// reads the file.
QPixmap ReadPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QPixmap StartPicture(const QString& name, qreal ratio)
{
    const bool dense = ratio > 1;
    QPixmap picture =
        ReadPicture(QStringLiteral(":/app/%1%2.png").arg(name, dense ? QStringLiteral("@2x") : QString()));
    if (picture.isNull())
        return picture;
    const qreal drawn = dense ? 2 : 1;
    if (!qFuzzyCompare(ratio, drawn))
        picture = picture.scaled(picture.size() * (ratio / drawn), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const QString& file : {QStringLiteral(":/app/sharetide.png"), QStringLiteral(":/app/sharetide@2x.png")})
        icon.addPixmap(ReadPicture(file));
    return icon;
}

TfrmSplash* ShowSplash()
{
    auto* splash = new TfrmSplash;
    // Once its timer has hidden it, nothing of it is needed again.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->ShowAndPaint();
    return splash;
}

int RunSharetide(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    TFontSystemStart fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sharetide"));
    InstallFontSubstitutes();
    fonts.Finish();

    const QPointer<TfrmSplash> splash = ShowSplash();

    TQtDialogs dialogs;
    THelp help;
    TMainServices services;
    services.Dialogs = &dialogs;
    services.Help = &help;
    services.Regional = SystemRegionalSettings();
    services.ProfilePath = DefaultProfilePath();
    // The name exactly as given: a name that is not valid text must still
    // open and save under its own bytes.
    if (argc > 1)
        services.CommandLineFile = argv[1];

    // The window makes the about box when it is first asked for.
    TfrmMain main(services);
    main.show();
    if (splash)
        splash->raise();
    app.exec();
    // The main window closed before the splash's time was up.
    delete splash.data();
    return 0;
}

} // namespace sharetide
