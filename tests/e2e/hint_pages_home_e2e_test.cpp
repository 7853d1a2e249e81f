// The hint browser's pages and the rooms' hint bells for the home area, the underground, Main
// Street and its shops, each followed in the game as a player who reads it does: from a state
// that play made, after a wrong try where a puzzle allows one, at a person's pace where time
// matters, by clicks on what the page names and reading what the window shows. Each walk first
// checks that its page still says the words it acts on.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/form_tlm.h"
#include "hint_walk.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/label.h"

namespace {

using e2e::PageSays;

// The paces of a player: machine speed, a click every second, every three seconds, and half a
// minute's pause (in ticks of 55 ms).
constexpr int kPaces[] = {0, 18, 55, 545};
// In the post office: where the clerk stands at the counter, and where the letter lies on it.
constexpr TRect kLady{300, 120, 360, 190};
constexpr TRect kLetter{200, 184, 233, 204};
// The translocation device's panel as the room draws it: the cells of its sheet tdil_gfx and of
// its frame sets' pictures, and where on the view it puts them. The eight lights, each its sheet's
// lit or unlit lamp.
constexpr TPoint kLightAt[8] = {{74, 31},  {171, 28}, {170, 92},  {298, 89},
                                {76, 112}, {68, 189}, {164, 178}, {345, 179}};
constexpr TRect kLightLit{0, 0, 11, 11};
constexpr TRect kLightUnlit{11, 0, 22, 11};
// The slider's knob, at one of four places along its track.
constexpr TRect kKnob{235, 30, 277, 48};
constexpr int32_t kKnobX[4] = {190, 251, 318, 383};
constexpr int32_t kKnobY = 46;
// The dial's five lamps: each lamp lit, and unlit in the cell beside it.
constexpr TRect kDialLit[5] = {
    {22, 0, 30, 6}, {38, 0, 44, 7}, {50, 0, 58, 5}, {66, 0, 74, 11}, {82, 0, 90, 7},
};
constexpr TPoint kDialAt[5] = {{204, 136}, {195, 117}, {214, 101}, {238, 108}, {233, 134}};
// The selector's six buttons: button I lit at kSelectorX + 22 (I - 1), unlit beside it.
constexpr int32_t kSelectorX = 98;
constexpr int32_t kSelectorW = 11;
constexpr int32_t kSelectorH = 12;
constexpr TPoint kSelectorAt[6] = {{313, 100}, {313, 117}, {313, 134},
                                   {330, 100}, {330, 117}, {330, 134}};
// The three counters: the number N in the sheet's N-th cell of its counter row.
constexpr int32_t kCounterW = 17;
constexpr int32_t kCounterH = 18;
constexpr int32_t kCounterY = 12;
constexpr TPoint kCounterAt[3] = {{79, 132}, {99, 132}, {120, 132}};
// The bar's frames (fs_tdbar, 28 pixels high): none, pushed in, fitted.
constexpr int kBarH = 28;
constexpr TPoint kBarAt{234, 229};
constexpr int kBarFitted = 1;
constexpr int kBarPushedIn = 2;
// The left plasma ball's frames (fs_tdbal, 65 pixels high): it turns through the last three only
// while the device is powered, that is while it hums.
constexpr int kBallH = 65;
constexpr TPoint kLeftBallAt{170, 181};
constexpr int kFirstPoweredBall = 6;

class HintPageHomeTest : public e2e::HintWalkTest {
  protected:
    // Whether two pictures of the window differ anywhere in the rectangle R of the view.
    bool Differs(const QImage& A, const QImage& B, const TRect& R) {
        const QPoint o = game->ViewOrigin();
        for (int y = R.Top; y < R.Bottom; ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(A.constScanLine(o.y() + y)) + o.x();
            const auto* b = reinterpret_cast<const QRgb*>(B.constScanLine(o.y() + y)) + o.x();
            for (int x = R.Left; x < R.Right; ++x)
                if ((a[x] ^ b[x]) & 0xFFFFFF) return true;
        }
        return false;
    }
    // Waits (at most Limit ticks) until the view in R shows what Picture shows there, or (Same
    // false) something else; whether it came to. A long wait looks at the view every few ticks,
    // letting the clock jump in between, as a person who waits glances now and then.
    bool ViewBecomes(const QImage& Picture, const TRect& R, bool Same, int Limit) {
        const auto shows = [&] { return Differs(game->Grab(), Picture, R) != Same; };
        if (Limit <= 100) return WaitFor(shows, Limit);
        for (int waited = 0; waited < Limit; waited += 5) {
            if (shows()) return true;
            Later(4);
        }
        return shows();
    }
    // Whether the bell's text Bell holds Words.
    static ::testing::AssertionResult BellSays(const std::string& Bell, const std::string& Words) {
        if (Bell.find(Words) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the bell says \"" << Bell << "\"";
    }
    // From the theatre office through the manager's invitation and the two red curtains into the
    // quiz show, as QUIZ tells it.
    void IntoTheQuizShow() {
        Walk("OFFICE", "OFFICE");
        ClickBox("MANAGER");
        if (Enabled("SPEECH")) ClickBox("SPEECH");
        Walk("CURTAIN", "STUDIO");
        Walk("CURTAIN", "HALL");
    }
    // Lets room time pass in jumps of a few ticks until Done holds, at most Limit ticks; whether
    // it came to hold.
    bool Soon(const std::function<bool()>& Done, int Limit) {
        for (int waited = 0; waited < Limit && !Done(); waited += 5) Later(5);
        return Done();
    }
    static std::string Control(int N) {
        char id[16];
        std::snprintf(id, sizeof id, "T%.2d", N);
        return id;
    }

    // Whether Shot shows the lit lamp Lit of Picture at At rather than the unlit one Unlit (a cell
    // of the same size): of the pixels where the two differ, more in the lit lamp's colours. A
    // lamp partly hidden (the left ball rolls over the corner of the seventh light) is read from
    // what shows of it.
    bool LampLit(const QImage& Shot, TXB7ImageData& Picture, const TRect& Lit, const TRect& Unlit,
                 const TPoint& At) {
        int lit = 0, unlit = 0;
        for (int y = 0; y < Lit.Bottom - Lit.Top; ++y)
            for (int x = 0; x < Lit.Right - Lit.Left; ++x) {
                const uint8_t on = Picture.GetPixel(TPoint{Lit.Left + x, Lit.Top + y});
                const uint8_t off = Picture.GetPixel(TPoint{Unlit.Left + x, Unlit.Top + y});
                if (on == off) continue;
                const QRgb shown = game->ViewPixel(Shot, At.X + x, At.Y + y);
                lit += shown == game->PaletteColor(on);
                unlit += shown == game->PaletteColor(off);
            }
        return lit > unlit;
    }
    // The lights of the device's panel lit in Shot: bit I - 1 for light I.
    unsigned LitLights(const QImage& Shot) {
        const Sheet sheet("tdil_gfx");
        unsigned lit = 0;
        for (int i = 0; i < 8; ++i)
            if (LampLit(Shot, *sheet, kLightLit, kLightUnlit, kLightAt[i])) lit |= 1u << i;
        return lit;
    }
    // The share of a picture's pixels that a look must see for it to show: a counter between two
    // numbers shows neither.
    static constexpr double kNearlyWhole = 0.9;
    // The number counter C (0 to 2) of the device shows in Shot; 0 while it rolls on.
    int CounterShows(const QImage& Shot, int C) {
        const Sheet sheet("tdil_gfx");
        return 1 + Best(
                       Shot, *sheet, C + 4,
                       [](int K) {
                           return TRect{kCounterW * K, kCounterY, kCounterW * (K + 1),
                                        kCounterY + kCounterH};
                       },
                       [C](int) { return kCounterAt[C]; }, kNearlyWhole);
    }
    // The frame of the frame set that Shot shows at At, of Count frames Height pixels high
    // stacked in the library picture Name; -1 when none.
    int FrameShown(const QImage& Shot, const std::string& Name, int Height, int Count,
                   const TPoint& At) {
        const Sheet frames(Name);
        const int32_t width = frames->Width;
        return Best(
            Shot, *frames, Count,
            [width, Height](int K) {
                return TRect{0, Height * K, width, Height * (K + 1)};
            },
            [At](int) { return At; }, kNearlyWhole);
    }
    // What a look at the device's panel shows: the slider's number, the dial's lit lamp, the
    // selector's lit button (0 when none), and whether the bar is fitted or pushed in; -1 where
    // the view shows none of them.
    struct PanelLook {
        int Slider = -1;
        int Dial = -1;
        int Selector = -1;
        int Bar = -1;
    };
    PanelLook LookAtThePanel() {
        const QImage shot = game->Grab();
        const Sheet sheet("tdil_gfx");
        PanelLook look;
        look.Slider = 1 + Best(
                              shot, *sheet, 4, [](int) { return kKnob; },
                              [](int K) {
                                  return TPoint{kKnobX[K], kKnobY};
                              },
                              kNearlyWhole);
        // The one lit lamp of the dial, the one lit button of the selector (none: 0).
        look.Dial = 0;
        for (int i = 0; i < 5; ++i) {
            const TRect lit = kDialLit[i];
            const int32_t w = lit.Right - lit.Left;
            const TRect unlit{lit.Left + w, lit.Top, lit.Right + w, lit.Bottom};
            if (LampLit(shot, *sheet, lit, unlit, kDialAt[i])) look.Dial = look.Dial ? -1 : i + 1;
        }
        look.Selector = 0;
        for (int i = 0; i < 6; ++i) {
            const int32_t x = kSelectorX + 22 * i;
            const TRect lit{x, 0, x + kSelectorW, kSelectorH};
            const TRect unlit{x + kSelectorW, 0, x + 2 * kSelectorW, kSelectorH};
            if (LampLit(shot, *sheet, lit, unlit, kSelectorAt[i]))
                look.Selector = look.Selector ? -1 : i + 1;
        }
        switch (FrameShown(shot, "fs_tdbar", kBarH, 3, kBarAt)) {
            case 2:
                look.Bar = kBarFitted;
                break;
            case 1:
                look.Bar = kBarPushedIn;
                break;
            case 0:
                look.Bar = 0;
                break;
            default:
                break;
        }
        return look;
    }
    // Which light of the panel flashes: looks two ticks apart for as long as a light takes to go
    // on and off, and the one light lit in some look and unlit in another; 0 when no light, or
    // more than one, changed between the looks (a stage passed while looking, or the light of a
    // new stage has not begun to flash yet).
    int FlashingLight() {
        const unsigned first = LitLights(game->Grab());
        unsigned changed = 0;
        for (int look = 0; look < kFlashLooks; ++look) {
            game->Ticks(2);
            changed |= first ^ LitLights(game->Grab());
        }
        for (int i = 1; i <= 8; ++i)
            if (changed == 1u << (i - 1)) return i;
        return 0;
    }
    static constexpr int kFlashLooks = 6;
    // Watches the panel, at most about Limit ticks, until Sees, a look that itself takes the
    // ticks of FlashingLight, sees what the walk waits for; whether it came to.
    bool Watch(const std::function<bool()>& Sees, int Limit) {
        for (int watched = 0;; watched += 2 * kFlashLooks) {
            if (Sees()) return true;
            if (watched >= Limit) return false;
        }
    }
    // Watches the panel, at most about Limit ticks, until its light N flashes; whether it came to.
    bool LightFlashes(int N, int Limit) {
        return Watch([this, N] { return FlashingLight() == N; }, Limit);
    }
    // Whether the device hums, as its panel shows it: the sixth light flashes again with the
    // seventh and the eighth lit, and the left ball turns through its powered frames.
    bool Hums() {
        if (FlashingLight() != 6) return false;
        const QImage shot = game->Grab();
        return (LitLights(shot) & 0xC0u) == 0xC0u &&
               FrameShown(shot, "fs_tdbal", kBallH, 9, kLeftBallAt) >= kFirstPoweredBall;
    }
    // Works the device's controls as the panel's lights tell: for the flashing light's control,
    // one step at a time, a moment's wait after each, until the next light flashes; then the
    // three counters to the slider's number, the dial's lit lamp and the selector's lit button.
    void WorkTheDeviceUpToTheCounters() {
        auto stepUntilTheNextLight = [&](int Light, const std::function<std::string(int)>& Step,
                                         int Tries) {
            int shown = Light;
            for (int t = 0; t < Tries && shown == Light; ++t) {
                ClickBox(Step(t));
                Later(12);  // a moment: a right setting lights the next lamp by then
                shown = FlashingLight();
                // After a stage the next light may take a moment more to begin flashing.
                for (int again = 0; again < 2 && shown != Light && shown != Light + 1; ++again)
                    shown = FlashingLight();
            }
            ASSERT_EQ(shown, Light + 1) << "the light after " << Light;
        };
        ClickBox("T01");  // the power switch
        ASSERT_TRUE(LightFlashes(2, 30));
        // The slider a step at a time down to its left end and up to its right end, the dial
        // round its lamps, the selector from button to button.
        stepUntilTheNextLight(
            2, [](int T) { return Control(T < 3 ? 2 : 5); }, 7);
        stepUntilTheNextLight(
            3, [](int) { return Control(6); }, 6);
        stepUntilTheNextLight(
            4, [](int T) { return Control(7 + T % 6); }, 7);
        const PanelLook panel = LookAtThePanel();
        const int want[3] = {panel.Slider, panel.Dial, panel.Selector};
        for (int c = 0; c < 3; ++c) {
            ASSERT_GT(want[c], 0) << "the number for counter " << c + 1;
            for (int t = 0; t < 8 && CounterShows(game->Grab(), c) != want[c]; ++t) {
                const int was = CounterShows(game->Grab(), c);
                ClickBox(Control(13 + c));
                ASSERT_TRUE(WaitFor(
                    [&] {
                        const int now = CounterShows(game->Grab(), c);
                        return now > 0 && now != was;
                    },
                    20))
                    << "counter " << c + 1 << " rolls on from " << was;
            }
            ASSERT_EQ(CounterShows(game->Grab(), c), want[c]) << "counter " << c + 1;
        }
    }
    // From the den, with the sack, back through the tunnels to the Cave Lobby and down in the
    // elevator (first, by mistake, to the Cellar Lobby) to the device; the bar taken out of the
    // wiggling sack in the Cave Lobby when TakeTheBar.
    void FromTheDenToTheDevice(bool TakeTheBar) {
        ASSERT_EQ(game->RoomID(), "DEN53");
        Walk("LADDER", "T53");
        Tunnels({"T54", "T44", "T45", "T46", "T36", "T26", "T27", "T28", "T38", "T48", "CAVE"});
        Walk("LIFT", "CAVE_LOBBY");
        EXPECT_TRUE(
            BellSays(Ring(), "Hint: when in doubt, try clicking somewhere within the scene."));
        if (TakeTheBar) {
            ClickInPack("SANTASACK");
            ASSERT_TRUE(World->PackHas("BAR"));
        }
        ASSERT_NO_FATAL_FAILURE(RideTheElevator(3, 2, "CELLAR_LOBBY"));  // the wrong floor
        EXPECT_TRUE(
            BellSays(Ring(), "Hint: when in doubt, try clicking somewhere within the scene."));
        ASSERT_NO_FATAL_FAILURE(RideTheElevator(2, 1, "MACHINE_LOBBY"));
        Walk("DOORWAY", "TDIL1");
        EXPECT_TRUE(BellSays(Ring(),
                             "This machine is missing a part. Click Santa's sack in your pack "
                             "when it wiggles in the Cave Lobby, then click what came out of it in "
                             "your pack here to fit it."));
    }
    // The living room's armchair as the page tells it: two clicks, the picture gone dark, and
    // clicks in the dark a moment apart until the elf wakes. The clicks in the dark that did
    // nothing. The mouse stays where the last click left it, on the armchair.
    int SleepAndWake(int Pace) {
        EXPECT_EQ(game->RoomID(), "LIVINGROOM");
        ClickBox("ARMCHAIR");
        Pause(Pace);
        ClickBox("ARMCHAIR");
        EXPECT_TRUE(WaitFor([this] { return ViewShows(256, 160, 0); }, 200)) << "it goes dark";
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
    ASSERT_TRUE(PageSays("LIVINGA", "Wait a little: everything goes dark."));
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
    EXPECT_TRUE(BellSays(Ring(), "Hint: save your game now and then with the disk button"));
    Walk("STAIRS", "CELLAR_ENTRANCE");
    const std::string bell = Ring();
    EXPECT_TRUE(BellSays(bell,
                         "Press the five buttons one after another, from left to right; after a "
                         "wrong one, wait until they all pop up again. Then click the door, and "
                         "click it once more."));
    OpenTheLockDoor(pace, "CELLAR");
}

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
    const QImage counter = game->Grab();
    ClickInPack("LETTER");
    EXPECT_GT(Changed(counter, game->Grab(), TRect{0, 0, 512, 320}), 5000) << "the letter shows";
}

// POST after the wrong try a new player made: a fourth ring in the quiet. She asks to wait, and
// waiting without ringing brings her.
TEST_F(HintPageHomeTest, PostAFourthRingInTheQuietThenWaitingBringsTheClerk) {
    ASSERT_TRUE(PageSays("POST",
                         "If you ring while she is quiet, she says \"I'll just be a "
                         "couple of moments. Please wait!\": then wait without ringing."));
    FromStory("play_mainstreet");
    Walk("POSTOFFICE", "POSTOFFICE");
    EXPECT_TRUE(BellSays(Ring(), "Hint: people like to talk."));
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
                         "Click the chest there to see it close up first: in the "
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
    const QImage locked = game->Grab();
    ClickBox("PADLOCK");
    game->Ticks(8);
    ASSERT_GT(Changed(locked, game->Grab(), TRect{0, 0, 512, 320}), 200) << "the padlock opens";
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
    EXPECT_TRUE(BellSays(Ring(), "Hint: if you get stuck, go back and visit the places"));
    Walk("CAVE", "CAVE");
    const QImage dark = game->Grab();
    ClickBox("TUNNEL");
    EXPECT_EQ(game->RoomID(), "CAVE");  // too dark
    const std::string hint =
        "The cave is far too dark without a light! The lamp on the bench in the cellar, down the "
        "cave's steps, is a lantern: take it, and click it in your pack to switch it on.";
    std::string bell = Ring();
    EXPECT_NE(bell.find("first special hint"), std::string::npos) << bell;
    EXPECT_NE(bell.find(hint), std::string::npos) << bell;

    Walk("STEPS", "BOTTOM");
    EXPECT_TRUE(BellSays(Ring(), "Press the five buttons one after another"));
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
    EXPECT_EQ(Purse(), "1 ducat");
    const TRect view{0, 0, 512, 320};
    const QImage matInPlace = game->Grab();
    ClickBox("MAT");
    EXPECT_TRUE(Differs(matInPlace, game->Grab(), view)) << "the mat aside, the key shows";
    ClickBox("MAT");  // the wrong try: the mat back over the key
    EXPECT_FALSE(Differs(matInPlace, game->Grab(), view)) << "the mat back in its place";
    ClickBox("MAT");
    ClickBox("KEY");
    EXPECT_TRUE(World->PackHas("KEY"));
    Walk("TUNNEL", "T48");
}

// TUNNELS, TUNNELSA and the things pages of the lantern and the passes, from the lit cave as the
// story leaves it: the tunnel's bell; the lantern switched off shows no way on, and on again the
// ways come back; past the rail pass without taking it, the turnstile at North Terminus stays
// shut; back for the pass, it lets the elf through.
TEST_F(HintPageHomeTest, TunnelsTheLanternShowsTheWaysAndTheRailPassOpensTheTurnstile) {
    ASSERT_TRUE(PageSays("TUNNELS", "Keep your lantern lit, or you will not see the way on."));
    ASSERT_TRUE(PageSays("TUNNELS", "They begin in the cave and end at a door to North Terminus"));
    ASSERT_TRUE(
        PageSays("TUNNELSA", "A passage near the door to North Terminus holds a rail pass"));
    ASSERT_TRUE(PageSays("TUNNELSA", "take it, and the turnstiles at the stations will let you"));
    ASSERT_TRUE(PageSays("LANTERN", "Click the lantern in your pack to switch it on or off."));
    ASSERT_TRUE(PageSays("THINGPASS", "The rail pass lets you through the turnstiles"));
    FromStory("play_cave");
    ASSERT_EQ(game->RoomID(), "CAVE");
    Walk("TUNNEL", "T48");
    EXPECT_TRUE(BellSays(Ring(),
                         "Keep your lantern lit and try every passage: the tunnels hide "
                         "a rail pass, and a trap door down to a den."));
    std::vector<std::string> waysOn;
    for (const char* way : {"LEFT", "MIDDLE", "RIGHT"})
        if (Enabled(way)) waysOn.push_back(way);
    ASSERT_FALSE(waysOn.empty());
    ClickInPack("LANTERN");  // the wrong try: the lantern off
    for (const std::string& way : waysOn) EXPECT_FALSE(Enabled(way)) << way;
    ClickInPack("LANTERN");
    for (const std::string& way : waysOn) EXPECT_TRUE(Enabled(way)) << way;

    Tunnels({"T38", "T28", "T27", "T26", "T36", "T46", "T56", "T66"});
    ASSERT_TRUE(Enabled("RAILPASS"));
    Tunnels({"T76", "TUNNELS_NT"});  // on past the pass, without it
    EXPECT_TRUE(BellSays(Ring(), "Hint: when in doubt, try clicking somewhere within the scene."));
    Walk("STATION", "NT_STATION");
    Walk("IN", "NT_STN");
    ClickBox("PLATFORM1");
    EXPECT_EQ(game->RoomID(), "NT_STN");
    Walk("DOOR", "TUNNELS_NT");
    Walk("BACK", "T76");
    Tunnel("T66");
    ClickBox("RAILPASS");
    ASSERT_TRUE(World->PackHas("RAILPASS"));
    Tunnels({"T76", "TUNNELS_NT"});
    Walk("STATION", "NT_STATION");
    Walk("IN", "NT_STN");
    Walk("PLATFORM1", "NT_PFM_E");
}

// DUCATS' second coin, TUNNELSB, DEN and DENA, from the lit cave with the doormat's key as the
// story leaves it: the coin at the bottom of the steps; the key unlocks the trap door, a second
// click climbs down; in the den the lantern switched off leaves nothing to move; a crate set aside
// and clicked goes back onto the stack, and clicks on the stack lead on to the sack behind the
// fifth crate.
TEST_F(HintPageHomeTest, DenaAfterACrateClickedBackTheStackLeadsToTheSack) {
    ASSERT_TRUE(PageSays("TUNNELSA", "A dead end holds a trap door."));
    ASSERT_TRUE(PageSays("TUNNELSB", "click the trap door to unlock it, then click it again"));
    ASSERT_TRUE(PageSays("THINGKEYS", "The key from under the cave's doormat opens the trap door"));
    ASSERT_TRUE(PageSays("DUCATS", "and one at the bottom of the cave steps."));
    ASSERT_TRUE(PageSays("DEN", "The den is dark, so light your lantern first."));
    ASSERT_TRUE(PageSays("DENA", "Click the crate on top of the stack to move it aside"));
    ASSERT_TRUE(PageSays("DENA",
                         "A click on a crate you have already set aside puts it back on the "
                         "stack, so always click the stack. Behind the fifth crate lies Santa's "
                         "magic sack! Click it to take it."));
    FromStory("play_cave");
    ASSERT_TRUE(World->PackHas("KEY"));
    const int ducats = PurseCount();
    ASSERT_GE(ducats, 0) << Purse();
    Walk("STEPS", "BOTTOM");
    ClickBox("COIN");  // the one at the bottom of the cave steps
    EXPECT_EQ(Purse(), Ducats(ducats + 1));
    Walk("UP", "CAVE");
    Walk("TUNNEL", "T48");
    Tunnels({"T38", "T28", "T27", "T26", "T36", "T46", "T45", "T44", "T54", "T53"});
    ClickBox("TRAP");
    EXPECT_FALSE(World->PackHas("KEY"));
    Walk("TRAP", "DEN53");
    EXPECT_TRUE(BellSays(Ring(), "Hint: when in doubt, try clicking somewhere within the scene."));
    ASSERT_TRUE(Enabled("MOVE"));
    ClickInPack("LANTERN");
    EXPECT_FALSE(Enabled("MOVE")) << "nothing to move in the dark";
    ClickInPack("LANTERN");
    const TRect crates{0, 100, 400, 300};
    const QImage stacked = game->Grab();
    ClickBox("MOVE");
    ClickBox("MOVE");
    const QImage twoAside = game->Grab();
    EXPECT_TRUE(Differs(stacked, twoAside, crates));
    ClickBox("REPLACE");  // the wrong try: a crate set aside, clicked
    EXPECT_TRUE(Differs(twoAside, game->Grab(), crates)) << "it goes back onto the stack";
    int clicks = 0;
    for (; clicks < 8 && !World->PackHas("SANTASACK"); ++clicks) ClickBox("MOVE");
    ASSERT_TRUE(World->PackHas("SANTASACK"));
    EXPECT_EQ(clicks, 5);  // four crates more, and the sack
    Walk("LADDER", "T53");
}

// ELEVATOR, TDILA and THINGSACK, from the den with the sack as the story leaves it: in the Cave
// Lobby the sack gives the bar; the car, sent to the wrong floor first, stops at the Cellar
// Lobby, and called again there it goes to the Machine Lobby; the device's bell asks for the
// bar, which fits when clicked in the pack there; worked stage by stage, with the bar pushed in
// at the seventh light, the GO switch carries the player to the device near North Terminus.
TEST_F(HintPageHomeTest, ElevatorAfterTheWrongFloorTheDeviceWithTheBarCarriesThePlayerOn) {
    ASSERT_TRUE(PageSays("ELEVATOR",
                         "floor 3 is the Cave Lobby, floor 2 the Cellar Lobby, and "
                         "floor 1 the Machine Lobby"));
    ASSERT_TRUE(PageSays("ELEVATOR",
                         "Call the car with the button in a lobby. Inside, turn the floor dial "
                         "to the floor you want and press GO. When the door opens, click it to "
                         "step out."));
    ASSERT_TRUE(PageSays("TDILA",
                         "Take Santa's sack to the Cave Lobby: it wiggles, and the bar "
                         "comes out when you click it. At the device, click the bar in "
                         "your pack to fit it."));
    ASSERT_TRUE(PageSays("THINGSACK", "When the sack wiggles, click it"));
    ASSERT_TRUE(PageSays("TDILA",
                         "When the seventh light flashes, click the bar to push it in. "
                         "When the machine hums, pull the big GO switch"));
    ASSERT_TRUE(PageSays("TDILA", "it carries you to the other device, near North Terminus."));
    FromStory("play_den_sack");
    ASSERT_NO_FATAL_FAILURE(FromTheDenToTheDevice(true));
    EXPECT_EQ(LookAtThePanel().Bar, 0) << "no bar in the device yet";
    ClickInPack("BAR");
    EXPECT_FALSE(World->PackHas("BAR"));
    ASSERT_EQ(LookAtThePanel().Bar, kBarFitted);
    WorkTheDeviceUpToTheCounters();
    ASSERT_TRUE(LightFlashes(7, 40));
    ClickBox("T17");  // the bar
    EXPECT_EQ(LookAtThePanel().Bar, kBarPushedIn);
    ASSERT_TRUE(Watch([this] { return Hums(); }, 80)) << "the machine hums";
    ClickBox("T16");  // the GO switch
    ASSERT_TRUE(Soon([this] { return game->RoomID() == "TDIL2"; }, 60));
    EXPECT_TRUE(BellSays(Ring(), "Hint: when in doubt, try clicking somewhere within the scene."));
    Walk("DOOR2", "TUNNELS_NT");
    Walk("STATION", "NT_STATION");
}

// TDIL and TDILB, from the den with the sack as the story leaves it, on to the device without
// taking the bar out of the sack: the flashing light moves on for each right setting, up to the
// stage that does nothing; a touch on the wrong control, and a wrong setting left alone, shut it
// down, and the power switch starts it again.
TEST_F(HintPageHomeTest, TdilWithoutTheBarTheLightsStopAndAWrongSettingShutsItDown) {
    ASSERT_TRUE(PageSays("TDIL", "The flashing light shows which control to work on now."));
    ASSERT_TRUE(PageSays("TDIL",
                         "Move the control one step and wait a moment. If the next light "
                         "starts to flash, that was right!"));
    ASSERT_TRUE(PageSays("TDIL", "a wrong setting left too long"));
    ASSERT_TRUE(PageSays("TDILB",
                         "Power switch, slider, dial, selector buttons, then the three "
                         "counters."));
    ASSERT_TRUE(PageSays("TDILB", "the slider's number, the dial's lit lamp"));
    FromStory("play_den_sack");
    ASSERT_NO_FATAL_FAILURE(FromTheDenToTheDevice(false));
    WorkTheDeviceUpToTheCounters();
    ASSERT_TRUE(LightFlashes(6, 30));  // the counters were right
    // Without its bar the device stops here, and a while later shuts down: the first light
    // flashes again.
    ASSERT_TRUE(LightFlashes(1, 200));
    auto startAgain = [&] {
        bool started = false;
        for (int t = 0; t < 2 && !started; ++t) {
            ClickBox("T01");  // the power switch
            started = LightFlashes(2, 30);
        }
        ASSERT_TRUE(started) << "the second light flashes";
    };
    ASSERT_NO_FATAL_FAILURE(startAgain());
    ClickBox("T06");  // the wrong control
    EXPECT_TRUE(LightFlashes(1, 10));
    ASSERT_NO_FATAL_FAILURE(startAgain());
    Later(160);  // a wrong setting left alone
    EXPECT_TRUE(LightFlashes(1, 10));
}

// STREET, from Main Street as the story first comes to it with the sack: something has found its
// way into the sack, and a click on it in the pack gives the bugle.
TEST_F(HintPageHomeTest, StreetBackOnMainStreetWithTheSackSomethingFindsItsWayIntoIt) {
    ASSERT_TRUE(PageSays("STREET",
                         "Once you have found Santa's sack, come back here: something "
                         "will find its way into it."));
    ASSERT_TRUE(PageSays("THINGSACK", "When the sack wiggles, click it: out come the things"));
    FromStory("play_street_sack");
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    EXPECT_FALSE(World->PackHas("BUGLE"));
    ClickInPack("SANTASACK");
    EXPECT_TRUE(World->PackHas("BUGLE"));
}

// STREET and LIBRARYA, from Main Street as the story reaches it: Main Street's bell; in the
// library the first book taken and read, and the gap it leaves empty; the third book taken then
// puts the first one back, and its gap holds the small key. The library's bell and the gap's.
TEST_F(HintPageHomeTest, LibraryaAfterTheWrongBooksGapTheThirdBooksGapHoldsTheKey) {
    ASSERT_TRUE(PageSays("STREET", "look low down by the museum wall too"));
    ASSERT_TRUE(PageSays("LIBRARY",
                         "Click a book to take it off the shelf, then click the open "
                         "book on the table to read it."));
    ASSERT_TRUE(PageSays("LIBRARYA",
                         "Take the third book from the left off the shelf (a book that was out "
                         "goes back), then click the empty place it leaves to look into the gap. "
                         "A small key lies behind it: take it."));
    FromStory("play_mainstreet");
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    EXPECT_TRUE(BellSays(Ring(), "Hint: if you get stuck, go back and visit the places"));
    Walk("HOLE", "HOLE");  // low down by the museum wall
    Walk("BACK", "MAINSTREET");
    Walk("LIBRARY", "LIBRARY");
    const std::string bell = Ring();
    EXPECT_TRUE(BellSays(bell, "first special hint"));
    EXPECT_TRUE(BellSays(bell, "look into the gap that each one leaves"));
    ClickBox("BOOK1");  // the wrong try: the first book
    game->Ticks(2);
    Walk("OPENBOOK", "BOOK");
    EXPECT_TRUE(BellSays(Ring(), "Hint: when in doubt, try clicking somewhere within the scene."));
    Walk("CLOSE", "LIBRARY");
    Walk("BOOK1", "GAP");
    EXPECT_FALSE(Enabled("KEY"));
    Walk("BACK", "LIBRARY");
    ClickBox("BOOK3");
    game->Ticks(10);
    Walk("BOOK3", "GAP");
    EXPECT_TRUE(BellSays(Ring(), "look into the gap that each one leaves"));
    ClickBox("KEY");
    EXPECT_TRUE(World->PackHas("BOXKEY"));
}

// QUIZ and QUIZA, from Main Street as the story reaches it: the office's, the theatre's and the
// quiz show's bells; the manager, the two red curtains, and a game won gives the castle pass.
TEST_F(HintPageHomeTest, QuizTheCurtainsLeadToTheQuizShowAndTheFirstWinGivesTheCastlePass) {
    ASSERT_TRUE(PageSays("QUIZ",
                         "Click the manager in the theatre office: he invites you to be a "
                         "contestant. Go through the red curtain beside him into the theatre, "
                         "and through the red curtain on its stage to the quiz show."));
    ASSERT_TRUE(PageSays("QUIZA", "Your first win earns a free pass"));
    FromStory("play_mainstreet");
    Walk("OFFICE", "OFFICE");
    EXPECT_TRUE(BellSays(Ring(), "Hint: people like to talk."));
    ClickBox("MANAGER");
    ASSERT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    Walk("CURTAIN", "STUDIO");
    EXPECT_TRUE(BellSays(Ring(), "Hint: when in doubt, try clicking somewhere within the scene."));
    Walk("CURTAIN", "HALL");
    EXPECT_TRUE(BellSays(Ring(), "Hint: people like to talk."));
    WinAQuizGame();
    EXPECT_TRUE(World->PackHas("CPASS"));
}

// QUIZB after the wrong try: the player's own question answered wrongly goes to the opponent, as
// the message area says, and the player plays on until a game is won.
TEST_F(HintPageHomeTest, QuizbAWrongAnswerPassesTheQuestionAndTheGameGoesOn) {
    ASSERT_TRUE(PageSays("QUIZB", "A wrong answer passes the question to your opponent"));
    FromStory("play_mainstreet");
    IntoTheQuizShow();
    auto* quiz = dynamic_cast<TQuizRoom*>(World->CurrentRoom);
    ASSERT_NE(quiz, nullptr);
    const std::string yours = "This question is for you.";
    const std::string theirs = "This question is for your opponent.";
    Later(20);
    // On through the balloon to a new question that the message area gives to the player: all
    // four answers can be picked (a question passed on from the opponent leaves out the one it
    // gave).
    const auto answers = [this] {
        int n = 0;
        for (int slot = 1; slot <= 4; ++slot) n += Enabled(Answer(slot));
        return n;
    };
    for (int guard = 0; guard < 80 && !(answers() == 4 && Said().find(yours) != std::string::npos);
         ++guard) {
        if (answers() > 0)
            ClickBox(Answer(quiz->CurrentQuestion()->CorrectSlot));
        else
            ClickBox("SPEECH");
        ASSERT_EQ(game->RoomID(), "HALL") << "the game ended before a question for the player";
    }
    ASSERT_EQ(answers(), 4);
    ASSERT_NE(Said().find(yours), std::string::npos);
    const auto* question = quiz->CurrentQuestion();
    ClickBox(Answer(question->CorrectSlot % 4 + 1));
    for (int guard = 0; guard < 5 && Said().find(theirs) == std::string::npos; ++guard)
        ClickBox("SPEECH");
    EXPECT_NE(Said().find(theirs), std::string::npos);
    EXPECT_EQ(quiz->CurrentQuestion(), question);
    WinAQuizGame();
    EXPECT_TRUE(World->PackHas("CPASS"));
}

// STUDY, STUDYA, CURIO, DUCATS, THINGCOUPON and the cab's first line, from the study as the
// story comes out of the rat maze: the study's bell; the box opened, left and come back to, and
// the coupon taken; the old house's door now leads in; the cab stand has no cab while a magic
// thing is missing; the curio shop's bell, and the cuckoo clock sold for 30 ducats; a later
// quiz win pays a ducat.
TEST_F(HintPageHomeTest, StudyTheBoxGivesTheCouponAndTheClockSellsForThirtyDucats) {
    ASSERT_TRUE(PageSays("STUDY",
                         "The door of the old house on Main Street stays shut until you "
                         "have been in the study once"));
    ASSERT_TRUE(PageSays("STUDYA",
                         "With the key from the library in your pack, click the box to "
                         "open it, then click it again to take what is inside: a coupon"));
    ASSERT_TRUE(
        PageSays("THINGKEYS", "The small key from the library opens the box in the study."));
    ASSERT_TRUE(PageSays("CAB",
                         "The hansom cab only waits here once you have found all the magic "
                         "things"));
    ASSERT_TRUE(PageSays("CURIO", "click a curio in your pack here to sell it"));
    ASSERT_TRUE(PageSays("DUCATS", "the cuckoo clock from the midway booth fetches 30 ducats!"));
    ASSERT_TRUE(PageSays("THINGCOUPON", "can be sold back to the curio shop for half their price"));
    ASSERT_TRUE(PageSays("QUIZA", "Later wins pay a ducat each."));
    FromStory("play_study");
    ASSERT_EQ(game->RoomID(), "STUDY");
    EXPECT_TRUE(BellSays(Ring(), "With the key in your pack, click the box to open it."));
    ClickBox("BOX");
    Walk("OUT", "HOUSE");  // the wrong try: away with the box open
    EXPECT_TRUE(BellSays(Ring(), "Hint: when in doubt, try clicking somewhere within the scene."));
    Walk("STUDY", "STUDY");
    for (int n = 0; n < 2 && !World->PackHas("COUPON"); ++n) ClickBox("BOX");
    EXPECT_TRUE(World->PackHas("COUPON"));
    Walk("OUT", "HOUSE");
    Walk("BACK", "MAINSTREET");
    Walk("CABSTAND", "CABSTAND");
    EXPECT_FALSE(Enabled("CAB"));
    Walk("BACK", "MAINSTREET");
    Walk("CURIO", "CURIO");
    EXPECT_TRUE(BellSays(Ring(), "click a curio in your pack here to sell it"));
    const int ducats = PurseCount();
    ASSERT_GE(ducats, 0) << Purse();
    ClickInPack("C");
    EXPECT_FALSE(World->PackHas("C"));
    EXPECT_TRUE(BellSays(Said(), "30 ducats"));
    EXPECT_EQ(Purse(), Ducats(ducats + 30));
    Walk("OUT", "MAINSTREET");
    IntoTheQuizShow();
    WinAQuizGame();
    EXPECT_EQ(Purse(), Ducats(ducats + 31));
}

// CAB, from Main Street with every magic thing and the fare as the story comes to the cab stand:
// the stand's bell, the ride for 30 ducats, and the one more that the reindeer gate takes.
TEST_F(HintPageHomeTest, CabTheRideCostsThirtyAndTheReindeerGateOneMore) {
    ASSERT_TRUE(PageSays("CAB",
                         "You need more than 30 ducats: the ride costs 30, and the reindeer "
                         "gate on the mountain wants one more."));
    FromStory("play_cabfare");
    ASSERT_EQ(game->RoomID(), "MAINSTREET");
    Walk("CABSTAND", "CABSTAND");
    EXPECT_TRUE(BellSays(Ring(), "Hint: find a way to take Santa's magic items back"));
    ASSERT_TRUE(Enabled("CAB"));
    const int ducats = PurseCount();
    ASSERT_GT(ducats, 30) << Purse();
    ASSERT_NO_FATAL_FAILURE(RideTheCab());
    EXPECT_EQ(Purse(), Ducats(ducats - 30));
    ClickBox("GATE");
    EXPECT_EQ(Purse(), Ducats(ducats - 31));
}

}  // namespace
