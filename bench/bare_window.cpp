// The yardstick of the start-up measurement: the least a Qt Widgets program
// of this shape does before its window is on the screen. A main window with
// a menu and an 8-column table, sized as Sharetide sizes itself on a first
// run (nine tenths of the screen, centred), so that both programs paint and
// hold a window of the same size.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);

    QStandardItemModel model(1, 8);
    auto* table = new QTableView(&window);
    table->setModel(&model);
    window.setCentralWidget(table);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.resize(screen.size() * 0.9);
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}
