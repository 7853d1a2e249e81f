/*
 * The train ride: each entry loads the landscape and the window frame, finds the frame's
 * see-through panes, starts the hum loop and three timers. The scroll timer speeds the landscape
 * up toward the world's TrainDirection. Once the delay timer or the EXIT sender clears Running, it
 * slows the landscape down again, and at standstill it goes to the world's TrainDestination. The
 * jolt timer moves the view up or down at random intervals. Each scroll tick redraws only the
 * panes, and DrawOverlay draws the whole view.
 */
#include "content/railway/train_room.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "content/railway/platform_room.h"
#include "core/qem_lib.h"
#include "engine/image_access.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

// Looped for the whole ride; Scroll stops it when the train halts.
constexpr int kHumSound = 35;

// The screen image that scroll ticks draw onto, or null without a world.
TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

TTrainRoom::TTrainRoom(std::string_view ID) : TRoom(ID) {}

TTrainRoom::~TTrainRoom() {
    // Drops both images before the base class releases the rest.
    ReleaseGraphics(true);
}

void TTrainRoom::Needs(TWorldCheck& Check) const {
    const TWorld& world = Check.World;
    // No destination means no ride has been set up, and the direction must then be 0.
    if (world.TrainDestination.empty()) {
        Check.Within(world.TrainDirection, 0, 0, "no train has been boarded, yet its direction is");
        return;
    }
    // A platform matches when its destination is the ride's and its Direction flag maps to
    // TrainDirection as 1 for true and 0 for false.
    for (const TQemNode* node = world.Rooms.Head; node; node = node->Next) {
        const auto* platform = dynamic_cast<const TPlatformRoom*>(node);
        if (platform && platform->Destination == world.TrainDestination &&
            world.TrainDirection == (platform->Direction ? 1 : 0))
            return;
    }
    Check.Fault("the train's destination \"" + world.TrainDestination + "\" and direction " +
                std::to_string(world.TrainDirection) + " are those of no platform");
}

void TTrainRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    (void)Above;
    if (Check.World.TrainDestination.empty())
        Check.Fault("is gone back to, but no platform has named where the ride ends");
}

void TTrainRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // The images are loaded on every entry because ReleaseGraphics drops them.
    ViewImage = std::make_unique<THotImage>("trn_view", &GameLibrary());
    WindowImage = std::make_unique<THotImage>("trn_wind", &GameLibrary());
    // Needs WindowImage already loaded.
    FindPanes();
    PlayLoop(kHumSound);
    StartTimer(kScrollTimer, 5);
    StartTimer(kJoltTimer, 10 + int32_t(Random(20)));
    // After 300 ticks the DELAY sender clears Running, which starts the slowdown.
    StartTimer(kDelayTimer, 300);
    // Coming back from the utility room keeps the ride where it was, unless a game load set
    // RideLoaded since then; the timers above restart either way.
    if (World && World->HasFlag(wfFromUtilityRoom) && !RideLoaded) return;
    RideLoaded = false;
    ScrollX = 0;
    TXB7ImageData* view = ViewImage->Image();
    TXB7ImageData* window = WindowImage->Image();
    // The vertical slack between view and window. With a view 400 high and a window 250 high,
    // ViewY starts somewhere in Random(150).
    const int32_t room = view && window ? view->Height - window->Height : 0;
    ViewY = room > 0 ? int32_t(Random(room)) : 0;
    // The first scroll tick adds a step before it tests for zero, so a ride starting at 0 does not
    // end at once.
    Speed = 0;
    Running = true;
}

void TTrainRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "ANIM" && Sender == "0") {
        Scroll();
    } else if (Script == "ANIM" && Sender == "1") {
        Jolt();
    } else if (Sender == "DELAY" || Sender == "EXIT") {
        Running = false;
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TTrainRoom::Scroll() {
    // A nonzero TrainDirection scrolls ScrollX upward, zero scrolls it downward.
    const int32_t toward = World && World->TrainDirection ? 1 : -1;
    // Speed changes by one per tick. Running, it climbs to kMaxSpeed (30) and holds there;
    // stopped, it falls back one per tick, so a stop from 30 takes 30 ticks.
    if (Running && std::abs(Speed) < kMaxSpeed)
        Speed += toward;
    else if (!Running && Speed != 0)
        Speed += Speed > 0 ? -1 : 1;
    if (Speed == 0) {
        StopLoopingSounds();
        // No timer is restarted here, so the scroll ends with the move to the destination.
        if (World) World->GoRoom(World->TrainDestination);
        return;
    }
    TXB7ImageData* view = ViewImage ? ViewImage->Image() : nullptr;
    const int32_t width = view ? view->Width : 0;
    ScrollX += Speed;
    // Wraps ScrollX back into the view. With width 1000, 1010 becomes 10. A value equal to width
    // stays, and DrawLandscape then takes everything from the view's start.
    if (width > 0) {
        if (ScrollX > width) ScrollX -= width;
        if (ScrollX < 0) ScrollX += width;
    }
    if (HasFlag(rfShown)) DrawPanes(Work());
    // One tick until the next step.
    StartTimer(kScrollTimer, 1);
}

void TTrainRoom::Jolt() {
    TXB7ImageData* view = ViewImage ? ViewImage->Image() : nullptr;
    TXB7ImageData* window = WindowImage ? WindowImage->Image() : nullptr;
    // Half the vertical slack. A view below the middle moves down by a random amount up to half,
    // otherwise up, so ViewY wanders around the middle.
    const int32_t half = view && window ? (view->Height - window->Height) / 2 : 0;
    if (half > 0) {
        if (ViewY < half)
            ViewY += int32_t(Random(half));
        else
            ViewY -= int32_t(Random(half));
    }
    StartTimer(kJoltTimer, 1 + int32_t(Random(15)));
}

// Rows of see-through runs, runs that go on unchanged from the row above making one rectangle.
void TTrainRoom::FindPanes() {
    Panes.clear();
    TXB7ImageData* window = WindowImage ? WindowImage->Image() : nullptr;
    // A frame without transparency has no panes, so DrawPanes draws nothing.
    if (!window || !window->Transparent) return;
    const uint8_t key = window->TransparentIndex;
    std::vector<size_t> open;  // indices into Panes of the rectangles that reach the row above
    for (int32_t y = 0; y < window->Height; ++y) {
        const uint8_t* row = window->StartLine(0, y);
        std::vector<size_t> reaching;
        for (int32_t x = 0; x < window->Width;) {
            if (row[x] != key) {
                ++x;
                continue;
            }
            const int32_t left = x;
            while (x < window->Width && row[x] == key) ++x;
            // Right is exclusive. A run that spans exactly the columns of a rectangle open from
            // the row above extends it downward, and any other run starts a new rectangle. Runs at
            // 10 to 20 on rows 3 to 5 become {10, 3, 20, 6}.
            size_t pane = Panes.size();
            for (size_t i : open)
                if (Panes[i].Left == left && Panes[i].Right == x) pane = i;
            if (pane == Panes.size())
                Panes.push_back(TRect{left, y, x, y + 1});
            else
                Panes[pane].Bottom = y + 1;
            reaching.push_back(pane);
        }
        // StartLine's row is released before the next row is taken.
        window->UnlockSegment(0, y);
        // Rectangles not reached in this row close, so a later run with the same span starts
        // afresh.
        open = std::move(reaching);
    }
}

void TTrainRoom::DrawLandscape(TXB7ImageData* Target, const TRect& Part) {
    TXB7ImageData* view = ViewImage ? ViewImage->Image() : nullptr;
    TXB7ImageData* window = WindowImage ? WindowImage->Image() : nullptr;
    if (!Target || !view || !window) return;
    // The window's columns 0 to w1 show the landscape from ScrollX, the rest its start.
    const int32_t ww = window->Width;
    // The columns that fit before the view runs out. With view width 1000, window 300 and ScrollX
    // 800, w1 is 200: columns 0 to 199 come from view x 800 to 999, and columns 200 to 299
    // (SourceX -200) from view x 0 to 99.
    const int32_t w1 = ScrollX + ww > view->Width ? view->Width - ScrollX : ww;
    const struct { int32_t From, To, SourceX; } pieces[] = {{0, w1, ScrollX}, {w1, ww, -w1}};
    for (const auto& piece : pieces) {
        // Each piece is clipped to Part, and a piece left empty is skipped.
        const int32_t from = std::max(piece.From, Part.Left);
        const int32_t to = std::min(piece.To, Part.Right);
        if (from >= to) continue;
        // Window co-ordinates become screen ones through kWindowX and kWindowY, and the source
        // rows are shifted by ViewY.
        Target->CopyRect(
            TPoint{kWindowX + from, kWindowY + Part.Top}, *view,
            TRect{from + piece.SourceX, ViewY + Part.Top, to + piece.SourceX, ViewY + Part.Bottom});
    }
}

void TTrainRoom::DrawView(TXB7ImageData* Target) {
    TXB7ImageData* view = ViewImage ? ViewImage->Image() : nullptr;
    TXB7ImageData* window = WindowImage ? WindowImage->Image() : nullptr;
    if (!Target || !view || !window) return;
    // The landscape goes down first so the frame lands on top of it.
    DrawLandscape(Target, window->GetBounds());
    Target->CopyRect(TPoint{kWindowX, kWindowY}, *window, window->GetBounds());
}

void TTrainRoom::DrawPanes(TXB7ImageData* Target) {
    for (const TRect& pane : Panes) DrawLandscape(Target, pane);
}

void TTrainRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    DrawView(Target);
}

void TTrainRoom::ReleaseGraphics(bool Destroying) {
    // Panes are kept; the next Enter rebuilds them by FindPanes.
    ViewImage.reset();
    WindowImage.reset();
    TRoom::ReleaseGraphics(Destroying);
}
