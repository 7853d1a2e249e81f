/*
 * Runs the castle's two portcullis rooms and its drawbridge room. In TPCRoom, a lever pull that
 * changes whether every lever matches its code digit starts a delayed open or close. AnimateGate
 * then moves the portcullis over kMotionMs, redrawing it and enabling GATE once it is passable.
 * TOutGateRoom has a fixed code; TInGateRoom takes its code from birds shuffled onto perches,
 * which it draws around the gate. TBridgeRoom lowers its bridge after the bugle script and then
 * opens a door into GREAT_HALL1. Each room saves its state, rebuilds unsaved state in GameLoaded,
 * and lists in Needs what a world check must find.
 */
#include "content/castle/castle_gates.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/load_save.h"
#include "core/qem_lib.h"
#include "engine/image_access.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"
#include "platform/tick_count.h"

namespace {

// A lever's hit box has this size, with its top left at the position of that lever's frame set
// (see LeverBox).
constexpr int32_t kLeverBoxWidth = 9;
constexpr int32_t kLeverBoxHeight = 64;
constexpr int kLeverSound = 46;
constexpr int kGateSound = 45;
constexpr int kBirdSound = 47;

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

int32_t NowMs() {
    return int32_t(platform::GetTickCount());
}

std::string LeverID(int I) {
    return "L" + std::to_string(I);
}

// The rooms behind the castle door, which lead out again only through it.
constexpr std::string_view kCastleRooms[] = {"GREAT_HALL1", "GREAT_HALL2", "UTILITY",
                                             "YULETREE",    "MUSIC",       "12DAYS",
                                             "JIGSAW",      "GARDEN",      "SHED"};

bool InCastle(const TRoom& Room) {
    return std::find(std::begin(kCastleRooms), std::end(kCastleRooms), Room.ID) !=
           std::end(kCastleRooms);
}

// Returns the first room of type T in the world's room list, or null; CastleNeeds uses it to find
// each gate room.
template <class T>
const T* FindRoomOf(const TWorld& World) {
    for (const TQemNode* node = World.Rooms.Head; node; node = node->Next)
        if (const auto* room = dynamic_cast<const T*>(node)) return room;
    return nullptr;
}

// The way into the castle: the drawbridge's door opens for the holder of the castle pass once the
// bugle, taken out of the sack, has lowered the bridge; both are kept. The player past a gate
// walked through it open, and every entry into a gate shuts it, so the gates behind the player
// stand open until the player comes back to them.
void CastleNeeds(TWorldCheck& Check) {
    const TWorld& world = Check.World;
    Check.EnteredOnlyWith(InCastle, world.HasFlag(wfCastlePassWon) && world.HasFlag(wfBugleTaken),
                          "the castle door opens only with the castle pass and the bugle");
    const TOutGateRoom* outer = FindRoomOf<TOutGateRoom>(world);
    const TInGateRoom* inner = FindRoomOf<TInGateRoom>(world);
    const auto pastInner = [](const TRoom& Room) {
        return dynamic_cast<const TBridgeRoom*>(&Room) || InCastle(Room);
    };
    // pastOuter covers the inner gate room and everything past the inner gate, so entering any of
    // them needs the outer gate open. A world without that gate room sets no condition.
    const auto pastOuter = [&pastInner](const TRoom& Room) {
        return dynamic_cast<const TInGateRoom*>(&Room) || pastInner(Room);
    };
    Check.EnteredOnlyWith(pastOuter, !outer || outer->GateOpen,
                          "the outer gate it lies behind is shut", true);
    Check.EnteredOnlyWith(pastInner, !inner || inner->GateOpen,
                          "the inner gate it lies behind is shut", true);
}

}  // namespace

// --- TPCRoom ---

TPCRoom::TPCRoom(std::string_view ID) : TRoom(ID) {}

TPCRoom::~TPCRoom() {
    ReleaseGraphics(true);
}

void TPCRoom::DrawGate(TXB7ImageData*) {}

