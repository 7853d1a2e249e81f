// The hot spots the world script and the rooms lay over the objects drawn for them. In a
// picture's SVG source an element whose id is "hot-" and a hot spot's name draws the object that
// hot spot stands for; in every room that shows the picture, that hot spot covers the whole
// element, and two such objects that touch or nearly touch in the picture have hot spots that
// touch too, so no click between them falls on nothing. The same holds for the sprites and frame
// sets a room draws over its picture (the train's doors, the books on the shelf, the curio cases,
// the theatre manager): where the room draws such an object, its hot spot is enabled and covers
// what is drawn. Every way out of every room (a go, access or return box, or a room-script box
// that leads to another room) is one of these marked objects, so a child sees where to click.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "artbuild/art_manifest.h"
#include "content/journey/sky_room.h"
#include "content/railway/platform_room.h"
#include "content/underground/tunnel_room.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "gui_application.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/random.h"
#include "story_engine_fixture.h"

namespace {

// The drawn object of one hot spot: its name, its pixels in the picture and their bounds.
struct TDrawnObject {
    std::string HotSpot;
    std::vector<QPoint> Mask;
    TRect Pixels;
};

// The pictures of game.xb7 by name, from its manifests, each with the path of its SVG source.
std::map<std::string, TArtImage> ArtImages() {
    std::vector<std::string> manifests{gamedata::SourcePath("data/art/game.txt")};
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(gamedata::SourcePath("data/art")))
        if (entry.path().extension() == ".txt" && entry.path().parent_path().filename() == "areas")
            manifests.push_back(entry.path().string());
    std::map<std::string, TArtImage> images;
    for (const auto& manifest : manifests)
        for (auto image : ReadArtManifest(manifest).Images) {
            image.Source = gamedata::SourcePath("data/art/" + image.Source);
            images[image.Name] = image;
        }
    return images;
}

// The SVG sources of game.xb7's pictures by picture name.
std::map<std::string, std::string> PictureSources() {
    std::map<std::string, std::string> sources;
    for (const auto& [name, image] : ArtImages()) sources[name] = image.Source;
    return sources;
}

// The SVG source of Room's own picture, or null when it has none among Sources.
const std::string* SourceOf(const std::map<std::string, std::string>& Sources, const TRoom& Room) {
    if (!Room.PicName) return nullptr;
    const auto source = Sources.find(*Room.PicName);
    return source == Sources.end() ? nullptr : &source->second;
}

// The pixels an element paints inside the picture, as the art builder keeps them (alpha of at
// least one half).
std::vector<QPoint> PaintedPixels(QSvgRenderer& Renderer, const QString& Id) {
    const QRectF bounds = Renderer.transformForElement(Id).mapRect(Renderer.boundsOnElement(Id));
    const QRect area = bounds.toAlignedRect() & QRect(QPoint(0, 0), Renderer.defaultSize());
    if (area.isEmpty()) return {};
    QImage canvas(area.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        Renderer.render(&painter, Id, bounds.translated(-area.topLeft()));
    }
    std::vector<QPoint> painted;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) >= 128) painted.push_back(area.topLeft() + QPoint(x, y));
    return painted;
}

TRect BoundsOf(const std::vector<QPoint>& Points) {
    if (Points.empty()) return {};
    TRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const QPoint& p : Points) {
        r.Left = std::min<int32_t>(r.Left, p.x());
        r.Top = std::min<int32_t>(r.Top, p.y());
        r.Right = std::max<int32_t>(r.Right, p.x() + 1);
        r.Bottom = std::max<int32_t>(r.Bottom, p.y() + 1);
    }
    return r;
}

// The pixels of a marked object that the picture as a whole paints otherwise: there something
// drawn after the object, and not part of it, lies over it.
std::vector<QPoint> PaintedOver(QSvgRenderer& Renderer, const QString& Id) {
    const QSize size = Renderer.defaultSize();
    QImage whole(size, QImage::Format_ARGB32), alone(size, QImage::Format_ARGB32);
    whole.fill(Qt::transparent);
    alone.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        Renderer.render(&painter);
    }
    {
        QPainter painter(&alone);
        Renderer.render(&painter, Id,
                        Renderer.transformForElement(Id).mapRect(Renderer.boundsOnElement(Id)));
    }
    constexpr int kTolerance = 8;  // rounding of the two renderings
    auto differs = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) > kTolerance ||
               std::abs(qGreen(a) - qGreen(b)) > kTolerance ||
               std::abs(qBlue(a) - qBlue(b)) > kTolerance;
    };
    std::vector<QPoint> over;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (qAlpha(alone.pixel(x, y)) == 255 && differs(alone.pixel(x, y), whole.pixel(x, y)))
                over.emplace_back(x, y);
    return over;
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
        TDrawnObject object{name.toStdString(), PaintedPixels(renderer, "hot-" + name), {}};
        object.Pixels = BoundsOf(object.Mask);
        objects.push_back(std::move(object));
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

