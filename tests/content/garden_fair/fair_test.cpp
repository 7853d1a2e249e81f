/*
 * Checks the garden fair's three rooms: the chestnut vendor's fair room, the midway word booth and
 * the fish ball-toss booth. They run in a script world built from the fair's part of the shipped
 * world script, with the game's pictures and fonts and a fixed random seed. Each fixture goes to
 * its room, drives it by RunScript or Click, and then reads frames, hot spots, flags, the pack and
 * the remaining timer time after counted Ticks. The vendor tests trace his numbered steps tick by
 * tick. The booth tests check the word swaps, the prize table and the saved bytes.
 */
#include "content/garden_fair/fair.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/content_fixture.h"
#include "content/garden_fair/fair_room.h"
#include "content/garden_fair/fish_room.h"
#include "content/garden_fair/midway_room.h"
#include "content/items.h"
#include "media/xb7_font.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

// The fair's rooms as the shipped world script declares them, over the game's own pictures and
// fonts, with a plain start room beside them. In Ticks, a timer started with delay D fires on the
// tick that finds the clock D later, which is the (D + 1)-th tick after it was started from a
// click.
class FairTest : public contenttest::ScriptWorldTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGamePictures();
        RegisterItemClasses();
        RegisterFairClasses();
        // A fixed seed makes every random draw in the fair's rooms the same on each run.
        platform::SetRandSeed(11);
        std::vector<std::string> lines = {"BEGIN hall", "TESTROOM hall The Hall", "PIC hall"};
        std::ifstream script(std::string(TLM_SOURCE_DIR) + "/data/world/70_garden_fair.txt");
        bool fair = false;
        // Once the first line starting with FAIRROOM is seen, that line and every line after it
        // are kept. Everything before it is left out.
        for (std::string line; std::getline(script, line);) {
            if (line.rfind("FAIRROOM", 0) == 0) fair = true;  // the garden's rooms stay out
            if (fair) lines.push_back(line);
        }
        StartWorld(lines);
        // The world must start without any messages; on failure the first one is printed.
        ASSERT_TRUE(Messages().empty()) << Messages().front();
    }
    // Unlike Go in ScriptWorldTest, GoTo does not tick, so timers started on entry have not run
    // yet.
    void GoTo(const std::string& ID) {
        world->GoRoom(ID);
        ASSERT_EQ(RoomID(), ID);
    }
};

class FairRoomTest : public FairTest {
  protected:
    void SetUp() override {
        FairTest::SetUp();
        fair = dynamic_cast<TFairRoom*>(world->FindRoom("FAIR"));
        ASSERT_NE(fair, nullptr);
        GoTo("FAIR");
    }
    // The balloon counts as shown while its SPEECH hot spot is enabled.
    bool SpeechShown() { return Enabled(fair, "SPEECH"); }
    TFairRoom* fair = nullptr;
};

TEST_F(FairRoomTest, TheBellsDingStaysAfterTheBellIsAtRest) {
    // Sound effects are off: the bell is read.
    int ticks = 0;
    while (fair->VendorStep != 5 && ticks++ < 300) Ticks(1);
    EXPECT_EQ(Said(), "Ding!");
    while (fair->VendorStep != 10 && ticks++ < 300) Ticks(1);  // step 9: the bell is at rest
    Ticks(200);  // and the vendor cries on in his balloon
    EXPECT_EQ(Said(), "Ding!");
}

TEST_F(FairRoomTest, TheVendorCriesRingsTheBellAndRepliesToAClickOnHisBalloon) {
    EXPECT_TRUE(fair->VendorPresent);
    EXPECT_FALSE(SpeechShown());
    // Each step's tick count is its timer delay plus one (see FairTest): 11 ticks, then 50.
    Ticks(11);  // step 0: nothing
    EXPECT_FALSE(SpeechShown());
    Ticks(50);  // step 1: the first cry
    EXPECT_TRUE(SpeechShown());
    EXPECT_EQ(fair->VendorStep, 2);

    // A click on the balloon sets the step to -3. A second click before the reply leaves it there.
    fair->RunScript("SPEECH", "SPEECH");
    EXPECT_EQ(fair->VendorStep, -3);
    fair->RunScript("SPEECH", "SPEECH");  // a second click before the reply changes nothing
    EXPECT_EQ(fair->VendorStep, -3);
    Ticks(2);  // the reply
    EXPECT_TRUE(SpeechShown());
    EXPECT_EQ(fair->ReplyIndex, 1);
    EXPECT_EQ(fair->VendorStep, 2);
    // After the reply, the routine goes back to step 2 with 49 ticks still to run.
    EXPECT_EQ(fair->TimerRemaining(TFairRoom::kAnimateTimer), 49);

    Ticks(50);  // step 2: he takes the bell
    EXPECT_FALSE(SpeechShown());
    EXPECT_EQ(Frame(fair, "BELL"), 1);
    EXPECT_EQ(Frame(fair, "VENDOR"), 1);
    EXPECT_FALSE(Enabled(fair, "BELL"));
    Ticks(25 + 3 * 5);  // steps 3 to 8, swinging it
    EXPECT_EQ(fair->VendorStep, 9);
    Ticks(3);  // step 9: back on its hook
    EXPECT_EQ(Frame(fair, "BELL"), 0);
    EXPECT_EQ(Frame(fair, "VENDOR"), 0);
    EXPECT_TRUE(Enabled(fair, "BELL"));
}

