/*
 * Runs the fishing booth: the player takes a ball and throws it at a fish risen to its middle
 * position. Once the last ball has hit, prizes derived from the hits appear on the shelf to be
 * taken. State sits in 1-based arrays with index 0 unused: balls taken, the fish each throw hit,
 * each shelf place's prize and taken mark, and fish positions that only the timer moves. Each
 * change ends with UpdateHotSpots, which enables the B, F, W and P boxes from that state. The draw
 * methods paint only while the room is shown, and ball, hit and prize state is saved while fish
 * state restarts at rest after a load.
 */
#include "content/garden_fair/fish_room.h"

#include <cstdio>
#include <set>
#include <vector>

#include "content/items.h"
#include "core/qem_lib.h"
#include "core/qem_list.h"
#include "core/util.h"
#include "engine/image_access.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

// Indexed from 1 with a blank entry 0, matching the room's 1-based arrays.
constexpr TPoint kBallPos[4] = {{}, {45, 282}, {60, 286}, {77, 284}};
// Ball i: the cell while it waits on the counter, and the empty place once it is taken.
constexpr TRect kBallCell[4][2] = {{},
                                   {{38, 74, 52, 88}, {52, 74, 66, 88}},
                                   {{66, 74, 80, 87}, {80, 74, 94, 87}},
                                   {{38, 88, 54, 101}, {54, 88, 70, 101}}};
constexpr TPoint kHitPos[4] = {{}, {375, 273}, {406, 273}, {437, 273}};
constexpr int32_t kHitCell = 27;
constexpr TPoint kFishPoint[10] = {{},        {354, 68}, {347, 158}, {170, 48},  {199, 175},
                                   {296, 44}, {110, 67}, {231, 45},  {142, 165}, {289, 170}};
constexpr int32_t kFishWidth = 45;
constexpr int32_t kFishHeight = 57;
// Prize kind p is drawn with its top at kPrizeTop[p] and the size of kPrizeCell[p].
constexpr int32_t kPrizeTop[11] = {0, 263, 255, 278, 271, 262, 258, 255, 289, 281, 281};
constexpr TRect kPrizeCell[11] = {{},
                                  {29, 109, 51, 147},
                                  {0, 109, 29, 156},
                                  {0, 156, 42, 189},
                                  {21, 46, 49, 77},
                                  {0, 0, 31, 42},
                                  {0, 42, 21, 81},
                                  {31, 0, 50, 46},
                                  {0, 215, 44, 228},
                                  {0, 189, 53, 215},
                                  {0, 81, 56, 109}};
constexpr TPoint kMarkPos[11] = {{},        {22, 46},   {18, 156},  {20, 212},
                                 {459, 56}, {467, 109}, {475, 162}, {473, 216},
                                 {66, 26},  {421, 27},  {20, 100}};
// Prize-slot mark k: unlit, lit.
constexpr TRect kMarkCell[11][2] = {{},
                                    {{0, 27, 22, 65}, {22, 27, 44, 65}},
                                    {{44, 27, 73, 74}, {73, 27, 102, 74}},
                                    {{102, 27, 135, 69}, {135, 27, 168, 69}},
                                    {{168, 27, 196, 58}, {196, 27, 224, 58}},
                                    {{102, 69, 133, 111}, {133, 69, 164, 111}},
                                    {{224, 27, 245, 67}, {224, 67, 245, 107}},
                                    {{0, 65, 19, 111}, {19, 65, 38, 111}},
                                    {{245, 44, 266, 88}, {245, 0, 266, 44}},
                                    {{266, 53, 292, 106}, {266, 0, 292, 53}},
                                    {{168, 58, 196, 114}, {196, 58, 224, 114}}};
constexpr int32_t kShelfLeft = 60;
constexpr int32_t kShelfGap = 20;
constexpr uint16_t kPrizeTexts = 1679;  // + the prize: what the player does with it

constexpr int kHitSound = 62;
constexpr int kMissSound = 63;
constexpr int kWinSound = 64;

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

TXB7ImageData* Surface(const std::unique_ptr<THotImage>& Image) {
    return Image ? Image->Image() : nullptr;
}

