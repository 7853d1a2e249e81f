#include "content/items.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "content/castle/castle_gates.h"
#include "content/garden_fair/fair_room.h"
#include "content/puzzle/puzzle_room.h"
#include "content/shops/curio_room.h"
#include "content/shops/study_room.h"
#include "content/town/rat_maze.h"
#include "content/underground/translocation_device.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/recreate.h"
#include "core/util.h"
#include "engine/frame_set.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"

namespace {

constexpr uint8_t kAction = TThing::kFlagAction;
constexpr uint8_t kNeverScaled = TThing::kFlagNeverScaled;

constexpr uint8_t kLanternFrames = 2;  // dark, lit
constexpr uint8_t kSackFrames = 3;     // at rest, two wiggle poses

constexpr int16_t kCursorFileMode = 21;
constexpr uint8_t kWiggleTimer = 19;
constexpr uint16_t kNoRoomForCheese = 1780;

// The world's current room's ID, empty without one.
std::string RoomID() {
    TRoom* room = CurrentRoom();
    return room ? room->ID : std::string();
}

bool InRoom(std::string_view ID) {
    return RoomID() == ID;
}

void RunInRoom(const std::string& Script, const std::string& Sender) {
    if (TRoom* room = CurrentRoom()) room->RunScript(Script, Sender);
}

// The cursor of an item used in one room only: ACTION there, EXAMINE elsewhere (in the pack).
int16_t OneRoomCursor(TInvThing& Item, std::string_view Room, int32_t X, int32_t Y) {
    if (!Item.InPack()) return Item.TInvThing::GetCursor(X, Y);
    return InRoom(Room) ? crAction : crExamine;
}

// The common part of every item's constructor.
void SetUp(TInvThing& Item, uint8_t ClassID, const char* Description, uint8_t Flags,
           uint8_t Frames = 1) {
    Item.Kind = ClassID;
    if (Description) Item.SetDescription(Description);
    Item.SetFlags(Flags);
    Item.FrameCount = Frames;
}

// The frames an item of class ClassID has: those its constructor gives it.
uint8_t ItemFrames(uint8_t ClassID) {
    return ClassID == cidLantern ? kLanternFrames : ClassID == cidSantaSack ? kSackFrames : 1;
}

// What play makes of the carried items' own state: each keeps the frames of its class, the
// lantern shows the frame of its light, and the sack wiggles exactly while it holds the bar or
// the bugle, neither of which was taken out of it before.
void CarriedItemNeeds(TWorldCheck& Check) {
    const TWorld& world = Check.World;
    if (!world.Pack) return;
    for (const TQemNode* node = world.Pack->Head; node; node = node->Next) {
        const auto* item = dynamic_cast<const TInvThing*>(node);
        if (!item || item->Kind < cidKey || item->Kind > cidShoehorn) continue;
        const std::string what = "the carried \"" + item->ID + "\"";
        const uint8_t frames = ItemFrames(item->Kind);
        Check.Within(item->FrameCount, frames, frames, what + " has a frame count of");
        if (const auto* lantern = dynamic_cast<const TLantern*>(item)) {
            if (item->CurrentFrame != (lantern->Lit ? 1 : 0))
                Check.Fault(what + " shows the frame of the other state of its light");
        } else if (const auto* sack = dynamic_cast<const TSantaSack*>(item)) {
            if (sack->Wiggling != (sack->HasBar || sack->HasBugle))
                Check.Fault(what + (sack->Wiggling ? " wiggles holding nothing"
                                                   : " holds something but lies still"));
            if ((sack->HasBar && world.HasFlag(wfBarTaken)) ||
                (sack->HasBugle && world.HasFlag(wfBugleTaken)))
                Check.Fault(what + " holds again what was taken out of it");
        }
    }
}

// The things whose taking sets a story flag, and which nothing else gives; they stay in the pack.
struct TTakenThing {
    TWorldFlag Flag;
    const char* ID;
};
constexpr TTakenThing kTakenThings[] = {
    {wfBootsFound, "BOOTS"},    {wfBellFound, "BELL"},       {wfBugleTaken, "BUGLE"},
    {wfCastlePassWon, "CPASS"}, {wfShoehornWon, "SHOEHORN"}, {wfTunnelEvent, "RAILPASS"},
};

// Every carried thing that play makes, by its ID, and the class of the item made with that ID:
// the cheese balls are copies of one thing, the curios are the shop's letters (the midway's prize
// is the shop's clock).
struct TItemID {
    const char* ID;
    uint8_t Kind;
};
constexpr TItemID kItemIDs[] = {
    {"KEY", cidKey},           {"LANTERN", cidLantern},
    {"RAILPASS", cidRailPass}, {"SANTASACK", cidSantaSack},
    {"BAR", cidBar},           {"BUGLE", cidBugle},
    {"CHEESE", cidCheese},     {"FUSE", cidFuse},
    {"BOOTS", cidBoots},       {"FILE", cidFile},
    {"BOXKEY", cidBoxKey},     {"A", cidCurio},
    {"B", cidCurio},           {"C", cidCurio},
    {"D", cidCurio},           {"CPASS", cidCastlePass},
    {"PUZZLE", cidPuzzle},     {"COUPON", cidCoupon},
    {"BELL", cidBell},         {"LETTER", cidLetter},
    {"SHOEHORN", cidShoehorn},
};

// Each thing of the pack (carried or set aside) is an item that play makes, of the class that its
// ID is made with: a thing of another class keeps the name and the picture and acts as the other.
void ItemClassNeeds(TWorldCheck& Check) {
    const TWorld& world = Check.World;
    if (!world.Pack) return;
    const TStdPack& pack = *world.Pack;
    for (const THitBoxList* list : {static_cast<const THitBoxList*>(&pack),
                                    static_cast<const THitBoxList*>(&pack.SetAsideList)})
        for (const TQemNode* node = list->Head; node; node = node->Next) {
            const auto& thing = static_cast<const THitBox&>(*node);
            const auto* item =
                std::find_if(std::begin(kItemIDs), std::end(kItemIDs),
                             [&thing](const TItemID& I) { return thing.ID == I.ID; });
            if (item == std::end(kItemIDs))
                Check.Fault("the pack holds \"" + thing.ID + "\", which no play gives");
            else if (thing.Kind != item->Kind)
                Check.Fault("the pack holds \"" + thing.ID + "\" as a thing of class " +
                            std::to_string(thing.Kind) + ", not of its own class " +
                            std::to_string(item->Kind));
        }
}

// The rooms that play enters only with what leads out of them, which it then keeps: the boots
// (with the shoehorn to put them on) out of the huge view, the hole close up and the rat maze,
// whose ways out lead to the other two, until the cab locks them, after which no way leads back
// there; the puzzle's own room, which opens from the carried puzzle.
void ItemRoomNeeds(TWorldCheck& Check) {
    const TWorld& world = Check.World;
    if (!world.Pack) return;
    const auto bootsRoom = [](const TRoom& Room) {
        return Room.ID == "BLUR" || Room.ID == "HOLE_CU" || dynamic_cast<const TRatRoom*>(&Room);
    };
    const auto* boots = dynamic_cast<const TBoots*>(world.Pack->Find("BOOTS"));
    Check.EnteredOnlyWith(bootsRoom, boots && world.HasFlag(wfShoehornWon),
                          "the boots and the shoehorn that lead out of it are not carried");
    Check.EnteredOnlyWith(bootsRoom, !boots || !(boots->Flags & TBoots::kFlagLocked),
                          "the cab has locked the boots that lead out of it", true);
    Check.EnteredOnlyWith([](const TRoom& Room) { return Room.ID == "PUZZLE"; },
                          world.Pack->Find("PUZZLE") || world.Pack->SetAsideList.Find("PUZZLE"),
                          "the puzzle it opens from is not carried");
}

// The story flags of what play lights and installs, against the pack and the rooms: the light is
// on only with the lantern, which has then been lit once; the fuse is in the fuse box exactly
// when the flag says so, and then no longer in the pack; the bar, taken out of the sack, is in
// the pack or installed in the device that has none of its own; the box key, taken from the
// shelf, is in the pack or has opened the study's box.
void StoryFlagNeeds(TWorldCheck& Check) {
    const TWorld& world = Check.World;
    if (world.HasFlag(wfLightOn) && !world.HasFlag(wfLanternUsed))
        Check.Fault("the light is on, but the lantern was never lit");
    if (world.HasFlag(wfLightOn) && world.Pack && !world.Pack->Find("LANTERN"))
        Check.Fault("the light is on, but the pack holds no lantern");
    if (const TRoom* utility = world.FindRoom("UTILITY")) {
        const auto* fuse = dynamic_cast<const TFrameSet*>(utility->FrameSets.Find("FUSE"));
        if (fuse && (fuse->CurrentFrame == 1) != world.HasFlag(wfFuseInstalled))
            Check.Fault(world.HasFlag(wfFuseInstalled)
                            ? "the story flag of the fuse says it is installed, but the fuse box "
                              "shows none"
                            : "the fuse box shows the fuse, but its story flag is clear");
    }
    if (world.HasFlag(wfFuseInstalled) && world.PackHas("FUSE"))
        Check.Fault("the fuse is installed, yet the pack holds it");
    const TRoom* device = world.FindRoom("TDIL1");
    const auto* bar =
        device ? dynamic_cast<const TFrameSet*>(device->FrameSets.Find("BAR")) : nullptr;
    // Its frames 1 and 2 show the bar in place.
    Check.TakenAndUsed(wfBarTaken, "BAR",
                       bar && (bar->CurrentFrame == 1 || bar->CurrentFrame == 2));
    const auto* study = dynamic_cast<const TStudyRoom*>(world.FindRoom("STUDY"));
    Check.TakenAndUsed(wfBoxKeyTaken, "BOXKEY", study && study->BoxOpened());
    // Filing the padlock uses the file up.
    if (world.HasFlag(wfPadlockFiled) && world.PackHas("FILE"))
        Check.Fault("the padlock is filed, yet the pack holds the file");
}

}  // namespace

