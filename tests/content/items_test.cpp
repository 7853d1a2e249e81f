/*
 * Checks the inventory item classes in a world whose pack holds them. It covers each class's kind,
 * description, flags, frame count and save round trip, and then how each item's cursor and click
 * change with the current room. The fixture registers the item classes and seeds the random
 * generator before the world exists, so the rest lengths the sack draws repeat between runs.
 * Room() makes or reuses a room and makes it current, and Take() builds an item and clicks it once
 * so it lands in the pack. Most tests call Room before Take, then click again to use the item.
 */
#include "content/items.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/puzzle/puzzle_room.h"
#include "content/town/rat_maze.h"
#include "content/underground/translocation_device.h"
#include "content_fixture.h"
#include "core/recreate.h"
#include "core/util.h"
#include "engine/disk_ops_room.h"
#include "engine/frame_set.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/world.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

using contenttest::TQuietRoom;

// A world without pictures: its pack keeps things, and plain rooms of chosen IDs stand in for
// the rooms where items are used.
class ItemsTest : public contenttest::ContentWorldTest {
  protected:
    // Registers the item classes, which the save round trips below rebuild through RecreateNode by
    // kind.
    void BeforeWorld() override {
        RegisterItemClasses();
        platform::SetRandSeed(99);
    }

    // A room owned by the world that becomes the current room.
    TRoom* Room(const std::string& ID, TRoom* Made = nullptr) {
        // An existing room with this ID is reused and Made is then ignored; otherwise Made, or a
        // new TQuietRoom, is added to the world.
        TRoom* room = world->FindRoom(ID);
        if (!room) {
            room = Made ? Made : new TQuietRoom(ID);
            world->AddRoom(room);
        }
        // Assigns CurrentRoom directly rather than through GoRoom; tests that need a real room
        // change call GoRoom themselves.
        world->CurrentRoom = room;
        return room;
    }
    // Makes an item and takes it into the pack.
    template <class T>
    T* Take(const std::string& ID, const TRect& Rect = TRect{0, 0, 20, 20}) {
        // The first click on an item outside the pack takes it, whatever its class; from then on
        // the pack holds it, so tests end it with UseUp rather than delete.
        auto* item = new T("", ID, "pic", Rect);
        item->Click();
        EXPECT_TRUE(item->InPack());
        return item;
    }
    // The cursor is asked for at point 0,0; tests compare it with crExamine, crAction or a class's
    // own cursor number.
    int16_t Cursor(TInvThing* Item) { return Item->GetCursor(0, 0); }
};

// One expected row per item class: make builds a loose item, classID is both its Kind and what
// RecreateNode rebuilds, and frames is its FrameCount.
struct ItemRow {
    std::function<TInvThing*()> make;
    uint8_t classID;
    const char* description;  // nullptr: none
    uint8_t flags;
    uint8_t frames;
};