// Formats a box name such as P05 or W2 into an 8-character buffer; snprintf cuts anything longer.
std::string Numbered(const char* Format, int N) {
    char name[8];
    std::snprintf(name, sizeof name, Format, N);
    return name;
}

// Where a prize of kind P stands on the shelf with its left edge at X.
TRect PrizeRect(int32_t X, uint8_t P) {
    const TRect& cell = kPrizeCell[P];
    // Example: kind 1 at x 60 is 22 by 38 pixels, giving {60, 263, 82, 301}.
    return TRect{X, kPrizeTop[P], X + cell.Right - cell.Left,
                 kPrizeTop[P] + cell.Bottom - cell.Top};
}

// The shelf lays the prizes out from the left: the left edge of the place after the one at X
// that holds a prize of kind P (0 or another number: none).
int32_t NextPlaceLeft(int32_t X, uint8_t P) {
    const bool prize = P >= 1 && P <= TFishRoom::kPrizeKinds;
    // An empty place still takes the gap: kind 1 at 60 gives 102, no prize at 60 gives 80.
    return (prize ? PrizeRect(X, P).Right : X) + kShelfGap;
}

// Every rectangle that DrawPrizes can give the box over the prize on place Place, where each
// place before it holds a prize of any kind or none.
std::vector<TRect> PrizeBoxRects(int Place) {
    // Grows the set of possible left edges place by place, each earlier place taking kinds 0
    // through kPrizeKinds; place 2 starts at 80, 102 or another kind's edge, and the set drops
    // repeats.
    std::set<int32_t> lefts{kShelfLeft};
    for (int i = 1; i < Place; ++i) {
        std::set<int32_t> next;
        for (int32_t x : lefts)
            for (uint8_t p = 0; p <= TFishRoom::kPrizeKinds; ++p) next.insert(NextPlaceLeft(x, p));
        lefts = std::move(next);
    }
    std::vector<TRect> rects;
    for (int32_t x : lefts)
        for (uint8_t p = 1; p <= TFishRoom::kPrizeKinds; ++p) rects.push_back(PrizeRect(x, p));
    return rects;
}

uint8_t ReadByte(platform::Stream& Stream) {
    uint8_t b = 0;
    Stream.ReadBuffer(&b, 1);
    return b;
}

int DigitOf(const std::string& Sender) {
    // The sender's second character, e.g. 7 for F7 or 2 for B2.
    return TextToInt(Sender.substr(1, 1));
}

}  // namespace

TFishRoom::~TFishRoom() {
    ReleaseGraphics(true);
}

int TFishRoom::BallsTaken() const {
    int n = 0;
    // Includes the ball in hand, since taking a ball marks it used at once.
    for (int i = 1; i <= kBalls; ++i) n += BallUsed[i];
    return n;
}

void TFishRoom::ResetBooth() {
    CurrentBall = 0;
    // FishFrom is left as is; it is set again before a fish rises.
    for (int j = 1; j <= kFish; ++j) FishPos[j] = 0;
    for (int i = 1; i <= kBalls; ++i) {
        BallUsed[i] = false;
        Hits[i] = 0;
    }
    for (int i = 1; i <= kPlaces; ++i) {
        Prize[i] = 0;
        PrizeTaken[i] = false;
    }
}

void TFishRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    TXB7Library* library = &GameLibrary();
    // Graphics are loaded from the game library on every entry and freed by ReleaseGraphics.
    Gfx1 = std::make_unique<THotImage>("fishgfx1", library);
    Gfx2 = std::make_unique<THotImage>("fishgfx2", library);
    FishImage = std::make_unique<THotImage>("fairfish", library);
    // Coming back from the utility room keeps the booth as it was; every other entry starts a
    // fresh game.
    if (!(World && World->HasFlag(wfFromUtilityRoom))) ResetBooth();
    // A ball still in hand turns ball-toss mode back on, which Leave cleared.
    if (CurrentBall != 0 && World) World->SetFlag(wfBallTossMode);
    StartTimer(kAnimateTimer, 5);
    UpdateHotSpots();
    if (World && World->HasFlag(wfJigsawSolved)) HintNumber = 0;
}

