// Renders an SVG picture into theme icons: iconbuild <picture.svg> <folder> <name> <size>...
// writes <folder>/<size>x<size>/apps/<name>.png for each size, on a transparent background.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: iconbuild <picture.svg> <folder> <name> <size>...\n");
        return 2;
    }
    // The platform must be chosen before QGuiApplication is constructed; offscreen lets the tool
    // render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The picture is parsed once and then rendered at every requested size.
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "iconbuild: %s is not a valid SVG picture\n", argv[1]);
        return 1;
    }
    // Every argument from the fourth on is a size. atoi gives 0 for a non-number, which the range
    // check rejects.
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "iconbuild: bad icon size \"%s\"\n", argv[i]);
            return 2;
        }
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        {
            QPainter painter(&icon);
            painter.setRenderHint(QPainter::Antialiasing);
            // render scales the picture into the square, so each size is drawn from the vector
            // source rather than from a smaller icon.
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        const QString folder =
            QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString file = folder + "/" + QString::fromLocal8Bit(argv[3]) + ".png";
        // The loop stops at the first size that fails; icons already written for earlier sizes
        // remain.
        if (!QDir().mkpath(folder) || !icon.save(file, "PNG")) {
            std::fprintf(stderr, "iconbuild: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