TEST_F(FairRoomTest, ChestnutsCostOneDucatAndTheBellOnlyEarnsAWarning) {
    // The pack starts without ducats, so the buy only gives the message and the routine does not
    // move.
    fair->RunScript("BUY", "NUTS");
    EXPECT_EQ(world->MessageText,
              "Unfortunately, you can't afford to buy even one bag of chestnuts!");
    EXPECT_EQ(fair->VendorStep, 0);

    world->Pack->SetDucats(3);
    fair->RunScript("BUY", "NUTS");
    EXPECT_EQ(world->MessageText, "You buy a small bag of chestnuts. Mmmm! Good!");
    // One ducat is taken: 3 becomes 2.
    EXPECT_EQ(world->Pack->Ducats, 2);
    Ticks(2);
    EXPECT_TRUE(SpeechShown());      // "Thank you! Come again soon!"
    EXPECT_EQ(fair->VendorStep, 0);  // and the routine starts over

    // While the vendor is present, the bell stays on its hook. The vendor answers instead, and
    // wfBellFound stays clear.
    fair->RunScript("TAKE", "BELL");
    EXPECT_FALSE(world->PackHas("BELL"));
    Ticks(2);
    EXPECT_TRUE(SpeechShown());
    EXPECT_EQ(fair->VendorStep, 0);
    EXPECT_FALSE(world->HasFlag(wfBellFound));
}

TEST_F(FairRoomTest, TheCouponSendsTheVendorHomeAndLeavesTheBell) {
    // The coupon sets room flag 8 and turns the nuts off at once. The speech follows 4 ticks later
    // with no timer after it.
    fair->RunScript("USE_COUPON", "");
    EXPECT_TRUE(fair->HasFlag(8));  // room flag 8: the coupon was redeemed
    EXPECT_FALSE(Enabled(fair, "NUTS"));
    Ticks(4);  // the big prize-winner's speech, wider than the others
    EXPECT_TRUE(SpeechShown());
    const TRect speech = fair->HitBoxes.GetBox("SPEECH")->Bounds;
    EXPECT_GT(speech.Right - speech.Left, 240);
    EXPECT_EQ(Frame(fair, "NUTS"), 1);
    EXPECT_TRUE(Enabled(fair, "BELL"));
    EXPECT_EQ(fair->TimerRemaining(TFairRoom::kAnimateTimer), -1);  // no further steps

    // A click on this speech sends the vendor home rather than asking for a reply.
    fair->RunScript("SPEECH", "SPEECH");
    EXPECT_FALSE(fair->VendorPresent);
    EXPECT_EQ(Frame(fair, "VENDOR"), 3);  // frame 3: gone home
    EXPECT_FALSE(Enabled(fair, "VENDOR"));
    EXPECT_FALSE(SpeechShown());

    // With the vendor gone, the bell can be taken: wfBellFound is set, a TBell goes into the pack,
    // and the bell's frame and hot spot change.
    fair->RunScript("TAKE", "BELL");
    EXPECT_TRUE(world->HasFlag(wfBellFound));
    EXPECT_NE(dynamic_cast<TBell*>(world->Pack->Find("BELL")), nullptr);
    EXPECT_FALSE(Enabled(fair, "BELL"));
    EXPECT_EQ(Frame(fair, "BELL"), 1);

    // Leaving and coming back keeps the vendor away and the bell taken.
    GoTo("HALL");
    GoTo("FAIR");
    EXPECT_FALSE(fair->VendorPresent);
    EXPECT_EQ(fair->TimerRemaining(TFairRoom::kAnimateTimer), -1);
    EXPECT_EQ(Frame(fair, "BELL"), 1);
}

