/*
 * Tests the post office clerk's numbered State, moved on by the BELL, SPEECH, LETTER and DELAY
 * scripts: the bell calls the lady through timed waits, she hands over the letter, and entering
 * again keeps only a coarse state. ClerkText(State) gives the balloon text for a state, empty
 * where the table has none.
 */
#include "content/shops/post_office_room.h"

#include "content/items.h"
#include "shops_fixture.h"

namespace {

class PORoomTest : public shopstest::ShopsTest {
  protected:
    void SetUp() override {
        ShopsTest::SetUp();
        room = AddRoom<TPORoom>("POSTOFFICE");
        AddBox(room, "BELL");
        AddBox(room, "LETTER");
        AddBox(room, "LADY", {0, 0, 10, 10}, "SPEECH");
        AddBox(room, "SPEECH");
        lady = AddFrames(room, "LADY");
        room->Enter("MAINSTREET");
    }
    void Bell() { room->RunScript("BELL", "BELL"); }
    void Delay() { room->RunScript("", "DELAY"); }
    void Speech() { room->RunScript("SPEECH", "SPEECH"); }

    TPORoom* room = nullptr;
    TFrameSet* lady = nullptr;
};

TEST_F(PORoomTest, TheClerkComesAfterTheBellAndTheWaits) {
    // Each DELAY is one firing of timer 12, and one DELAY may skip states, as 5 goes straight to
    // 8.
    EXPECT_EQ(room->State, 0);
    Bell();
    EXPECT_EQ(room->State, 1);
    // The first wait is 80 ticks, the second, from state 5, 120.
    EXPECT_EQ(room->TimerRemaining(12), 80);
    Bell();  // 1 stays 1, and the wait starts again
    EXPECT_EQ(room->State, 1);
    Delay();
    EXPECT_EQ(room->State, 2);
    EXPECT_EQ(room->FindTimer(12), nullptr);
    // A bell at 2, while the clerk is on her way, moves to the complaint state 3.
    Bell();
    EXPECT_EQ(room->State, 3);
    EXPECT_EQ(TPORoom::ClerkText(3),
              "There's no need to keep ringing the bell! I'm hurrying as fast as I can!");
    Speech();
    EXPECT_EQ(room->State, 4);
    Bell();
    EXPECT_EQ(room->State, 5);
    EXPECT_EQ(room->TimerRemaining(12), 120);
    Delay();
    // The lady is now shown, at frame 1.
    EXPECT_EQ(room->State, 8);
    EXPECT_EQ(lady->CurrentFrame, 1);
    EXPECT_TRUE(room->LadyVisible());
    Bell();
    EXPECT_EQ(room->State, 9);
    Bell();  // no effect at 9
    EXPECT_EQ(room->State, 9);
    Speech();
    EXPECT_EQ(room->State, 10);
    // Speech at 9 hides her again at frame 0.
    EXPECT_EQ(lady->CurrentFrame, 0);
    Delay();
    EXPECT_EQ(room->State, 12);
    EXPECT_TRUE(Enabled(room, "LETTER"));
    Bell();
    EXPECT_EQ(room->State, 13);
    Bell();  // no effect at 13
    EXPECT_EQ(room->State, 13);
    Delay();
    EXPECT_EQ(room->State, 14);
    EXPECT_TRUE(Enabled(room, "LETTER"));
}

TEST_F(PORoomTest, TakingTheLetterWishesMerryChristmas) {
    // SetState jumps straight to the state with the letter ready.
    room->SetState(14);
    room->RunScript("LETTER", "LETTER");
    EXPECT_EQ(room->State, 15);
    EXPECT_EQ(TPORoom::ClerkText(15), "Merry Christmas!");
    EXPECT_FALSE(Enabled(room, "LETTER"));
    auto* letter = Carried<TLetter>("LETTER");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->PicName.value_or(""), "envelope");
    Delay();
    // One DELAY goes from 15 to 17 and the next from 17 to 18.
    EXPECT_EQ(room->State, 17);
    Delay();
    EXPECT_EQ(room->State, 18);
    room->Enter("MAINSTREET");
    EXPECT_EQ(room->State, 18);
    EXPECT_TRUE(TPORoom::ClerkText(18).empty());
    Bell();
    EXPECT_EQ(room->State, 19);
    EXPECT_FALSE(TPORoom::ClerkText(19).empty());
    Speech();
    // Speech at 19 goes back to 15, whose balloon is "Merry Christmas!".
    EXPECT_EQ(room->State, 15);
}

TEST_F(PORoomTest, EnteringAgainKeepsOnlyTheCoarseState) {
    const struct {
        uint8_t Before;
        uint8_t After;
    } cases[] = {{0, 0}, {7, 0}, {11, 0}, {12, 12}, {13, 12}, {14, 12}, {15, 18}, {19, 18}};
    for (const auto& c : cases) {
        room->State = c.Before;
        room->Enter("MAINSTREET");
        EXPECT_EQ(room->State, c.After) << int(c.Before);
    }
    room->State = 9;
    // Returning from DISK with wfFromUtilityRoom set keeps even state 9 and the lady's frame.
    world->SetFlag(wfFromUtilityRoom);
    room->Enter("DISK");
    EXPECT_EQ(room->State, 9);
    EXPECT_EQ(lady->CurrentFrame, 1);
}

TEST_F(PORoomTest, BalloonTextsFollowTheStateTable) {
    for (uint8_t s : {0, 2, 4, 5, 7, 10, 14, 18})
        EXPECT_TRUE(TPORoom::ClerkText(s).empty()) << int(s);
    EXPECT_EQ(TPORoom::ClerkText(1), "Just a minute! I'll be right there!");
    // State 11 reuses the complaint text of state 3.
    EXPECT_EQ(TPORoom::ClerkText(11), TPORoom::ClerkText(3));
    EXPECT_EQ(TPORoom::ClerkText(12), "Here's your mail!");
    EXPECT_EQ(TPORoom::ClerkText(17), "Bye!");
}

TEST_F(PORoomTest, StateIsSaved) {
    room->SetState(13);
    TPORoom copy("POSTOFFICE");
    AddFrames(&copy, "LADY");
    CopyState(*room, copy);
    EXPECT_EQ(copy.State, 13);
}

}  // namespace
