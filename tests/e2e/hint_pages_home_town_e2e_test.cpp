// The hint browser's pages for the home area, the underground, Main Street and its shops, each
// done in the game as a player who reads it would: from where a player asks its question, with
// only what a player can carry then, by clicks on the view and the pack through the real window,
// until the page's promise comes true. Each walk first checks that its page still says the words
// it acts on.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/home/button_lock_room.h"
#include "content/home/living_room.h"
#include "content/items.h"
#include "content/underground/den_room.h"
#include "content/underground/translocation_device.h"
#include "engine/pack.h"
#include "hint_page.h"
#include "story_fixture.h"

namespace {

using e2e::PageSays;

class HintPagesHomeTownTest : public e2e::StoryGameTest {
  protected:
    // The lantern taken from the cellar and lit, as a player comes by it.
    void LightFromTheCellar() {
        GoTo("CELLAR");
        ClickBox("LAMP");
        ASSERT_TRUE(World->PackHas("LANTERN"));
        ClickInPack("LANTERN");
        ASSERT_TRUE(World->LanternLit());
    }
    // Santa's sack as the den gives it.
    TSantaSack* SackFound() {
        World->SetFlag(wfSackFound);
        return Give<TSantaSack>("SANTASACK", "sack_i", TRect{0, 0, 60, 67});
    }
    // Presses the five buttons of a lock door from the first to the fifth, then opens the door
    // and walks through it into the cellar.
    void OpenTheLockDoor() {
        auto* lock = dynamic_cast<TButtonLockRoom*>(World->CurrentRoom);
        ASSERT_NE(lock, nullptr);
        for (int n = 0; n < 5; ++n) ClickBox("LOCKBTN" + std::to_string(n));
        ASSERT_TRUE(Soon([lock] { return lock->Unlocked(); }, 40));
        ClickBox("DOOR");
        EXPECT_EQ(lock->DoorState, 1);
        Walk("DOOR", "CELLAR");
    }
    // Lets room time pass in jumps of a few ticks until Done holds, at most Limit ticks; whether
    // it came to hold.
    bool Soon(const std::function<bool()>& Done, int Limit) {
        for (int waited = 0; waited < Limit && !Done(); waited += 5) Later(5);
        return Done();
    }
    // The device of the current room.
    static TTDILRoom* Device() { return dynamic_cast<TTDILRoom*>(World->CurrentRoom); }
    static std::string Control(int N) {
        char id[8];
        std::snprintf(id, sizeof id, "T%.2d", N);
        return id;
    }
    // Works the device's controls as the panel's lights tell: for the flashing light's control,
    // one step at a time, a moment's wait after each, until the next light flashes; then the
    // three counters to the slider's, the dial's and the selector's numbers.
    void WorkTheDeviceUpToTheCounters() {
        TTDILRoom* device = Device();
        ASSERT_NE(device, nullptr);
        auto stepUntilTheNextLight = [&](const std::function<std::string(int)>& Step, int Tries) {
            const int stage = device->Stage;
            for (int t = 0; t < Tries && device->Stage == stage; ++t) {
                ClickBox(Step(t));
                Later(12);  // a moment: a right setting lights the next lamp by then
            }
            ASSERT_EQ(device->Stage, stage + 1) << "the light after " << stage;
        };
        ClickBox("T01");  // the power switch
        ASSERT_TRUE(Soon([device] { return device->Stage == 2; }, 20));
        // The slider a step at a time down to its left end and up to its right end, the dial
        // round its lamps, the selector from button to button.
        stepUntilTheNextLight([](int T) { return Control(T < 3 ? 2 : 5); }, 7);
        stepUntilTheNextLight([](int) { return Control(6); }, 6);
        stepUntilTheNextLight([](int T) { return Control(7 + T % 6); }, 7);
        ASSERT_EQ(device->Stage, 5);
        const uint8_t want[3] = {device->Slider, device->Dial, device->Selector};
        for (int c = 0; c < 3; ++c)
            for (int t = 0; t < 8 && device->CounterNext[c] != want[c]; ++t) {
                ClickBox("T" + std::to_string(13 + c));
                Later(3);
            }
    }
};

// The armchair by the fire: sitting down, falling asleep and waking somewhere quite different.
TEST_F(HintPagesHomeTownTest, TheLivingRoomsArmchairPutsTheElfToSleepAndWakesItElsewhere) {
    ASSERT_TRUE(PageSays("LIVING", "That armchair by the fire"));
    ASSERT_TRUE(PageSays("LIVINGA", "Click the armchair, then click it once more"));
    ASSERT_TRUE(PageSays("LIVINGA", "click anywhere to wake up"));
    Walk("GAME", "LIVINGROOM");
    auto* living = dynamic_cast<TLivingRoom*>(World->CurrentRoom);
    ASSERT_NE(living, nullptr);
    // The same place on the armchair, twice.
    const TPoint chair = Centre(Box("ARMCHAIR")->Bounds);
    game->ClickView(chair.X, chair.Y);
    game->ClickView(chair.X, chair.Y);
    ASSERT_TRUE(Soon([living] { return living->SleepState == 4; }, 200));
    EXPECT_TRUE(ViewShows(256, 160, 0));  // gone dark
    game->ClickView(100, 250);
    EXPECT_EQ(game->RoomID(), "LIVINGROOM2");
}

// The cave is too dark for the tunnel until the cellar's lantern is lit; lit, it shows the coin,
// the mat and its key, and the ways on.
TEST_F(HintPagesHomeTownTest, TheLitCaveGivesItsCoinAndKeyAndItsWaysOn) {
    ASSERT_TRUE(PageSays("CAVE", "far too dark to walk into the tunnel"));
    ASSERT_TRUE(PageSays("CAVEA", "Pick up the coin, move the mat and take the key"));
    ASSERT_TRUE(PageSays("CAVEA",
                         "The steps lead down to a door with five buttons, and the "
                         "elevator door to the Cave Lobby."));
    ASSERT_TRUE(PageSays("CELLARA", "Take the lamp from the shelf"));
    ASSERT_TRUE(PageSays("CELLARA", "Click it in your pack to switch it on or off."));
    GoTo("CAVE");
    ClickBox("TUNNEL");
    EXPECT_EQ(game->RoomID(), "CAVE");

    LightFromTheCellar();
    ClickInPack("LANTERN");
    EXPECT_FALSE(World->LanternLit());
    ClickInPack("LANTERN");
    EXPECT_TRUE(World->LanternLit());
    GoTo("CAVE");
    ClickBox("COIN");
    EXPECT_EQ(World->Pack->Ducats, 1);
    ClickBox("MAT");
    ClickBox("KEY");
    EXPECT_TRUE(World->PackHas("KEY"));
    Walk("TUNNEL", "T48");
    GoTo("CAVE");
    Walk("STEPS", "BOTTOM");
    Walk("UP", "CAVE");
    Walk("LIFT", "CAVE_LOBBY");
}

// Both doors with five buttons: the one down the strange house's stairs and the one at the
// bottom of the cave steps open to the buttons pressed left to right, and lead into the cellar.
TEST_F(HintPagesHomeTownTest, BothButtonDoorsOpenToTheButtonsLeftToRight) {
    ASSERT_TRUE(PageSays("LOCKS", "one at the foot of the stairs in the strange house"));
    ASSERT_TRUE(PageSays("LOCKS", "one at the bottom of the cave steps"));
    ASSERT_TRUE(PageSays("LOCKS", "A wrong button makes them all pop up again."));
    ASSERT_TRUE(PageSays("LOCKSA", "from the first to the fifth, left to right"));
    ASSERT_TRUE(PageSays("LOCKSA", "click the door to open it, and click it once more"));
    GoTo("LIVINGROOM2");
    Walk("STAIRS", "CELLAR_ENTRANCE");
    auto* lock = dynamic_cast<TButtonLockRoom*>(World->CurrentRoom);
    ASSERT_NE(lock, nullptr);
    ClickBox("LOCKBTN0");
    ClickBox("LOCKBTN3");  // wrong
    ASSERT_TRUE(Soon([lock] { return !lock->ButtonDown[0] && !lock->ButtonDown[3]; }, 20));
    EXPECT_FALSE(lock->Unlocked());
    OpenTheLockDoor();

    GoTo("CAVE");
    Walk("STEPS", "BOTTOM");
    OpenTheLockDoor();
}

// The tunnels: dark without the lantern; lit, from the cave to the door to North Terminus, past
// the rail pass that opens the turnstiles and the trap door that the cave's key opens to the den.
TEST_F(HintPagesHomeTownTest, TheLitTunnelsHoldTheRailPassAndTheTrapDoorToTheDen) {
    ASSERT_TRUE(PageSays("TUNNELS", "Keep your lantern lit, or you will not see the way on."));
    ASSERT_TRUE(PageSays("TUNNELS", "They begin in the cave and end at a door to North Terminus"));
    ASSERT_TRUE(
        PageSays("TUNNELSA", "A passage near the door to North Terminus holds a rail pass"));
    ASSERT_TRUE(PageSays("TUNNELSA", "A dead end holds a trap door."));
    ASSERT_TRUE(PageSays("TUNNELSB", "click the trap door to unlock it, then click it again"));
    LightFromTheCellar();
    GoTo("CAVE");
    ClickBox("MAT");
    ClickBox("KEY");
    ClickInPack("LANTERN");  // dark: the tunnel will not let the elf in
    ClickBox("TUNNEL");
    EXPECT_EQ(game->RoomID(), "CAVE");
    ClickInPack("LANTERN");
    Walk("TUNNEL", "T48");
    // The ways on show only by the lantern's light.
    std::vector<std::string> waysOn;
    for (const char* way : {"LEFT", "MIDDLE", "RIGHT"})
        if (Enabled(way)) waysOn.push_back(way);
    ASSERT_FALSE(waysOn.empty());
    ClickInPack("LANTERN");
    for (const std::string& way : waysOn) EXPECT_FALSE(Enabled(way)) << way;
    ClickInPack("LANTERN");
    for (const std::string& way : waysOn) EXPECT_TRUE(Enabled(way)) << way;

    Tunnels({"T38", "T28", "T27", "T26", "T36", "T46", "T56", "T66"});
    ClickBox("RAILPASS");
    ASSERT_TRUE(World->PackHas("RAILPASS"));
    Tunnels({"T76", "TUNNELS_NT"});
    Walk("STATION", "NT_STATION");
    Walk("IN", "NT_STN");
    Walk("PLATFORM1", "NT_PFM_E");  // the turnstile lets the pass through

    GoTo("T66");
    Tunnels({"T56", "T46", "T45", "T44", "T54", "T53"});
    ClickBox("TRAP");
    EXPECT_FALSE(World->PackHas("KEY"));
    Walk("TRAP", "DEN53");
}

// The turnstiles let nobody through without the rail pass.
TEST_F(HintPagesHomeTownTest, WithoutTheRailPassTheTurnstileStaysShut) {
    ASSERT_TRUE(PageSays("TUNNELSA", "take it, and the turnstiles at the stations will let you"));
    GoTo("NT_STN");
    ClickBox("PLATFORM1");
    EXPECT_EQ(game->RoomID(), "NT_STN");
}

// The elevator: called with a lobby's button, the floor dial and GO inside, the door to step out;
// floor 3 the Cave Lobby, 2 the Cellar Lobby, 1 the Machine Lobby.
TEST_F(HintPagesHomeTownTest, TheElevatorTakesThePlayerToTheFloorTurnedOnTheDial) {
    ASSERT_TRUE(PageSays("ELEVATOR",
                         "floor 3 is the Cave Lobby, floor 2 the Cellar Lobby, and "
                         "floor 1 the Machine Lobby"));
    ASSERT_TRUE(PageSays("ELEVATOR",
                         "Call the car with the button in a lobby. Inside, turn the "
                         "floor dial to the floor you want and press GO."));
    GoTo("CAVE_LOBBY");
    const std::pair<int, const char*> floors[] = {
        {2, "CELLAR_LOBBY"}, {1, "MACHINE_LOBBY"}, {3, "CAVE_LOBBY"}};
    for (const auto& [floor, lobby] : floors) {
        SCOPED_TRACE(lobby);
        if (!Enabled("ELEVATOR")) ClickBox("BUTTON");  // the car is on another floor
        ASSERT_TRUE(Soon([this] { return Enabled("ELEVATOR"); }, 120));
        Walk("ELEVATOR", "ELEVATOR");
        for (int i = 0; i < 3 && World->TargetFloor != floor; ++i) ClickBox("SELECTOR");
        ASSERT_EQ(World->TargetFloor, floor);
        ClickBox("BUTTON");
        ASSERT_TRUE(
            Soon([this, floor] { return World->CarFloor == floor && Enabled("DOOR"); }, 200));
        Walk("DOOR", lobby);
    }
}

// The den: dark without the lantern; lit, the crates move one at a time, and behind the fifth
// lies the sack, which later wiggles in the Cave Lobby with the bar in it.
TEST_F(HintPagesHomeTownTest, TheDensCratesMoveAsideToTheSackThatLaterWiggles) {
    ASSERT_TRUE(PageSays("DEN", "The den is dark, so light your lantern first."));
    ASSERT_TRUE(PageSays("DENA", "Behind the fifth one lies Santa's magic sack! Click it"));
    ASSERT_TRUE(PageSays("DENA", "when the sack starts to wiggle, click it in your pack"));
    ASSERT_TRUE(PageSays("TDILA", "Take Santa's sack to the Cave Lobby: it wiggles"));
    GoTo("DEN53");
    EXPECT_FALSE(Enabled("MOVE"));
    LightFromTheCellar();
    GoTo("DEN53");
    auto* den = dynamic_cast<TDenRoom*>(World->CurrentRoom);
    ASSERT_NE(den, nullptr);
    for (int crate = 1; crate <= 5; ++crate) {
        ClickBox("MOVE");
        EXPECT_EQ(den->Moved, crate);
    }
    EXPECT_FALSE(World->PackHas("SANTASACK"));
    ClickBox("MOVE");  // the sack where the fifth crate stood
    ASSERT_TRUE(World->PackHas("SANTASACK"));
    Walk("LADDER", "T53");
    GoTo("CAVE_LOBBY");
    auto* sack = dynamic_cast<TSantaSack*>(World->Pack->Find("SANTASACK"));
    ASSERT_NE(sack, nullptr);
    EXPECT_TRUE(sack->IsWiggling());
    ClickInPack("SANTASACK");
    EXPECT_TRUE(World->PackHas("BAR"));
}

// The device without its bar: the flashing light moves on for each right setting, up to the
// stage that does nothing; a wrong setting left alone shuts the device down.
TEST_F(HintPagesHomeTownTest, TheDevicesLightsShowEachRightSettingAndAWrongOneShutsItDown) {
    ASSERT_TRUE(PageSays("TDIL", "The flashing light shows which control to work on now."));
    ASSERT_TRUE(PageSays("TDIL",
                         "Move the control one step and wait a moment. If the next light "
                         "starts to flash, that was right!"));
    ASSERT_TRUE(PageSays("TDIL", "a wrong setting left too long"));
    ASSERT_TRUE(PageSays("TDILB",
                         "Power switch, slider, dial, selector buttons, then the three "
                         "counters."));
    ASSERT_TRUE(PageSays("TDILB", "the slider's number, the dial's lit lamp"));
    GoTo("TDIL1");
    TTDILRoom* device = Device();
    ASSERT_NE(device, nullptr);
    WorkTheDeviceUpToTheCounters();
    ASSERT_TRUE(Soon([device] { return device->Stage == 6; }, 30));  // the counters were right
    // Without its bar the device stops here, and a while later shuts down.
    ASSERT_TRUE(Soon([device] { return device->Stage == 1; }, 200));

    // A touch on the wrong control shuts the device down, and so does a wrong setting left
    // alone: the slider never starts on its place. Each time the power switch starts again.
    auto startAgain = [&] {
        for (int t = 0; t < 2 && device->Stage != 2; ++t) {
            ClickBox("T01");
            Later(12);
        }
        ASSERT_EQ(device->Stage, 2);
    };
    startAgain();
    ClickBox("T06");
    EXPECT_EQ(device->Stage, 1);
    startAgain();
    Later(160);
    EXPECT_EQ(device->Stage, 1);
}

// The bar: from the wiggling sack in the Cave Lobby, fitted at the device, pushed in at the
// seventh light; the GO switch then carries the player to the device near North Terminus.
TEST_F(HintPagesHomeTownTest, TheBarFromTheSackCarriesThePlayerToTheOtherDevice) {
    ASSERT_TRUE(PageSays("TDILA", "At the device, click the bar in your pack to fit it."));
    ASSERT_TRUE(PageSays("TDILA",
                         "When the seventh light flashes, click the bar to push it in. "
                         "When the machine hums, pull the big GO switch"));
    ASSERT_TRUE(PageSays("TDILA", "it carries you to the other device, near North Terminus."));
    SackFound();
    GoTo("CAVE_LOBBY");
    ClickInPack("SANTASACK");
    ASSERT_TRUE(World->PackHas("BAR"));
    GoTo("TDIL1");
    TTDILRoom* device = Device();
    ASSERT_NE(device, nullptr);
    ClickInPack("BAR");
    ASSERT_EQ(device->BarState(), 1);
    WorkTheDeviceUpToTheCounters();
    ASSERT_TRUE(Soon([device] { return device->Stage == 7; }, 30));
    ClickBox("T17");  // the bar
    ASSERT_TRUE(Soon([device] { return device->Stage == 6 && device->Powered; }, 60));
    ClickBox("T16");  // the GO switch
    ASSERT_TRUE(Soon([this] { return game->RoomID() == "TDIL2"; }, 60));
    Walk("DOOR2", "TUNNELS_NT");
    Walk("STATION", "NT_STATION");
}

// Main Street: its doors, the hole low by the museum wall, and the sack filled on coming back.
TEST_F(HintPagesHomeTownTest, BackOnMainStreetSomethingFindsItsWayIntoTheSack) {
    ASSERT_TRUE(PageSays("STREET", "look low down by the museum wall too"));
    ASSERT_TRUE(PageSays("STREET",
                         "Once you have found Santa's sack, come back here: something "
                         "will find its way into it."));
    TSantaSack* sack = SackFound();
    GoTo("MAINSTREET");
    EXPECT_TRUE(sack->HasBugle);
    EXPECT_TRUE(sack->IsWiggling());
    ClickInPack("SANTASACK");
    EXPECT_TRUE(World->PackHas("BUGLE"));
    // The hole lies low down at the foot of the museum's wall.
    const TRect hole = Box("HOLE")->Bounds, museum = Box("MUSEUM")->Bounds;
    EXPECT_GE(hole.Left, museum.Left);
    EXPECT_LE(hole.Right, museum.Right);
    EXPECT_GT(hole.Top, (museum.Top + museum.Bottom) / 2);
    Walk("HOLE", "HOLE");
}

// The quiz show: the manager's invitation, the two curtains, the balloon clicked on, four right
// answers to win; the first win gives the castle pass, a later one a ducat, and with every magic
// thing found and no curio carried, enough for the cab and the reindeer gate.
TEST_F(HintPagesHomeTownTest, TheQuizShowIsReachedThroughTheCurtainsAndPaysItsPrizes) {
    ASSERT_TRUE(PageSays("QUIZ", "Click the manager in the theatre office: he invites you"));
    ASSERT_TRUE(PageSays("QUIZ",
                         "Go through the red curtain behind him into the theatre, and "
                         "through the curtain on its stage to the quiz show."));
    ASSERT_TRUE(PageSays("QUIZ", "The first to get four right answers wins."));
    ASSERT_TRUE(PageSays("QUIZA", "Your first win earns a free pass"));
    ASSERT_TRUE(PageSays("QUIZA", "Later wins pay a ducat each."));
    ASSERT_TRUE(PageSays("QUIZA",
                         "Once you have found the sack, the boots and the bell and won "
                         "the prize of the midway booth, a win tops up your purse for "
                         "the cab ride, as long as you carry no curio to sell."));
    GoTo("MAINSTREET");
    Walk("OFFICE", "OFFICE");
    ClickBox("MANAGER");
    EXPECT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    Walk("CURTAIN", "STUDIO");
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_TRUE(World->PackHas("CPASS"));
    EXPECT_EQ(World->Pack->Ducats, 0);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 1);

    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound}) World->SetFlag(f);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 2);  // the midway's prize is still missing
    World->SetFlag(wfMidwaySolved);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_GT(World->Pack->Ducats, 31);  // the fare of 30 and one for the reindeer gate
    World->Pack->SetDucats(5);           // spent again
    Give<TCurio>("C", "clock_i", TRect{0, 0, 43, 55});
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 6);  // a curio to sell: one ducat only
}