TEST_F(ItemsTest, EachClassHasItsIdDescriptionFlagsAndFrames) {
    const TRect r{0, 0, 10, 10};
    const ItemRow rows[] = {
        {[&] { return new TKey("", "K", "p", r); }, 12, "You found this key under a doormat.", 0,
         1},
        {[&] { return new TLantern("", "K", "p", r); }, 13, nullptr, 1, 2},
        {[&] { return new TRailPass("", "K", "p", r); }, 14,
         "This appears to be a free monthly pass on the Tillowmere Railroad Line.", 0, 1},
        {[&] { return new TSantaSack("", "K", "p", r); }, 15, "This is Santa's magic sack.", 0, 3},
        {[&] { return new TBar("", "K", "p", r); }, 16, "This is some kind of mechanical device.",
         0, 1},
        {[&] { return new TBugle("", "K", "p", r); }, 17, "This is a bugle.", 1, 1},
        {[&] { return new TCheese("", "K", "p", r); }, 18, nullptr, 1, 1},
        {[&] { return new TFuse("", "K", "p", r); }, 19, "This appears to be an electrical fuse.",
         0, 1},
        {[&] { return new TBoots("", "K", "p", r); }, 20, "These are Santa's magic boots.", 1, 1},
        {[&] { return new TFile("", "K", "p", r); }, 21, nullptr, 1, 1},
        {[&] { return new TBoxKey("", "K", "p", r); }, 22, "You found this key in the library.", 0,
         1},
        {[&] { return new TCurio("", "K", "p", r); }, 23, nullptr, 0, 1},
        {[&] { return new TCastlePass("", "K", "p", r); }, 24,
         "This is a free pass for one person to enter Baron von Beefheart's Castle of Wonders.", 0,
         1},
        {[&] { return new TPuzzle("", "K", "p", r); }, 25,
         "You found this puzzle in the garden at Castle Beefheart.", 8, 1},
        {[&] { return new TCoupon("", "K", "p", r); }, 26,
         "This is a coupon redeemable for a giant bag of chestnuts at any participating outlet.", 0,
         1},
        {[&] { return new TBell("", "K", "p", r); }, 27, "This is Santa's magic bell.", 1, 1},
        {[&] { return new TLetter("", "K", "p", r); }, 28,
         "You picked up this letter at the Main Street branch of the Tillowmere Post "
         "Office.",
         0, 1},
        {[&] { return new TShoehorn("", "K", "p", r); }, 29,
         "You won this handy shoehorn at the fair.", 0, 1},
    };
    for (const ItemRow& row : rows) {
        // These items never enter the pack, so unique_ptr deletes each one at the end of the loop.
        std::unique_ptr<TInvThing> item(row.make());
        SCOPED_TRACE(item->ClassName());
        EXPECT_EQ(item->Kind, row.classID);
        // Description is optional: a null row pointer must match an empty optional, and text is
        // compared only when both exist.
        EXPECT_EQ(item->Description.has_value(), row.description != nullptr);
        if (row.description) {
            EXPECT_EQ(*item->Description, row.description);
        }
        EXPECT_EQ(item->Flags, row.flags);
        EXPECT_EQ(item->FrameCount, row.frames);
        // Every class comes back from a saved game as itself.
        platform::MemoryStream stream;
        // Save then RecreateNode must rebuild the same Kind and ID and read exactly the bytes
        // written, so the position ends at the stream's size.
        item->Save(stream);
        stream.SetPosition(0);
        std::unique_ptr<TQemNode> copy = RecreateNode(stream);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Kind, row.classID);
        EXPECT_EQ(static_cast<TIDNode*>(copy.get())->ID, "K");
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST_F(ItemsTest, AnItemOutsideThePackIsTakenWhateverItsClass) {
    Room("TDIL1");
    auto* bar = new TBar("", "BAR", "bar", TRect{0, 0, 88, 30});
    // Even in the device's own room, a bar outside the pack is only taken and nothing is said;
    // installing needs a click from the pack.
    bar->Click();
    EXPECT_TRUE(bar->InPack());
    EXPECT_TRUE(world->PackHas("BAR"));
    EXPECT_EQ(Said(), "");
}

TEST_F(ItemsTest, BarDescribesItselfOutsideTheDeviceAndIsInstalledInIt) {
    Room("HALL");
    TBar* bar = Take<TBar>("BAR");
    EXPECT_EQ(Cursor(bar), crExamine);
    bar->Click();
    EXPECT_EQ(Said(), "This is some kind of mechanical device.");
    EXPECT_TRUE(world->PackHas("BAR"));

    // The device needs a frame set with the bar's ID; installing shows as the bar leaving the pack
    // and BarState becoming 1.
    auto* device = new TTDILRoom("TDIL1");
    device->AddFrameSet(new TFrameSet("BAR", nullptr, "tdilbar", 10, 3, TPoint{0, 0}));
    Room("TDIL1", device);
    // The same bar's cursor switches from examine to action only because the current room changed.
    EXPECT_EQ(Cursor(bar), crAction);
    bar->Click();
    EXPECT_FALSE(world->PackHas("BAR"));
    EXPECT_EQ(device->BarState(), 1);
}

TEST_F(ItemsTest, OneRoomItemsChooseTheirCursorByTheRoomOnly) {
    Room("HALL");
    TFuse* fuse = Take<TFuse>("FUSE");
    TCurio* curio = Take<TCurio>("C");
    TCoupon* coupon = Take<TCoupon>("COUPON");
    for (TInvThing* item : {static_cast<TInvThing*>(fuse), static_cast<TInvThing*>(curio),
                            static_cast<TInvThing*>(coupon)})
        EXPECT_EQ(Cursor(item), crExamine);
    // In UTILITY the fuse turns to action while the curio stays on examine: each of these items
    // checks for its own room only.
    Room("UTILITY");
    EXPECT_EQ(Cursor(fuse), crAction);
    EXPECT_EQ(Cursor(curio), crExamine);
    Room("CURIO");
    EXPECT_EQ(Cursor(curio), crAction);
    Room("FAIR");
    EXPECT_EQ(Cursor(coupon), crAction);
}

TEST_F(ItemsTest, FuseIsInstalledInTheUtilityRoom) {
    TRoom* utility = Room("UTILITY");
    // Installing the fuse moves this FUSE frame set to frame 1, sets wfFuseInstalled and uses the
    // fuse up.
    auto* frames = new TFrameSet("FUSE", nullptr, "fuse", 10, 2, TPoint{0, 0});
    utility->AddFrameSet(frames);
    TFuse* fuse = Take<TFuse>("FUSE");
    fuse->Click();
    EXPECT_TRUE(world->HasFlag(wfFuseInstalled));
    EXPECT_EQ(frames->CurrentFrame, 1);
    EXPECT_FALSE(world->PackHas("FUSE"));
}

TEST_F(ItemsTest, CheeseNeverDescribesItselfOutsideARatRoom) {
    Room("HALL");
    TCheese* cheese = Take<TCheese>("CHEESE");
    // With no description of its own, the cheese answers with string 1779, keeps its action cursor
    // and stays in the pack.
    cheese->Click();
    EXPECT_EQ(Said(), LoadStr(1779));
    EXPECT_TRUE(world->PackHas("CHEESE"));
    EXPECT_EQ(Cursor(cheese), crAction);
}

TEST_F(ItemsTest, InARatRoomTheCheeseIsDroppedAndTheBootsStayOn) {
    // A rat room that notes what reaches it instead of playing the maze.
    struct TRecordingRatRoom : TRatRoom {
        using TRatRoom::TRatRoom;
        // Records each Script/Sender pair so the test can see what the cheese sent.
        void RunScript(const std::string& Script, const std::string& Sender) override {
            Got += Script + "/" + Sender + ";";
        }
        // Display draws nothing because the test world has no pictures.
        void Display(TXB7ImageData*) override {}
        std::string Got;
    };
    auto* maze = new TRecordingRatRoom("RATMAZE");
    Room("RATMAZE", maze);
    TCheese* cheese = Take<TCheese>("CHEESE");
    // Dropping the cheese sends DROP_CHEESE with an empty sender and uses the cheese up silently.
    cheese->Click();
    EXPECT_EQ(maze->Got, "DROP_CHEESE/;");
    EXPECT_FALSE(world->PackHas("CHEESE"));
    EXPECT_EQ(Said(), "");

    // With the shoehorn won, the boots would leave the hall; in the rat room they stay on, say
    // string 1777 and keep the current room.
    world->SetFlag(wfShoehornWon);
    TBoots* boots = Take<TBoots>("BOOTS");
    boots->Click();
    EXPECT_EQ(Said(), LoadStr(1777));
    EXPECT_EQ(world->CurrentRoom, maze);
}

TEST_F(ItemsTest, PuzzleOpensThePuzzleRoomUntilItIsSolved) {
    // Enter and Display are emptied so the puzzle room needs no pictures; the board is set up by
    // InitBoard below.
    struct TQuietPuzzleRoom : TPuzzleRoom {
        using TPuzzleRoom::TPuzzleRoom;
        void Enter(const std::string&) override {}
        void Display(TXB7ImageData*) override {}
    };
    auto* puzzle = new TQuietPuzzleRoom("PUZZLE");
    world->AddRoom(puzzle);
    TRoom* disk = Room("DISKX");
    // rfUtility marks DISKX as a utility room, where the puzzle only describes itself.
    disk->SetFlag(rfUtility);
    Room("GARDEN");
    // Clearing CurrentRoom first means GoRoom has no previous room to leave.
    world->CurrentRoom = nullptr;
    world->GoRoom("GARDEN");
    TPuzzle* item = Take<TPuzzle>("PUZZLE", TRect{0, 0, 96, 96});
    EXPECT_EQ(item->Flags & 8, 8);  // bit 3: never scaled
    // From an ordinary room the click opens PUZZLE.
    item->Click();
    EXPECT_EQ(world->CurrentRoom->ID, "PUZZLE");

    world->GoRoom("DISKX");
    // In a utility room the click stays put and says the description instead.
    item->Click();
    EXPECT_EQ(world->CurrentRoom->ID, "DISKX");
    EXPECT_EQ(Said(), "You found this puzzle in the garden at Castle Beefheart.");

    world->GoRoom("GARDEN");
    // InitBoard leaves a solved board, as the assertion requires; once solved, the item no longer
    // opens the room.
    puzzle->InitBoard();
    ASSERT_TRUE(PuzzleSolved(*puzzle));
    item->Click();
    EXPECT_EQ(world->CurrentRoom->ID, "GARDEN");
}

TEST_F(ItemsTest, FileTogglesFileModeAndShowsItsCursorWhileOn) {
    Room("HALL");
    TFile* file = Take<TFile>("FILE");
    EXPECT_EQ(Cursor(file), crAction);
    // The refresh flag is cleared first so the test sees the click set it again.
    world->ClearFlag(wfCursorRefresh);
    file->Click();
    EXPECT_TRUE(world->HasFlag(wfFileMode));
    EXPECT_TRUE(world->HasFlag(wfCursorRefresh));
    // While file mode is on, the file reports cursor 21 in place of crAction.
    EXPECT_EQ(Cursor(file), 21);
    file->Click();
    EXPECT_FALSE(world->HasFlag(wfFileMode));
    EXPECT_EQ(Cursor(file), crAction);
}

TEST_F(ItemsTest, CurioIsOfferedForSaleOnlyInTheShop) {
    // The shop's script reaches the room with the curio's own ID as the sender.
    struct TShop : TQuietRoom {
        using TQuietRoom::TQuietRoom;
        void RunScript(const std::string& Script, const std::string& Sender) override {
            Got = Script + "/" + Sender;
        }
        std::string Got;
    };
    // The shop is built now but only added to the world when Room("CURIO", shop) runs below.
    auto* shop = new TShop("CURIO");
    Room("HALL");
    TCurio* curio = Take<TCurio>("A");
    // The curio class has no description, so one is set for the click outside the shop to say.
    curio->SetDescription("A music box.");
    curio->Click();
    EXPECT_EQ(Said(), "A music box.");
    Room("CURIO", shop);
    curio->Click();
    EXPECT_EQ(shop->Got, "SELL/A");
}

TEST_F(ItemsTest, BugleAndBellTellTheirRooms) {
    struct TListener : TQuietRoom {
        using TQuietRoom::TQuietRoom;
        void RunScript(const std::string& Script, const std::string& Sender) override {
            Got += Script + "/" + Sender + ";";
        }
        std::string Got;
    };
    auto* hall = new TListener("HALL");
    auto* bridge = new TListener("DRAWBRIDGE");
    Room("HALL", hall);
    TBugle* bugle = Take<TBugle>("BUGLE");
    TBell* bell = Take<TBell>("BELL");
    // Outside DRAWBRIDGE the bugle sends nothing, while the bell sends RING_BELL to the hall; both
    // stay in the pack.
    bugle->Click();
    EXPECT_EQ(hall->Got, "");
    bell->Click();
    EXPECT_EQ(hall->Got, "RING_BELL/;");
    Room("DRAWBRIDGE", bridge);
    bugle->Click();
    EXPECT_EQ(bridge->Got, "LOWER_DRAWBRIDGE/;");
    EXPECT_TRUE(world->PackHas("BUGLE"));
}

// One boots click: the starting room, whether the shoehorn was won, whether the locked bit is set,
// and what must follow.
struct BootsCase {
    const char* room;
    bool shoehorn;
    bool locked;
    const char* wantRoom;  // where the elf is afterwards
    int wantString;        // 0: the description, -1: nothing said
};

TEST_F(ItemsTest, BootsShrinkAndGrowByTheRoom) {
    // For example, HALL with the shoehorn and unlocked boots moves to BLUR and says 1778; HOLE and
    // HOLE_CU swap silently; DISKX, BOOK or locked boots only say the description.
    const BootsCase cases[] = {
        {"HALL", false, false, "HALL", 1776}, {"BOOK", false, false, "BOOK", 0},
        {"HALL", true, true, "HALL", 0},      {"HALL", true, false, "BLUR", 1778},
        {"HOLE", true, false, "HOLE_CU", -1}, {"HOLE_CU", true, false, "HOLE", -1},
        {"DISKX", true, false, "DISKX", 0},   {"BOOK", true, false, "BOOK", 0},
    };
    for (const BootsCase& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.shoehorn ? " shoehorn" : "") +
                     (c.locked ? " locked" : ""));
        // Room reuses rooms added in earlier cases, so every case sees the same six rooms.
        for (const char* id : {"HALL", "BOOK", "HOLE", "HOLE_CU", "BLUR", "DISKX"}) Room(id);
        world->FindRoom("DISKX")->SetFlag(rfUtility);
        world->CurrentRoom = nullptr;
        world->GoRoom(c.room);
        // Assign sets or clears the flag, so a case without the shoehorn undoes an earlier one.
        world->Flags.Assign(wfShoehornWon, c.shoehorn);
        // Empties the last message so Said() holds only what this click says.
        world->Say("");
        auto* boots = Take<TBoots>("BOOTS");
        if (c.locked) boots->Flags |= 4;  // bit 2: the boots are locked
        boots->Click();
        EXPECT_EQ(world->CurrentRoom->ID, c.wantRoom);
        const std::string want = c.wantString > 0    ? LoadStr(uint16_t(c.wantString))
                                 : c.wantString == 0 ? "These are Santa's magic boots."
                                                     : "";
        EXPECT_EQ(Said(), want);
        // Uses the boots up so the next case takes fresh boots with no carried-over flags.
        boots->UseUp();
    }
}