// Splits N into decimal digits, with the last digit in the last slot and zeros in front. For
// example, 1202 fills the last four slots with 1, 2, 0, 2; any digits beyond kLevers are dropped.
void TPCRoom::CodeDigits(int32_t N, uint8_t (&Digits)[kLevers]) {
    for (int i = kLevers - 1; i >= 0; --i) {
        Digits[i] = uint8_t(N % 10);
        N /= 10;
    }
}

void TPCRoom::SetCode(int32_t N) {
    CodeDigits(N, Code);
}

// Compares digit by digit, so CodeIs(0) asks whether every code digit is zero.
bool TPCRoom::CodeIs(int32_t N) const {
    uint8_t digits[kLevers];
    CodeDigits(N, digits);
    return std::equal(std::begin(Code), std::end(Code), std::begin(digits));
}

bool TPCRoom::LeversMatch() const {
    return std::equal(std::begin(Lever), std::end(Lever), std::begin(Code));
}

void TPCRoom::SetLever(int I, uint8_t V) {
    PrevLever[I - 1] = Lever[I - 1];
    Lever[I - 1] = V;
    FrameSets.FindOrRaise(LeverID(I))->SetFrameMaybeDraw(Work(), 2 - V, HasFlag(rfShown));
}

std::unique_ptr<TRoomScriptBox> TPCRoom::LeverBox(int I) const {
    const TPoint pos = FrameSets.FindOrRaise(LeverID(I))->Pos;
    auto box = std::make_unique<TRoomScriptBox>(
        LeverID(I), TRect{pos.X, pos.Y, pos.X + kLeverBoxWidth, pos.Y + kLeverBoxHeight});
    box->SetScriptName("PCLEVER");
    box->SetCursor(crAction);
    return box;
}

void TPCRoom::BuildLeverBoxes() {
    // The boxes are made only when L1 is missing, so a second entry, or a loaded room that already
    // has them, adds no second set.
    if (!FindHitBox("L1"))
        for (int i = 1; i <= kLevers; ++i) HitBoxes.Add(LeverBox(i).release());
    LeversBuilt = true;
}

void TPCRoom::PullLever(int I) {
    // A lever swings 2, 1, 0, 1, 2, ...; one resting at 1 that does not know where it came from
    // (after a load) goes on as if it came from 0.
    const uint8_t at = Lever[I - 1];
    // Trace: a lever at 2 goes to 1 (from 2), then 0, then 1 (from 0), then 2; a lever at 0 goes
    // to 1.
    uint8_t next = 1;
    if (at == 1) next = PrevLever[I - 1] == 2 ? 0 : 2;
    const bool matched = LeversMatch();
    SetLever(I, next);
    PlaySoundNow(kLeverSound);
    // Only a change in the match moves the gate. All four timers are stopped so that a pending
    // open or close, or a motion under way, ends before the new timer starts with a delay of 3.
    if (LeversMatch() == matched) return;
    StopTimer(kOpenTimer);
    StopTimer(kCloseTimer);
    StopTimer(kRiseTimer);
    StopTimer(kDropTimer);
    StartTimer(LeversMatch() ? kOpenTimer : kCloseTimer, 3);
}

void TPCRoom::AnimateGate(bool Opening) {
    // elapsed stops at kMotionMs, so the percent ends at 100 when opening and 0 when closing, and
    // halfway through the time both give 50. The step timer is restarted until the full time has
    // passed, and then the looping gate sound stops.
    const int32_t elapsed = std::min(kMotionMs, NowMs() - MotionStartMs);
    GatePercent = int16_t(elapsed * 100 / kMotionMs);
    if (!Opening) GatePercent = int16_t(100 - GatePercent);
    GateOpen = GatePercent >= kPassablePercent;
    DrawGate(Work());
    HitBoxes.GetBox("GATE")->SetEnabled(GateOpen);
    if (elapsed < kMotionMs)
        StartTimer(Opening ? kRiseTimer : kDropTimer, 1);
    else
        StopLoopingSounds();
}

void TPCRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "PCLEVER") {
        // The lever number is the sender's second character read as a digit. A shorter sender
        // gives 0, and any number outside 1..kLevers is ignored.
        const int i = Sender.size() >= 2 ? Sender[1] - '0' : 0;
        if (i >= 1 && i <= kLevers) PullLever(i);
    } else if (Script.empty() && Sender == "OPEN") {
        // Back-dating the start lets a motion resume from where the gate stands. At 40 percent,
        // opening counts as 40 percent of kMotionMs already gone and closing as 60 percent, so
        // AnimateGate next computes 40 either way.
        MotionStartMs = NowMs() - GatePercent * kMotionMs / 100;
        StartTimer(kRiseTimer, 1);
        PlayLoop(kGateSound);
        HintNumber = 0;
    } else if (Script.empty() && Sender == "CLOSE") {
        MotionStartMs = NowMs() - (100 - GatePercent) * kMotionMs / 100;
        StartTimer(kDropTimer, 1);
        PlayLoop(kGateSound);
    } else if (Script == "ANIM" && (Sender == "1" || Sender == "2")) {
        AnimateGate(Sender == "1");
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

// Reads in the same order SaveState writes: each lever's position and code digit interleaved, then
// the percent and the two flags. PrevLever is not in the file.
void TPCRoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    for (int i = 0; i < kLevers; ++i) {
        ReadByte(Stream, Lever[i]);
        ReadByte(Stream, Code[i]);
    }
    ReadSmallInt(Stream, GatePercent);
    ReadBool(Stream, GateOpen);
    ReadBool(Stream, LeversBuilt);
}

void TPCRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    for (int i = 0; i < kLevers; ++i) {
        WriteByte(Stream, Lever[i]);
        WriteByte(Stream, Code[i]);
    }
    WriteSmallInt(Stream, GatePercent);
    WriteBool(Stream, GateOpen);
    WriteBool(Stream, LeversBuilt);
}

void TPCRoom::GameLoaded() {
    // Where a lever came from is not saved: one resting in the middle swings on as if it came
    // from 0 (PullLever).
    std::copy(std::begin(Lever), std::end(Lever), std::begin(PrevLever));
}

// Any entry without wfFromUtilityRoom starts the puzzle afresh, with every lever at 2 and the
// portcullis shut. With that flag the state stays, and a gate that is not where its levers send it
// (say, matching levers at 60 percent) gets its open or close timer again.
void TPCRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    if (!World || !World->HasFlag(wfFromUtilityRoom)) {
        BuildLeverBoxes();
        for (int i = 1; i <= kLevers; ++i) SetLever(i, 2);
        HitBoxes.GetBox("GATE")->SetEnabled(false);
        GatePercent = 0;
        GateOpen = false;
    } else if (LeversMatch() ? GatePercent != 100 : GatePercent != 0) {
        // A gate caught moving, or about to move (its delay after the last pull cut off),
        // goes on to where the levers send it.
        StartTimer(LeversMatch() ? kOpenTimer : kCloseTimer, 5);
    }
}

void TPCRoom::Leave(const std::string& ToRoomID) {
    const THitBox* gate = FindHitBox("GATE");
    const TRoom* to = World ? World->FindRoom(ToRoomID) : nullptr;
    // The gate sound plays on leaving with the GATE box enabled, unless the next room has
    // rfUtility.
    if (gate && !gate->Disabled && !(to && to->HasFlag(rfUtility))) PlaySound(kGateSound);
    TRoom::Leave(ToRoomID);
}

void TPCRoom::ReleaseGraphics(bool Destroying) {
    GateImage.reset();
    TRoom::ReleaseGraphics(Destroying);
}

// --- TOutGateRoom ---

TOutGateRoom::TOutGateRoom(std::string_view ID) : TPCRoom(ID) {
    SetCode(kCode);
}

void TOutGateRoom::Enter(const std::string& FromRoomID) {
    TPCRoom::Enter(FromRoomID);
    GateImage = std::make_unique<THotImage>("outgtgfx", &GameLibrary());
}

void TOutGateRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    DrawGate(Target);
}