void TFishRoom::Leave(const std::string& ToRoomID) {
    if (World) World->ClearFlag(wfBallTossMode);
    TRoom::Leave(ToRoomID);
}

void TFishRoom::ReleaseGraphics(bool Destroying) {
    Gfx1.reset();
    Gfx2.reset();
    FishImage.reset();
    TRoom::ReleaseGraphics(Destroying);
}

void TFishRoom::UpdateHotSpots() {
    for (int k = 1; k <= kPrizeKinds; ++k) {
        bool offered = false;
        for (int i = 1; i <= kPlaces; ++i) offered |= Prize[i] == k;
        // A prize-kind box is enabled only while no shelf place holds that kind.
        HitBoxes.GetBox(Numbered("P%.2d", k))->SetEnabled(!offered);
    }
    for (int i = 1; i <= kBalls; ++i)
        HitBoxes.GetBox(Numbered("B%d", i))->SetEnabled(CurrentBall == 0 && !BallUsed[i]);
    for (int i = 1; i <= kPlaces; ++i)
        HitBoxes.GetBox(Numbered("W%d", i))->SetEnabled(Prize[i] != 0 && !PrizeTaken[i]);
    for (int j = 1; j <= kFish; ++j)
        HitBoxes.GetBox(Numbered("F%d", j))->SetEnabled(CurrentBall != 0 && FishPos[j] == 1);
}

void TFishRoom::AwardPrizes() {
    const int a = Hits[1], b = Hits[2], c = Hits[3];
    // Nothing is given until all three throws have hit, each hit holding a fish number.
    if (a == 0 || b == 0 || c == 0) return;
    const bool codeHit = World && World->HasFlag(wfJigsawSolved) &&
                         81 * (a - 1) + 9 * (b - 1) + (c - 1) == World->FishCode;
    if (codeHit) {
        if (World->HasFlag(wfShoehornWon)) {
            // Once the shoehorn is won, a code hit fills every place with a random kind instead.
            for (int i = 1; i <= kPlaces; ++i) Prize[i] = uint8_t(1 + Random(9));
        } else {
            Prize[1] = kShoehorn;
        }
        return;
    }
    int count = 1;
    // Each matching pair adds a prize: hits 2, 2, 5 give kind 2 and (2 + 4) % 9 + 1 = 7; hits 3,
    // 3, 3 give kinds 3, 1 and 1.
    if (a == b || b == c) ++count;
    if (a == c) ++count;
    Prize[1] = uint8_t(a);
    if (count > 1) Prize[2] = uint8_t((a + 2 * b) % 9 + 1);
    if (count > 2) Prize[3] = uint8_t((a + 2 * b + 3 * c) % 9 + 1);
}

void TFishRoom::Throw(const std::string& Sender) {
    const bool shown = HasFlag(rfShown);
    // A sender of F and one digit is a hit on that fish; anything else is a miss.
    if (Sender.size() == 2 && Sender[0] == 'F') {
        const int count = BallsTaken();
        PlaySound(kHitSound);
        // The n-th ball taken records its hit in Hits[n]; BallsTaken includes the ball just
        // thrown.
        if (count >= 1 && count <= kBalls) Hits[count] = uint8_t(DigitOf(Sender));
        if (shown) DrawHits(Work());
        if (World) World->Say("Good shot!");
        if (count == kBalls) {
            PlaySound(kWinSound);
            AwardPrizes();
            if (shown) DrawPrizes(Work());
            if (World) World->Say("You're a winner!");
        }
    } else {
        // A missed ball is put back on the counter to be taken and thrown again.
        if (CurrentBall >= 1 && CurrentBall <= kBalls) BallUsed[CurrentBall] = false;
        PlaySound(kMissSound);
        if (shown) DrawBalls(Work());
        if (World) World->Say("You missed - try that ball again.");
    }
    // Hands are empty after any throw, hit or miss.
    CurrentBall = 0;
    UpdateHotSpots();
}