// --- TKey ---

TKey::TKey(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
           const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidKey, "You found this key under a doormat.", 0);
}

// --- TLantern ---

TLantern::TLantern(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                   const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidLantern, nullptr, kAction, kLanternFrames);
}

void TLantern::Load(platform::Stream& Stream) {
    TInvThing::Load(Stream);
    uint8_t b = 0;
    ReadByte(Stream, b);
    Lit = b != 0;
}

void TLantern::Save(platform::Stream& Stream) {
    TInvThing::Save(Stream);
    WriteByte(Stream, Lit ? 1 : 0);
}

void TLantern::Click() {
    if (!InPack()) {
        TInvThing::Click();
        return;
    }
    Lit = !Lit;
    CurrentFrame = Lit ? 1 : 0;
    if (World) World->SetLight(Lit);
    RedrawInPack();
}

// --- TRailPass ---

TRailPass::TRailPass(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                     const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidRailPass,
          "This appears to be a free monthly pass on the Tillowmere Railroad Line.", 0);
}

// --- TSantaSack ---

TSantaSack::TSantaSack(const std::string& HomeRoomID, std::string_view ID,
                       const std::string& PicName, const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidSantaSack, "This is Santa's magic sack.", 0, kSackFrames);
}

void TSantaSack::Load(platform::Stream& Stream) {
    TInvThing::Load(Stream);
    uint8_t bar = 0, bugle = 0, wiggling = 0;
    ReadByte(Stream, bar);
    ReadByte(Stream, bugle);
    ReadByte(Stream, wiggling);
    HasBar = bar != 0;
    HasBugle = bugle != 0;
    Wiggling = wiggling != 0;
}

