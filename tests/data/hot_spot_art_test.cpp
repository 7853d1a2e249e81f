// The hot spots the world script lays over the objects of a room's picture. In a picture's SVG
// source an element whose id is "hot-" and a hot spot's name draws the object that hot spot
// stands for; in every room that shows the picture, that hot spot covers the whole element, and
// two such objects that touch or nearly touch in the picture have hot spots that touch too, so no
// click between them falls on nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>

#include "artbuild/art_manifest.h"
#include "engine/hit_box.h"
#include "story_engine_fixture.h"

namespace {

// The drawn object of one hot spot: its name and its bounds in the picture's pixels.
struct TDrawnObject {
    std::string HotSpot;
    TRect Pixels;
};

// The SVG sources of game.xb7's pictures by picture name, from its manifests.
std::map<std::string, std::string> PictureSources() {
    std::vector<std::string> manifests{gamedata::SourcePath("data/art/game.txt")};
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(gamedata::SourcePath("data/art")))
        if (entry.path().extension() == ".txt" && entry.path().parent_path().filename() == "areas")
            manifests.push_back(entry.path().string());
    std::map<std::string, std::string> sources;
    for (const auto& manifest : manifests)
        for (const auto& image : ReadArtManifest(manifest).Images)
            sources[image.Name] = gamedata::SourcePath("data/art/" + image.Source);
    return sources;
}

// The pixels an element paints inside the picture, as the art builder keeps them (alpha of at
// least one half).
TRect PaintedPixels(QSvgRenderer& Renderer, const QString& Id) {
    const QRectF bounds = Renderer.transformForElement(Id).mapRect(Renderer.boundsOnElement(Id));
    const QRect area = bounds.toAlignedRect() & QRect(QPoint(0, 0), Renderer.defaultSize());
    if (area.isEmpty()) return {};
    QImage canvas(area.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        Renderer.render(&painter, Id, bounds.translated(-area.topLeft()));
    }
    TRect painted{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) >= 128) {
                painted.Left = std::min(painted.Left, area.left() + x);
                painted.Top = std::min(painted.Top, area.top() + y);
                painted.Right = std::max(painted.Right, area.left() + x + 1);
                painted.Bottom = std::max(painted.Bottom, area.top() + y + 1);
            }
    return painted.Left == INT32_MAX ? TRect{} : painted;
}

// The objects a picture's source marks for hot spots.
std::vector<TDrawnObject> DrawnObjects(const std::string& Source) {
    QFile file(QString::fromStdString(Source));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    QSvgRenderer renderer(data);
    static const QRegularExpression kHotId(R"(\bid\s*=\s*"hot-([^"]+)\")");
    std::vector<TDrawnObject> objects;
    for (auto it = kHotId.globalMatch(QString::fromUtf8(data)); it.hasNext();) {
        const QString name = it.next().captured(1);
        objects.push_back({name.toStdString(), PaintedPixels(renderer, "hot-" + name)});
    }
    return objects;
}

// True when Outer covers Inner but for the outermost pixel of Inner's outline on each side, where
// the strokes of neighbouring objects meet.
bool Covers(const TRect& Outer, const TRect& Inner) {
    return Outer.Left <= Inner.Left + 1 && Outer.Top <= Inner.Top + 1 &&
           Outer.Right >= Inner.Right - 1 && Outer.Bottom >= Inner.Bottom - 1;
}

// True when the two rectangles overlap or lie at most Gap pixels apart.
bool Meet(const TRect& a, const TRect& b, int32_t Gap = 0) {
    return a.Left <= b.Right + Gap && b.Left <= a.Right + Gap && a.Top <= b.Bottom + Gap &&
           b.Top <= a.Bottom + Gap;
}

// Objects drawn this close together are neighbours, whatever thin seam or outline lies between.
constexpr int32_t kNeighbourGap = 2;

std::string Text(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")-(" +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

class HotSpotArtTest : public gamedata::StoryEngineTest {
  protected:
    static void SetUpTestSuite() {
        // Qt SVG measures text through the font database, which wants the application object.
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "data_tests";
            static char* argv[] = {name, nullptr};
            app_ = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    static void TearDownTestSuite() { app_.reset(); }
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(HotSpotArtTest, WorldHotSpotsCoverTheObjectsDrawnForThem) {
    const auto sources = PictureSources();
    int objects = 0;
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
        TRoom* room = static_cast<TRoom*>(n);
        if (!room->PicName) continue;
        const auto source = sources.find(*room->PicName);
        if (source == sources.end()) continue;
        std::vector<std::pair<TDrawnObject, TRect>> placed;
        for (const auto& object : DrawnObjects(source->second)) {
            SCOPED_TRACE(room->ID + " in " + source->second + ": hot spot " + object.HotSpot);
            THitBox* box = room->FindHitBox(object.HotSpot);
            ASSERT_TRUE(box) << "the picture marks an object for a hot spot the room lacks";
            const TRect& drawn = object.Pixels;
            EXPECT_TRUE(Covers(box->Bounds, drawn))
                << "hot spot " << Text(box->Bounds) << " leaves out part of the object at "
                << Text(drawn);
            for (const auto& [other, otherBox] : placed) {
                if (!Meet(drawn, other.Pixels, kNeighbourGap)) continue;
                EXPECT_TRUE(Meet(box->Bounds, otherBox))
                    << "a gap lies between it and the hot spot of its neighbour " << other.HotSpot;
            }
            placed.push_back({object, box->Bounds});
            ++objects;
        }
    }
    EXPECT_GT(objects, 0) << "no picture marks its objects";
}

}  // namespace