// The art holds three panels, each 197 pixels wide: the back, the portcullis and the front, drawn
// in that order. The portcullis is lifted by GatePercent * 190 / 100 pixels, which is 95 at 50
// percent.
void TOutGateRoom::DrawGate(TXB7ImageData* Target) {
    TXB7ImageData* art = GateImage ? GateImage->Image() : nullptr;
    if (!Target || !art) return;
    Target->CopyRect(TPoint{116, 0}, *art, TRect{0, 0, 197, 283});
    Target->CopyRect(TPoint{116, -(GatePercent * 190 / 100)}, *art, TRect{197, 0, 394, 283});
    Target->CopyRect(TPoint{116, 0}, *art, TRect{394, 0, 591, 283});
}

// --- TInGateRoom ---

const TPoint TInGateRoom::kPerchPoints[kPerches] = {
    {3, 276},   {51, 274},  {99, 274},  {147, 276}, {198, 258}, {227, 211},
    {275, 194}, {324, 205}, {350, 258}, {399, 279}, {449, 280},
};

const uint8_t TInGateRoom::kBirdDigits[kBirds] = {1, 1, 2, 2, 0, 0};

namespace {

// The gateway of the inner gate, where the portcullis moves: left edges 186..403, above the
// bottom edge of "ingtgfx".
constexpr int32_t kGatewayLeft = 186;
constexpr int32_t kGatewayRight = 403;
constexpr int32_t kInGateArtBottom = 276;

}  // namespace

TInGateRoom::TInGateRoom(std::string_view ID) : TPCRoom(ID) {}

TInGateRoom::~TInGateRoom() {
    ReleaseGraphics(true);
}

TRect TInGateRoom::BirdCell(int I, int P) {
    const int32_t left = (I - 1) * kBirdWidth;
    const int32_t top = P * kBirdHeight;
    return TRect{left, top, left + kBirdWidth, top + kBirdHeight};
}

TRect TInGateRoom::PerchRect(int I) const {
    const TPoint p = kPerchPoints[BirdPerch[I - 1] - 1];
    return TRect{p.X, p.Y, p.X + kBirdWidth, p.Y + kBirdHeight};
}

void TInGateRoom::PlaceBirds() {
    uint8_t perches[kPerches];
    for (int k = 0; k < kPerches; ++k) perches[k] = uint8_t(k + 1);
    // Shuffles the perch numbers by swapping each slot, from the end, with the one Random(k)
    // picks. The birds take the first entries, so while Random(k) stays below k no two birds share
    // a perch.
    for (int k = kPerches; k >= 2; --k) std::swap(perches[k - 1], perches[Random(k)]);
    for (int i = 0; i < kBirds; ++i) BirdPerch[i] = perches[i];
    SetCode(BirdCode());
}

// Reads the birds in perch order, each adding its digit. With perches 5, 2, 9, 1, 7, 3 for birds 1
// to 6, the digits come out as 2, 1, 0, 1, 0, 2, giving 210102. A leading 0 drops out of the
// number but comes back as a padded zero in CodeDigits.
int32_t TInGateRoom::BirdCode() const {
    int32_t code = 0;
    for (int perch = 1; perch <= kPerches; ++perch)
        for (int i = 0; i < kBirds; ++i)
            if (BirdPerch[i] == perch) code = code * 10 + kBirdDigits[i];
    return code;
}

void TInGateRoom::BuildBirdLayer(TXB7ImageData* Target) {
    if (!Target) return;
    TXB7Library& library = GameLibrary();
    THotImage birds("birds", &library);
    TXB7ImageData* sprites = birds.Image();
    if (!sprites) return;
    std::unique_ptr<THotImage> layer =
        THotImage::CreateBlankFrom(sprites->Width, sprites->Height, &library);
    TXB7ImageData* data = layer->Image();
    if (!data) return;
    const uint8_t key = sprites->TransparentIndex;
    data->FillRect(data->GetBounds(), key);
    data->SetTransparency(key, true);
    // For each pose row and bird, the cell first takes the target's pixels under that bird's
    // perch; the sprites are then copied over the whole layer. The loop leaves every pose at 0.
    for (int p = 1; p >= 0; --p)
        for (int i = 1; i <= kBirds; ++i) {
            BirdPose[i - 1] = uint8_t(p);
            const TRect cell = BirdCell(i, p);
            TRect from = PerchRect(i);
            // For a perch inside the gateway and above the art's bottom edge, only the rows below
            // that edge are copied, at their offset in the cell; a perch wholly above the edge is
            // skipped. A bird taller than 18 rows at perch {198, 258} skips 18 rows and copies
            // from row 276.
            if (from.Left >= kGatewayLeft && from.Left <= kGatewayRight &&
                from.Top < kInGateArtBottom) {
                if (from.Bottom <= kInGateArtBottom) continue;
                const int32_t skip = kInGateArtBottom - from.Top;
                from.Top = kInGateArtBottom;
                data->CopyRect(TPoint{cell.Left, cell.Top + skip}, *Target, from);
            } else {
                data->CopyRect(TPoint{cell.Left, cell.Top}, *Target, from);
            }
        }
    data->CopyRect(TPoint{0, 0}, *sprites, sprites->GetBounds());
    data->ClearDamage();
    BirdLayer = std::move(layer);
}