void TSantaSack::Save(platform::Stream& Stream) {
    TInvThing::Save(Stream);
    WriteByte(Stream, HasBar ? 1 : 0);
    WriteByte(Stream, HasBugle ? 1 : 0);
    WriteByte(Stream, Wiggling ? 1 : 0);
}

int16_t TSantaSack::GetCursor(int32_t X, int32_t Y) {
    if (InPack() && Wiggling) return crAction;
    return TInvThing::GetCursor(X, Y);
}

void TSantaSack::PutIn(uint8_t ClassID) {
    if (ClassID == cidBar && !HasBar) {
        HasBar = true;
        SetWiggle(true);
    } else if (ClassID == cidBugle && !HasBugle) {
        HasBugle = true;
        SetWiggle(true);
    }
}

void TSantaSack::SetWiggle(bool On) {
    Wiggling = On;
    TRoom* room = CurrentRoom();
    if (On) {
        if (CurrentFrame != 0) {
            if (room) room->RestartTimer(kWiggleTimer, 50 + Random(50));
            CurrentFrame = 0;
        } else {
            if (room) room->RestartTimer(kWiggleTimer, 3);
            CurrentFrame = Random(100) >= 50 ? 2 : 1;
        }
    } else if (room) {
        room->StopTimer(kWiggleTimer);
    }
    RedrawInPack();
}