TEST_F(ItemsTest, BootsInTheBlurGoBackOrToTheStudyAfterTheMaze) {
    for (const char* id : {"HALL", "BLUR", "RATMAZE", "STUDY"}) Room(id);
    world->CurrentRoom = nullptr;
    world->SetFlag(wfShoehornWon);
    TBoots* boots = Take<TBoots>("BOOTS");
    world->GoRoom("HALL");
    // From HALL the boots go to BLUR; a second click returns to the room they came from.
    boots->Click();
    ASSERT_EQ(world->CurrentRoom->ID, "BLUR");
    boots->Click();
    EXPECT_EQ(world->CurrentRoom->ID, "HALL");

    // Passing through RATMAZE before BLUR makes the next click go to STUDY instead of back.
    world->GoRoom("RATMAZE");
    world->GoRoom("BLUR");
    boots->Click();
    EXPECT_EQ(world->CurrentRoom->ID, "STUDY");
}

TEST_F(ItemsTest, LanternSwitchesTheLightAndComesBackLitFromASavedGame) {
    Room("HALL");
    TLantern* lantern = Take<TLantern>("LANTERN", TRect{0, 0, 26, 46});
    EXPECT_FALSE(world->LanternLit());
    EXPECT_EQ(Cursor(lantern), crAction);
    // Lighting sets Lit, frame 1 and both world flags; LanternLit then reports true.
    lantern->Click();
    EXPECT_TRUE(lantern->Lit);
    EXPECT_EQ(lantern->CurrentFrame, 1);
    EXPECT_TRUE(world->HasFlag(wfLightOn));
    EXPECT_TRUE(world->HasFlag(wfLanternUsed));
    EXPECT_TRUE(world->LanternLit());

    platform::MemoryStream stream;
    // Lit and the current frame must both survive Save and RecreateNode.
    lantern->Save(stream);
    stream.SetPosition(0);
    std::unique_ptr<TQemNode> node = RecreateNode(stream);
    auto* copy = dynamic_cast<TLantern*>(node.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Lit);
    EXPECT_EQ(copy->CurrentFrame, 1);

    // Switching off returns frame 0 and clears wfLightOn.
    lantern->Click();
    EXPECT_FALSE(lantern->Lit);
    EXPECT_EQ(lantern->CurrentFrame, 0);
    EXPECT_FALSE(world->HasFlag(wfLightOn));
    EXPECT_FALSE(world->LanternLit());
}

