/*
 * Tests the forest rooms, the lookout's coin box and the telescope room on a small script-built
 * world. ForestTest registers the item and forest classes and swaps in a fake tick source starting
 * at 5000 ms, so tests move time by changing NowMs(). Images() supplies solid test pictures, each
 * with its own pixel value, so WorkPixel shows which picture or region is on screen. Forest()
 * parses the room script, after which tests move through rooms with GoRoom or Enter and check
 * views, go-box targets, flags and saved state.
 */
#include "content/quiz_forest/forest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "content/castle/castle_gates.h"
#include "content/content_fixture.h"
#include "content/items.h"
#include "content/quiz_forest/forest_room.h"
#include "content/quiz_forest/lookout_room.h"
#include "content/quiz_forest/telescope_room.h"
#include "core/exceptions.h"
#include "core/util.h"
#include "engine/engine_fixture.h"
#include "media/hot_image.h"
#include "media/image_node.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "platform/tick_count.h"

namespace {

using contenttest::FakeTicks;
using contenttest::NowMs;

class ForestTest : public enginetest::EngineTest {
  protected:
    // The base setup runs first, and the classes are registered before any test calls StartWorld
    // so the script's FORESTROOM, LOOKOUTROOM and TELESCOPEROOM lines can be built.
    void SetUp() override {
        EngineTest::SetUp();
        onlySomeRooms = true;  // the rooms under test stand in a world of a few rooms
        RegisterItemClasses();
        RegisterForestClasses();
        platform::SetTickCountSource(&FakeTicks);
        NowMs() = 5000;
    }
    // The tick source is reset before the base teardown, so later tests do not read this fixture's
    // fake clock.
    void TearDown() override {
        platform::SetTickCountSource(nullptr);
        EngineTest::TearDown();
    }
    // Each picture gets a distinct fill value from 60 to 65, and the scope background gets 70 and
    // 71, so a single sampled pixel tells which image was drawn.
    std::vector<enginetest::TImageSpec> Images() override {
        auto images = EngineTest::Images();
        for (const char* name :
             {"for_clr", "for_fork", "for_lane", "for_l1", "for_r1", "for_l2", "for_r2", "for_vu1",
              "for_vu2", "for_vu3", "for_vu4", "look_bg", "telscene", "telblank"})
            images.push_back(enginetest::Solid(name, 512, 320, 60));
        enginetest::TImageSpec background = enginetest::Solid("tele_bg", 512, 320, 70);
        // Fills columns 256 to 511 of every row with 71, leaving the left half at 70, so a
        // mirrored draw puts 71 at x = 10.
        for (size_t row = 0; row < 320; ++row)
            std::fill_n(background.Pixels.begin() + row * 512 + 256, 256, uint8_t(71));
        images.push_back(background);
        images.push_back(enginetest::Solid("telering", 400, 320, 61));
        images.push_back(enginetest::Solid("tele_gfx", 300, 629, 62));
        images.push_back(enginetest::Solid("fuse_ard", 42, 20, 63));
        images.push_back(enginetest::Solid("fuse_i", 42, 9, 64));
        images.push_back(enginetest::Solid("look_lns", 120, 100, 65));
        return images;
    }

