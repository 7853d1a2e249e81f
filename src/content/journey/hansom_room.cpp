/*
 * Runs the cab ride as a timed scroll. On entry it loads the scene picture and caches its size and
 * the graphics sheet's size. Unless the world has the wfFromUtilityRoom flag, it also takes the
 * fare, locks the boots and puts the view at the scene's bottom-right corner. TICK moves the view
 * left and up until it reaches the left edge, and then DELAY sends the player to MOUNTAIN. ANIMATE
 * jolts the view up or down at random intervals. Each step redraws through DrawScene, which lays a
 * window of the scene under the sheet; only the scroll position is saved.
 */
#include "content/journey/hansom_room.h"

#include <algorithm>

#include "content/items.h"
#include "content/journey/mountain_room.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

// Null when there is no world; every drawing call below then returns at once.
TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

THansomRoom::THansomRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "hans_gfx";
}

THansomRoom::~THansomRoom() {
    ReleaseGraphics(true);
}

void THansomRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    Scene = std::make_unique<THotImage>("cabscene", &GameLibrary());
    TXB7ImageData* scene = Scene->Image();
    SceneW = scene ? scene->Width : 0;
    SceneH = scene ? scene->Height : 0;
    SheetW = GfxData ? GfxData->Width : 0;
    SheetH = GfxData ? GfxData->Height : 0;
    // The scroll start, fare and boot lock are all skipped under wfFromUtilityRoom, so coming back
    // that way neither charges again nor restarts the ride.
    if (!(World && World->HasFlag(wfFromUtilityRoom))) {
        // Start at the scene's far corner: a 600 by 400 scene under a 300 by 200 sheet starts at
        // (300, 200).
        ScrollX = int16_t(SceneW - SheetW);
        ScrollY = int16_t(SceneH - SheetH);
        if (World && World->Pack) {
            TStdPack& pack = *World->Pack;
            pack.SetDucats(int16_t(pack.Ducats - kFare));
            if (auto* boots = dynamic_cast<TThing*>(pack.Find("BOOTS")))
                boots->SetFlags(uint8_t(boots->Flags | TBoots::kFlagLocked));
        }
    }
    // The ride goes on from where a look at the puzzle paused it, jolt and all.
    if (!Resumes()) Bounce = 0;
    // TICK drives the scroll and ANIMATE the jolts; each reschedules itself from RunScript.
    StartTimer(kTickTimer, 3);
    StartTimer(kAnimateTimer, 5);
}

void THansomRoom::DrawScene(TXB7ImageData* Target) {
    TXB7ImageData* scene = Scene ? Scene->Image() : nullptr;
    if (!Target || !scene || !GfxData) return;
    // Animate can push Bounce past the edge by part of a step, so the sum is clamped to the scene.
    // A scene no taller than the sheet pins y at 0.
    const int32_t y = std::clamp<int32_t>(ScrollY + Bounce, 0, std::max(SceneH - SheetH, 0));
    Target->CopyRect(kWindowAt, *scene, TRect{ScrollX, y, ScrollX + SheetW, y + SheetH});
    // The sheet goes on top at the same point and frames the view.
    Target->CopyRect(kWindowAt, *GfxData, GfxData->GetBounds());
}

void THansomRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "TICK") {
        Tick();
    } else if (Sender == "ANIMATE") {
        Animate();
    } else if (Sender == "DELAY") {
        // The DELAY timer is started only once the scroll reaches the left edge, so this ends the
        // ride.
        if (World) World->GoRoom("MOUNTAIN");
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

// The view is drawn once the ride's step is made, and again with each jolt, so that the window
// always shows where the ride stands.
void THansomRoom::Tick() {
    // Floored at 0; at 0 the ride ends, and DELAY fires 8 later instead of another TICK.
    ScrollX = int16_t(std::max(ScrollX - kScrollStep, 0));
    if (ScrollX == 0)
        StartTimer(kDelayTimer, 8);
    else
        StartTimer(kTickTimer, 1);
    const int32_t span = SceneW - SheetW;
    // ScrollY is scaled by ScrollX / span, so it reaches 0 when ScrollX does. With span 300 and
    // ScrollY 200, a ScrollX of 294 gives 294 * 200 / 300 = 196. A zero or negative span leaves
    // ScrollY unchanged.
    const int32_t q = span > 0 ? int32_t(ScrollX) * ScrollY / span : ScrollY;
    if (q != ScrollY) {
        ScrollY = int16_t(q);
        // After ScrollY changes, Bounce is clamped so that ScrollY + Bounce stays between 0 and
        // the scene's lowest window top.
        const int32_t top = SceneH - SheetH;
        if (ScrollY + Bounce < 0) Bounce = int16_t(-ScrollY);
        if (ScrollY + Bounce > top) Bounce = int16_t(top - ScrollY);
    }
    if (HasFlag(rfShown)) DrawScene(Work());
}

void THansomRoom::Animate() {
    // The jolt size a also sets the wait before the next jolt, (5 - a) * 2: a = 4 waits 2, and a =
    // 1 waits 8.
    const int32_t a = 1 + Random(4);
    const int32_t y = ScrollY + Bounce;
    // Up or down at even odds; a jolt toward an edge the window already touches is dropped, not
    // reversed.
    if (Random(100) < 50) {
        if (y > 0) Bounce = int16_t(Bounce - a);
    } else if (y + SheetH < SceneH) {
        Bounce = int16_t(Bounce + a);
    }
    if (HasFlag(rfShown)) DrawScene(Work());
    StartTimer(kAnimateTimer, (5 - a) * 2);
}

void THansomRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    // Read in the order SaveState writes; Bounce is not stored.
    ReadSmallInt(Stream, ScrollX);
    ReadSmallInt(Stream, ScrollY);
}

void THansomRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteSmallInt(Stream, ScrollX);
    WriteSmallInt(Stream, ScrollY);
}

void THansomRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawScene(Target);
}

void THansomRoom::ReleaseGraphics(bool Destroying) {
    // The scene image is dropped before the base class releases the sheet.
    Scene.reset();
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

void THansomRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    (void)Above;
    // PastGate is false, so only the magic-item condition is checked.
    JourneyStackNeeds(Check, false);
}

void THansomRoom::Needs(TWorldCheck& Check) const {
    // DELAY sends the player to MOUNTAIN, so that room must exist.
    Check.Rooms({"MOUNTAIN"});
}