TEST_F(ItemsTest, SackTakesEachObjectOnceAndWigglesOnTimer19) {
    TRoom* hall = Room("HALL");
    world->PutInSack(cidBar);  // no sack yet: nothing
    TSantaSack* sack = Take<TSantaSack>("SANTASACK", TRect{0, 0, 60, 67});
    // An empty sack only describes itself; with something inside, its cursor becomes action.
    EXPECT_EQ(Cursor(sack), crExamine);
    world->PutInSack(cidBar);
    EXPECT_TRUE(sack->HasBar);
    EXPECT_TRUE(sack->Wiggling);
    EXPECT_EQ(Cursor(sack), crAction);
    // Timer 19 on the current room drives the wiggle.
    ASSERT_NE(hall->FindTimer(19), nullptr);

    // A pose lasts 3 ticks, the rest 50 to 99.
    const uint8_t pose = sack->CurrentFrame;
    // The first pose is frame 1 or 2, while frame 0 is rest.
    EXPECT_TRUE(pose == 1 || pose == 2);
    EXPECT_EQ(hall->TimerRemaining(19), 3);
    // A WIGGLE from a pose ends it: frame 0 and a random rest of 50 to 99 ticks, repeatable
    // through the fixture's seed.
    hall->RunScript("", "WIGGLE");
    EXPECT_EQ(sack->CurrentFrame, 0);
    EXPECT_GE(hall->TimerRemaining(19), 50);
    EXPECT_LE(hall->TimerRemaining(19), 99);

    // The bar again changes nothing.
    const int32_t due = hall->TimerRemaining(19);
    world->PutInSack(cidBar);
    EXPECT_EQ(hall->TimerRemaining(19), due);
    EXPECT_EQ(sack->CurrentFrame, 0);

    // One click gives both.
    world->PutInSack(cidBugle);
    // One click hands out everything inside, sets each taken flag, stops the wiggle and removes
    // timer 19.
    sack->Click();
    EXPECT_TRUE(world->PackHas("BAR"));
    EXPECT_TRUE(world->PackHas("BUGLE"));
    EXPECT_TRUE(world->HasFlag(wfBarTaken));
    EXPECT_TRUE(world->HasFlag(wfBugleTaken));
    EXPECT_FALSE(sack->HasBar || sack->HasBugle || sack->Wiggling);
    EXPECT_EQ(hall->FindTimer(19), nullptr);
    EXPECT_EQ(sack->CurrentFrame, 0);
    // Once emptied, the sack describes itself again.
    sack->Click();
    EXPECT_EQ(Said(), "This is Santa's magic sack.");
}

