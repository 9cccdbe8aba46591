#include "app/fabout.h"
#include "app/fgauge.h"
#include "app/fmain.h"
#include "app/fsplash.h"
#include "app/startup.h"
#include "widgets.h"
#include "windowtest.h"

#include <QtTest>

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>

using namespace sharetide;
using sharetide::testing::AnswerNextModal;

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

// A clock for the gauge that moves only when the test moves it.
struct TFakeClock {
    std::chrono::steady_clock::time_point Start{std::chrono::hours(1)};
    std::chrono::steady_clock::time_point Now = Start;

    TGaugeProgress::TClock Clock()
    {
        return [this] { return Now; };
    }
};

// The paints of the gauge's window, its panel and its bar wherever they come
// from, the bar's with the text it showed: the window may be made and first
// painted inside a single step.
class TGaugePaints : public QObject {
public:
    TGaugePaints() { qApp->installEventFilter(this); }
    ~TGaugePaints() override { qApp->removeEventFilter(this); }
    QStringList Bar;
    int Panel = 0;
    int Window = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (const auto* bar = qobject_cast<QProgressBar*>(watched); bar && bar->objectName() == QLatin1String("Gauge"))
            Bar.append(bar->text());
        else if (watched->objectName() == QLatin1String("MainPanel"))
            ++Panel;
        else if (watched->objectName() == QLatin1String("frmGauge"))
            ++Window;
        return false;
    }
};

// Opens the gauge and lets a frame pass before its first step, which shows
// the window.
TfrmGauge* OpenShown(TGaugeProgress& gauge, TFakeClock& clock, int maximum, int firstStep)
{
    gauge.Open(maximum);
    clock.Now += TGaugeProgress::kFrame;
    gauge.SetPosition(firstStep);
    return gauge.Window();
}

// Whether anything shows in the picture.
bool Drawn(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

bool CentredOnScreen(const QWidget& window)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = window.geometry().center() - area.center();
    return offset.manhattanLength() <= 1;
}

} // namespace