// A wrong answer passes the same question to the opponent.
TEST_F(HintPagesHomeTownTest, AWrongAnswerPassesTheQuestionToTheOpponent) {
    ASSERT_TRUE(PageSays("QUIZB", "A wrong answer passes the question to your opponent"));
    GoTo("HALL");
    auto* quiz = dynamic_cast<TQuizRoom*>(World->CurrentRoom);
    ASSERT_NE(quiz, nullptr);
    Later(20);
    // The side that answers first is drawn at the start: here it is the player.
    quiz->PlayerFirst = true;
    // On to a question that the player answers first.
    for (int guard = 0; guard < 60 && !(quiz->PendingStep == 5 && quiz->Step == 3); ++guard) {
        if ((quiz->PendingStep == 5 || quiz->PendingStep == 6) && quiz->Step != 9)
            ClickBox("ANS" + std::to_string(quiz->CurrentQuestion()->CorrectSlot));
        else
            ClickBox("SPEECH");
    }
    ASSERT_EQ(quiz->PendingStep, 5);
    const auto* question = quiz->CurrentQuestion();
    ClickBox("ANS" + std::to_string(question->CorrectSlot % 4 + 1));
    for (int guard = 0; guard < 5 && quiz->PendingStep != 9; ++guard) ClickBox("SPEECH");
    EXPECT_EQ(quiz->PendingStep, 9);  // the opponent's answer comes next
    EXPECT_EQ(quiz->CurrentQuestion(), question);
}