void TSantaSack::Click() {
    if (!InPack() || !Wiggling) {
        TInvThing::Click();
        return;
    }
    if (HasBar || HasBugle) PlaySound(22);
    if (HasBar) {
        (new TBar("", "BAR", "bar", TRect{0, 0, 88, 30}))->Click();
        if (World) World->SetFlag(wfBarTaken);
        HasBar = false;
    }
    if (HasBugle) {
        (new TBugle("", "BUGLE", "bugle", TRect{0, 0, 93, 39}))->Click();
        if (World) World->SetFlag(wfBugleTaken);
        HasBugle = false;
    }
    SetWiggle(false);
    // The sack rests again: its frame goes back to the sack at rest.
    if (CurrentFrame != 0) {
        CurrentFrame = 0;
        RedrawInPack();
    }
}

// --- TBar ---

TBar::TBar(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
           const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidBar, "This is some kind of mechanical device.", 0);
}

int16_t TBar::GetCursor(int32_t X, int32_t Y) {
    return OneRoomCursor(*this, "TDIL1", X, Y);
}

void TBar::Click() {
    if (!InPack() || !InRoom("TDIL1")) {
        TInvThing::Click();
        return;
    }
    UseUp();
    InstallBar(CurrentRoom());
}

// --- TBugle ---

TBugle::TBugle(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
               const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidBugle, "This is a bugle.", kAction);
}

void TBugle::Click() {
    if (!InPack()) {
        TInvThing::Click();
        return;
    }
    PlaySoundNow(37);
    if (InRoom("DRAWBRIDGE")) RunInRoom("LOWER_DRAWBRIDGE", "");
}

// --- TCheese ---

TCheese::TCheese(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                 const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidCheese, nullptr, kAction);
}

void TCheese::Click() {
    if (!InPack()) {
        TInvThing::Click();
        return;
    }
    if (auto* maze = dynamic_cast<TRatRoom*>(CurrentRoom())) {
        if (!maze->CheeseSlotFree()) {
            if (World) World->Say(LoadStr(kNoRoomForCheese));
            return;
        }
        UseUp();
        RunInRoom("DROP_CHEESE", "");
        return;
    }
    if (World) World->Say(LoadStr(1779));
}

// --- TFuse ---

TFuse::TFuse(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
             const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidFuse, "This appears to be an electrical fuse.", 0);
}

int16_t TFuse::GetCursor(int32_t X, int32_t Y) {
    return OneRoomCursor(*this, "UTILITY", X, Y);
}

void TFuse::Click() {
    if (!InPack() || !InRoom("UTILITY")) {
        TInvThing::Click();
        return;
    }
    if (World) World->SetFlag(wfFuseInstalled);
    TRoom* room = CurrentRoom();
    room->FrameSets.FindOrRaise("FUSE")->SetFrame(World ? World->WorkData : nullptr, 1);
    UseUp();
}

