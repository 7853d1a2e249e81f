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

#include "content/items.h"
#include "content/town/rat_maze.h"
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
    // The magic boots and the shoehorn that lets the elf into them.
    void BootsAndShoehorn() {
        World->SetFlag(wfBootsFound);
        Give<TBoots>("BOOTS", "boots_i", TRect{0, 0, 59, 47});
        World->SetFlag(wfShoehornWon);
        Give<TShoehorn>("SHOEHORN", "shoehorn", TRect{0, 0, 16, 69});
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
    // The rat maze: a step in an absolute direction through the box that faces it.
    void MazeStep(TRatRoom& Maze, int Direction) {
        static const char* kRelative[4] = {"BACK", "LEFT", "AHEAD", "RIGHT"};
        const int x = Maze.PlayerX, y = Maze.PlayerY;
        ClickBox(kRelative[(Direction - Maze.Facing + 6) % 4]);
        ASSERT_FALSE(Maze.PlayerX == x && Maze.PlayerY == y)
            << "from " << x << "," << y << ": " << Said();
    }
    void MazeWalk(TRatRoom& Maze, const std::string& Directions) {
        for (char d : Directions) {
            MazeStep(Maze, int(std::string("NESW").find(d)));
            if (HasFatalFailure()) return;
        }
    }
};

enum { North, East, South, West };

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
    ASSERT_TRUE(PageSays("DENA", "Behind the fifth crate lies Santa's magic sack! Click it"));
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
                         "Go through the red curtain beside him into the theatre, and "
                         "through the red curtain on its stage to the quiz show."));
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

// The library: a book read at the table, and the key in the gap behind the third book.
TEST_F(HintPagesHomeTownTest, TheThirdBooksGapHidesTheBoxKey) {
    ASSERT_TRUE(PageSays("LIBRARY",
                         "Click a book to take it off the shelf, then click the open "
                         "book on the table to read it."));
    ASSERT_TRUE(PageSays("LIBRARYA", "then click the empty place it leaves to look into the gap."));
    ASSERT_TRUE(PageSays("LIBRARYA", "Take the third book from the left off the shelf"));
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

// Shrinking: with the boots and the shoehorn, the boots clicked at the hole; the hole close up
// leads into the maze, and the boots grow the elf again there.
TEST_F(HintPagesHomeTownTest, TheBootsShrinkTheElfIntoTheHoleAndGrowItAgain) {
    ASSERT_TRUE(PageSays("HOLE", "The hole in the wall is low down by the wax museum"));
    ASSERT_TRUE(PageSays("HOLEB", "At the hole, click the boots in your pack."));
    ASSERT_TRUE(PageSays("HOLEB",
                         "click the hole to walk into the maze. (Click the boots there "
                         "to grow again.)"));
    BootsAndShoehorn();
    GoTo("MAINSTREET");
    Walk("HOLE", "HOLE");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE_CU");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE_CU");
    Walk("MAZE", "RATMAZE");
}

// The rat maze with one bag of cheese balls bought at the station, as the answer page leads:
// one ball at the entrance, one at the west end with its lever, the levers of the north-east,
// the last ball at the second of them, and the lever of the dead end with two levers, which
// shuts the rat away; out west from the north-west corner, and the boots lead into the study.
// Pause sets how many of the rat's own steps pass while the player dawdles on the way north.
class HintPagesRatMazeTest : public HintPagesHomeTownTest,
                             public ::testing::WithParamInterface<int> {};