TEST_F(ItemsTest, SackWigglesOnInTheLoadSaveRoomAndStopsWhenALoadedGamesSackRests) {
    TRoom* disk = Room("DISK", new TDiskOpsRoom("DISK"));
    TSantaSack* sack = Take<TSantaSack>("SANTASACK", TRect{0, 0, 60, 67});
    // PutIn on the sack starts the wiggle here, with the load and save room current.
    sack->PutIn(cidBar);
    ASSERT_NE(sack->CurrentFrame, 0);
    // WIGGLE alternates between rest and pose: from a pose it gives frame 0 and a long timer, and
    // from rest a new pose with 3 ticks.
    disk->RunScript("", "WIGGLE");
    EXPECT_EQ(sack->CurrentFrame, 0);  // back at rest until the next pose
    EXPECT_GE(disk->TimerRemaining(19), 50);
    disk->RunScript("", "WIGGLE");
    EXPECT_NE(sack->CurrentFrame, 0);
    EXPECT_EQ(disk->TimerRemaining(19), 3);
    // The sack of a game loaded here rests: its wiggle ends at the timer's next turn.
    sack->Wiggling = false;
    sack->CurrentFrame = 0;
    // With Wiggling false, the next WIGGLE removes timer 19 instead of posing.
    disk->RunScript("", "WIGGLE");
    EXPECT_EQ(disk->FindTimer(19), nullptr);
    EXPECT_EQ(sack->CurrentFrame, 0);
}

TEST_F(ItemsTest, SackSavedWhileWigglingWigglesAgainAfterTheNextRoomChange) {
    Room("HALL");
    Room("SHED");
    world->CurrentRoom = nullptr;
    world->GoRoom("HALL");
    TSantaSack* sack = Take<TSantaSack>("SANTASACK");
    world->SetFlag(wfSackFound);
    sack->PutIn(cidBugle);

    platform::MemoryStream stream;
    sack->Save(stream);
    stream.SetPosition(0);
    // release leaves the copy unowned, because the pack takes it below.
    auto* copy = dynamic_cast<TSantaSack*>(RecreateNode(stream).release());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Wiggling);
    EXPECT_TRUE(copy->HasBugle);
    EXPECT_FALSE(copy->HasBar);

    // The first sack leaves the pack before the copy, given Location "*", takes its place.
    sack->UseUp();
    copy->Location = "*";
    world->Pack->AddAndLayout(copy);
    // Loading alone sets no timer; only the next GoRoom makes SHED start timer 19 for the copy.
    world->GoRoom("SHED");
    EXPECT_NE(world->FindRoom("SHED")->FindTimer(19), nullptr);
}

}  // namespace