// --- TBoots ---

TBoots::TBoots(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
               const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidBoots, "These are Santa's magic boots.", kAction);
}

void TBoots::Click() {
    if (!InPack() || !World) {
        TInvThing::Click();
        return;
    }
    TRoom* room = CurrentRoom();
    const std::string id = RoomID();
    if (id == "BOOK" || (room && room->HasFlag(rfUtility) && id != "BLUR") ||
        (Flags & kFlagLocked)) {
        TInvThing::Click();
        return;
    }
    if (!World->HasFlag(wfShoehornWon)) {
        World->Say(LoadStr(1776));
        return;
    }
    if (dynamic_cast<TRatRoom*>(room)) {
        World->Say(LoadStr(1777));
        return;
    }
    if (id == "HOLE") {
        World->GoRoom("HOLE_CU");
        return;
    }
    if (id == "HOLE_CU") {
        World->GoRoom("HOLE");
        return;
    }
    if (id != "BLUR") {
        World->GoRoom("BLUR");
        World->Say(LoadStr(1778));
        return;
    }
    std::string back;
    World->PeekBack(back);
    if (back == "RATMAZE")
        World->GoRoom("STUDY");
    else
        World->GoBack();
}

// --- TFile ---

TFile::TFile(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
             const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidFile, nullptr, kAction);
}

int16_t TFile::GetCursor(int32_t X, int32_t Y) {
    if (InPack() && World && World->HasFlag(wfFileMode)) return kCursorFileMode;
    return TInvThing::GetCursor(X, Y);
}

void TFile::Click() {
    if (!InPack() || !World) {
        TInvThing::Click();
        return;
    }
    World->Flags.Assign(wfFileMode, !World->HasFlag(wfFileMode));
    World->RequestCursorRefresh();
}

// --- TBoxKey ---

TBoxKey::TBoxKey(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                 const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidBoxKey, "You found this key in the library.", 0);
}

// --- TCurio ---

TCurio::TCurio(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
               const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidCurio, nullptr, 0);
}

int16_t TCurio::GetCursor(int32_t X, int32_t Y) {
    return OneRoomCursor(*this, "CURIO", X, Y);
}

void TCurio::Click() {
    if (!InPack() || !InRoom("CURIO")) {
        TInvThing::Click();
        return;
    }
    RunInRoom("SELL", ID);
}

// --- TCastlePass ---

TCastlePass::TCastlePass(const std::string& HomeRoomID, std::string_view ID,
                         const std::string& PicName, const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidCastlePass,
          "This is a free pass for one person to enter Baron von Beefheart's Castle of Wonders.",
          0);
}

// --- TPuzzle ---

TPuzzle::TPuzzle(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                 const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidPuzzle, "You found this puzzle in the garden at Castle Beefheart.",
          kNeverScaled);
}

namespace {

TPuzzleRoom* PuzzleRoom() {
    return World ? dynamic_cast<TPuzzleRoom*>(World->FindRoom("PUZZLE")) : nullptr;
}

}  // namespace

void TPuzzle::Click() {
    if (!InPack() || !World) {
        TInvThing::Click();
        return;
    }
    TPuzzleRoom* puzzle = PuzzleRoom();
    TRoom* room = CurrentRoom();
    if ((puzzle && PuzzleSolved(*puzzle)) || (room && room->HasFlag(rfUtility))) {
        TInvThing::Click();
        return;
    }
    World->GoRoom("PUZZLE");
}

void TPuzzle::Display(TXB7ImageData* Target) {
    if (Hidden()) {
        ReleasePicture();
        return;
    }
    if (!Target) return;
    TPoint pos;
    GetPosition(pos);
    TRoom* room = CurrentRoom();
    TPuzzleRoom* puzzle = PuzzleRoom();
    if (room && room->HasFlag(rfPuzzleInPack) && puzzle && PuzzleSolved(*puzzle)) {
        DrawMazeMap(World->FindRoom("RATMAZE"), *Target, pos);
        return;
    }
    if (puzzle) DrawPuzzleItem(*puzzle, *Target, pos);
}

