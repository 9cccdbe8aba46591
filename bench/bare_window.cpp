// The yardsticks of the start-up measurement. By default the least a Qt
// Widgets program of Sharetide's shape does before its window is on the
// screen: a main window with a menu and an 8-column table. With --plain, a
// plain titled QWidget and nothing in it: the floor of any Qt window. Both
// are sized as Sharetide sizes itself on a first run (nine tenths of the
// screen, centred), so that every program paints and holds a window of the
// same size.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    std::unique_ptr<QWidget> window;
    QStandardItemModel model(1, 8);
    if (plain) {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Plain Qt widget"));
    } else {
        auto main = std::make_unique<QMainWindow>();
        main->setWindowTitle(QStringLiteral("Bare Qt window"));
        QMenu* file = main->menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("E&xit"), main.get(), &QWidget::close);
        auto* table = new QTableView(main.get());
        table->setModel(&model);
        main->setCentralWidget(table);
        window = std::move(main);
    }

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->resize(screen.size() * 0.9);
    window->move(screen.center() - window->rect().center());
    window->show();
    return app.exec();
}