TEST_F(FairRoomTest, AVisitLeftDuringTheCouponSpeechStillEndsWithTheVendorGoneAndTheBell) {
    // 11 + 50 + 41 ticks reach step 2, when he has the bell in hand.
    Ticks(11 + 50 + 41);  // steps 0 and 1, then step 2: he takes the bell
    ASSERT_EQ(Frame(fair, "BELL"), 1);
    ASSERT_FALSE(Enabled(fair, "BELL"));
    fair->RunScript("USE_COUPON", "");
    // Leaving before his speech puts the bell back, at frame 0. On return the speech still comes
    // after 11 ticks.
    GoTo("HALL");  // before his prize-winner's speech
    GoTo("FAIR");
    EXPECT_TRUE(fair->VendorPresent);
    EXPECT_EQ(Frame(fair, "BELL"), 0);
    Ticks(11);  // he goes on with the speech
    EXPECT_TRUE(SpeechShown());
    EXPECT_EQ(Frame(fair, "NUTS"), 1);
    EXPECT_TRUE(Enabled(fair, "BELL"));

    // Leaving again without a click still brings the speech back, and the click then sends him
    // home.
    GoTo("HALL");  // and once more, without clicking his balloon
    GoTo("FAIR");
    Ticks(11);
    ASSERT_TRUE(SpeechShown());
    fair->RunScript("SPEECH", "SPEECH");
    EXPECT_EQ(Frame(fair, "VENDOR"), 3);
    fair->RunScript("TAKE", "BELL");
    EXPECT_TRUE(world->HasFlag(wfBellFound));
}

class MidwayRoomTest : public FairTest {
  protected:
    void SetUp() override {
        FairTest::SetUp();
        midway = dynamic_cast<TMidwayRoom*>(world->FindRoom("MIDWAY"));
        ASSERT_NE(midway, nullptr);
        GoTo("MIDWAY");
    }
    // Runs the booth's PUZZLE script with a letter hot spot as the sender: S1 to S6 are the left
    // word's letters and N1 to N5 the right word's.
    void Swap(const std::string& Sender) { midway->RunScript("PUZZLE", Sender); }
    TMidwayRoom* midway = nullptr;
};

TEST_F(MidwayRoomTest, ALetterSwapsWithTheOneBeforeItAndTheFirstWithTheLast) {
    struct {
        const char* sender;
        const char* left;
        const char* right;
    } cases[] = {{"S1", "LINSET", "THING"},
                 {"S2", "ITNSEL", "THING"},
                 {"N1", "TINSEL", "GHINT"},
                 {"N5", "TINSEL", "THIGN"}};
    for (const auto& c : cases) {
        midway->LeftWord = "TINSEL";
        midway->RightWord = "THING";
        Swap(c.sender);
        EXPECT_EQ(midway->LeftWord, c.left) << c.sender;
        EXPECT_EQ(midway->RightWord, c.right) << c.sender;
    }
    EXPECT_FALSE(world->HasFlag(wfMidwaySolved));
}

TEST_F(MidwayRoomTest, SilentNightWinsTheClockOnceAndTheBoothCloses) {
    // These ten swaps on the booth's starting words give SILENT and NIGHT.
    for (const char* s : {"S1", "S2", "S4", "S3", "S2", "S5", "N3", "N5", "N1", "N4"}) Swap(s);
    EXPECT_EQ(midway->LeftWord, "SILENT");
    EXPECT_EQ(midway->RightWord, "NIGHT");
    EXPECT_TRUE(world->HasFlag(wfMidwaySolved));
    EXPECT_EQ(midway->HintNumber, 0);
    // The prize is the clock, found in the pack under "C".
    auto* clock = dynamic_cast<TCurio*>(world->Pack->Find("C"));
    ASSERT_NE(clock, nullptr);
    std::string text;
    clock->GetDescription(text);
    EXPECT_EQ(text, "This is the handsome cuckoo clock you won at the fair.");
    EXPECT_EQ(Frame(midway, "CLOCK"), 1);
    for (const char* id : {"S1", "S6", "N1", "N5", "P1", "P4"}) EXPECT_FALSE(Enabled(midway, id));
    EXPECT_FALSE(midway->HasFlag(9));  // room flag 9: the booth is closed

    // The booth is closed 51 ticks after the win, leaving the clock as the pack's only item.
    Ticks(51);
    EXPECT_TRUE(midway->HasFlag(9));
    EXPECT_EQ(world->InfoText, "This is an amusement booth. Right now it seems to be closed.");
    EXPECT_EQ(world->Pack->Count(), 1);
}