    // A small forest: a lane, a fork and a clearing with the fuse, between two plain rooms.
    TWorld& Forest() {
        // CUSTOM 1 lists a room's exits in order, and CUSTOM 2 gives one view digit per exit: for
        // F35, "57" means view 5 when entered by exit 1 (START) and view 7 when entered by exit 2
        // (F2). The fuse box has the same 42x20 size as the fuse_ard picture at 200,200.
        return StartWorld({"BEGIN START",
                           "TESTROOM START Start",
                           "PIC hall",
                           "TESTROOM OUTGATE Gate",
                           "PIC hall",
                           "FORESTROOM F35 Badger Lane",
                           "CUSTOM 1 START  F2 ",
                           "CUSTOM 2 57",
                           "FORESTROOM F2 Owl junction",
                           "CUSTOM 1 F35 F3 OUTGATE",
                           "FORESTROOM F3 Fern Grove",
                           "CUSTOM 1 F2",
                           "ROOMSCRIPTBOX FUSE 200 200 42 20 FUSE TAKE",
                           "FORESTROOM F4 Lane",
                           "CUSTOM 1 START OUTGATE",
                           "CUSTOM 2 12",
                           "LOOKOUTROOM LOOKOUT Lookout",
                           "PIC look_bg",
                           "FRAMESET LENS look_lns 50 2 10 10",
                           "ROOMSCRIPTBOX COINBOX 300 200 30 30 COINBOX PAY",
                           "TELESCOPEROOM SCOPE Telescope",
                           "PIC tele_bg",
                           "ROOMSCRIPTBOX LEFT 0 280 70 40 AIM",
                           "ROOMSCRIPTBOX RIGHT 442 280 70 40 AIM"});
    }
    TForestRoom* ForestRoom(const char* ID) {
        return dynamic_cast<TForestRoom*>(world->FindRoom(ID));
    }
    // Reads the room that the named go box leads to, which shows how Enter re-aimed the exits.
    std::string Target(TRoom* Room, const char* Box) {
        std::string s;
        dynamic_cast<TGoBox*>(Room->HitBoxes.GetBox(Box))->GetTarget(s);
        return s;
    }
    TTelescopeRoom* Scope() { return dynamic_cast<TTelescopeRoom*>(world->FindRoom("SCOPE")); }
};

// The title decides the room's kind and exit count: two exits give a GO box, three give LEFT and
// RIGHT, and one gives only BACK. F35 has no picture before it is first entered.
TEST_F(ForestTest, TitlesClassifyTheRoomsAndTheirExits) {
    Forest();
    struct Case {
        const char* ID;
        int Exits;
        const char* Title;
        const char* Entry;
        const char* Picture;
    };
    const Case cases[] = {
        {"F35", 2, "A Path in the Forest", "This is Badger Lane in the Forest of Arden.", ""},
        {"F2", 3, "A Path in the Forest", "This is Owl junction in the Forest of Arden.",
         "for_fork"},
        {"F3", 1, "A Clearing in the Forest", "This is Fern Grove in the Forest of Arden.",
         "for_clr"},
    };
    for (const Case& c : cases) {
        TForestRoom* room = ForestRoom(c.ID);
        ASSERT_NE(room, nullptr) << c.ID;
        EXPECT_EQ(room->ExitCount, c.Exits) << c.ID;
        EXPECT_EQ(room->Title.value_or(""), c.Title) << c.ID;
        EXPECT_EQ(room->EntryText.value_or(""), c.Entry) << c.ID;
        EXPECT_EQ(room->PicName.value_or(""), c.Picture) << c.ID;
        EXPECT_EQ(room->HintNumber, 10);
        EXPECT_EQ(room->FindHitBox("BACK")->Cursor, crOut);
        EXPECT_EQ(room->FindHitBox("GO") != nullptr, c.Exits == 2) << c.ID;
        EXPECT_EQ(room->FindHitBox("LEFT") != nullptr, c.Exits == 3) << c.ID;
    }
    EXPECT_EQ(ForestRoom("F35")->Exits[1], "START");
    EXPECT_EQ(ForestRoom("F35")->Exits[2], "F2");
    EXPECT_EQ(ForestRoom("F3")->FindHitBox("BACK")->Bounds, (TRect{108, 256, 409, 320}));
    EXPECT_EQ(ForestRoom("F2")->FindHitBox("LEFT")->Cursor, crInLeft);
    EXPECT_EQ(ForestRoom("F2")->FindHitBox("RIGHT")->Bounds, (TRect{283, 118, 440, 240}));
}

// "grOVe" is matched regardless of case and wins over "Junction", giving one exit, so only the
// first of "A B C" is kept. A lane given a single exit leaves the second empty, a view string of
// "x9" is expected to set both views to 1, and customization 3 is rejected.
TEST_F(ForestTest, MixedCaseGroveWinsOverJunctionAndMissingExitsStayEmpty) {
    TForestRoom room("X");
    room.SetTitle("Junction of the grOVe");
    room.Customize(1, "A B C");
    EXPECT_EQ(room.ExitCount, 1);
    EXPECT_EQ(room.Exits[1], "A");
    TForestRoom path("Y");
    path.SetTitle("Lane");
    path.Customize(1, "ONLY");
    EXPECT_EQ(path.Exits[1], "ONLY");
    EXPECT_EQ(path.Exits[2], "");
    path.Customize(2, "x9");
    EXPECT_EQ(path.ExitView[1], 1);
    EXPECT_EQ(path.ExitView[2], 1);
    EXPECT_THROW(path.Customize(3, ""), AdvException);
}

// Entering from START (exit 1) selects view 5 and for_l1, with GO aimed at the other exit and BACK
// at the way in. Entering from F2 (exit 2) swaps the targets and selects view 7. F4, reached from
// OUTGATE (its exit 2, digit 2), shows the plain lane with the for_vu2 overlay.
TEST_F(ForestTest, PathsPickPictureGoBoxAndOverlayByTheWayIn) {
    Forest();
    TForestRoom* f35 = ForestRoom("F35");
    world->GoRoom("F35");  // from START, exit 1: view 5
    EXPECT_EQ(f35->View, 5);
    EXPECT_EQ(f35->PicName.value_or(""), "for_l1");
    EXPECT_EQ(f35->FindHitBox("GO")->Bounds, (TRect{219, 73, 302, 174}));
    EXPECT_EQ(Target(f35, "GO"), "F2");
    EXPECT_EQ(Target(f35, "BACK"), "START");
    EXPECT_EQ(f35->ViewImage, nullptr);
    world->GoRoom("F2");
    world->GoRoom("F35");  // exit 2: view 7
    EXPECT_EQ(f35->PicName.value_or(""), "for_l2");
    EXPECT_EQ(Target(f35, "GO"), "START");
    EXPECT_EQ(Target(f35, "BACK"), "F2");

    TForestRoom* f4 = ForestRoom("F4");
    world->GoRoom("OUTGATE");
    world->GoRoom("F4");  // exit 2: view 2, the lane with its second overlay
    EXPECT_EQ(f4->PicName.value_or(""), "for_lane");
    EXPECT_EQ(f4->FindHitBox("GO")->Bounds, (TRect{229, 73, 304, 171}));
    ASSERT_NE(f4->ViewImage, nullptr);
    EXPECT_EQ(f4->ViewImage->Node->Name, "for_vu2");
}

// F2's exits are F35, F3 and OUTGATE. Coming from F3 (exit 2), LEFT goes to the next exit (3,
// OUTGATE) and RIGHT to exit 1 (F35).
TEST_F(ForestTest, ForkLeftIsTheExitAfterTheWayInAndF35CountsTheInnerGateAsTheOuter) {
    Forest();
    TForestRoom* fork = ForestRoom("F2");
    world->GoRoom("F3");
    world->GoRoom("F2");  // exit 2
    EXPECT_EQ(Target(fork, "LEFT"), "OUTGATE");
    EXPECT_EQ(Target(fork, "RIGHT"), "F35");
    EXPECT_EQ(Target(fork, "BACK"), "F3");

    // A way in that is no exit keeps the targets and shows no overlay.
    world->GoRoom("START");
    world->GoRoom("F2");
    EXPECT_EQ(Target(fork, "LEFT"), "OUTGATE");
    EXPECT_EQ(Target(fork, "BACK"), "F3");
    EXPECT_EQ(fork->View, 0);

    // F35 entered from the world's inner gate counts as entered from its outer gate; another
    // room named like the old gate IDs does not.
    world->AddRoom(new TOutGateRoom("CASTLEGATE"));
    world->AddRoom(new TInGateRoom("INNERGATE"));
    TForestRoom* f35 = ForestRoom("F35");
    f35->Exits[1] = "CASTLEGATE";
    struct Case {
        const char* from;
        const char* back;
        int view;
    };
    // The cases run in order and each one depends on the previous: the "INGATE" room is not a
    // gate, so F35 keeps the BACK target F2 left by the case before it and shows view 0.
    const Case cases[] = {{"INNERGATE", "CASTLEGATE", 5},
                          {"CASTLEGATE", "CASTLEGATE", 5},
                          {"F2", "F2", 7},
                          {"INGATE", "F2", 0}};
    for (const Case& c : cases) {
        f35->Enter(c.from);
        EXPECT_EQ(Target(f35, "BACK"), c.back) << c.from;
        EXPECT_EQ(f35->View, c.view) << c.from;
    }
}

// Taking the fuse disables its box, puts a TFuse in the pack and redraws the grove, so the pixel
// under the box falls from the fuse's 63 to the background's 60.
TEST_F(ForestTest, FuseGoesIntoThePackOnceAndViewsSurviveASavedGame) {
    Forest();
    world->GoRoom("F2");
    world->GoRoom("F3");
    TForestRoom* grove = ForestRoom("F3");
    EXPECT_EQ(WorkPixel(200, 200), 63);  // the fuse lies in the grass
    grove->RunScript("FUSE", "FUSE");
    EXPECT_TRUE(grove->FindHitBox("FUSE")->Disabled);
    EXPECT_TRUE(world->PackHas("FUSE"));
    EXPECT_NE(dynamic_cast<TFuse*>(world->Pack->Find("FUSE")), nullptr);
    EXPECT_EQ(WorkPixel(200, 200), 60);

    // Entering from F2 makes view 7 the state to save.
    TForestRoom* f35 = ForestRoom("F35");
    f35->Enter("F2");
    platform::MemoryStream stream;
    f35->SaveState(stream);
    // The same room of a world built from the same script: its views of the ways in are the
    // script's, and the saved view is one of them.
    TForestRoom copy("F35");
    copy.SetTitle("Lane");
    copy.Customize(1, "START F2");
    copy.Customize(2, "57");
    stream.SetPosition(0);
    copy.LoadState(stream);
    EXPECT_EQ(copy.View, 7);
    EXPECT_EQ(copy.ExitView[1], 5);
    EXPECT_EQ(copy.ExitView[2], 7);
    EXPECT_EQ(copy.PicName.value_or(""), "for_l2");
}

// Without a ducat, the coin box only shows a message and starts no paid time. With one ducat, it
// spends the ducat, sets wfTelescopePaid, gives the scope 30 seconds, disables itself and moves
// the lens to frame 1. The box is still disabled after the player leaves and comes back.
TEST_F(ForestTest, CoinBoxNeedsADucatAndBuysThirtySeconds) {
    Forest();
    world->GoRoom("LOOKOUT");
    TRoom* lookout = world->FindRoom("LOOKOUT");
    lookout->RunScript("COINBOX", "COINBOX");
    EXPECT_EQ(world->MessageText, LoadStr(2322));
    EXPECT_FALSE(world->HasFlag(wfTelescopePaid));
    EXPECT_EQ(Scope()->Seconds, 0);

    world->Pack->SetDucats(1);
    lookout->RunScript("COINBOX", "COINBOX");
    EXPECT_TRUE(world->HasFlag(wfTelescopePaid));
    EXPECT_EQ(world->Pack->Ducats, 0);
    EXPECT_EQ(Scope()->Seconds, 30);
    EXPECT_TRUE(lookout->FindHitBox("COINBOX")->Disabled);
    EXPECT_EQ(lookout->FrameSets.FindOrRaise("LENS")->CurrentFrame, 1);
    world->GoRoom("START");
    world->GoRoom("LOOKOUT");
    EXPECT_TRUE(lookout->FindHitBox("COINBOX")->Disabled);
}

// For each seed, a new room deals its own variants. Across the four directions, each of the six
// strips must show variants 0 to 3 exactly once, so every strip's column is a permutation.
TEST_F(ForestTest, StripsShowEachVariantInExactlyOneDirection) {
    for (uint32_t seed : {1u, 77u, 4242u}) {
        platform::SetRandSeed(seed);
        TTelescopeRoom room("SCOPE");
        for (int s = 0; s < 6; ++s) {
            std::set<int> seen;
            for (int d = 0; d < 4; ++d) {
                room.Direction = uint8_t(d);
                seen.insert(StripVariant(room, s));
            }
            EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "strip " << s;
        }
    }
}

// The LEFT and RIGHT cursors show which turns are possible: at direction 0 only RIGHT is active.
// Five RIGHT presses stop at 3, where only LEFT is active. ANIMATE finishes a pending turn before
// the picture is checked.
TEST_F(ForestTest, TelescopeTurnsWithinItsFourDirectionsAndMirrorsOddOnes) {
    Forest();
    world->GoRoom("SCOPE");
    TTelescopeRoom* scope = Scope();
    EXPECT_EQ(scope->FindHitBox("LEFT")->Cursor, crDefault);
    EXPECT_EQ(scope->FindHitBox("RIGHT")->Cursor, crAction);
    scope->RunScript("AIM", "LEFT");  // at 0: nothing, no sound
    EXPECT_EQ(scope->Direction, 0);
    EXPECT_FALSE(scope->Turning);
    EXPECT_EQ(scope->TimerRemaining(10), -1);
    for (int i = 0; i < 5; ++i) scope->RunScript("AIM", "RIGHT");
    EXPECT_EQ(scope->Direction, 3);
    EXPECT_EQ(scope->FindHitBox("RIGHT")->Cursor, crDefault);
    EXPECT_EQ(scope->FindHitBox("LEFT")->Cursor, crAction);
    EXPECT_TRUE(scope->Turning);
    scope->RunScript("", "ANIMATE");
    EXPECT_FALSE(scope->Turning);
    EXPECT_EQ(WorkPixel(10, 10), 71);            // direction 3 shows the background mirrored
    EXPECT_FALSE(scope->HasFlag(rfMirrorHorz));  // set only while Display runs
    scope->RunScript("AIM", "LEFT");
    scope->RunScript("", "ANIMATE");
    EXPECT_EQ(WorkPixel(10, 10), 70);
}

// Paying first and then entering sets wfTelescopeViewed and shows the telscene picture while paid
// time lasts.
TEST_F(ForestTest, PaidTimeRunsOnlyWhileTheTelescopeIsShownThenTheViewEnds) {
    Forest();
    world->Pack->SetDucats(1);
    world->GoRoom("LOOKOUT");
    world->FindRoom("LOOKOUT")->RunScript("COINBOX", "COINBOX");
    world->GoRoom("SCOPE");
    TTelescopeRoom* scope = Scope();
    EXPECT_TRUE(world->HasFlag(wfTelescopeViewed));
    EXPECT_EQ(scope->SceneImage->Node->Name, "telscene");
    NowMs() += 10500;
    scope->RunScript("", "TICK");
    EXPECT_EQ(scope->Seconds, 20);
    // 5000 + 10 whole seconds gives 15000; the remaining 500 ms of the 10500 is left for the next
    // tick.
    EXPECT_EQ(scope->StartTick, 15000u);  // the half second carries over
    world->GoRoom("LOOKOUT");
    NowMs() += 60000;  // away from the telescope: no time passes
    world->GoRoom("SCOPE");
    // On return, 19999 ms counts as only 19 whole seconds, leaving 1. The next 1000 ms reaches 0,
    // which clears wfTelescopePaid, blanks the scene and re-enables the coin box.
    NowMs() += 19999;
    scope->RunScript("", "TICK");
    EXPECT_EQ(scope->Seconds, 1);
    EXPECT_TRUE(world->HasFlag(wfTelescopePaid));
    NowMs() += 1000;
    scope->RunScript("", "TICK");
    EXPECT_EQ(scope->Seconds, 0);
    EXPECT_FALSE(world->HasFlag(wfTelescopePaid));
    EXPECT_EQ(scope->SceneImage->Node->Name, "telblank");
    world->GoRoom("LOOKOUT");
    EXPECT_FALSE(world->FindRoom("LOOKOUT")->FindHitBox("COINBOX")->Disabled);
}

// The byte comparison of Variants shows the strip deal is restored from the stream, not dealt
// again by the new room.
TEST_F(ForestTest, TelescopeStateIsSavedWithItsDeal) {
    TTelescopeRoom room("SCOPE");
    room.Direction = 2;
    room.Seconds = 17;
    platform::MemoryStream stream;
    room.SaveState(stream);
    TTelescopeRoom copy("SCOPE");
    stream.SetPosition(0);
    copy.LoadState(stream);
    EXPECT_EQ(copy.Direction, 2);
    EXPECT_EQ(copy.Seconds, 17);
    EXPECT_EQ(0, memcmp(copy.Variants, room.Variants, sizeof(room.Variants)));
}

}  // namespace