void TFishRoom::TakePrize(int J) {
    if (J < 1 || J > kPlaces) return;
    const uint8_t prize = Prize[J];
    if (World) World->Say(LoadStr(uint16_t(kPrizeTexts + prize)));
    PrizeTaken[J] = true;
    // The shoehorn item is made and clicked, and wfShoehornWon changes what a later code hit gives
    // (see AwardPrizes).
    if (prize == kShoehorn) {
        auto shoehorn =
            std::make_unique<TShoehorn>("", "SHOEHORN", "shoehorn", TRect{0, 0, 16, 69});
        if (World) {
            shoehorn.release()->Click();
            World->SetFlag(wfShoehornWon);
        }
    }
    // Redraws the place: DrawPrizes skips taken prizes, so it shows empty while its shelf mark
    // stays lit.
    if (Work()) RedrawRect(Work(), HitBoxes.GetBox(Numbered("W%d", J))->Bounds);
    UpdateHotSpots();
}

void TFishRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "BALLTOSS") {
        // Ball-toss mode ends before the throw is scored.
        if (World) World->ClearFlag(wfBallTossMode);
        Throw(Sender);
    } else if (Script == "BALL") {
        const int n = DigitOf(Sender);
        if (n < 1 || n > kBalls) return;
        CurrentBall = uint8_t(n);
        BallUsed[n] = true;
        if (World) World->SetFlag(wfBallTossMode);
        if (HasFlag(rfShown)) DrawBalls(Work());
        UpdateHotSpots();
    } else if (Script == "WONPRIZE") {
        TakePrize(DigitOf(Sender));
    } else if (Sender != "ANIMATE") {
        TRoom::RunScript(Script, Sender);
    } else {
        const bool shown = HasFlag(rfShown);
        for (int j = 1; j <= kFish; ++j) {
            if (FishPos[j] == 1) {
                // A fish in the middle goes on to the other end: from 0 it reaches 2, from 2 it
                // reaches 0.
                FishPos[j] = uint8_t(2 - FishFrom[j]);
            } else if (Random(100) > 70) {
                FishFrom[j] = FishPos[j];
                FishPos[j] = 1;
            } else {
                // Unmoved fish are not redrawn.
                continue;
            }
            if (shown) DrawFish(Work(), j);
        }
        StartTimer(kAnimateTimer, 6);
        // The F boxes follow the fish on every tick.
        UpdateHotSpots();
    }
}

void TFishRoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    // Read in the order SaveState writes: the ball in hand, then used and hit per ball, then taken
    // and prize per place.
    CurrentBall = ReadByte(Stream);
    for (int i = 1; i <= kBalls; ++i) {
        BallUsed[i] = ReadByte(Stream) != 0;
        Hits[i] = ReadByte(Stream);
    }
    for (int i = 1; i <= kPlaces; ++i) {
        PrizeTaken[i] = ReadByte(Stream) != 0;
        Prize[i] = ReadByte(Stream);
    }
}

void TFishRoom::GameLoaded() {
    // Fish positions are not saved; after a load every fish starts at position 0.
    for (int j = 1; j <= kFish; ++j) FishFrom[j] = FishPos[j] = 0;
}

void TFishRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    TQemNode::WriteByte(Stream, CurrentBall);
    for (int i = 1; i <= kBalls; ++i) {
        TQemNode::WriteByte(Stream, BallUsed[i] ? 1 : 0);
        TQemNode::WriteByte(Stream, Hits[i]);
    }
    for (int i = 1; i <= kPlaces; ++i) {
        TQemNode::WriteByte(Stream, PrizeTaken[i] ? 1 : 0);
        TQemNode::WriteByte(Stream, Prize[i]);
    }
}

void TFishRoom::DrawFish(TXB7ImageData* Target, int J) {
    TXB7ImageData* fish = Surface(FishImage);
    if (!Target || !fish) return;
    const int32_t p = FishPos[J];
    Target->CopyRect(
        kFishPoint[J], *fish,
        TRect{kFishWidth * p, kFishHeight * (J - 1), kFishWidth * p + kFishWidth, kFishHeight * J});
}

