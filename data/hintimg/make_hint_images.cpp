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

// An opaque 32-bit canvas filled with one colour, the starting point of every picture.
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
    // Eight 45° sectors of the ring, alternating red and white. Each path runs along the outer
    // circle (radius 35.5) for 45°, back along the inner circle (radius 18.5) by -45°, and closes;
    // both circles are centred at 38.5, 38.5.
    for (int quarter = 0; quarter < 8; ++quarter) {
        QPainterPath path;
        path.arcMoveTo(QRectF(3, 3, 71, 71), quarter * 45);
        path.arcTo(QRectF(3, 3, 71, 71), quarter * 45, 45);
        path.arcTo(QRectF(20, 20, 37, 37), quarter * 45 + 45, -45);
        path.closeSubpath();
        p.fillPath(path, quarter % 2 == 0 ? QColor(220, 30, 30) : Qt::white);
    }
    // The dark outlines are drawn after the fills so they sit on top of the sector edges.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 71, 71));
    p.drawEllipse(QRectF(20, 20, 37, 37));
    p.setPen(QPen(QColor(230, 200, 120), 3));
    // QPainter arc angles are in sixteenths of a degree, so these are two 40° gold bands starting
    // at 30° and 210°, opposite each other.
    p.drawArc(QRectF(9, 9, 59, 59), 30 * 16, 40 * 16);
    p.drawArc(QRectF(9, 9, 59, 59), 210 * 16, 40 * 16);
    return image;
}

// The elf's question mark on the first page.
QImage HintElf() {
    QImage image = Canvas(77, 60, QColor(236, 236, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A pointed green elf hat with a bell on its tip, over a big question mark.
    QPainterPath hat;
    // The hat runs from its brim at y 40 to a tip at 62, 8, where the bell (centre 63, 9) is
    // drawn.
    hat.moveTo(12, 40);
    hat.quadTo(30, 2, 62, 8);
    hat.quadTo(44, 16, 46, 40);
    hat.closeSubpath();
    p.fillPath(hat, QColor(30, 140, 60));
    p.fillRect(QRectF(8, 38, 42, 8), QColor(220, 30, 30));
    p.setBrush(QColor(240, 200, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(63, 9), 5, 5);
    // Qt falls back to another font when this family is missing, so the glyph may differ between
    // machines.
    QFont font("Liberation Serif");
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRectF(46, 18, 30, 42), Qt::AlignCenter, "?");
    return image;
}

// The midway booth's letters before and after.
QImage Midway() {
    QImage image = Canvas(260, 62, QColor(236, 236, 236));
    QPainter p(&image);
    QFont font("Liberation Sans");
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    // Each letter gets a 20 × 24 tile, 22 px apart, with 10 more px between words. TINSEL THING
    // ends its last tile at 4 + 11·22 + 10 − 2 = 254, inside the 260 px width.
    auto row = [&](int y, const char* left, const char* right, const QColor& tile) {
        int x = 4;
        for (const char* word : {left, right}) {
            for (const char* c = word; *c; ++c) {
                p.fillRect(QRect(x, y, 20, 24), tile);
                p.setPen(Qt::black);
                p.drawRect(QRect(x, y, 20, 24));
                p.drawText(QRect(x, y, 20, 24), Qt::AlignCenter, QString(QChar(*c)));
                x += 22;
            }
            x += 10;
        }
    };
    row(3, "TINSEL", "THING", QColor(250, 230, 150));
    row(34, "SILENT", "NIGHT", QColor(160, 220, 160));
    return image;
}

// The outer gate's six levers in their knob colours, with the number of pulls each needs.
QImage OutGate() {
    QImage image = Canvas(200, 80, QColor(236, 236, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    // Pulls per lever, 0 to 2, serve both as the knob's colour index and its height: y = 14 +
    // pulls·16 gives 14, 30 or 46 on a shaft from 12 to 52.
    const int pulls[6] = {0, 1, 2, 0, 2, 1};
    for (int n = 0; n < 6; ++n) {
        // Levers are 32 px apart from x 12, so the sixth ends at 172 + 16 = 188, within the 200 px
        // canvas.
        const int x = 12 + n * 32;
        p.setPen(QPen(QColor(90, 90, 90), 3));
        p.drawLine(x + 8, 12, x + 8, 52);
        const int y = 14 + pulls[n] * 16;
        p.setPen(QPen(Qt::black, 1));
        // The knob colours of the game's levers: blue at the top, red in the middle, yellow below.
        static const QColor knob[3] = {QColor(62, 135, 217), QColor(220, 30, 40),
                                       QColor(250, 210, 30)};
        p.setBrush(knob[pulls[n]]);
        p.drawRoundedRect(QRectF(x, y, 16, 8), 3, 3);
        p.drawText(QRect(x - 4, 56, 24, 20), Qt::AlignCenter, QString::number(pulls[n]));
    }
    return image;
}

const std::map<std::string, Painter>& Pictures() {
    // Built once on the first call; the keys are the names accepted on the command line.
    static const std::map<std::string, Painter> pictures{
        {"lifering", LifeRing},
        {"hintelf", HintElf},
        {"midway", Midway},
        {"outgate", OutGate},
    };
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    // The application object comes first because QPainter text rendering requires a
    // QGuiApplication.
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_hint_images <folder> <name>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const auto it = Pictures().find(argv[i]);
        if (it == Pictures().end()) {
            // An unknown name stops the run with 1; pictures named before it stay written.
            std::fprintf(stderr, "make_hint_images: no picture named %s\n", argv[i]);
            return 1;
        }
        // The image is reduced to an 8-bit indexed image before saving, so the BMP is
        // palette-based.
        const QImage image = it->second().convertToFormat(QImage::Format_Indexed8);
        const QString path = folder + "/" + QString::fromLocal8Bit(argv[i]) + ".bmp";
        if (!image.save(path, "BMP")) {
            std::fprintf(stderr, "make_hint_images: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
