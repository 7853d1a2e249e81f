/*
 * Builds every scene of the sleigh flight from the room's ID. SKYn is a heading, SKYnL, SKYnR and
 * SKYnH are turns, and SNOWFIELDn is a landing; RUNWAY and take-off rooms are handled through
 * script and a room flag. On first entry, BuildScene gets the hot spots and entry text from the ID
 * through SceneBoxes, which Needs also runs to check each target room. Customize, fed by the world
 * script, sets the overlay pictures, the North Star's place, the take-off flag and the Big
 * Dipper's say boxes. DrawOverlay draws random and fixed stars around the North Star, then the
 * pictures and the foreground cell.
 */
#include "content/journey/sky_room.h"

#include <algorithm>
#include <vector>

#include "content/journey/mountain_room.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/cursor_codes.h"
#include "engine/format_text.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/music.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

// Played on entry unless PlaysFlightSong is overridden to return false.
constexpr int kFlightSong = 3;
constexpr uint16_t kHeadingText = 2160;
constexpr uint16_t kOffCourseText = 2161;
constexpr uint16_t kLandedText = 2162;
constexpr uint16_t kStuckText = 2163;  // 2164 to 2166: the ground of landing n
constexpr uint16_t kSkyTarget = 2167;
constexpr uint16_t kLeftTarget = 2168;
constexpr uint16_t kRightTarget = 2169;
constexpr uint16_t kHighTarget = 2170;
constexpr uint16_t kSnowfieldTarget = 2171;

// The star sprites of the sheet by size kind.
const TRect kStarCells[4] = {
    {91, 244, 97, 250}, {97, 244, 102, 249}, {102, 244, 106, 248}, {106, 244, 109, 247}};

// The fixed star map around the North Star: offsets from (X - 315, Y - 185) and size kinds.
struct TStar {
    // DX and DY are added to (X - 315, Y - 185). So the last entry, {315, 185, 0}, lands exactly
    // on the North Star, and it is the only star drawn with kind 0, the 6 by 6 cell.
    int16_t DX, DY;
    uint8_t Kind;
};
// Kinds 1 to 3 are the 5, 4 and 3 pixel cells.
const TStar kFixedStars[] = {
    {13, 215, 1},  {29, 189, 1},  {65, 165, 1},  {22, 382, 2},  {48, 424, 1},  {84, 407, 1},
    {133, 474, 2}, {249, 454, 1}, {188, 341, 1}, {208, 378, 1}, {271, 352, 1}, {301, 379, 1},
    {321, 318, 1}, {156, 220, 3}, {184, 231, 3}, {193, 246, 2}, {208, 269, 1}, {203, 285, 1},
    {232, 303, 3}, {242, 288, 3}, {199, 92, 1},  {207, 80, 2},  {252, 27, 1},  {293, 18, 1},
    {212, 147, 1}, {241, 137, 1}, {273, 110, 1}, {319, 73, 2},  {362, 36, 1},  {246, 186, 3},
    {244, 174, 2}, {260, 164, 1}, {265, 174, 1}, {282, 171, 1}, {300, 173, 1}, {316, 184, 3},
    {343, 141, 2}, {401, 93, 3},  {420, 96, 3},  {419, 119, 3}, {429, 134, 2}, {421, 152, 2},
    {512, 47, 3},  {622, 31, 2},  {619, 50, 3},  {520, 110, 3}, {558, 102, 1}, {497, 202, 3},
    {501, 213, 1}, {548, 178, 2}, {557, 238, 2}, {614, 244, 2}, {497, 307, 1}, {465, 347, 3},
    {507, 383, 1}, {586, 389, 2}, {575, 323, 2}, {315, 185, 0},
};

// The stars of the Big Dipper, from the North Star.
struct TDipperStar {
    const char* ID;
    // Offset from the North Star to the box's top-left corner; Customize step 5 makes a 10 by 10
    // say box there.
    TPoint Offset;
    // Picks the pointer-star text; set for D6 and D7.
    bool Pointer;
};
const TDipperStar kDipper[] = {
    {"D1", {-162, 32}, false}, {"D2", {-134, 43}, false}, {"D3", {-125, 58}, false},
    {"D4", {-110, 81}, false}, {"D5", {-115, 97}, false}, {"D6", {-86, 115}, true},
    {"D7", {-74, 100}, true},
};

