#include "startup.h"

#include "fabout.h"
#include "fmain.h"
#include "fsplash.h"
#include "model/fundio.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/profile.h"
#include "platform/regionalsettings.h"

#include <QApplication>

#include <memory>

namespace sharetide {

int RunSharetide(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sharetide"));
    InstallFontSubstitutes();

    auto splash = std::make_unique<TfrmSplash>();
    splash->show();
    splash->repaint();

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

    // The about box is created before the main window reads a file, so the
    // window can hold it from the start; it stays hidden until asked for.
    TfrmAbout about;
    services.About = &about;
    TfrmMain main(services);
    main.show();
    splash->raise();
    app.exec();
    splash.reset();
    return 0;
}

} // namespace sharetide
