// The words the pictures write (signs, labels, buttons, numbers) read against what lies under
// them: between the colour of a text and the colour most of its pixels cover there is at least
// the contrast a child needs to read it at a glance.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "game_data.h"
#include "gui_application.h"

namespace {

// The relative luminance of a colour, as the contrast of text and ground is reckoned on screens.
double Luminance(QRgb Colour) {
    auto linear = [](int Channel) {
        const double c = Channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(Colour)) + 0.7152 * linear(qGreen(Colour)) +
           0.0722 * linear(qBlue(Colour));
}

// From 1 (the same lightness) to 21 (black on white).
double Contrast(QRgb A, QRgb B) {
    const double a = Luminance(A), b = Luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The least contrast of a label and its ground: bold words of our sizes read well above it (white
// on grass green, dark brown on light wood), and red on dark brown, or red on mid grey, fall below.
constexpr double kLeastContrast = 2.5;

QImage Render(const QString& Source) {
    QSvgRenderer renderer(Source.toUtf8());
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The label's ground: the colour that most of the pixels it paints cover in the picture drawn
// without it; false when most of them are see-through (a label that a room draws over its own
// picture).
bool GroundOf(const QImage& With, const QImage& Without, QRgb& Ground) {
    std::map<QRgb, int> counts;
    int painted = 0, seeThrough = 0;
    for (int y = 0; y < With.height(); ++y)
        for (int x = 0; x < With.width(); ++x) {
            const QRgb ground = Without.pixel(x, y);
            if (With.pixel(x, y) == ground) continue;
            ++painted;
            if (qAlpha(ground) < 128)
                ++seeThrough;
            else
                ++counts[ground];
        }
    if (painted == 0 || seeThrough * 2 > painted) return false;
    Ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                 return a.second < b.second;
             })->first;
    return true;
}

class PictureLabels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { app_ = gamedata::MakeGuiApplication(); }
    static void TearDownTestSuite() { app_.reset(); }
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(PictureLabels, EveryLabelReadsAgainstItsGround) {
    static const QRegularExpression kText(R"(<text\b[^>]*>.*?</text>)",
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression kFill(R"re(^<text\b[^>]*\bfill="#([0-9a-fA-F]{6})")re");
    static const QRegularExpression kTag("<[^>]*>");
    int judged = 0;
    QDirIterator files(QString::fromStdString(gamedata::SourcePath("data/art")), {"*.svg"},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        const QImage with = Render(source);
        for (auto texts = kText.globalMatch(source); texts.hasNext();) {
            const auto text = texts.next();
            const auto fill = kFill.match(text.captured(0));
            if (!fill.hasMatch()) continue;
            QString without = source;
            without.remove(text.capturedStart(), text.capturedLength());
            QRgb ground = 0;
            if (!GroundOf(with, Render(without), ground)) continue;
            ++judged;
            const QRgb ink = 0xff000000u | fill.captured(1).toUInt(nullptr, 16);
            QString words = text.captured(0);
            words.remove(kTag);
            EXPECT_GE(Contrast(ink, ground), kLeastContrast)
                << path.toStdString() << ": \"" << words.toStdString() << "\" in #"
                << fill.captured(1).toStdString() << " on #"
                << QString::number(ground & 0xffffff, 16).rightJustified(6, '0').toStdString();
        }
    }
    EXPECT_GT(judged, 0);
}

}  // namespace
