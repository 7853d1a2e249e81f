// The hot spots the world script lays over the objects of a room's picture. In a picture's SVG
// source an element whose id is "hot-" and a hot spot's name draws the object that hot spot
// stands for; in every room that shows the picture, that hot spot covers the whole element, and
// two such objects that touch in the picture have hot spots that touch too, so no click between
// them falls on nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>
#include <cmath>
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
    QRectF Bounds;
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
        const QString id = "hot-" + name;
        const QRectF bounds =
            renderer.transformForElement(id).mapRect(renderer.boundsOnElement(id));
        objects.push_back({name.toStdString(), bounds});
    }
    return objects;
}

// The pixels a drawn object covers: its bounds rounded outward, less the half pixel of
// antialiasing that the palette mapping drops at each edge.
TRect Pixels(const QRectF& r) {
    return {int32_t(std::floor(r.left() + 0.5)), int32_t(std::floor(r.top() + 0.5)),
            int32_t(std::ceil(r.right() - 0.5)), int32_t(std::ceil(r.bottom() - 0.5))};
}

bool Covers(const TRect& Outer, const TRect& Inner) {
    return Outer.Left <= Inner.Left && Outer.Top <= Inner.Top && Outer.Right >= Inner.Right &&
           Outer.Bottom >= Inner.Bottom;
}

// True when the two rectangles overlap or share an edge.
bool Meet(const TRect& a, const TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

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
            const TRect drawn = Pixels(object.Bounds);
            EXPECT_TRUE(Covers(box->Bounds, drawn))
                << "hot spot " << Text(box->Bounds) << " leaves out part of the object at "
                << Text(drawn);
            for (const auto& [other, otherBox] : placed) {
                if (!Meet(drawn, Pixels(other.Bounds))) continue;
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