TEST_F(MidwayRoomTest, LeavingTheSolvedBoothClosesItAtOnce) {
    // Words set by hand to the answer: leaving the room closes the booth at once, without waiting
    // for the timer.
    midway->LeftWord = "SILENT";
    midway->RightWord = "NIGHT";
    GoTo("HALL");
    EXPECT_TRUE(midway->HasFlag(9));
    GoTo("MIDWAY");
    EXPECT_EQ(world->InfoText, "This is an amusement booth. Right now it seems to be closed.");
}

TEST_F(MidwayRoomTest, SavedWordsAreALengthByteAndSixPlaces) {
    Swap("N1");
    platform::MemoryStream base;
    midway->TAuxGfxRoom::SaveState(base);
    platform::MemoryStream stream;
    midway->SaveState(stream);
    ASSERT_EQ(stream.Size(), base.Size() + 14);
    // Each word is a length byte followed by six places. GHINT has five letters, so its sixth
    // place is 0.
    const uint8_t expected[14] = {6, 'T', 'I', 'N', 'S', 'E', 'L', 5, 'G', 'H', 'I', 'N', 'T', 0};
    uint8_t words[14];
    stream.SetPosition(base.Size());
    stream.ReadBuffer(words, 14);
    EXPECT_TRUE(std::equal(std::begin(words), std::end(words), expected));

    midway->LeftWord = midway->RightWord = "";
    stream.SetPosition(0);
    midway->LoadState(stream);
    EXPECT_EQ(midway->LeftWord, "TINSEL");
    EXPECT_EQ(midway->RightWord, "GHINT");
}

class FishRoomTest : public FairTest {
  protected:
    void SetUp() override {
        FairTest::SetUp();
        fish = dynamic_cast<TFishRoom*>(world->FindRoom("FISH"));
        ASSERT_NE(fish, nullptr);
        GoTo("FISH");
    }
    // Clears prizes 1 to 5, sets the hits of throws 1 to 3 (all arrays from index 1), then lets
    // AwardPrizes fill the prizes.
    void Award(int A, int B, int C) {
        for (int i = 1; i <= 5; ++i) fish->Prize[i] = 0;
        fish->Hits[1] = uint8_t(A);
        fish->Hits[2] = uint8_t(B);
        fish->Hits[3] = uint8_t(C);
        fish->AwardPrizes();
    }
    std::vector<int> Prizes() {
        std::vector<int> p;
        for (int i = 1; i <= 5; ++i) p.push_back(fish->Prize[i]);
        return p;
    }
    // A ball taken and thrown at fish N while it leaps.
    void Hit(int Ball, int N) {
        fish->RunScript("BALL", "B" + std::to_string(Ball));
        // Position 1 marks fish N as leaping, and UpdateHotSpots then enables its box. The click
        // lands 20 pixels inside its top-left corner.
        fish->FishPos[N] = 1;
        fish->UpdateHotSpots();
        THitBox* box = fish->HitBoxes.GetBox("F" + std::to_string(N));
        Click(box->Bounds.Left + 20, box->Bounds.Top + 20);
    }
    TFishRoom* fish = nullptr;
};

TEST_F(FishRoomTest, HitsChooseThePrizes) {
    struct {
        int a, b, c;
        std::vector<int> prizes;
    } cases[] = {
        {4, 4, 4, {4, 4, 7, 0, 0}}, {1, 2, 3, {1, 0, 0, 0, 0}}, {2, 5, 2, {2, 4, 0, 0, 0}}};
    for (const auto& c : cases) {
        Award(c.a, c.b, c.c);
        EXPECT_EQ(Prizes(), c.prizes) << c.a << c.b << c.c;
    }
    // The jigsaw's code, 0 0 0, is fish 1, 1, 1: the shoehorn, and sweets once it was won.
    world->FishCode = 0;
    // FishCode is read as three base-9 digits, each one less than a fish number: 0 means fish 1,
    // 1, 1.
    Award(1, 1, 1);
    EXPECT_EQ(Prizes(), (std::vector<int>{1, 4, 7, 0, 0}));  // without the jigsaw: no code
    world->SetFlag(wfJigsawSolved);
    Award(1, 1, 1);
    EXPECT_EQ(Prizes(), (std::vector<int>{10, 0, 0, 0, 0}));
    world->SetFlag(wfShoehornWon);
    Award(1, 1, 1);
    for (int p : Prizes()) {
        EXPECT_GE(p, 1);
        EXPECT_LE(p, 9);
    }
}