void TInGateRoom::DrawBirds(TXB7ImageData* Target, bool High) {
    TXB7ImageData* layer = BirdLayer ? BirdLayer->Image() : nullptr;
    if (!Target || !layer) return;
    for (int i = 1; i <= kBirds; ++i) {
        if (IsHighPerch(BirdPerch[i - 1]) != High) continue;
        const TRect at = PerchRect(i);
        Target->CopyRect(TPoint{at.Left, at.Top}, *layer, BirdCell(i, BirdPose[i - 1]));
    }
}

void TInGateRoom::DrawGate(TXB7ImageData* Target) {
    TXB7ImageData* art = GateImage ? GateImage->Image() : nullptr;
    if (!Target || !art) return;
    Target->CopyRect(TPoint{186, 0}, *art, TRect{0, 0, 218, 276});
    // High-perch birds are drawn between the back art and the portcullis, which covers them as it
    // comes down; DrawOverlay draws the low ones before the gate.
    DrawBirds(Target, true);
    Target->CopyRect(TPoint{186, -(GatePercent * 217 / 100)}, *art, TRect{218, 0, 436, 276});
}

void TInGateRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    // The layer is made once, from the target as drawn so far, and made again after
    // ReleaseGraphics drops it.
    if (!BirdLayer) BuildBirdLayer(Target);
    DrawBirds(Target, false);
    DrawGate(Target);
}

void TInGateRoom::Enter(const std::string& FromRoomID) {
    TPCRoom::Enter(FromRoomID);
    GateImage = std::make_unique<THotImage>("ingtgfx", &GameLibrary());
    // A fresh visit reshuffles the birds, and with them the code, after TPCRoom::Enter has already
    // reset the levers.
    if (!World || !World->HasFlag(wfFromUtilityRoom)) PlaceBirds();
    for (uint8_t& t : BirdTimer) t = uint8_t(Random(25) + 5);
    StartTimer(kAnimateTimer, 3);
    StartTimer(kSoundTimer, Random(20) + 4);
}

void TInGateRoom::AnimateBirds() {
    for (int i = 0; i < kBirds; ++i) {
        if (BirdTimer[i] > 0) --BirdTimer[i];
        if (BirdTimer[i] != 0) continue;
        BirdPose[i] = uint8_t(1 - BirdPose[i]);
        // Pose 0 holds for Random(30) + 5 animation steps and pose 1 for Random(5) + 2.
        BirdTimer[i] = uint8_t(BirdPose[i] == 0 ? Random(30) + 5 : Random(5) + 2);
        if (TXB7ImageData* work = Work()) RedrawOverlayRect(work, PerchRect(i + 1));
    }
}

void TInGateRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script.empty() && Sender == "ANIMATE") {
        // Birds move only while the world is idle, but the timer keeps running either way.
        if (World && World->HasFlag(wfIdle)) AnimateBirds();
        StartTimer(kAnimateTimer, 1);
    } else if (Script.empty() && Sender == "SOUND") {
        PlaySound(kBirdSound);
        StartTimer(kSoundTimer, Random(40) + 20);
    } else {
        TPCRoom::RunScript(Script, Sender);
    }
}

