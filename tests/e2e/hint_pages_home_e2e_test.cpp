// The hint browser's pages and the rooms' hint bells for the home area, the underground, Main
// Street and its shops, each followed in the game as a player who reads it does: from a state
// that play made, after a wrong try where a puzzle allows one, at a person's pace where time
// matters, by clicks on what the page names and reading what the window shows. Each walk first
// checks that its page still says the words it acts on.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "engine/pack.h"
#include "hint_page.h"
#include "story_fixture.h"

namespace {

using e2e::PageSays;

// The paces of a player: machine speed, a click every second, every three seconds, and half a
// minute's pause (in ticks of 55 ms).
constexpr int kPaces[] = {0, 18, 55, 545};
// In the post office: where the clerk stands at the counter, and where the letter lies on it.
constexpr TRect kLady{300, 120, 360, 190};
constexpr TRect kLetter{200, 184, 233, 204};

class HintPageHomeTest : public e2e::StoryGameTest {
  protected:
    // The pause a player makes before the next click.
    void Pause(int Pace) {
        if (Pace > 0) Later(Pace);
    }
    // Rings the bell button; what it says.
    std::string Ring() {
        World->HintButton();
        game->Ticks(1);
        return Said();
    }
    // Whether two pictures of the window differ anywhere in the rectangle R of the view.
    bool Differs(const QImage& A, const QImage& B, const TRect& R) {
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                if (game->ViewPixel(A, x, y) != game->ViewPixel(B, x, y)) return true;
        return false;
    }
    // Waits (at most Limit ticks) until the view in R shows what Picture shows there, or (Same
    // false) something else; whether it came to.
    bool ViewBecomes(const QImage& Picture, const TRect& R, bool Same, int Limit) {
        return WaitFor([&] { return Differs(game->Grab(), Picture, R) != Same; }, Limit);
    }
    // The living room's armchair as the page tells it: two clicks, asleep in the dark, and clicks
    // in the dark a moment apart until the elf wakes. The clicks in the dark that did nothing.
    int SleepAndWake(int Pace) {
        EXPECT_EQ(game->RoomID(), "LIVINGROOM");
        ClickBox("ARMCHAIR");
        Pause(Pace);
        ClickBox("ARMCHAIR");
        EXPECT_TRUE(WaitFor(
            [this] {
                return ViewShows(256, 160, 0) &&
                       World->InfoText == "You appear to have fallen asleep.";
            },
            200));
        Pause(Pace);
        int missed = 0;
        for (; missed < 10 && game->RoomID() == "LIVINGROOM"; ++missed) {
            if (missed > 0) Later(18);  // "wait a moment and click again"
            game->ClickView(256, 160);
        }
        EXPECT_EQ(game->RoomID(), "LIVINGROOM2");
        return missed - 1;
    }
    // The button door of the current room as LOCKSA tells it, after a wrong button: wait until
    // the buttons are all up again, press them left to right, click the door twice.
    void OpenTheLockDoor(int Pace, const std::string& Next) {
        const TRect buttons{343, 145, 429, 159};
        const QImage up = game->Grab();
        ClickBox("LOCKBTN0");
        ClickBox("LOCKBTN3");  // the wrong one
        ASSERT_TRUE(ViewBecomes(up, buttons, false, 10)) << "the buttons go down";
        ASSERT_TRUE(ViewBecomes(up, buttons, true, 40)) << "they pop up again";
        Pause(Pace);
        for (int n = 0; n < 5; ++n) {
            ClickBox("LOCKBTN" + std::to_string(n));
            Pause(Pace);
        }
        Later(18);  // the last tune plays
        ClickBox("DOOR");
        EXPECT_NE(Said(), "The door is locked.");
        Pause(Pace);
        Walk("DOOR", Next);
    }
};

class HintPageHomePaceTest : public HintPageHomeTest, public ::testing::WithParamInterface<int> {};

// LIVINGA at each pace: a click in the first seconds of the dark does nothing, the next ones a
// moment later wake the elf in the strange house; the room's bell points at the scene.
TEST_P(HintPageHomePaceTest, LivingaTheArmchairTwiceThenAClickInTheDark) {
    ASSERT_TRUE(PageSays("LIVINGA", "Click the armchair, then click it once more"));
    ASSERT_TRUE(PageSays("LIVINGA", "\"You appear to have fallen asleep.\" shows below"));
    ASSERT_TRUE(PageSays("LIVINGA", "Wait a few seconds more, then click anywhere in the dark"));
    ASSERT_TRUE(PageSays("LIVINGA", "A click too soon does nothing: wait a moment and click"));
    const int pace = GetParam();
    Walk("GAME", "LIVINGROOM");
    EXPECT_EQ(Ring(), "Hint: when in doubt, try clicking somewhere within the scene.");
    const int missed = SleepAndWake(pace);
    if (pace == 0) {
        EXPECT_GT(missed, 0);  // the click at once was too soon
    }
    if (pace == 545) {
        EXPECT_EQ(missed, 0);
    }
}

// LOCKSA at each pace, after a wrong button, at the door down the strange house's stairs; the
// door's bell says the same.
TEST_P(HintPageHomePaceTest, LocksaAfterAWrongButtonTheButtonsLeftToRight) {
    ASSERT_TRUE(PageSays("LOCKSA", "from the first to the fifth, left to right"));
    ASSERT_TRUE(PageSays("LOCKSA", "wait until they have all popped up again, then start over"));
    ASSERT_TRUE(PageSays("LOCKSA", "click the door to open it, and click it once more"));
    const int pace = GetParam();
    Walk("GAME", "LIVINGROOM");
    SleepAndWake(0);
    Walk("STAIRS", "CELLAR_ENTRANCE");
    const std::string bell = Ring();
    EXPECT_NE(bell.find("Press the five buttons one after another, from left to right (after a "
                        "wrong one, wait until they all pop up again). Then click the door, and "
                        "click it once more to go through."),
              std::string::npos)
        << bell;
    OpenTheLockDoor(pace, "CELLAR");
}

#if defined(TLM_STORY_SAVES)
// POST at each pace, from Main Street as the story reaches it: two rings, each waited out until
// the clerk is quiet, a third and no more, her yes, and the letter from the counter.
TEST_P(HintPageHomePaceTest, PostThreeRingsThenWaitingBringsTheClerkAndTheLetter) {
    ASSERT_TRUE(PageSays("POST",
                         "Ring the bell on the counter and wait until the clerk has "
                         "finished speaking. Ring again, even when she asks you not to, "
                         "and wait until she is quiet. Ring a third time, and then do not "
                         "ring: after a few quiet seconds she comes to the counter."));
    ASSERT_TRUE(PageSays("POST",
                         "click her to say yes; she fetches it. Take the letter from the "
                         "counter and click it in your pack to read it."));
    const int pace = GetParam();
    FromStory("play_mainstreet");
    Walk("POSTOFFICE", "POSTOFFICE");
    game->Ticks(1);
    const QImage quiet = game->Grab();
    const TRect view{0, 0, 512, 320};
    for (int ring = 1; ring <= 2; ++ring) {
        ClickBox("BELL");
        ASSERT_TRUE(ViewBecomes(quiet, view, false, 4)) << "she answers ring " << ring;
        ASSERT_TRUE(ViewBecomes(quiet, view, true, 300)) << "and is quiet after ring " << ring;
        Pause(pace);
    }
    ClickBox("BELL");
    ASSERT_TRUE(ViewBecomes(quiet, kLady, false, 300)) << "she comes to the counter";
    Pause(pace);
    ClickBox("LADY");
    ASSERT_TRUE(ViewBecomes(quiet, kLetter, false, 300)) << "the letter on the counter";
    Pause(pace);
    ClickBox("LETTER");
    ASSERT_TRUE(World->PackHas("LETTER"));
    ClickInPack("LETTER");
    EXPECT_TRUE(World->HasFlag(wfLetterShown));
}

// POST after the wrong try a new player made: a fourth ring in the quiet. She asks to wait, and
// waiting without ringing brings her.
TEST_F(HintPageHomeTest, PostAFourthRingInTheQuietThenWaitingBringsTheClerk) {
    ASSERT_TRUE(PageSays("POST",
                         "If you ring while she is quiet, she says \"I'll just be a "
                         "couple of moments. Please wait!\": then wait without ringing."));
    FromStory("play_mainstreet");
    Walk("POSTOFFICE", "POSTOFFICE");
    game->Ticks(1);
    const QImage quiet = game->Grab();
    const TRect view{0, 0, 512, 320};
    for (int ring = 1; ring <= 2; ++ring) {
        ClickBox("BELL");
        ASSERT_TRUE(ViewBecomes(quiet, view, false, 4));
        ASSERT_TRUE(ViewBecomes(quiet, view, true, 300));
    }
    ClickBox("BELL");
    Later(18);
    ClickBox("BELL");  // the fourth ring, in the quiet
    ASSERT_TRUE(ViewBecomes(quiet, view, false, 4)) << "she asks to wait";
    EXPECT_FALSE(Differs(game->Grab(), quiet, kLady)) << "not at the counter yet";
    ASSERT_TRUE(ViewBecomes(quiet, kLady, false, 400)) << "she comes to the counter";
    ClickBox("LADY");
    ASSERT_TRUE(ViewBecomes(quiet, kLetter, false, 300));
    ClickBox("LETTER");
    EXPECT_TRUE(World->PackHas("LETTER"));
}

// The museum with the file, as the story comes in: its bell leads to the chest's close-up;
// THINGFILE's wrong try, the file on the chest in the museum's own view, has no effect; the
// close-up takes it; MUSEUMA's weights, one clicked back from the stand, give the boots.
TEST_F(HintPageHomeTest, MuseumTheFileTakesOnlyTheCloseUpsPadlockAndTheWeightsGiveTheBoots) {
    ASSERT_TRUE(PageSays("THINGFILE",
                         "click the chest there to see it close up first, as in the "
                         "museum's own view the file has no effect."));
    ASSERT_TRUE(PageSays("MUSEUMB",
                         "Click the chest to look at it close up, click the file in "
                         "your pack and then click the padlock there"));
    ASSERT_TRUE(PageSays("MUSEUMA", "A click on a weight on the stand puts it back on the shelf"));
    FromStory("play_museum");
    ASSERT_EQ(game->RoomID(), "MUSEUM");
    std::string bell = Ring();
    EXPECT_NE(bell.find("Click the chest to look at it close up: only there does the file reach "
                        "the padlock."),
              std::string::npos)
        << bell;
    ClickInPack("FILE");
    ClickBox("CHEST");
    EXPECT_EQ(Said(), "The file has no effect.");
    if (game->RoomID() == "MUSEUM") Walk("CHEST", "CHEST");
    bell = Ring();
    EXPECT_NE(bell.find("Click the file in your pack, then click the padlock"), std::string::npos)
        << bell;
    ClickInPack("FILE");
    ClickBox("PADLOCK");
    ASSERT_TRUE(World->HasFlag(wfPadlockFiled));
    game->Ticks(8);
    Walk("BACK", "MUSEUM");
    ClickBox("WT1");
    ClickBox("WT2");
    ClickBox("WT2A");  // the wrong try: back onto the shelf
    ClickBox("WT2");
    ClickBox("WT3");
    ClickBox("CHEST");
    ClickBox("BOOTS");
    EXPECT_TRUE(World->PackHas("BOOTS"));
}
#endif

INSTANTIATE_TEST_SUITE_P(HintPagePaces, HintPageHomePaceTest, ::testing::ValuesIn(kPaces));

// The dark cave's bell before the lantern was ever lit leads to the cellar's bench and the
// lantern; the cellar's bell gives the same hint again without cost; CELLARA's lamp lights the
// cave, and CAVEA's mat, clicked once too often, hides the key until it is clicked again.
TEST_F(HintPageHomeTest, TheCaveBellLeadsToTheCellarsLanternAndTheLitCaveToTheKey) {
    ASSERT_TRUE(PageSays("CAVE", "far too dark to walk into the tunnel"));
    ASSERT_TRUE(PageSays("CELLARA", "Take the lamp from the bench: it is your lantern."));
    ASSERT_TRUE(PageSays("CELLARA", "Click it in your pack to switch it on or off."));
    ASSERT_TRUE(PageSays("CAVEA",
                         "click the mat once to move it aside (a second click puts it "
                         "back) and take the key"));
    Walk("GAME", "LIVINGROOM");
    SleepAndWake(0);
    Walk("DOOR", "HOMEOUT");
    Walk("CAVE", "CAVE");
    const QImage dark = game->Grab();
    ClickBox("TUNNEL");
    EXPECT_EQ(game->RoomID(), "CAVE");  // too dark
    const std::string hint =
        "The lamp on the bench in the cellar is a lantern: take it, and click it in your pack to "
        "switch it on. The cave's steps lead down to the cellar door.";
    std::string bell = Ring();
    EXPECT_NE(bell.find("first special hint"), std::string::npos) << bell;
    EXPECT_NE(bell.find(hint), std::string::npos) << bell;

    Walk("STEPS", "BOTTOM");
    OpenTheLockDoor(0, "CELLAR");
    bell = Ring();
    EXPECT_EQ(bell.find("special hint"), std::string::npos) << bell;  // already given
    EXPECT_NE(bell.find(hint), std::string::npos) << bell;
    ClickBox("LAMP");
    ASSERT_TRUE(World->PackHas("LANTERN"));
    ClickInPack("LANTERN");

    Walk("STAIRS", "CELLAR_ENTRANCE");
    Walk("UP", "LIVINGROOM2");
    Walk("DOOR", "HOMEOUT");
    Walk("CAVE", "CAVE");
    EXPECT_TRUE(Differs(game->Grab(), dark, TRect{0, 0, 512, 320}));  // lit
    ClickBox("COIN");
    EXPECT_EQ(World->Pack->Ducats, 1);
    ClickBox("MAT");
    ClickBox("MAT");  // the wrong try: the mat back over the key
    EXPECT_FALSE(Enabled("KEY"));
    ClickBox("MAT");
    ClickBox("KEY");
    EXPECT_TRUE(World->PackHas("KEY"));
    Walk("TUNNEL", "T48");
}

}  // namespace
