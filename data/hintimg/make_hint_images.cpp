// Draws the hint browser's pictures as small BMP files: make_hint_images <folder> <name>...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

using Painter = std::function<QImage()>;

QImage Canvas(int width, int height, const QColor& background = Qt::white) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// The about box's logo: a red and white life ring.
QImage LifeRing() {
    QImage image = Canvas(77, 77, QColor(192, 192, 192));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(38.5, 38.5);
    for (int quarter = 0; quarter < 8; ++quarter) {
        QPainterPath path;
        path.arcMoveTo(QRectF(3, 3, 71, 71), quarter * 45);
        path.arcTo(QRectF(3, 3, 71, 71), quarter * 45, 45);
        path.arcTo(QRectF(20, 20, 37, 37), quarter * 45 + 45, -45);
        path.closeSubpath();
        p.fillPath(path, quarter % 2 == 0 ? QColor(220, 30, 30) : Qt::white);
    }
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 71, 71));
    p.drawEllipse(QRectF(20, 20, 37, 37));
    p.setPen(QPen(QColor(230, 200, 120), 3));
    p.drawArc(QRectF(9, 9, 59, 59), 30 * 16, 40 * 16);
    p.drawArc(QRectF(9, 9, 59, 59), 210 * 16, 40 * 16);
    (void)centre;
    return image;
}

const std::map<std::string, Painter>& Pictures() {
    static const std::map<std::string, Painter> pictures{
        {"lifering", LifeRing},
    };
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_hint_images <folder> <name>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const auto it = Pictures().find(argv[i]);
        if (it == Pictures().end()) {
            std::fprintf(stderr, "make_hint_images: no picture named %s\n", argv[i]);
            return 1;
        }
        const QImage image = it->second().convertToFormat(QImage::Format_Indexed8);
        const QString path = folder + "/" + QString::fromLocal8Bit(argv[i]) + ".bmp";
        if (!image.save(path, "BMP")) {
            std::fprintf(stderr, "make_hint_images: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
