// Prints how many pixels of each PNG named are partly transparent, one count
// a line: a picture drawn on the pixel grid has none, one scaled down from a
// larger drawing has them along every edge.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const QImage image = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "%s: not a picture\n", argv[i]);
            status = 1;
            continue;
        }
        int soft = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                soft += alpha > 0 && alpha < 255;
            }
        std::printf("%d\n", soft);
    }
    return status;
}