void TInGateRoom::LoadState(platform::Stream& Stream) {
    TPCRoom::LoadState(Stream);
    // Only the perches are saved; the poses are set when the layer is built and the timers on
    // entry.
    for (uint8_t& perch : BirdPerch) ReadByte(Stream, perch);
}

void TInGateRoom::SaveState(platform::Stream& Stream) {
    TPCRoom::SaveState(Stream);
    for (uint8_t perch : BirdPerch) WriteByte(Stream, perch);
}

void TInGateRoom::ReleaseGraphics(bool Destroying) {
    BirdLayer.reset();
    TPCRoom::ReleaseGraphics(Destroying);
}

// --- TBridgeRoom ---

TBridgeRoom::TBridgeRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "brdg_gfx";
}

void TBridgeRoom::UpdateBridgeBox() {
    THitBox* box = HitBoxes.GetBox("BRIDGE");
    // Enabled from bsDown onward in the enum's order, and only once the castle pass is won. The
    // action cursor marks the shut door and the go cursor the open one.
    box->SetEnabled(BridgeState >= bsDown && World && World->HasFlag(wfCastlePassWon));
    box->SetCursor(BridgeState == bsDown ? crAction : crGo);
}

void TBridgeRoom::DrawBridge(TXB7ImageData* Target) {
    if (!Target || !GfxData || BridgeState == bsUp) return;
    // The half-lowered bridge is the top band of the art and the lowered bridge the band below it;
    // the open-door picture goes over the lowered bridge.
    if (BridgeState == bsHalf)
        Target->CopyRect(TPoint{128, 17}, *GfxData, TRect{0, 0, 365, 267});
    else
        Target->CopyRect(TPoint{128, 17}, *GfxData, TRect{0, 267, 365, 534});
    if (BridgeState == bsDoorOpen) {
        THotImage door("cdooropn", &GameLibrary());
        if (TXB7ImageData* data = door.Image())
            Target->CopyRect(TPoint{249, 30}, *data, data->GetBounds());
    }
}

void TBridgeRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "LOWER_DRAWBRIDGE") {
        // Only a raised bridge answers the bugle, but the room's hint is cleared every time.
        if (BridgeState == bsUp) {
            RestartTimer(kLowerTimer, 5);
            BugleHeard = true;
        }
        HintNumber = 0;
    } else if (Script == "ANIM" && (Sender == "1" || Sender == "2")) {
        BridgeState = Sender == "1" ? bsHalf : bsDown;
        BugleHeard = false;
        DrawBridge(Work());
        if (BridgeState == bsHalf) {
            StartTimer(kDownTimer, 5);
        } else {
            UpdateBridgeBox();
        }
    } else if (Script == "BRIDGE") {
        // The box is enabled only from bsDown on, so a click on a lowered bridge opens the door,
        // and a click on the open door goes into the great hall.
        if (BridgeState == bsDown) {
            BridgeState = bsDoorOpen;
            DrawBridge(Work());
            UpdateBridgeBox();
        } else if (World) {
            World->GoRoom("GREAT_HALL1");
        }
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TBridgeRoom::GameLoaded() {
    // Only the bugle brings the bridge down, and it takes the room's hint; the door's box then
    // shows the action cursor while the bridge is down and the door shut, and leads in, enabled
    // with the go cursor, once the door stands open.
    const THitBox* door = FindHitBox("BRIDGE");
    // The bridge's state is not saved, so it is read back from the box. A hint not yet taken means
    // up; the action cursor means down; an enabled box with the pass won means the door is open.
    // Anything else, a half-lowered bridge included, becomes up.
    BridgeState = bsUp;
    if (door && HintNumber == 0) {
        if (door->Cursor == crAction)
            BridgeState = bsDown;
        else if (!door->Disabled && World && World->HasFlag(wfCastlePassWon))
            BridgeState = bsDoorOpen;
    }
    BugleHeard = false;
}

void TBridgeRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // As in TPCRoom::Enter, only a return with wfFromUtilityRoom keeps the bridge's state.
    if (!World || !World->HasFlag(wfFromUtilityRoom)) {
        BridgeState = bsUp;
        BugleHeard = false;
    } else if (BridgeState == bsHalf) {
        StartTimer(kDownTimer, 5);  // a bridge caught lowering comes down
    } else if (BugleHeard) {
        RestartTimer(kLowerTimer, 5);  // and one called down just before the visit starts to
    }
    UpdateBridgeBox();
}

void TBridgeRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawBridge(Target);
}

void RegisterCastleGatesClasses() {
    RegisterRoomType("OUTGATE",
                     [](const std::string& ID) { return std::make_unique<TOutGateRoom>(ID); });
    RegisterRoomType("INGATE",
                     [](const std::string& ID) { return std::make_unique<TInGateRoom>(ID); });
    RegisterRoomType("BRIDGE",
                     [](const std::string& ID) { return std::make_unique<TBridgeRoom>(ID); });
    RegisterWorldNeeds("castle", CastleNeeds);
}

void TPCRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"GATE"}).Changes({"GATE"});
    // If any lever box is present, or LeversBuilt is set, all of the lever boxes must be there.
    bool anyLeverBox = LeversBuilt;
    for (int i = 1; i <= kLevers; ++i) {
        Check.FrameSets({LeverID(i)});
        anyLeverBox |= FindHitBox(LeverID(i)) != nullptr;
    }
    // What the levers and the portcullis can show: a lever stands at 0, 1 or 2 and shows the
    // frame 2 - position, a code digit is one a lever can match, the portcullis is raised 0 to
    // 100 percent and passable from 75 up.
    for (int i = 1; i <= kLevers; ++i) {
        const std::string lever = "lever " + std::to_string(i);
        Check.Within(Lever[i - 1], 0, 2, "the position of " + lever);
        Check.Within(Code[i - 1], 0, 2, "the code digit of " + lever);
        const auto* frames = dynamic_cast<const TFrameSet*>(FrameSets.Find(LeverID(i)));
        if (frames && Lever[i - 1] <= 2)
            Check.Within(frames->CurrentFrame, 2 - Lever[i - 1], 2 - Lever[i - 1],
                         "the frame of " + lever);
    }
    Check.Within(GatePercent, 0, 100, "the portcullis' opening");
    if (GateOpen != (GatePercent >= kPassablePercent))
        Check.Fault("the portcullis is " + std::string(GateOpen ? "" : "not ") + "passable at " +
                    std::to_string(GatePercent) + " percent");
    // The first visit makes the lever boxes over the levers, and they stay as made; the boxes
    // are not made again while "L1" is there, so once made, all six are there.
    for (int i = 1; i <= kLevers; ++i)
        if (FrameSets.Find(LeverID(i))) Check.Makes(*LeverBox(i));
    if (!anyLeverBox) return;
    for (int i = 1; i <= kLevers; ++i) Check.Box<TRoomScriptBox>(LeverID(i));
}

void TOutGateRoom::Needs(TWorldCheck& Check) const {
    TPCRoom::Needs(Check);
    if (!CodeIs(kCode)) Check.Fault("the gate's code is not its fixed code");
}

void TInGateRoom::Needs(TWorldCheck& Check) const {
    TPCRoom::Needs(Check);
    // Six birds on six different perches, and the code they show (none before the first visit).
    bool taken[kPerches + 1] = {};
    for (int i = 0; i < kBirds; ++i) {
        const uint8_t perch = BirdPerch[i];
        Check.Within(perch, 1, kPerches, "the perch of bird " + std::to_string(i + 1));
        // An out-of-range perch ends the check here, since it cannot be used to index taken.
        if (perch < 1 || perch > kPerches) return;
        if (taken[perch]) Check.Fault("two birds sit on perch " + std::to_string(perch));
        taken[perch] = true;
    }
    if (!CodeIs(0) && !CodeIs(BirdCode()))
        Check.Fault("the gate's code is not the one its birds show");
}

void TBridgeRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"BRIDGE"}).Changes({"BRIDGE"}).Rooms({"GREAT_HALL1"});
    Check.ChangesCursor({"BRIDGE"}, {crAction, crGo});
}