void TFishRoom::DrawBalls(TXB7ImageData* Target) {
    TXB7ImageData* gfx = Surface(Gfx1);
    if (!Target || !gfx) return;
    for (int i = 1; i <= kBalls; ++i)
        Target->CopyRect(kBallPos[i], *gfx, kBallCell[i][BallUsed[i]]);
}

void TFishRoom::DrawHits(TXB7ImageData* Target) {
    TXB7ImageData* gfx = Surface(Gfx1);
    if (!Target || !gfx) return;
    for (int i = 1; i <= kBalls; ++i) {
        const int32_t n = Hits[i];
        if (n == 0) continue;
        // Hit cells sit in a row at the top of Gfx1, 27 pixels each: hit 4 uses {81, 0, 108, 27}.
        Target->CopyRect(kHitPos[i], *gfx, TRect{(n - 1) * kHitCell, 0, n * kHitCell, kHitCell});
    }
}

void TFishRoom::DrawPrizes(TXB7ImageData* Target) {
    TXB7ImageData* gfx1 = Surface(Gfx1);
    TXB7ImageData* gfx2 = Surface(Gfx2);
    if (!Target || !gfx1 || !gfx2) return;
    // A mark is lit while its kind stands on the shelf, taken or not.
    bool lit[kPrizeKinds + 1] = {};
    int32_t x = kShelfLeft;
    for (int i = 1; i <= kPlaces; ++i) {
        const uint8_t p = Prize[i];
        if (p >= 1 && p <= kPrizeKinds) {
            lit[p] = true;
            if (!PrizeTaken[i]) Target->CopyRect(TPoint{x, kPrizeTop[p]}, *gfx2, kPrizeCell[p]);
            // The W box moves with its prize, so its bounds depend on the places before it.
            HitBoxes.GetBox(Numbered("W%d", i))->Bounds = PrizeRect(x, p);
        }
        // Every place advances x, empty ones by the gap alone.
        x = NextPlaceLeft(x, p);
    }
    for (int k = 1; k <= kPrizeKinds; ++k)
        Target->CopyRect(kMarkPos[k], *gfx1, kMarkCell[k][lit[k]]);
}

void TFishRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    for (int j = 1; j <= kFish; ++j) DrawFish(Target, j);
    DrawBalls(Target);
    DrawPrizes(Target);
    DrawHits(Target);
}

void RegisterFishRoomClass() {
    RegisterRoomType("FISH", [](const std::string& ID) { return std::make_unique<TFishRoom>(ID); });
}

void TFishRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes(TWorldCheck::Numbered("P%.2d", 1, kPrizeKinds))
        .Boxes(TWorldCheck::Numbered("B%d", 1, kBalls))
        .Boxes(TWorldCheck::Numbered("W%d", 1, kPlaces))
        .Boxes(TWorldCheck::Numbered("F%d", 1, kFish))
        .Changes(TWorldCheck::Numbered("P%.2d", 1, kPrizeKinds))
        .Changes(TWorldCheck::Numbered("B%d", 1, kBalls))
        .Changes(TWorldCheck::Numbered("W%d", 1, kPlaces))
        .Changes(TWorldCheck::Numbered("F%d", 1, kFish));
    // Each W box may take any rectangle DrawPrizes can place it at.
    for (int i = 1; i <= kPlaces; ++i) Check.ChangesBounds(Numbered("W%d", i), PrizeBoxRects(i));
    // A ball in hand is a taken one, a hit names a fish, a shelf place holds a prize or none.
    Check.Within(CurrentBall, 0, kBalls, "the ball in hand");
    if (CurrentBall >= 1 && CurrentBall <= kBalls && !BallUsed[CurrentBall])
        Check.Fault("the ball in hand is not taken");
    for (int i = 1; i <= kBalls; ++i)
        Check.Within(Hits[i], 0, kFish, "the fish hit by throw " + std::to_string(i));
    for (int i = 1; i <= kPlaces; ++i)
        Check.Within(Prize[i], 0, kPrizeKinds, "the prize on place " + std::to_string(i));
}

void CheckFishCode(TWorldCheck& Check) {
    // The code AwardPrizes compares against the base-9 hits.
    Check.Within(Check.World.FishCode, 0, TFishRoom::kFishCodes - 1, "the fishing code");
}