std::vector<std::string> RoomIDs(TWorld& World) {
    std::vector<std::string> ids;
    for (TQemNode* n = World.Rooms.Head; n; n = n->Next) ids.push_back(static_cast<TRoom*>(n)->ID);
    return ids;
}

// Enters Room as play does, where it shows the most: a platform shows the train's open doors when
// the player arrives by train, and a tunnel cell its trap door open once the key has opened it.
// False when the room does not let the player in.
bool EnterShowingAll(TWorld& World, TRoom& Room) {
    if (dynamic_cast<TPlatformRoom*>(&Room)) World.GoRoom("TRAIN");
    if (auto* tunnel = dynamic_cast<TTunnelRoom*>(&Room)) tunnel->TrapOpen = true;
    World.GoRoom(Room.ID);
    return World.CurrentRoom == &Room;
}

class HotSpotArtTest : public gamedata::StoryEngineTest {
  protected:
    static void SetUpTestSuite() { app_ = gamedata::MakeGuiApplication(); }
    static void TearDownTestSuite() { app_.reset(); }
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(HotSpotArtTest, WorldHotSpotsCoverTheObjectsDrawnForThem) {
    const auto sources = PictureSources();
    int objects = 0;
    for (const auto& id : RoomIDs(*World)) {
        TRoom* room = World->FindRoom(id);
        // A room may choose its picture and place its hot spots as the player comes in (the
        // forest's paths).
        World->GoRoom(id);
        const std::string* source = SourceOf(sources, *room);
        if (!source) continue;
        std::vector<std::pair<TDrawnObject, TRect>> placed;
        for (const auto& object : DrawnObjects(*source)) {
            SCOPED_TRACE(room->ID + " in " + *source + ": hot spot " + object.HotSpot);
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

// A way back is a sign: what its room's picture draws on the sign (the arrow) is part of its mark,
// so the hot spot that covers the mark covers the arrow too.
TEST_F(HotSpotArtTest, NothingOutsideAWayBacksMarkIsDrawnOnIt) {
    const auto sources = PictureSources();
    std::set<std::pair<std::string, std::string>> signs;  // source, hot spot
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
        auto* room = static_cast<TRoom*>(n);
        const std::string* source = SourceOf(sources, *room);
        if (!source) continue;
        for (TQemNode* b = room->HitBoxes.Head; b; b = b->Next)
            if (dynamic_cast<TReturnBox*>(b)) signs.insert({*source, static_cast<THitBox*>(b)->ID});
    }
    int judged = 0;
    for (const auto& [source, hotSpot] : signs) {
        QSvgRenderer renderer(QString::fromStdString(source));
        const QString id = QString::fromStdString("hot-" + hotSpot);
        if (!renderer.elementExists(id)) continue;
        ++judged;
        const auto over = PaintedOver(renderer, id);
        EXPECT_TRUE(over.empty()) << source << ": " << over.size() << " pixels of the way back "
                                  << hotSpot
                                  << " are drawn over by what is not part of its mark, within "
                                  << Text(BoundsOf(over));
    }
    EXPECT_GT(judged, 0);
}

// A picture other than a room's that marks objects for hot spots, with its surface in the
// library, whose marked pixels can be changed for a while to find where a room draws them.
struct TMarkedSprite {
    std::string Name;
    std::vector<TDrawnObject> Objects;
    TImageNode* Node = nullptr;
    TXB7ImageData* Data = nullptr;
};

// Gives the pixels of one marked object other colours, none of them the transparent one, and
// returns what they were; pixels left transparent stay so.
std::vector<uint8_t> Mark(TMarkedSprite& Sprite, const TDrawnObject& Object) {
    const int transparent = Sprite.Data->TransparentColor();
    std::vector<uint8_t> was;
    for (const QPoint& p : Object.Mask) {
        uint8_t* pixel = Sprite.Data->StartLine(p.x(), p.y());
        was.push_back(*pixel);
        if (*pixel != transparent)
            *pixel = uint8_t((*pixel ^ 1) == transparent ? *pixel ^ 2 : *pixel ^ 1);
        Sprite.Data->UnlockSegment(p.x(), p.y());
    }
    return was;
}

void Unmark(TMarkedSprite& Sprite, const TDrawnObject& Object, const std::vector<uint8_t>& Was) {
    for (size_t i = 0; i < Object.Mask.size(); ++i) {
        const QPoint& p = Object.Mask[i];
        *Sprite.Data->StartLine(p.x(), p.y()) = Was[i];
        Sprite.Data->UnlockSegment(p.x(), p.y());
    }
}

// The room view's pixels.
std::vector<uint8_t> ViewPixels(TXB7ImageData& View) {
    std::vector<uint8_t> pixels(size_t(View.Width) * View.Height);
    for (int32_t y = 0; y < View.Height; ++y) {
        std::memcpy(&pixels[size_t(y) * View.Width], View.StartLine(0, y), View.Width);
        View.UnlockSegment(0, y);
    }
    return pixels;
}

std::vector<QPoint> ChangedPixels(const std::vector<uint8_t>& Before,
                                  const std::vector<uint8_t>& After, int32_t Width) {
    std::vector<QPoint> changed;
    for (size_t i = 0; i < Before.size(); ++i)
        if (Before[i] != After[i]) changed.emplace_back(int(i % Width), int(i / Width));
    return changed;
}

// Where a room draws one marked object of a sprite or frame set, and the hot spot it has there
// at that moment.
struct TSpriteDrawing {
    std::string Room;
    std::string Sprite;
    std::string HotSpot;
    TRect Drawn;
    bool Shown = true;  // in the frame the room shows, not only in one the test chose
    bool HasBox = false;
    bool Disabled = false;
    TRect Bounds;
};

// Holds a picture of the library with its surface, its pixels kept until they are changed back.
bool Hold(TXB7Library& Library, TMarkedSprite& Sprite) {
    Sprite.Node = Library.GetImage(Sprite.Name);
    Sprite.Data = Library.GetImageData(Sprite.Node);
    if (!Sprite.Data) {
        ADD_FAILURE() << Sprite.Name << " is not in the library";
        Library.ReleaseImage(Sprite.Node);
        return false;
    }
    Sprite.Data->LockAll();
    return true;
}

void Release(TXB7Library& Library, TMarkedSprite& Sprite) {
    Sprite.Data->UnlockAll();
    Library.ReleaseImageData(Sprite.Node);
    Library.ReleaseImage(Sprite.Node);
}

std::set<std::string> RoomPictures(TWorld& World) {
    std::set<std::string> pictures;
    for (TQemNode* n = World.Rooms.Head; n; n = n->Next)
        if (const auto& name = static_cast<TRoom*>(n)->PicName) pictures.insert(*name);
    return pictures;
}

// The pictures other than the rooms' own that mark objects for hot spots, held in the library.
std::vector<TMarkedSprite> MarkedSprites(TWorld& World, TXB7Library& Library) {
    const auto roomPictures = RoomPictures(World);
    std::vector<TMarkedSprite> sprites;
    for (const auto& [name, source] : PictureSources()) {
        if (roomPictures.count(name)) continue;
        TMarkedSprite sprite{name, DrawnObjects(source)};
        if (!sprite.Objects.empty() && Hold(Library, sprite)) sprites.push_back(std::move(sprite));
    }
    return sprites;
}

using TMarks = std::vector<std::pair<TMarkedSprite*, const TDrawnObject*>>;

// The view's pixels that change when the room draws itself with the objects of Marks marked,
// drawn with the same random draws each time (the stars of the sky).
std::vector<QPoint> ChangedByMarks(TRoom& Room, TXB7ImageData& View, const TMarks& Marks) {
    platform::SetRandSeed(1);
    Room.Display(&View);
    const auto before = ViewPixels(View);
    std::vector<std::vector<uint8_t>> was;
    for (const auto& [sprite, object] : Marks) was.push_back(Mark(*sprite, *object));
    platform::SetRandSeed(1);
    Room.Display(&View);
    const auto after = ViewPixels(View);
    for (size_t i = Marks.size(); i-- > 0;) Unmark(*Marks[i].first, *Marks[i].second, was[i]);
    return ChangedPixels(before, after, View.Width);
}

// Enters every room of the world and finds where it draws the objects marked in the sprites and
// frame sets; Sprites gets the marked pictures other than the rooms' own.
std::vector<TSpriteDrawing> SpriteDrawings(TWorld& World, TXB7Library& Library,
                                           std::vector<TMarkedSprite>& Sprites) {
    Sprites = MarkedSprites(World, Library);
    std::vector<TSpriteDrawing> drawings;
    World.SetLight(true);  // the lantern shows what the dark rooms draw
    for (const auto& id : RoomIDs(World)) {
        TRoom* room = World.FindRoom(id);
        if (!EnterShowingAll(World, *room)) continue;
        TXB7ImageData& view = *World.WorkData;
        auto drawnAt = [&](const TMarks& Marks) {
            return BoundsOf(ChangedByMarks(*room, view, Marks));
        };
        // The objects of the room's own frame sets, each in its frame, and the others only
        // when the room draws any of them.
        TMarks ofFrameSets, others;
        for (auto& sprite : Sprites) {
            bool framed = false;
            for (TQemNode* f = room->FrameSets.Head; f; f = f->Next)
                framed |= static_cast<TFrameSet*>(f)->PicName == sprite.Name;
            for (const auto& object : sprite.Objects)
                (framed ? ofFrameSets : others).push_back({&sprite, &object});
        }
        const TRect any = others.empty() ? TRect{} : drawnAt(others);
        TMarks marks = ofFrameSets;
        if (any.Right > any.Left) marks.insert(marks.end(), others.begin(), others.end());
        std::map<TFrameSet*, uint16_t> shownFrames;
        for (TQemNode* f = room->FrameSets.Head; f; f = f->Next)
            shownFrames[static_cast<TFrameSet*>(f)] = static_cast<TFrameSet*>(f)->CurrentFrame;
        for (const auto& [sprite, object] : marks) {
            bool shown = true;  // the room shows the object in the frame it chose itself
            for (TQemNode* f = room->FrameSets.Head; f; f = f->Next) {
                auto* frames = static_cast<TFrameSet*>(f);
                if (frames->PicName == sprite->Name && frames->FrameHeight > 0) {
                    frames->CurrentFrame = uint16_t(object->Pixels.Top / frames->FrameHeight);
                    shown &= frames->CurrentFrame == shownFrames[frames];
                }
            }
            const TRect drawn = drawnAt({{sprite, object}});
            if (drawn.Right <= drawn.Left) continue;  // not drawn in this room
            TSpriteDrawing drawing{id,    sprite->Name, object->HotSpot, drawn,
                                   shown, false,        false,           {}};
            if (THitBox* box = room->FindHitBox(object->HotSpot)) {
                drawing.HasBox = true;
                drawing.Disabled = box->Disabled;
                drawing.Bounds = box->Bounds;
            }
            drawings.push_back(drawing);
        }
    }
    return drawings;
}

void ReleaseSprites(TXB7Library& Library, std::vector<TMarkedSprite>& Sprites) {
    for (auto& sprite : Sprites) Release(Library, sprite);
}

TEST_F(HotSpotArtTest, HotSpotsCoverTheSpritesAndFrameSetsDrawnForThem) {
    std::vector<TMarkedSprite> sprites;
    const auto drawings = SpriteDrawings(*World, library, sprites);
    ASSERT_FALSE(sprites.empty()) << "no sprite marks its objects";
    std::set<std::pair<std::string, std::string>> found;
    for (size_t i = 0; i < drawings.size(); ++i) {
        const TSpriteDrawing& d = drawings[i];
        SCOPED_TRACE(d.Room + ": " + d.Sprite + " drawn for hot spot " + d.HotSpot);
        found.insert({d.Sprite, d.HotSpot});
        if (!d.HasBox) {
            ADD_FAILURE() << "the sprite marks an object for a hot spot the room lacks";
            continue;
        }
        if (d.Shown) {
            EXPECT_FALSE(d.Disabled) << "drawn while its hot spot is disabled";
        }
        EXPECT_TRUE(Covers(d.Bounds, d.Drawn))
            << "hot spot " << Text(d.Bounds) << " leaves out part of the object at "
            << Text(d.Drawn);
        for (size_t j = 0; j < i; ++j) {
            const TSpriteDrawing& other = drawings[j];
            if (other.Room != d.Room || other.HotSpot == d.HotSpot || !other.HasBox ||
                !Meet(d.Drawn, other.Drawn, kNeighbourGap))
                continue;
            EXPECT_TRUE(Meet(d.Bounds, other.Bounds))
                << "a gap lies between it and the hot spot of its neighbour " << other.HotSpot;
        }
    }
    for (const auto& sprite : sprites)
        for (const auto& object : sprite.Objects)
            EXPECT_TRUE(found.count({sprite.Name, object.HotSpot}))
                << sprite.Name << " marks an object for " << object.HotSpot
                << " that no room draws";
    ReleaseSprites(library, sprites);
}

// The room-script boxes that take the player to another room (at least once the room lets
// them): doors, gates, paths, the cab, the tunnel's mouth and the trapdoor.
bool LeadsAway(const TRoom& Room, const TRoomScriptBox& Box) {
    static const std::set<std::pair<std::string, std::string>> kWaysOut{
        // room (empty: any room), box
        {"CAVE", "TUNNEL"},
        {"BOTTOM", "DOOR"},
        {"CELLAR_ENTRANCE", "DOOR"},
        {"ELEVATOR", "DOOR"},
        {"", "TRAP"},
        {"HOLE", "MAZE"},
        {"CABSTAND", "CAB"},
        {"DRAWBRIDGE", "BRIDGE"},
        {"GREAT_HALL1", "DOOR"},
        {"GREAT_HALL2", "DOOR"},
        {"MUSIC", "DOOR"},
        {"MUSIC", "HALL"},
        {"", "AHEAD"},
        {"12DAYS", "EXIT"},
        {"", "PLATFORM1"},
        {"", "PLATFORM2"},
    };
    return kWaysOut.count({Room.ID, Box.ID}) || kWaysOut.count({"", Box.ID});
}

// A go, access or return box, or a room-script box that leads away.
bool IsWayOut(const TRoom& Room, const THitBox& Box) {
    const auto* script = dynamic_cast<const TRoomScriptBox*>(&Box);
    const bool wayOut =
        dynamic_cast<const TGoBox*>(&Box) || dynamic_cast<const TReturnBox*>(&Box) ||
        (script && !dynamic_cast<const TControlBox*>(&Box) && LeadsAway(Room, *script));
    // In flight the sleigh is steered by the part of the sky clicked, the North Star among its
    // stars; the sky is the way there (the roof the flight ends on is marked and checked with
    // the sprites).
    const bool steering = dynamic_cast<const TSkyRoom*>(&Room) && Box.ID.size() == 1;
    return wayOut && !steering;
}

// Every way out of every room, a go, access or return box or a room-script box that leads away,
// is drawn where it lies, so a child sees where to click: its room's picture marks the drawing
// for it, or the room draws a sprite or frame set that marks it.
TEST_F(HotSpotArtTest, EveryWayOutIsDrawn) {
    const auto sources = PictureSources();
    std::vector<TMarkedSprite> sprites;
    std::set<std::pair<std::string, std::string>> marked;  // room, hot spot
    for (const auto& d : SpriteDrawings(*World, library, sprites))
        marked.insert({d.Room, d.HotSpot});
    ReleaseSprites(library, sprites);
    int waysOut = 0;
    for (const bool light : {false, true}) {
        // The lantern lights the ways of the dark rooms.
        World->SetLight(light);
        for (const auto& id : RoomIDs(*World)) {
            TRoom* room = World->FindRoom(id);
            // The ways out open, and the picture is chosen, as the player comes in.
            World->GoRoom(id);
            if (World->CurrentRoom != room) continue;
            if (const std::string* source = SourceOf(sources, *room))
                for (const auto& object : DrawnObjects(*source))
                    marked.insert({id, object.HotSpot});
            for (TQemNode* b = room->HitBoxes.Head; b; b = b->Next) {
                auto* box = static_cast<THitBox*>(b);
                if (!IsWayOut(*room, *box) || box->Disabled) continue;
                ++waysOut;
                EXPECT_TRUE(marked.count({id, box->ID}))
                    << id << ": way out " << box->ID << " at " << Text(box->Bounds)
                    << " has no marked drawing" << (light ? " in the light" : "");
            }
        }
    }
    EXPECT_GT(waysOut, 0);
}

// The least number of pixels a way out's mark paints in its room's picture: a child finds a mark
// of this size at a glance (the smallest ways out that read well, the tunnels' arrow back and the
// title page's game button, paint over 300).
constexpr size_t kLeastWayOutMark = 300;
// The least run of pixels along the view's edge of a mark that reaches the edge: a door or a bar
// that stands on the edge meets it along a side, where a mark cut by the edge meets it with a
// point.
constexpr int kLeastEdgeRun = 8;

// How many of Mask's pixels lie in the two outermost rows or columns on each side of the view:
// left, top, right, bottom.
std::array<int, 4> EdgePixels(const std::vector<QPoint>& Mask) {
    std::array<int, 4> counts{};
    for (const QPoint& p : Mask) {
        counts[0] += p.x() < 2;
        counts[1] += p.y() < 2;
        counts[2] += p.x() >= TWorld::kViewWidth - 2;
        counts[3] += p.y() >= TWorld::kViewHeight - 2;
    }
    return counts;
}

// Every way out that a room's picture marks is drawn big enough to see at a glance and whole
// inside the view: a mark that reaches the view's edge runs along it, no point of it cut off.
TEST_F(HotSpotArtTest, WayOutMarksAreWholeAndEasyToSee) {
    const auto sources = PictureSources();
    int judged = 0;
    for (const auto& id : RoomIDs(*World)) {
        TRoom* room = World->FindRoom(id);
        World->GoRoom(id);
        const std::string* source = SourceOf(sources, *room);
        if (!source) continue;
        for (const auto& object : DrawnObjects(*source)) {
            THitBox* box = room->FindHitBox(object.HotSpot);
            if (!box || !IsWayOut(*room, *box)) continue;
            ++judged;
            SCOPED_TRACE(id + " in " + *source + ": way out " + object.HotSpot);
            EXPECT_GE(object.Mask.size(), kLeastWayOutMark) << "its mark is too small to see";
            const auto edges = EdgePixels(object.Mask);
            for (int side = 0; side < 4; ++side)
                EXPECT_TRUE(edges[side] == 0 || edges[side] >= kLeastEdgeRun)
                    << "its mark at " << Text(object.Pixels) << " is cut by the view's "
                    << std::array{"left", "top", "right", "bottom"}[side] << " edge";
        }
    }
    EXPECT_GT(judged, 0);
}

// The pictures drawn with see-through pixels over a room's own picture, held in the library with
// their pixels as built, so that all but one marked object can be taken out of the view a while.
class TOverlayPictures {
  public:
    TOverlayPictures(TWorld& World, TXB7Library& Library) : Library(Library) {
        const auto roomPictures = RoomPictures(World);
        for (const auto& [name, image] : ArtImages()) {
            if (!image.Transparent || roomPictures.count(name)) continue;
            THeld held{{name, {}}, {}};
            if (!Hold(Library, held.Picture)) continue;
            TXB7ImageData& data = *held.Picture.Data;
            for (int32_t y = 0; y < data.Height; ++y)
                held.Pixels.insert(held.Pixels.end(), data.StartLine(0, y),
                                   data.StartLine(0, y) + data.Width);
            Held.push_back(std::move(held));
        }
    }
    ~TOverlayPictures() {
        for (auto& held : Held) Release(Library, held.Picture);
    }

    // Every overlay see-through, or as built.
    void Clear(bool Cleared) {
        for (auto& held : Held) {
            TXB7ImageData& data = *held.Picture.Data;
            for (int32_t y = 0; y < data.Height; ++y) {
                uint8_t* line = data.StartLine(0, y);
                if (Cleared)
                    std::memset(line, data.TransparentColor(), data.Width);
                else
                    std::memcpy(line, &held.Pixels[size_t(y) * data.Width], data.Width);
            }
        }
    }

    // While the overlays are cleared: puts Object of the picture Name back as built, or clears
    // it again.
    void Show(const std::string& Name, const TDrawnObject& Object, bool Shown) {
        for (auto& held : Held) {
            if (held.Picture.Name != Name) continue;
            TXB7ImageData& data = *held.Picture.Data;
            for (const QPoint& p : Object.Mask)
                *data.StartLine(p.x(), p.y()) =
                    Shown ? held.Pixels[size_t(p.y()) * data.Width + p.x()]
                          : uint8_t(data.TransparentColor());
        }
    }

  private:
    struct THeld {
        TMarkedSprite Picture;
        std::vector<uint8_t> Pixels;
    };
    TXB7Library& Library;
    std::vector<THeld> Held;
};

// The least share of a way out's drawing that must show in the view as the room draws it: what
// the room draws after it (a root, a crystal, a sign) may hide only a small part.
constexpr double kShownShare = 0.75;

// Every enabled way out shows in the view as the room draws it, all its layers composed: of one
// of the objects marked for it, at least kShownShare of what the room draws shows, against that
// object drawn with no other overlay. A tunnel cell is judged in every facing, with the trap shut
// and open and in both frames of its animations.
TEST_F(HotSpotArtTest, EveryEnabledWayOutShowsInTheViewAsDrawn) {
    auto sprites = MarkedSprites(*World, library);
    TOverlayPictures overlays(*World, library);
    const auto sources = PictureSources();
    World->SetLight(true);
    int judged = 0;
    for (const auto& id : RoomIDs(*World)) {
        TRoom* room = World->FindRoom(id);
        if (!EnterShowingAll(*World, *room)) continue;
        TXB7ImageData& view = *World->WorkData;
        // The room's own picture, when it marks objects.
        TMarkedSprite own;
        if (const std::string* source = SourceOf(sources, *room))
            own = TMarkedSprite{*room->PicName, DrawnObjects(*source)};
        const bool ownHeld = !own.Objects.empty() && Hold(library, own);
        std::vector<TMarkedSprite*> marked;
        if (ownHeld) marked.push_back(&own);
        for (auto& sprite : sprites) marked.push_back(&sprite);

        auto judge = [&](const std::string& State) {
            std::vector<std::pair<THitBox*, TMarks>> waysOut;  // with the objects marked for each
            for (TQemNode* b = room->HitBoxes.Head; b; b = b->Next) {
                auto* box = static_cast<THitBox*>(b);
                if (!IsWayOut(*room, *box) || box->Disabled) continue;
                waysOut.push_back({box, {}});
                for (TMarkedSprite* sprite : marked)
                    for (const auto& object : sprite->Objects)
                        if (object.HotSpot == box->ID)
                            waysOut.back().second.push_back({sprite, &object});
            }
            std::vector<std::vector<size_t>> shown;
            for (const auto& [box, objects] : waysOut) {
                shown.emplace_back();
                for (const auto& mark : objects)
                    shown.back().push_back(ChangedByMarks(*room, view, {mark}).size());
            }
            overlays.Clear(true);
            for (size_t w = 0; w < waysOut.size(); ++w) {
                const auto& [box, objects] = waysOut[w];
                double best = -1;
                for (size_t o = 0; o < objects.size(); ++o) {
                    const auto& [sprite, object] = objects[o];
                    overlays.Show(sprite->Name, *object, true);
                    const size_t drawn = ChangedByMarks(*room, view, {objects[o]}).size();
                    overlays.Show(sprite->Name, *object, false);
                    if (drawn > 0) best = std::max(best, double(shown[w][o]) / double(drawn));
                }
                ++judged;
                EXPECT_GE(best, kShownShare)
                    << id << " " << State << ": way out " << box->ID << " at " << Text(box->Bounds)
                    << (best < 0
                            ? " draws none of its marked objects"
                            : " shows only this share of its drawing: " + std::to_string(best));
            }
            overlays.Clear(false);
        };
        judge("as entered");
        if (auto* tunnel = dynamic_cast<TTunnelRoom*>(room)) {
            const bool trap = tunnel->HasFeature(42);
            for (uint8_t facing = 0; facing < 4; ++facing)
                for (const bool open : {false, true})
                    for (const uint8_t phase : {0, 1}) {
                        if (open && !trap) continue;
                        tunnel->Facing = facing;
                        tunnel->TrapOpen = open;
                        tunnel->FastPhase = tunnel->SlowPhase = phase;
                        tunnel->ComputeVisible();
                        tunnel->UpdateHotSpots();
                        judge("facing " + std::to_string(facing) + (open ? ", trap open" : "") +
                              ", frame " + std::to_string(phase));
                    }
        }
        if (ownHeld) Release(library, own);
    }
    EXPECT_GT(judged, 0);
    ReleaseSprites(library, sprites);
}

}  // namespace