class TestAuxWindows : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
private Q_SLOTS:
    // ---- pictures

    void everyPictureIsBuiltInAndDrawable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");  // of the drawing, where it is fixed
        for (const char* button : {"new", "open", "save", "print", "font", "wizard", "future", "ok"})
            QTest::newRow(button) << QString::fromLatin1(button) << QSize(24, 24);
        QTest::newRow("logo") << QStringLiteral("logo") << QSize(297, 193);
        QTest::newRow("title") << QStringLiteral("title") << QSize(233, 41);
        QTest::newRow("icon") << QStringLiteral("sharetide") << QSize();
    }

    void everyPictureIsBuiltInAndDrawable()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QSvgRenderer renderer(QStringLiteral(":/app/%1.svg").arg(name));
        QVERIFY(renderer.isValid());
        if (size.isValid())
            QCOMPARE(renderer.viewBox().size(), size);
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QVERIFY(Drawn(image));
    }

    void startPicturesAreReadyAtBothDensities_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"logo", "title", "sharetide"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void startPicturesAreReadyAtBothDensities()
    {
        // What start-up shows is drawn from the SVG at build time, at the
        // picture's own size and at twice that for dense screens.
        QFETCH(QString, name);
        const QSize size = QSvgRenderer(QStringLiteral(":/app/%1.svg").arg(name)).defaultSize();
        for (const int scale : {1, 2}) {
            const QString file =
                QStringLiteral(":/app/%1%2.png").arg(name, scale == 2 ? QStringLiteral("@2x") : QString());
            const QImage image(file);
            QVERIFY2(!image.isNull(), qPrintable(file));
            QCOMPARE(image.size(), size * scale);
            QVERIFY(image.hasAlphaChannel());
            QVERIFY2(Drawn(image), qPrintable(file));
        }
        // A density between the two is made from the larger drawing.
        const QPixmap between = StartPicture(name, 1.5);
        QCOMPARE(between.devicePixelRatio(), 1.5);
        QCOMPARE(between.size(), size * 1.5);
    }

    void windowIconComesAtBothSizes()
    {
        const QList<QSize> sizes = ProgramIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(48, 48)));
        QVERIFY(sizes.contains(QSize(96, 96)));
    }

    // ---- splash

    void splashIsAFramelessPanelOnTopInTheMiddle()
    {
        TfrmSplash splash;
        QCOMPARE(splash.size(), QSize(529, 241));
        const Qt::WindowFlags flags = splash.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(CentredOnScreen(splash));

        auto* version = splash.findChild<QLabel*>(QStringLiteral("lblVersion"));
        QVERIFY(version);
        QCOMPARE(version->text(), QStringLiteral("Version 1.6g"));
        QVERIFY(version->font().bold());
        QCOMPARE(version->pos(), QPoint(328, 88));

        for (const char* name : {"imgLogo", "imgTitle"}) {
            auto* picture = splash.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(picture && !picture->pixmap().isNull(), name);
        }
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("imgLogo"))->geometry(), QRect(24, 24, 297, 193));
        QCOMPARE(splash.findChild<QFrame*>(QStringLiteral("PanelName"))->geometry(), QRect(264, 24, 249, 57));
        QCOMPARE(splash.findChild<QFrame*>(QStringLiteral("Bevel1"))->geometry(), QRect(16, 14, 489, 211));
    }

    void splashTextIsNeverClipped()
    {
        // Whatever font stands in for the one asked for, each label is as
        // wide as its text and stays inside the bevel.
        TfrmSplash splash;
        const QRect bevel = splash.findChild<QFrame*>(QStringLiteral("Bevel1"))->geometry();
        int texts = 0;
        for (QLabel* label : splash.findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            ++texts;
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->text()));
            QVERIFY2(bevel.contains(label->geometry()), qPrintable(label->text()));
        }
        QCOMPARE(texts, 4);
    }

    void splashHidesItselfWhenItsTimerFires()
    {
        TfrmSplash splash;
        QTimer* timer = splash.tmrQuit();
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 2300);
        QVERIFY(timer->isActive());
        splash.show();
        QVERIFY(splash.isVisible());

        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QVERIFY(!splash.isVisible());
        QVERIFY(!timer->isActive());
    }

    void splashPicturesMatchTheScreen()
    {
        TfrmSplash splash;
        for (const char* name : {"imgLogo", "imgTitle"}) {
            const auto* picture = splash.findChild<QLabel*>(QString::fromLatin1(name));
            const QPixmap pixmap = picture->pixmap();
            QCOMPARE(pixmap.devicePixelRatio(), splash.devicePixelRatioF());
            QCOMPARE(pixmap.size(), picture->size() * splash.devicePixelRatioF());
        }
    }

    void startUpSplashIsGoneWhenItsTimerEnds()
    {
        const QPointer<TfrmSplash> splash = ShowSplash();
        QVERIFY(splash->isVisible());
        QVERIFY(!splash->parentWidget());
        // A title of its own: only the main window is called "Sharetide".
        QVERIFY(!splash->windowTitle().isEmpty());
        QVERIFY(splash->windowTitle() != QStringLiteral("Sharetide"));
        QCOMPARE(splash->windowHandle()->title(), splash->windowTitle());

        QVERIFY(QMetaObject::invokeMethod(splash->tmrQuit(), "timeout"));
        QVERIFY(!splash || !splash->isVisible());
        QTRY_VERIFY(!splash);
    }

    void closingTheSplashStopsItsTimer()
    {
        TfrmSplash splash;
        splash.show();
        splash.close();
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.tmrQuit()->isActive());
    }

    // ---- about box

    void aboutBoxShowsItsTexts()
    {
        TfrmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Sharetide"));
        QCOMPARE(about.size(), QSize(366, 243));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QVERIFY(about.font().bold());

        auto* memo2 = about.findChild<QTextEdit*>(QStringLiteral("Memo2"));
        auto* memo1 = about.findChild<QTextEdit*>(QStringLiteral("Memo1"));
        QVERIFY(memo2 && memo1);
        const QStringList title = memo2->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(title.size() >= 3);
        QCOMPARE(title.at(0), QStringLiteral("Sharetide"));
        QCOMPARE(title.at(1), QStringLiteral("Version 1.6g - March  3, 1996"));
        QVERIFY(memo2->isReadOnly() && memo1->isReadOnly());
        QVERIFY(!memo1->toPlainText().isEmpty());
        QCOMPARE(memo2->parentWidget()->objectName(), QStringLiteral("PanelTop"));
        // Disabled, yet drawn in black rather than grey.
        QVERIFY(!memo2->isEnabled());
        QCOMPARE(memo2->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label4"))->text(),
                 QStringLiteral("For more information contact the author:"));

        auto* ok = about.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("Close"));
        QVERIFY(ok->isDefault());
        QVERIFY(!ok->icon().isNull());
        QCOMPARE(ok->geometry(), QRect(281, 12, 77, 27));
    }

    void aboutBoxClosesOnEnterAsOftenAsItIsShown()
    {
        TfrmAbout about;
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        auto* memo1 = about.findChild<QTextEdit*>(QStringLiteral("Memo1"));
        for (int showing = 0; showing < 2; ++showing) {
            QWidget* focusAtStart = nullptr;
            QWidget* focusAfterTab = nullptr;
            const auto answered = AnswerNextModal<TfrmAbout>([&](TfrmAbout* modal) {
                focusAtStart = modal->focusWidget();
                // Tab leads from Close to the contact lines; Enter there
                // still presses Close.
                QTest::keyClick(modal, Qt::Key_Tab);
                focusAfterTab = modal->focusWidget();
                QTest::keyClick(focusAfterTab ? focusAfterTab : modal, Qt::Key_Return);
            });
            QCOMPARE(about.exec(), int(QDialog::Accepted));
            QVERIFY2(answered->Ok(), answered->Failure());
            QCOMPARE(answered->Window(), &about);
            QCOMPARE(focusAtStart, ok);
            QCOMPARE(focusAfterTab, memo1);
            QVERIFY(!about.isVisible());
        }
    }

    void mainWindowMakesItsAboutBoxWhenFirstAskedFor()
    {
        // Nothing of the box is made at start-up; the first request makes
        // it and every later one shows the same box.
        sharetide::testing::TScriptedPrompter prompter;
        TMainServices services;
        services.Prompter = &prompter;
        TfrmMain window(services);
        auto aboutBoxes = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += qobject_cast<TfrmAbout*>(w) != nullptr;
            return n;
        };
        QCOMPARE(aboutBoxes(), 0);
        QPointer<QWidget> first;
        for (int showing = 0; showing < 2; ++showing) {
            const auto answered = AnswerNextModal<TfrmAbout>(
                [](TfrmAbout* box) { QTest::keyClick(box, Qt::Key_Return); });
            sharetide::testing::ActionNamed(window, "mnuHelpAbout")->trigger();
            QVERIFY2(answered->Ok(), answered->Failure());
            if (showing == 0)
                first = answered->Window();
            QVERIFY(first);
            QCOMPARE(answered->Window(), first.data());
            QCOMPARE(aboutBoxes(), 1);
        }
        QVERIFY2(prompter.Problems().isEmpty(), qPrintable(prompter.Problems().join(QLatin1Char('\n'))));
    }

    void closingTheAboutBoxFromItsTitleBarRejects()
    {
        TfrmAbout about;
        const auto answered = AnswerNextModal<TfrmAbout>([](TfrmAbout* modal) { modal->close(); });
        QCOMPARE(about.exec(), int(QDialog::Rejected));
        QVERIFY2(answered->Ok(), answered->Failure());
    }

    // ---- gauge

    void gaugeShowsTheWholePartOfThePercentage_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<int>>("percents");  // at positions 0, 1, ...
        QTest::newRow("11 records") << 10 << QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        // Not rounded: 1/6 is 16%, 2/3 is 66%.
        QTest::newRow("7 records") << 6 << QList<int>{0, 16, 33, 50, 66, 83, 100};
        QTest::newRow("3 records") << 2 << QList<int>{0, 50, 100};
        QTest::newRow("1 record") << 0 << QList<int>{0};
        QTest::newRow("no records") << -1 << QList<int>{0};
    }

    void gaugeShowsTheWholePartOfThePercentage()
    {
        QFETCH(int, maximum);
        QFETCH(QList<int>, percents);
        TfrmGauge window;
        QProgressBar* bar = window.Gauge();
        // As the progress display sets it: an empty file opens with -1.
        bar->setRange(0, qMax(0, maximum));
        QCOMPARE(bar->minimum(), 0);
        for (int position = 0; position < percents.size(); ++position) {
            bar->setValue(position);
            QCOMPARE(bar->text(), QStringLiteral("%1%").arg(percents.at(position)));
        }
    }

    void gaugeIsBlueOnWhite()
    {
        TFakeClock clock;
        TGaugeProgress gauge(clock.Clock());
        TfrmGauge* window = OpenShown(gauge, clock, 4, 2);
        QVERIFY(window);
        const QImage image = window->Gauge()->grab().toImage();
        const int y = image.height() / 2;
        // Left of the text blue, right of it white: half done.
        const QColor done = image.pixelColor(image.width() / 8, y);
        const QColor left = image.pixelColor(image.width() * 7 / 8, y);
        QVERIFY(done.blue() > 150 && done.red() < 60 && done.green() < 60);
        QCOMPARE(left, QColor(Qt::white));
    }

    void gaugeWindowShowsOnceTheWorkHasLastedAFrame()
    {
        QPointer<TfrmGauge> window;
        {
            TFakeClock clock;
            TGaugeProgress gauge(clock.Clock());
            QVERIFY(!gauge.Window());
            // Without Open there is nothing to move or close.
            gauge.SetPosition(3);
            gauge.Close();
            QVERIFY(!gauge.Window());

            // Work that ends within a frame shows nothing.
            gauge.Open(16367);
            for (int position = 0; position <= 16367; ++position)
                gauge.SetPosition(position);
            QVERIFY(!gauge.Window());
            gauge.Close();

            // Nor does the last record alone, however late it comes.
            gauge.Open(10);
            clock.Now += 10 * TGaugeProgress::kFrame;
            gauge.SetPosition(10);
            QVERIFY(!gauge.Window());

            // A frame has passed at a new percentage: the window shows.
            gauge.Open(10);
            gauge.SetPosition(0);
            clock.Now += TGaugeProgress::kFrame;
            gauge.SetPosition(0);
            QVERIFY(!gauge.Window());
            gauge.SetPosition(1);
            window = gauge.Window();
            QVERIFY(window);
            QVERIFY(window->isVisible());
            QCOMPARE(window->Gauge()->text(), QStringLiteral("10%"));
            QVERIFY(!window->windowTitle().isEmpty());
            QVERIFY(window->windowTitle() != QStringLiteral("Sharetide"));
            QVERIFY(!window->parentWidget());
            QCOMPARE(window->size(), QSize(281, 41));
            QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
            QVERIFY(CentredOnScreen(*window));
            QCOMPARE(window->Gauge()->geometry(), QRect(6, 8, 267, 22));
            QCOMPARE(window->Gauge()->orientation(), Qt::Horizontal);

            gauge.Close();
            QVERIFY(!window);
            QVERIFY(!gauge.Window());
            gauge.Close();

            // A second Open closes the window of the first.
            window = OpenShown(gauge, clock, 5, 1);
            QVERIFY(window);
            gauge.Open(5);
            QVERIFY(!window);
            window = OpenShown(gauge, clock, 5, 1);
            QVERIFY(window);
        }
        // The destructor closes what is open.
        QVERIFY(!window);
    }

    void gaugeRepaintsWithoutAnEventLoop()
    {
        // A frame passes between the steps: each one paints at once.
        TFakeClock clock;
        TGaugeProgress gauge(clock.Clock());
        TfrmGauge* window = OpenShown(gauge, clock, 4, 1);
        QProgressBar* bar = window->Gauge();
        QCOMPARE(bar->text(), QStringLiteral("25%"));
        TPaintCounter counter;
        bar->installEventFilter(&counter);
        for (int position = 2; position <= 4; ++position) {
            clock.Now += TGaugeProgress::kFrame;
            const int before = counter.Count;
            gauge.SetPosition(position);
            // No events are processed here: the paint came from SetPosition.
            QVERIFY2(counter.Count > before, qPrintable(QString::number(position)));
            QCOMPARE(bar->text(), QStringLiteral("%1%").arg(position * 25));
        }
    }

    void gaugePaintsAtMostOnceAFrame_data()
    {
        QTest::addColumn<qint64>("nanosecondsPerRecord");
        QTest::addColumn<int>("paints");  // -1: as many as the frames allow
        // Faster than the eye: no window at all.
        QTest::newRow("no time passes") << qint64(0) << 0;
        QTest::newRow("a frame a record") << qint64(16667000) << 100;
        QTest::newRow("a percent in less than a frame") << qint64(10000) << -1;
        QTest::newRow("a percent in about a frame") << qint64(100000) << -1;
    }

    void gaugePaintsAtMostOnceAFrame()
    {
        // A 16,368-record read: the window shows at the first new
        // percentage a frame after the start, painting that step; then a
        // step is painted once a frame has passed since the paint before,
        // never more often than the percentage changes, the last step
        // always; and only the bar is painted once the window is up.
        QFETCH(qint64, nanosecondsPerRecord);
        QFETCH(int, paints);
        TFakeClock clock;
        TGaugeProgress gauge(clock.Clock());
        TGaugePaints painted;
        gauge.Open(16367);
        const auto frame = std::chrono::duration_cast<std::chrono::nanoseconds>(TGaugeProgress::kFrame);
        auto lastPaint = clock.Now;
        int steps = 0;
        int panelPaints = 0;
        int windowPaints = 0;
        QString shown = QStringLiteral("0%");
        for (int position = 0; position < 16368; ++position) {
            clock.Now += std::chrono::nanoseconds(nanosecondsPerRecord);
            const bool hadWindow = gauge.Window();
            const qsizetype paintsBefore = painted.Bar.size();
            gauge.SetPosition(position);
            const QString now = QStringLiteral("%1%").arg(qint64(position) * 100 / 16367);
            const bool step = now != shown;
            shown = now;
            steps += step ? 1 : 0;
            const bool barPainted = painted.Bar.size() > paintsBefore;
            QVERIFY2(!barPainted || step, qPrintable(QStringLiteral("painted without a new percentage at %1").arg(position)));
            if (step && position < 16367)
                QCOMPARE(barPainted, clock.Now - lastPaint >= frame);
            if (barPainted) {
                QCOMPARE(painted.Bar.last(), now);
                lastPaint = clock.Now;
            }
            if (!hadWindow && gauge.Window()) {
                panelPaints = painted.Panel;
                windowPaints = painted.Window;
            }
        }
        QCOMPARE(steps, 100);
        if (paints >= 0)
            QCOMPARE(painted.Bar.size(), paints);
        if (!painted.Bar.isEmpty())
            QCOMPARE(painted.Bar.last(), QStringLiteral("100%"));
        QCOMPARE(bool(gauge.Window()), !painted.Bar.isEmpty());
        const auto total = clock.Now - clock.Start;
        QVERIFY(painted.Bar.size() <= 1 + total / frame);
        QCOMPARE(painted.Panel, panelPaints);
        QCOMPARE(painted.Window, windowPaints);
    }

    void gaugeUnderTheSplashPaintsNothing()
    {
        // While the program starts, the splash lies over the gauge: the bar
        // still follows the read, but nothing is painted that cannot show.
        TfrmSplash splash;
        splash.ShowAndPaint();
        TFakeClock clock;
        {
            TGaugeProgress gauge(clock.Clock());
            TGaugePaints painted;
            gauge.Open(99);
            for (int position = 0; position < 100; ++position) {
                clock.Now += TGaugeProgress::kFrame;
                gauge.SetPosition(position);
            }
            QVERIFY(gauge.Window());
            QVERIFY(gauge.Window()->isVisible());
            QCOMPARE(gauge.Window()->Gauge()->text(), QStringLiteral("100%"));
            QVERIFY(painted.Bar.isEmpty());
        }
        // Once the splash is gone the gauge shows and paints again.
        splash.close();
        TGaugeProgress gauge(clock.Clock());
        QVERIFY(OpenShown(gauge, clock, 99, 50));
        TPaintCounter barPaints;
        gauge.Window()->Gauge()->installEventFilter(&barPaints);
        clock.Now += TGaugeProgress::kFrame;
        gauge.SetPosition(99);
        QCOMPARE(barPaints.Count, 1);
    }
};

QTEST_MAIN(TestAuxWindows)
#include "test_auxwindows.moc"