// The museum's chest: looked at close up, the padlock filed off with the file from the shed,
// the three weights moved to the stand, the lid lifted, and the boots too big without the
// shoehorn.
TEST_F(HintPagesHomeTownTest, TheFiledChestWithItsWeightsMovedGivesTheBoots) {
    ASSERT_TRUE(PageSays("MUSEUM", "Click the chest to look at it close up."));
    ASSERT_TRUE(PageSays("MUSEUMB",
                         "Look at the chest close up, click the file in your pack and "
                         "then click the padlock to file it off."));
    ASSERT_TRUE(PageSays("MUSEUMA",
                         "Click each weight on the little shelf right of the chest: it "
                         "moves to its second place, on the low stand left of the "
                         "chest."));
    ASSERT_TRUE(PageSays("MUSEUMA", "Then click the chest: the lid lifts"));
    ASSERT_TRUE(PageSays("MUSEUMA", "You will need a shoehorn from the fair."));
    GoTo("MUSEUM");
    Walk("CHEST", "CHEST");
    Give<TFile>("FILE", "file_i", TRect{0, 0, 42, 47});
    ClickInPack("FILE");
    ClickBox("PADLOCK");
    EXPECT_TRUE(World->HasFlag(wfPadlockFiled));
    game->Ticks(8);
    Walk("BACK", "MUSEUM");
    const TRect chest = Box("CHEST")->Bounds;
    // Each weight moves from the shelf right of the chest to the stand left of it.
    for (const std::string weight : {"WT1", "WT2", "WT3"}) {
        EXPECT_GE(Box(weight)->Bounds.Left, chest.Right) << weight;
        ClickBox(weight);
        EXPECT_FALSE(Enabled(weight));
        ASSERT_TRUE(Enabled(weight + "A"));
        EXPECT_LE(Box(weight + "A")->Bounds.Right, chest.Left) << weight;
    }
    ClickBox("CHEST");
    ClickBox("BOOTS");
    ASSERT_TRUE(World->PackHas("BOOTS"));
    Walk("EXIT", "MAINSTREET");
    Walk("HOLE", "HOLE");
    ClickInPack("BOOTS");
    EXPECT_EQ(game->RoomID(), "HOLE");  // too big without the shoehorn
}

