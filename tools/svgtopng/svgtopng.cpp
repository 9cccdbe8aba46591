// Draws an SVG picture into PNG files at build time, so that the program
// shows ready-made images instead of rendering SVG while it starts:
//
//   sharetide_svgtopng PICTURE.svg OUT
//   sharetide_svgtopng PICTURE.svg OUT SIZE...
//
// writes OUT.png at the picture's own size and OUT@2x.png at twice that, for
// high-density screens; with sizes, OUT-SIZE.png of SIZE x SIZE pixels for
// each (an icon theme's sizes). Runs on the offscreen platform, without a
// display.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

bool Render(QSvgRenderer& renderer, const QSize& size, const QString& path)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    // The smallest file: the pictures are read once at every start.
    return image.save(path, "PNG", 0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: sharetide_svgtopng PICTURE.svg OUT [SIZE...]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QSvgRenderer renderer(source);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        std::fprintf(stderr, "sharetide_svgtopng: %s is not a picture of a fixed size\n", argv[1]);
        return 1;
    }
    if (argc > 3) {
        for (int i = 3; i < argc; ++i) {
            const int side = std::atoi(argv[i]);
            const QString path = out + QStringLiteral("-%1.png").arg(side);
            if (side <= 0 || !Render(renderer, QSize(side, side), path)) {
                std::fprintf(stderr, "sharetide_svgtopng: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        return 0;
    }
    for (const int scale : {1, 2}) {
        const QString path = out + (scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png"));
        if (!Render(renderer, size * scale, path)) {
            std::fprintf(stderr, "sharetide_svgtopng: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