TEST_F(FishRoomTest, ARoundOfThreeGoodThrowsWinsTheShoehornWithTheCode) {
    world->SetFlag(wfJigsawSolved);
    // 3 * 81 + 0 * 9 + 8 = 251, the digits 3, 0 and 8.
    world->FishCode = 3 * 81 + 0 * 9 + 8;  // fish 4, 1, 9
    fish->RunScript("BALL", "B2");
    EXPECT_TRUE(world->HasFlag(wfBallTossMode));
    EXPECT_FALSE(Enabled(fish, "B1"));
    // A click on open water with a ball in hand is a miss: toss mode ends, the ball is free again,
    // and no ball is current.
    Click(256, 150);  // a miss into the water: the ball comes back
    EXPECT_FALSE(world->HasFlag(wfBallTossMode));
    EXPECT_EQ(world->MessageText, "You missed - try that ball again.");
    EXPECT_TRUE(Enabled(fish, "B2"));
    EXPECT_EQ(fish->CurrentBall, 0);

    // The hits follow the code, fish 4, then 1, then 9, so the only prize is 10.
    Hit(2, 4);
    EXPECT_EQ(world->MessageText, "Good shot!");
    EXPECT_EQ(fish->Hits[1], 4);
    EXPECT_FALSE(Enabled(fish, "B2"));
    Hit(1, 1);
    Hit(3, 9);
    EXPECT_EQ(world->MessageText, "You're a winner!");
    EXPECT_EQ(Prizes(), (std::vector<int>{10, 0, 0, 0, 0}));
    EXPECT_TRUE(Enabled(fish, "W1"));
    EXPECT_FALSE(Enabled(fish, "P10"));
    const TRect w1 = fish->HitBoxes.GetBox("W1")->Bounds;
    // W1 is 56 by 28 pixels at (60, 281).
    EXPECT_EQ(w1, (TRect{60, 281, 60 + 56, 281 + 28}));

    Click(w1.Left + 5, w1.Top + 5);
    EXPECT_EQ(world->MessageText, "You slip the handy shoe-horn into your pack!");
    EXPECT_TRUE(world->HasFlag(wfShoehornWon));
    EXPECT_NE(dynamic_cast<TShoehorn*>(world->Pack->Find("SHOEHORN")), nullptr);
    EXPECT_FALSE(Enabled(fish, "W1"));
    EXPECT_TRUE(fish->PrizeTaken[1]);
}

TEST_F(FishRoomTest, TheFishBobThroughTheMiddleToTheOtherEnd) {
    // 40 ticks of 6 first, so the fish have moved off their starting places before the watch
    // begins.
    for (int n = 0; n < 40; ++n) world->Tick(6);
    bool seenMiddle = false, seenFar = false;
    // The watch stops early once both a leaping fish (1) and a fish at the far end (2) have been
    // seen.
    for (int n = 0; n < 40 && !(seenMiddle && seenFar); ++n) {
        world->Tick(6);
        for (int j = 1; j <= 9; ++j) {
            seenMiddle |= fish->FishPos[j] == 1;
            seenFar |= fish->FishPos[j] == 2;
            EXPECT_FALSE(Enabled(fish, "F" + std::to_string(j)));  // no ball in hand
        }
    }
    EXPECT_TRUE(seenMiddle);
    EXPECT_TRUE(seenFar);
}

TEST_F(FishRoomTest, ReenteringResetsTheBoothButALoadedGameKeepsItsBallsHitsAndPrizes) {
    Hit(1, 5);
    fish->Prize[2] = 3;
    fish->PrizeTaken[2] = true;
    platform::MemoryStream stream;
    fish->SaveState(stream);
    platform::MemoryStream base;
    fish->TRoom::SaveState(base);
    // The booth's own state takes 17 bytes after the base room's.
    EXPECT_EQ(stream.Size() - base.Size(), 17);

    // A plain re-entry clears hits and balls.
    GoTo("HALL");
    GoTo("FISH");
    EXPECT_EQ(fish->Hits[1], 0);
    EXPECT_FALSE(fish->BallUsed[1]);

    fish->FishPos[3] = 2;
    stream.SetPosition(0);
    fish->LoadState(stream);
    // LoadState followed by GameLoaded brings back the balls, hits and prizes, while the fish
    // positions start over at 0.
    fish->GameLoaded();
    EXPECT_EQ(fish->Hits[1], 5);
    EXPECT_TRUE(fish->BallUsed[1]);
    EXPECT_EQ(fish->Prize[2], 3);
    EXPECT_TRUE(fish->PrizeTaken[2]);
    EXPECT_EQ(fish->FishPos[3], 0);
}

}  // namespace