// The library: a book read at the table, and the key in the gap behind the third book.
TEST_F(HintPagesHomeTownTest, TheThirdBooksGapHidesTheBoxKey) {
    ASSERT_TRUE(PageSays("LIBRARY",
                         "Click a book to take it off the shelf, then click the open "
                         "book on the table to read it."));
    ASSERT_TRUE(PageSays("LIBRARYA",
                         "Take the third book off the shelf, then click the empty "
                         "place it leaves to look into the gap."));
    GoTo("LIBRARY");
    ClickBox("BOOK1");
    game->Ticks(2);
    Walk("OPENBOOK", "BOOK");
    Walk("CLOSE", "LIBRARY");
    ClickBox("BOOK3");
    game->Ticks(10);
    Walk("BOOK3", "GAP");
    ClickBox("KEY");
    EXPECT_TRUE(World->PackHas("BOXKEY"));
}

// The curio shop: a curio looked at and bought, and sold back for half its price; the cuckoo
// clock fetches 30 ducats. The assistant chats when clicked.
TEST_F(HintPagesHomeTownTest, TheCurioShopSellsAndBuysBackForHalf) {
    ASSERT_TRUE(PageSays("CURIO",
                         "Click a display to look at a curio, and its BUY button to buy "
                         "it."));
    ASSERT_TRUE(PageSays("CURIO", "click a curio in your pack here to sell it"));
    ASSERT_TRUE(PageSays("DUCATS", "the cuckoo clock from the midway booth fetches 30 ducats!"));
    GoTo("CURIO");
    ClickBox("CLERK");
    EXPECT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    World->Pack->SetDucats(36);
    ClickBox("ACASE");
    ClickBox("BUY");
    ASSERT_TRUE(World->PackHas("A"));
    EXPECT_EQ(World->Pack->Ducats, 0);
    ClickInPack("A");
    EXPECT_FALSE(World->PackHas("A"));
    EXPECT_EQ(World->Pack->Ducats, 18);
    Give<TCurio>("C", "clock_i", TRect{0, 0, 43, 55});
    ClickInPack("C");
    EXPECT_EQ(World->Pack->Ducats, 48);
}