// The go boxes of a scene: ID, rectangle, cursor, and the string of its target.
struct TSkyBox {
    const char* ID;
    TRect Rect;
    int16_t Cursor;
};
// Rows 0 to 3 serve a heading, 4 to 7 a left or right turn, and 8 to 10 a high scene; SceneBoxes
// picks the rows by kind. IDs repeat across groups but never within one.
const TSkyBox kSkyBoxes[] = {
    {"L", {0, 0, 240, 320}, crInLeft},      {"R", {272, 0, 512, 320}, crInRight},
    {"U", {0, 0, 512, 48}, crUp},           {"D", {0, 204, 512, 320}, crDown},
    {"L", {0, 0, 200, 320}, crInLeft},      {"R", {312, 0, 512, 320}, crInRight},
    {"U", {0, 0, 512, 48}, crUp},           {"D", {0, 204, 512, 320}, crDown},
    {"L", {0, 108, 150, 212}, crInLeft},    {"M", {176, 108, 326, 320}, crGo},
    {"R", {362, 108, 512, 320}, crInRight},
};

// The target string of box ID in a scene of Kind (0 to 3).
uint16_t TargetText(int Kind, char ID) {
    switch (ID) {
        case 'L':
            // In a left turn, L takes the right-turn string, and in a right turn it takes the sky
            // string; headings and high scenes keep the left string. So in SKY2L, L's target is
            // kRightTarget formatted with 2.
            return Kind == 1 ? kRightTarget : Kind == 2 ? kSkyTarget : kLeftTarget;
        case 'M':
            return kSkyTarget;
        case 'R':
            // Mirrors L: a left turn's R takes the sky string, and a right turn's R takes the left
            // string.
            return Kind == 1 ? kSkyTarget : Kind == 2 ? kLeftTarget : kRightTarget;
        case 'U':
            return kHighTarget;
        default:
            // D, and any other letter, leads to the landing string.
            return kSnowfieldTarget;
    }
}

bool StartsWith(const std::string& S, const char* Prefix) {
    // rfind from position 0 matches only at the start.
    return S.rfind(Prefix, 0) == 0;
}

int Digit(char C) {
    // -1 for anything but a digit, which SceneKind reads as no scene.
    return C >= '0' && C <= '9' ? C - '0' : -1;
}

}  // namespace

TSkyRoom::TSkyRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "sky_gfx";
    SetPicName("sky");
}

TSkyRoom::~TSkyRoom() {
    ReleaseGraphics(true);
}

void TSkyRoom::Customize(int16_t Step, const std::string& Text) {
    const std::string trimmed = TrimLeadingSpaces(Text);
    // Splits Text into its first word and the trimmed rest; with no space the rest is empty and
    // the whole text is the word.
    const size_t blank = trimmed.find(' ');
    const std::string word = trimmed.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : TrimSpaces(trimmed.substr(blank));
    switch (Step) {
        case 1:
            // Picture names are cut to 8 characters, and the rest gives the picture's y in the
            // view.
            Name1 = word.substr(0, 8);
            Y1 = int16_t(TextToInt(rest));
            return;
        case 2:
            Name2 = word.substr(0, 8);
            Y2 = int16_t(TextToInt(rest));
            return;
        case 3:
            // Step 3 takes "x y" of the North Star, which the stars and the dipper boxes hang
            // from; until then it sits at (2000, 2000).
            NorthStar = TPoint{TextToInt(word), TextToInt(rest)};
            return;
        case 4:
            SetFlag(kTakeOffFlag);
            return;
        case 5:
            // Must come after step 3, because the boxes take NorthStar as it is now. With the star
            // at (300, 100), D1 covers (138, 132) to (148, 142).
            for (const TDipperStar& star : kDipper) {
                const TPoint at{NorthStar.X + star.Offset.X, NorthStar.Y + star.Offset.Y};
                auto* box = new TSayBox(star.ID, TRect{at.X, at.Y, at.X + 10, at.Y + 10});
                box->SetText(star.Pointer ? "This is one of the pointer stars in the Big Dipper."
                                          : "This is a star in the Big Dipper.");
                HitBoxes.Add(box);
            }
            return;
        default:
            TAuxGfxRoom::Customize(Step, Text);
    }
}

TSkyRoom::TSceneKind TSkyRoom::SceneKind(const std::string& ID, int& N) {
    N = 0;
    if (StartsWith(ID, "SKY")) {
        // SKY needs a digit at index 3. N is set before the fifth character is checked, so SKY3Q
        // returns skNone with N = 3. Characters after the fifth, and after SNOWFIELD's digit, are
        // ignored.
        if (ID.size() < 4 || Digit(ID[3]) < 0) return skNone;
        N = Digit(ID[3]);
        if (ID.size() == 4) return skHeading;
        switch (ID[4]) {
            case 'L':
                return skLeft;
            case 'R':
                return skRight;
            case 'H':
                return skHigh;
            default:
                return skNone;
        }
    }
    if (StartsWith(ID, "SNOWFIELD")) {
        if (ID.size() < 10 || Digit(ID[9]) < 0) return skNone;
        N = Digit(ID[9]);
        return skSnowfield;
    }
    return skNone;
}