// --- TCoupon ---

TCoupon::TCoupon(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                 const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidCoupon,
          "This is a coupon redeemable for a giant bag of chestnuts at any participating "
          "outlet.",
          0);
}

int16_t TCoupon::GetCursor(int32_t X, int32_t Y) {
    return OneRoomCursor(*this, "FAIR", X, Y);
}

void TCoupon::Click() {
    if (!InPack() || !InRoom("FAIR")) {
        TInvThing::Click();
        return;
    }
    UseUp();
    RunInRoom("USE_COUPON", "");
}

// --- TBell ---

TBell::TBell(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
             const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidBell, "This is Santa's magic bell.", kAction);
}

void TBell::Click() {
    if (!InPack()) {
        TInvThing::Click();
        return;
    }
    PlaySound(54);
    RunInRoom("RING_BELL", "");
}

// --- TLetter ---

TLetter::TLetter(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                 const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidLetter,
          "You picked up this letter at the Main Street branch of the Tillowmere Post Office.", 0);
}

void TLetter::Click() {
    if (!InPack() || !World) {
        TInvThing::Click();
        return;
    }
    World->ShowLetter(true);
}

// --- TShoehorn ---

TShoehorn::TShoehorn(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                     const TRect& Rect)
    : TInvThing(HomeRoomID, ID, PicName, Rect) {
    SetUp(*this, cidShoehorn, "You won this handy shoehorn at the fair.", 0);
}

void RegisterItemClasses() {
    RegisterNodeClass<TKey>(cidKey);
    RegisterNodeClass<TLantern>(cidLantern);
    RegisterNodeClass<TRailPass>(cidRailPass);
    RegisterNodeClass<TSantaSack>(cidSantaSack);
    RegisterNodeClass<TBar>(cidBar);
    RegisterNodeClass<TBugle>(cidBugle);
    RegisterNodeClass<TCheese>(cidCheese);
    RegisterNodeClass<TFuse>(cidFuse);
    RegisterNodeClass<TBoots>(cidBoots);
    RegisterNodeClass<TFile>(cidFile);
    RegisterNodeClass<TBoxKey>(cidBoxKey);
    RegisterNodeClass<TCurio>(cidCurio);
    RegisterNodeClass<TCastlePass>(cidCastlePass);
    RegisterNodeClass<TPuzzle>(cidPuzzle);
    RegisterNodeClass<TCoupon>(cidCoupon);
    RegisterNodeClass<TBell>(cidBell);
    RegisterNodeClass<TLetter>(cidLetter);
    RegisterNodeClass<TShoehorn>(cidShoehorn);
    // What the items' code looks up: where the boots and the puzzle lead, the rooms whose state
    // they read, the fuse's place, and the rooms that take the bar, the bugle, the curios and
    // the coupon (the bar is used up before the device takes it); and the carried items' state.
    RegisterWorldNeeds("items", [](TWorldCheck& Check) {
        Check.Rooms({"HOLE", "HOLE_CU", "BLUR", "STUDY"})
            .RoomAs<TPuzzleRoom>("PUZZLE")
            .RoomAs<TRatRoom>("RATMAZE")
            .FrameSetIn("UTILITY", "FUSE")
            .RoomAs<TTDILRoom>("TDIL1")
            .RoomAs<TBridgeRoom>("DRAWBRIDGE")
            .RoomAs<TCurioRoom>("CURIO")
            .RoomAs<TFairRoom>("FAIR");
        CarriedItemNeeds(Check);
        for (const TTakenThing& taken : kTakenThings) Check.TakenWith(taken.Flag, taken.ID, true);
        StoryFlagNeeds(Check);
        ItemClassNeeds(Check);
        ItemRoomNeeds(Check);
    });
}