// The coins of the cave and of the bottom of the cave steps.
TEST_F(HintPagesHomeTownTest, TheCaveAndTheBottomOfItsStepsEachHoldACoin) {
    ASSERT_TRUE(PageSays("DUCATS",
                         "there is one in the cave, and one at the bottom of the cave "
                         "steps."));
    LightFromTheCellar();
    GoTo("CAVE");
    ClickBox("COIN");
    Walk("STEPS", "BOTTOM");
    ClickBox("COIN");
    EXPECT_EQ(World->Pack->Ducats, 2);
}

// The post office: the bell rung until the clerk comes, a yes to her question, the letter from
// the counter, read in the pack.
TEST_F(HintPagesHomeTownTest, ThePostOfficeClerkBringsTheLetter) {
    ASSERT_TRUE(PageSays("POST",
                         "Ring the bell on the counter and wait until the clerk has "
                         "finished speaking. Ring again each time she goes quiet, even "
                         "when she asks you not to: the third ring brings her to the "
                         "counter."));
    ASSERT_TRUE(PageSays("POST",
                         "When she asks about your mail, click her to say yes, then take "
                         "the letter from the counter. Click it in your pack to read it."));
    GoTo("POSTOFFICE");
    // Two rings, each answered by a line from the back, and then quiet however long one waits.
    for (int ring = 1; ring <= 2; ++ring) {
        ClickBox("BELL");
        EXPECT_TRUE(Enabled("SPEECH")) << ring;
        ASSERT_TRUE(Soon([this] { return !Enabled("SPEECH"); }, 200)) << ring;
        Later(400);
        EXPECT_FALSE(Enabled("LADY")) << ring;
    }
    ClickBox("BELL");
    ASSERT_TRUE(Soon([this] { return Enabled("LADY"); }, 200));
    ASSERT_TRUE(Enabled("LADY"));
    ClickBox("LADY");
    ASSERT_TRUE(Soon([this] { return Enabled("LETTER"); }, 200));
    ClickBox("LETTER");
    ASSERT_TRUE(World->PackHas("LETTER"));
    ClickInPack("LETTER");
    EXPECT_TRUE(World->HasFlag(wfLetterShown));
}