void TSkyRoom::BuildScene() {
    int n = 0;
    const TSceneKind kind = SceneKind(ID, n);
    if (kind == skNone) return;
    // A loaded game brings the scene's boxes back with the room; they are not added twice.
    SceneBoxes([this](std::unique_ptr<THitBox> Box) {
        if (!FindHitBox(Box->ID)) HitBoxes.Add(Box.release());
    });
    // A landing, a heading and any turn each get their own entry text.
    SetEntryText(LoadStr(kind == skSnowfield ? kLandedText
                         : kind == skHeading ? kHeadingText
                                             : kOffCourseText));
}

void TSkyRoom::SceneBoxes(const std::function<void(std::unique_ptr<THitBox>)>& Each) const {
    int n = 0;
    const TSceneKind kind = SceneKind(ID, n);
    if (kind == skNone) return;
    // A landing has no way on, only the say box A. Its text is kStuckText formatted with the
    // string numbered kStuckText + n.
    if (kind == skSnowfield) {
        auto box = std::make_unique<TSayBox>("A", TRect{158, 126, 331, 275});
        box->SetText(FormatStr(kStuckText, {LoadStr(uint16_t(kStuckText + n))}));
        Each(std::move(box));
        return;
    }
    auto goBox = [&Each](const char* BoxID, const TRect& Rect, int16_t Cursor,
                         const std::string& Target) {
        auto box = std::make_unique<TGoBox>(BoxID, Rect);
        box->SetCursor(Cursor);
        box->SetTarget(Target);
        Each(std::move(box));
    };
    const std::string number = std::to_string(n);
    // SKY2H is skHigh with n = 2, so rows 8 to 10 give L, M and R, each target formatted with "2".
    const int first = kind == skHeading ? 0 : kind == skHigh ? 8 : 4;
    const int last = kind == skHeading ? 3 : kind == skHigh ? 10 : 7;
    for (int row = first; row <= last; ++row) {
        const TSkyBox& info = kSkyBoxes[row];
        goBox(info.ID, info.Rect, info.Cursor, FormatStr(TargetText(kind, info.ID[0]), {number}));
    }
    // The heading's P box leads on. While n < 3 it sits around the North Star and leads to SKY(n +
    // 1), so SKY1 leads to SKY2; from SKY3 on, a fixed box leads HOME.
    if (kind == skHeading) {
        if (n < 3)
            goBox("P",
                  TRect{NorthStar.X - 10, NorthStar.Y - 10, NorthStar.X + 10, NorthStar.Y + 10},
                  crGo, "SKY" + std::to_string(n + 1));
        else
            goBox("P", TRect{87, 180, 209, 268}, crGo, "HOME");
    }
}

void TSkyRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // Built keeps the boxes from being added again on later entries; GameLoaded clears it.
    if (!Built) BuildScene();
    Built = true;
    if (PlaysFlightSong()) PlayMusic(kFlightSong);
    // The pictures are loaded on each entry and dropped by ReleaseGraphics.
    if (!Name1.empty()) Image1 = std::make_unique<THotImage>(Name1, &GameLibrary());
    if (!Name2.empty()) Image2 = std::make_unique<THotImage>(Name2, &GameLibrary());
    // Take-off scenes leave by themselves: the timer's ANIM with sender "1" arrives 5 later.
    if (HasFlag(kTakeOffFlag)) StartTimer(kTakeOffTimer, 5);
}

void TSkyRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "ANIM") {
        if (Sender != "1" || !World) return;
        PlaySound(kBellSound);
        // Goes to SKY plus the ID's last character, with 0 or an empty ID read as 1: TAKEOFF2 goes
        // to SKY2, and TAKEOFF0 to SKY1.
        char last = ID.empty() ? '1' : ID.back();
        if (last == '0') last = '1';
        World->GoRoom(std::string("SKY") + last);
    } else if (Script == "RING_BELL") {
        if (!World) return;
        int n = 0;
        // Only the runway and the landings answer the bell; other scenes ignore it.
        if (ID == "RUNWAY")
            World->GoRoom("TAKEOFF0");
        else if (SceneKind(ID, n) == skSnowfield)
            World->GoRoom("TAKEOFF" + std::to_string(n));
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TSkyRoom::DrawStar(TXB7ImageData* Target, int Kind, int32_t X, int32_t Y) {
    const TRect& cell = kStarCells[Kind];
    // Stars wholly right of, below, left of or above the view are skipped. GfxData is used
    // unchecked, so callers check it first.
    if (X >= TWorld::kViewWidth || Y >= TWorld::kViewHeight) return;
    if (X + (cell.Right - cell.Left) <= 0 || Y + (cell.Bottom - cell.Top) <= 0) return;
    Target->CopyRect(TPoint{X, Y}, *GfxData, cell);
}

int32_t TSkyRoom::RandomStars(TXB7ImageData* Target, const TRect& Rect) {
    // The rectangle is cut to whole 16-pixel cells by division. A rectangle 512 wide and 320 high
    // gives 32 by 20 cells and 640 / 20 = 32 tries.
    const int32_t col0 = Rect.Left / kCell;
    const int32_t row0 = Rect.Top / kCell;
    const int32_t cols = Rect.Right / kCell - col0;
    const int32_t rows = Rect.Bottom / kCell - row0;
    if (cols <= 0 || rows <= 0) return 0;
    std::vector<bool> marked(size_t(cols) * rows, false);
    const int32_t count = cols * rows / 20;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t col = RandomBetween(col0, col0 + cols - 1);
        const int32_t row = RandomBetween(row0, row0 + rows - 1);
        const size_t mark = size_t(row - row0) * cols + (col - col0);
        // A cell picked twice is skipped, so fewer stars than tries can appear.
        if (marked[mark]) continue;
        marked[mark] = true;
        const int32_t r = Random(57);
        // r below 13 gives the smallest kind, 3; r below 28 gives kind 2; anything else gives kind
        // 1.
        const int kind = r < 13 ? 3 : r < 28 ? 2 : 1;
        const int32_t dy = Random(11);
        const int32_t dx = Random(11);
        // The random draws happen even with no target or sheet; only the drawing is skipped.
        if (Target && GfxData) DrawStar(Target, kind, col * kCell + dx, row * kCell + dy);
    }
    return count;
}

void TSkyRoom::DrawStars(TXB7ImageData* Target) {
    const int32_t x = NorthStar.X;
    const int32_t y = NorthStar.Y;
    int32_t left = 0;
    int32_t right = TWorld::kViewWidth;
    // The fixed map spans x - 315 to x + 325 and y - 185 to y + 215, and random stars fill strips
    // outside it, afresh on each redraw. The left and right strips take the full height, so the
    // top and bottom bands span only between them. With the North Star at (400, 100), there is a
    // left strip from 0 to 85 and a bottom band from y 315 between x 85 and the view's right edge.
    if (x > 315) {
        left = std::min(x - 315, TWorld::kViewWidth);
        RandomStars(Target, TRect{0, 0, left, TWorld::kViewHeight});
    }
    if (x < 187) {
        right = std::max(x + 325, 0);
        RandomStars(Target, TRect{right, 0, TWorld::kViewWidth, TWorld::kViewHeight});
    }
    if (y > 185) RandomStars(Target, TRect{left, 0, right, std::min(y - 185, TWorld::kViewHeight)});
    if (y < 105) RandomStars(Target, TRect{left, std::max(y + 215, 0), right, TWorld::kViewHeight});
    if (!Target || !GfxData) return;
    for (const TStar& star : kFixedStars)
        DrawStar(Target, star.Kind, x - 315 + star.DX, y - 185 + star.DY);
}

void TSkyRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (!Target) return;
    // The order sets the layering: stars first, then picture 2, then picture 1, then the
    // foreground cell on top.
    DrawStars(Target);
    if (TXB7ImageData* image = Image2 ? Image2->Image() : nullptr)
        Target->CopyRect(TPoint{0, Y2}, *image, image->GetBounds());
    if (TXB7ImageData* image = Image1 ? Image1->Image() : nullptr)
        Target->CopyRect(TPoint{0, Y1}, *image, image->GetBounds());
    if (ShowForeground && GfxData) Target->CopyRect(kForegroundAt, *GfxData, kForegroundCell);
}

void TSkyRoom::ReleaseGraphics(bool Destroying) {
    Image1.reset();
    Image2.reset();
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

void TSkyRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    (void)Above;
    // PastGate is true, so a mountain gate that is still shut is also a fault.
    JourneyStackNeeds(Check, true);
}

void TSkyRoom::Needs(TWorldCheck& Check) const {
    // Runs the same box list as BuildScene: each go box's target must name a room, and each box
    // must be one the room can make.
    SceneBoxes([&Check](std::unique_ptr<THitBox> Box) {
        if (auto* go = dynamic_cast<const TGoBox*>(Box.get()))
            Check.Room(go->Target.value_or(""), "the flight leads to");
        Check.Makes(*Box);
    });
    int n = 0;
    // The bell and take-off jumps of RunScript must reach existing rooms, under the same ID rules.
    if (ID == "RUNWAY") Check.Rooms({"TAKEOFF0"});
    if (SceneKind(ID, n) == skSnowfield) Check.Room("TAKEOFF" + std::to_string(n), "");
    if (HasFlag(kTakeOffFlag))
        Check.Room(std::string("SKY") + (ID.empty() || ID.back() == '0' ? '1' : ID.back()), "");
}
