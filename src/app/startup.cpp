#include "startup.h"

#include "fmain.h"
#include "fsplash.h"
#include "fundfilecommands.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/profile.h"
#include "platform/prompter.h"
#include "platform/regionalsettings.h"
#include "platform/screenfit.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <dlfcn.h>

#include <future>
#include <latch>
#include <map>
#include <memory>
#include <semaphore>
#include <thread>

namespace sharetide {

namespace {

QString PictureFile(const QString& name, bool dense)
{
    return QStringLiteral(":/app/%1%2.png").arg(name, dense ? QStringLiteral("@2x") : QString());
}

// A PNG file drawn at build time. The reader is told the format: left to
// find it out, it would load every image plugin to ask each whether it
// reads the file. The picture comes in the form a pixmap holds, so that the
// pixmap made of it shares its pixels instead of converting a copy on the
// thread that shows it.
QImage ReadPicture(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (!picture.isNull())
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return picture;
}

using TPictures = std::map<QString, QImage>;

// The pictures that start-up shows, when they are being read ahead.
std::shared_future<TPictures>& PicturesAhead()
{
    static std::shared_future<TPictures> pictures;
    return pictures;
}

QImage Picture(const QString& file)
{
    if (const auto& ahead = PicturesAhead(); ahead.valid()) {
        const TPictures& pictures = ahead.get();
        if (const auto found = pictures.find(file); found != pictures.end())
            return found->second;
    }
    return ReadPicture(file);
}

// Qt's raster engine fills a large area in parts on the global thread pool,
// and the pool starts its threads when the first such fill comes: in the
// main window's first paint, which waited on each start. A desktop window's
// fills gain little from more than a couple of helpers, and each one holds
// a stack and an allocator arena of its own, so the pool keeps two, started
// here ahead of the first paint.
constexpr int kDrawingThreads = 2;

void StartDrawingThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const auto started = std::make_shared<std::latch>(kDrawingThreads);
    for (int i = 0; i < kDrawingThreads; ++i)
        pool->start([started] { started->arrive_and_wait(); });
}

// Start-up work that opens no window yet keeps the first windows waiting,
// done on a thread of its own. While the application object is built:
// fontconfig's own start-up (its settings and font caches), which the first
// text would otherwise wait for. Once it is built: the pictures of the
// splash and the window icon, while the splash's texts are laid out, then
// the drawing threads, and the image plugins, which the menu bar's first
// icon asks for. Each is made to be used from any thread; the code that
// needs it first finds it done, or waits for it.
class TStartUpWarming {
public:
    TStartUpWarming() : m_thread([this] { Run(); }) {}
    TStartUpWarming(const TStartUpWarming&) = delete;
    TStartUpWarming& operator=(const TStartUpWarming&) = delete;
    ~TStartUpWarming() { Finish(); }

    // The application object exists, on a screen of this density.
    void ApplicationReady(qreal ratio)
    {
        m_dense = ratio > 1;
        PicturesAhead() = m_pictures.get_future().share();
        m_ready = true;
        m_go.release();
    }

    // Waits for the thread; before the application object goes.
    void Finish()
    {
        if (!m_thread.joinable())
            return;
        if (!m_ready)
            m_go.release();
        m_thread.join();
        PicturesAhead() = {};
    }

private:
    void Run()
    {
        // Qt links fontconfig already: looked up rather than linked again,
        // and skipped where Qt uses none.
        using TInit = int (*)();
        if (auto* init = reinterpret_cast<TInit>(dlsym(RTLD_DEFAULT, "FcInit")))
            init();
        m_go.acquire();
        if (!m_ready)
            return;
        TPictures pictures;
        for (const char* name : {"logo", "title"}) {
            const QString file = PictureFile(QString::fromLatin1(name), m_dense);
            pictures[file] = ReadPicture(file);
        }
        for (const bool dense : {false, true}) {
            const QString file = PictureFile(QStringLiteral("sharetide"), dense);
            pictures[file] = ReadPicture(file);
        }
        m_pictures.set_value(std::move(pictures));
        StartDrawingThreads();
        (void)QImageReader::supportedImageFormats();
    }

    std::binary_semaphore m_go{0};
    bool m_ready = false;  // written before m_go is released, read after it is taken
    bool m_dense = false;
    std::promise<TPictures> m_pictures;
    std::thread m_thread;
};

// On X, Qt takes the mapping of a window for an exposure of all of it, so
// the window is painted and sent whole, and then sent again, unchanged, for
// the exposure the server reports right after. Held back, Qt's own exposure
// leaves the first paint to the server's, which sends it once, and only the
// part that shows. Should the server's not come soon (a window that is
// wholly covered), Qt's is delivered after all.
class TFirstExposure : public QObject {
public:
    explicit TFirstExposure(QWindow* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        m_late.setSingleShot(true);
        m_late.setInterval(100);
        QObject::connect(&m_late, &QTimer::timeout, this, [this] {
            Finish();
            QCoreApplication::sendEvent(m_window, m_held.get());
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Exposures that say the window is hidden go through.
        if (event->type() != QEvent::Expose || !m_window->isExposed())
            return false;
        if (m_held) {
            m_late.stop();
            Finish();
            return false;
        }
        m_held.reset(event->clone());
        m_late.start();
        return true;
    }

private:
    void Finish()
    {
        m_window->removeEventFilter(this);
        deleteLater();
    }

    QWindow* m_window;
    std::unique_ptr<QEvent> m_held;
    QTimer m_late;
};

} // namespace

QPixmap StartPicture(const QString& name, qreal ratio)
{
    const bool dense = ratio > 1;
    QPixmap picture = QPixmap::fromImage(Picture(PictureFile(name, dense)));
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
    for (const bool dense : {false, true})
        icon.addPixmap(QPixmap::fromImage(Picture(PictureFile(QStringLiteral("sharetide"), dense))));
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
    TStartUpWarming warming;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sharetide"));
    // The desktop matches the window to its entry, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.sharetide.Sharetide"));
    InstallFontSubstitutes();
    FitEveryWindowOnScreen();
    QThreadPool::globalInstance()->setMaxThreadCount(kDrawingThreads);
    warming.ApplicationReady(app.devicePixelRatio());
    // Done with before the application object goes, whatever happens.
    const struct TFinish {
        TStartUpWarming& Warming;
        ~TFinish() { Warming.Finish(); }
    } finish{warming};

    const QPointer<TfrmSplash> splash = ShowSplash();

    TQtPrompter prompter;
    THelp help;
    TMainServices services;
    services.Prompter = &prompter;
    services.Help = &help;
    services.Regional = SystemRegionalSettings();
    services.ProfilePath = DefaultProfilePath();
    services.BackupFolder = DefaultBackupFolder();
    // The name exactly as given: a name that is not valid text must still
    // open and save under its own bytes.
    if (argc > 1)
        services.CommandLineFile = argv[1];

    // The window makes the about box when it is first asked for.
    TfrmMain main(services);
    // Mapped beneath the splash, which stays on top: mapped over it, the
    // window would hide it until the splash is raised again and repaints.
    if (splash)
        CreateBeneath(&main);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        main.winId();
        new TFirstExposure(main.windowHandle());
    }
    main.show();
    warming.Finish();
    if (splash)
        splash->raise();
    app.exec();
    // The main window closed before the splash's time was up.
    delete splash.data();
    return 0;
}

} // namespace sharetide