// The study: the old house's door opens once the study has been seen; the box opens to the
// library's key, and a second click takes the chestnut coupon.
TEST_F(HintPagesHomeTownTest, TheStudysBoxOpensToTheLibrarysKeyAndHoldsTheCoupon) {
    ASSERT_TRUE(PageSays("STUDY",
                         "The door of the old house on Main Street stays shut until you "
                         "have been in the study once"));
    ASSERT_TRUE(PageSays("STUDYA",
                         "With the key from the library in your pack, click the box to "
                         "open it, then click it again to take what is inside: a coupon"));
    GoTo("HOUSE");
    EXPECT_FALSE(Enabled("STUDY"));
    GoTo("STUDY");
    Walk("OUT", "HOUSE");
    Walk("STUDY", "STUDY");
    World->SetFlag(wfBoxKeyTaken);
    Give<TBoxKey>("BOXKEY", "boxkey_i", TRect{0, 0, 41, 17});
    ClickBox("BOX");
    ClickBox("BOX");
    EXPECT_TRUE(World->PackHas("COUPON"));
}

// The cab: there only with every magic thing found; 30 ducats are not enough, 31 pay the ride
// and leave the one that the reindeer gate wants.
TEST_F(HintPagesHomeTownTest, TheCabWaitsForTheMagicThingsAndMoreThanThirtyDucats) {
    ASSERT_TRUE(PageSays("CAB",
                         "The hansom cab only waits here once you have found all the magic "
                         "things: the sack, the boots and the bell, and the prize from the "
                         "midway booth."));
    ASSERT_TRUE(PageSays("CAB",
                         "You need more than 30 ducats: the ride costs 30, and the reindeer "
                         "gate on the mountain wants one more."));
    World->Pack->SetDucats(31);
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound}) World->SetFlag(f);
    GoTo("CABSTAND");
    EXPECT_FALSE(Enabled("CAB"));
    World->SetFlag(wfMidwaySolved);
    World->Pack->SetDucats(30);
    GoTo("CABSTAND");
    ClickBox("CAB");
    EXPECT_EQ(game->RoomID(), "CABSTAND");
    World->Pack->SetDucats(31);
    ASSERT_NO_FATAL_FAILURE(RideTheCab());
    EXPECT_EQ(World->Pack->Ducats, 1);
    ClickBox("GATE");
    EXPECT_EQ(World->Pack->Ducats, 0);
    EXPECT_TRUE(Soon([this] { return Enabled("SLEIGH"); }, 60));
}

}  // namespace