TEST_P(HintPagesRatMazeTest, TheAnswersWayLeadsPastTheRatWithOneBagOfCheese) {
    ASSERT_TRUE(PageSays("HOLEA",
                         "never steps into the cell where you stand. Lead it away with your bag "
                         "of three cheese balls from the snack machine at Main Street or North "
                         "Terminus station: click a ball in your pack to drop it."));
    ASSERT_TRUE(PageSays("HOLEA",
                         "Drop one ball where you come in. Walk west to the end of "
                         "the bottom tunnel, drop the second ball there and pull the "
                         "lever. Walk back two steps east, to the tunnel going north"));
    ASSERT_TRUE(PageSays("HOLEA",
                         "Go north at once to the lever in the north-east corner and "
                         "pull it, then to the lever two steps south of it. Drop your "
                         "last ball there and pull that lever too"));
    ASSERT_TRUE(PageSays("HOLEA",
                         "Now hurry north, then west through the gate that has opened, "
                         "then north and east into the dead end with two levers. Its "
                         "right-hand lever shuts the rat away from the way out"));
    ASSERT_TRUE(PageSays("HOLEA",
                         "the way out, which leaves westwards from the north-west "
                         "corner."));
    ASSERT_TRUE(PageSays("HOLEC",
                         "pull four levers in this order: the one at the west end of the "
                         "bottom tunnel, the one in the north-east corner, the one two "
                         "steps south of it, and last the right-hand lever in the dead "
                         "end with two levers."));
    ASSERT_TRUE(PageSays("HOLEC",
                         "click the boots in your pack to grow back to your size, and "
                         "you will find yourself in the study."));
    // One bag from the station's snack machine, then Main Street, the hole and the boots.
    BootsAndShoehorn();
    World->Pack->SetDucats(1);
    GoTo("MAIN_STN");
    ClickBox("S1");
    ClickBox("SNACK");
    ASSERT_TRUE(World->PackHas("CHEESE"));
    Walk("DOOR", "MAINSTREET");
    Walk("HOLE", "HOLE");
    ClickInPack("BOOTS");
    Walk("MAZE", "RATMAZE");
    TRatRoom& maze = *dynamic_cast<TRatRoom*>(World->CurrentRoom);
    auto balls = [] {
        int n = 0;
        for (TQemNode* t = World->Pack->Head; t; t = t->Next)
            n += static_cast<TIDNode*>(t)->ID == "CHEESE";
        return n;
    };
    ASSERT_EQ(balls(), 3);

    ClickInPack("CHEESE");  // where you come in
    MazeWalk(maze, "WWW");  // the end of the bottom tunnel
    ClickInPack("CHEESE");
    ClickBox("RLEVER");
    MazeWalk(maze, "EE");  // two steps back, where the tunnel goes north
    ASSERT_TRUE(Enabled(maze.Facing == East ? "LEFT" : "AHEAD"));
    MazeWalk(maze, "NNEN");  // the north-east corner
    ASSERT_TRUE(Enabled("LLEVER"));
    for (int pause = 0; pause < GetParam(); ++pause) Later(TRatRoom::kRatDelay);
    ClickBox("LLEVER");
    MazeWalk(maze, "SS");  // two steps south of it
    ClickInPack("CHEESE");
    EXPECT_EQ(balls(), 0);
    ClickBox("RLEVER");
    MazeWalk(maze, "NWWNE");  // north, west through the gate, north and east: the dead end
    ASSERT_TRUE(Enabled("LLEVER") && Enabled("RLEVER"));
    ClickBox("RLEVER");
    // However long the player takes now, the rat does not come near the way out.
    auto ratNearTheWayOut = [&maze] {
        return (maze.RatY == 0 && maze.RatX < 3) || (maze.RatY == 1 && maze.RatX < 2);
    };
    for (char d : std::string("WSWN")) {
        MazeStep(maze, int(std::string("NESW").find(d)));
        for (int wait = 0; wait < 3; ++wait) {
            Later(TRatRoom::kRatDelay);
            EXPECT_FALSE(ratNearTheWayOut()) << int(maze.RatX) << "," << int(maze.RatY);
        }
    }
    ASSERT_EQ(maze.PlayerX, 0);
    ASSERT_EQ(maze.PlayerY, 0);
    MazeStep(maze, West);
    ASSERT_EQ(game->RoomID(), "BLUR");
    ClickInPack("BOOTS");
    EXPECT_EQ(game->RoomID(), "STUDY");
}

// Straight on, and with a pause of one of the rat's own steps on the way north.
INSTANTIATE_TEST_SUITE_P(Pauses, HintPagesRatMazeTest, ::testing::Values(0, 1));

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
