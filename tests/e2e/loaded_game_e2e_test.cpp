// A loaded game is the same game, whatever game ran before it: games that the story's play-through
// saved, and games saved in rooms that the test plays into their timed and staged states, are
// loaded through the load/save room into a game whose rooms stand in other states, and must show
// the same window, offer the same hot spots and answer the next clicks as the same game loaded
// into a fresh one. A load that is refused leaves the game as a visit to the load/save room does.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/cursor_codes.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/save_game.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "story_fixture.h"

namespace {

// The games the story's play-through saves, in the order it plays them.
const std::vector<std::string> kStoryGames = {
    "play_living",     "play_cave",      "play_den_sack",   "play_device",    "play_street_sack",
    "play_mainstreet", "play_telescope", "play_castlegate", "play_yule",      "play_jigsaw",
    "play_garden",     "play_fair",      "play_fish",       "play_museum",    "play_boots",
    "play_ratmaze",    "play_study",     "play_coupon",     "play_chestnuts", "play_bell",
    "play_cabfare",    "play_mountain",  "play_cabin",      "play_end"};

// The generator's seed as the game is loaded: what the game draws from then on is the same in
// both games compared.
constexpr uint32_t kLoadSeed = 20261218;

using TGame = std::vector<uint8_t>;

// What the player meets at one moment: the room, the room's enabled hot spots (with their cursors
// and places, in hit order), the message area, the message boxes shown, the pack, and the
// window's picture.
struct TMoment {
    std::string After;
    std::string Room;
    std::string Boxes;
    std::string Said;
    std::string Shown;
    std::string Pack;
    QImage Window;
};

class LoadedGameTest : public e2e::StoryGameTest {
  protected:
    // A step of play after a load: what it is, and the clicks and waits that make it.
    struct TStep {
        std::string What;
        std::function<void()> Play;
    };
    using TSteps = std::vector<TStep>;
    // A game to load and the steps played after it.
    struct TCase {
        std::string Name;
        TGame Game;
        TSteps Then;
    };

    static TGame StoryGame(const std::string& Name) {
        const std::filesystem::path path = std::filesystem::path(TLM_STORY_SAVES) / Name;
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in) << path << " is missing: ctest's e2e.story_saves writes it";
        return TGame(std::istreambuf_iterator<char>(in), {});
    }

    // The game as it stands, saved from the load/save room as a player saves it (the disk
    // button, Save), and back into the game.
    TGame SaveHere() {
        RemoveSlots();
        World->DiskButton();
        game->Pass(1);
        EXPECT_EQ(game->RoomID(), "DISK");
        ClickDiskBox("S");
        const TGame saved = Slot();
        EXPECT_FALSE(saved.empty()) << "nothing saved in " << game->RoomID();
        World->DiskButton();
        game->Pass(1);
        return saved;
    }

    // Game loaded from the load/save room as a player loads it: the disk button, the slot (and
    // Yes when the game in progress is not saved), and Return into it. The generator is seeded
    // as the slot is pressed.
    void LoadHere(const TGame& Game) {
        game->Messages.clear();
        RemoveSlots();
        WriteSlot(Game);
        const bool fromTitle = game->RoomID() == "TITLE";
        World->DiskButton();
        game->Pass(1);
        ASSERT_EQ(game->RoomID(), "DISK");
        if (!fromTitle) game->Answers.push_back(platform::ModalResult::Yes);
        platform::SetRandSeed(kLoadSeed);
        ClickDiskBox("1");
        game->Answers.clear();
        // The question asked before a game in progress is abandoned; what the load shows stays.
        if (!fromTitle) {
            ASSERT_FALSE(game->Messages.empty()) << "no question before the load";
            game->Messages.erase(game->Messages.begin());
        }
        ClickDiskBox("R");
        game->Pass(1);
    }

    // What the player meets now.
    TMoment Moment(const std::string& After) {
        TMoment m;
        m.After = After;
        m.Room = game->RoomID();
        if (World->CurrentRoom)
            for (TQemNode* n = World->CurrentRoom->HitBoxes.Head; n; n = n->Next) {
                const auto* box = static_cast<const THitBox*>(n);
                if (box->Disabled) continue;
                const TRect& r = box->Bounds;
                m.Boxes += box->ID + ":" + std::to_string(box->Cursor) + "@" +
                           std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                           std::to_string(r.Right) + "," + std::to_string(r.Bottom) + " ";
            }
        m.Said = Said();
        for (const std::string& shown : game->Messages) m.Shown += shown + "\n";
        for (const std::string& id : game->PackIDs()) m.Pack += id + " ";
        if (World->Pack) m.Pack += std::to_string(World->Pack->Ducats) + " ducats";
        m.Window = game->Grab();
        return m;
    }

    // Game loaded into the game in progress, then the steps; the moments after the return and
    // after each step.
    std::vector<TMoment> LoadAndPlay(const TCase& Case) {
        std::vector<TMoment> moments;
        LoadHere(Case.Game);
        if (HasFatalFailure()) return moments;
        moments.push_back(Moment("the return into " + Case.Name));
        for (const TStep& step : Case.Then) {
            step.Play();
            game->Pass(2);
            moments.push_back(Moment(step.What));
        }
        return moments;
    }

    // A visit to the load/save room in which the load of Refused is refused (its message
    // answered), or with no Refused one without a load; then the steps. The moments after the
    // return and after each step. The generator is seeded as the slot would be pressed.
    std::vector<TMoment> VisitAndPlay(const TGame* Refused, const TSteps& Then) {
        std::vector<TMoment> moments;
        RemoveSlots();
        if (Refused) WriteSlot(*Refused);
        World->DiskButton();
        game->Pass(1);
        EXPECT_EQ(game->RoomID(), "DISK");
        platform::SetRandSeed(kLoadSeed);
        if (Refused) {
            game->Answers.push_back(platform::ModalResult::Yes);
            ClickDiskBox("1");
            game->Answers.clear();
            EXPECT_EQ(game->Messages.size(), 2u) << "the question and the refusal";
            game->Messages.clear();
        } else {
            game->Pass(2);
        }
        ClickDiskBox("R");
        game->Pass(1);
        moments.push_back(Moment("the return"));
        for (const TStep& step : Then) {
            step.Play();
            game->Pass(2);
            moments.push_back(Moment(step.What));
        }
        return moments;
    }
    // From the story's game Name, played by Prep (the generator seeded first), a load refused
    // against a visit without a load, and then the steps Then: the same moments.
    void ExpectRefusedLeavesAsItWas(const std::string& Name, const std::function<void()>& Prep,
                                    const TSteps& Then) {
        // The story's game with one byte more than it holds: read whole, then refused.
        TGame damaged = StoryGame(Name);
        damaged.push_back(0);
        std::vector<TMoment> runs[2];
        for (int run = 0; run < 2; ++run) {
            if (game->RoomID() != "TITLE") {
                ASSERT_NO_FATAL_FAILURE(StartAgain());
            }
            ASSERT_NO_FATAL_FAILURE(FromStory(Name));
            platform::SetRandSeed(kLoadSeed + 1);
            Prep();
            runs[run] = VisitAndPlay(run == 0 ? &damaged : nullptr, Then);
            if (HasFatalFailure()) return;
        }
        ExpectSame(runs[0], runs[1], "a refused load of " + Name, "a visit without a load");
    }

    // The game started again from its title page, as a player starts it.
    void StartAgain() {
        game.reset();
        game = std::make_unique<e2e::GameDriver>(TestName(), e2e::GameDriver::Script::Story);
        ASSERT_TRUE(game->Start());
        ASSERT_EQ(game->RoomID(), "TITLE");
    }

    // Each case loaded, one after the other, into the game as the test has played it, and each
    // into a game started afresh: the same moments.
    void ExpectSameAsFresh(const std::vector<TCase>& Cases) {
        std::vector<std::vector<TMoment>> played;
        for (const TCase& c : Cases) {
            played.push_back(LoadAndPlay(c));
            if (HasFatalFailure()) return;
        }
        for (size_t i = 0; i < Cases.size(); ++i) {
            ASSERT_NO_FATAL_FAILURE(StartAgain());
            const std::vector<TMoment> fresh = LoadAndPlay(Cases[i]);
            if (HasFatalFailure()) return;
            ExpectSame(played[i], fresh, Cases[i].Name + " loaded into the game played before",
                       Cases[i].Name + " loaded into a fresh game");
            freshMoments_.push_back(fresh);
        }
    }
    // The moments of the fresh games of the last ExpectSameAsFresh, by case.
    const std::vector<TMoment>& Fresh(size_t Case) const { return freshMoments_.at(Case); }

    // The first moment at which A and B differ, as a failure (the later ones follow from it).
    void ExpectSame(const std::vector<TMoment>& A, const std::vector<TMoment>& B,
                    const std::string& NameA, const std::string& NameB) {
        ASSERT_EQ(A.size(), B.size());
        for (size_t i = 0; i < A.size(); ++i) {
            const TMoment& a = A[i];
            const TMoment& b = B[i];
            const std::string at = " after " + a.After + ": " + NameA + " and " + NameB;
            TRect where{};
            const int pixels = DifferentPixels(a.Window, b.Window, where);
            const bool same = a.Room == b.Room && a.Boxes == b.Boxes && a.Said == b.Said &&
                              a.Shown == b.Shown && a.Pack == b.Pack && pixels == 0;
            if (same) continue;
            EXPECT_EQ(a.Room, b.Room) << "the room" << at;
            EXPECT_EQ(a.Boxes, b.Boxes) << "the enabled hot spots" << at;
            EXPECT_EQ(a.Said, b.Said) << "the message" << at;
            EXPECT_EQ(a.Shown, b.Shown) << "the message boxes" << at;
            EXPECT_EQ(a.Pack, b.Pack) << "the pack" << at;
            EXPECT_EQ(pixels, 0) << "the window's pixels" << at << ", within (" << where.Left
                                 << ", " << where.Top << ") to (" << where.Right << ", "
                                 << where.Bottom << ") of the window";
            if (const char* dir = std::getenv("TLM_E2E_SHOTS")) {
                const std::string name =
                    std::string(dir) + "/" + TestName() + "_" + std::to_string(i);
                a.Window.save(QString::fromStdString(name + "_a.png"));
                b.Window.save(QString::fromStdString(name + "_b.png"));
            }
            return;
        }
    }
    static int DifferentPixels(const QImage& A, const QImage& B, TRect& Where) {
        if (A.size() != B.size()) return -1;
        int n = 0;
        Where = TRect{A.width(), A.height(), 0, 0};
        for (int y = 0; y < A.height(); ++y)
            for (int x = 0; x < A.width(); ++x) {
                if (A.pixel(x, y) == B.pixel(x, y)) continue;
                ++n;
                Where = TRect{std::min(Where.Left, x), std::min(Where.Top, y),
                              std::max(Where.Right, x + 1), std::max(Where.Bottom, y + 1)};
            }
        return n;
    }

    // Steps of play that go on whatever they meet: a click on a hot spot of the room shown when
    // it is there and enabled (nothing otherwise), on a carried thing, and a wait.
    TStep Click(const std::string& ID) {
        return {"a click on " + ID, [this, ID] {
                    const THitBox* box = World->CurrentRoom->FindHitBox(ID);
                    if (!box || box->Disabled) return;
                    Press(game->ViewOrigin(), Centre(box->Bounds));
                }};
    }
    TStep InPack(const std::string& ID) {
        return {"a click on " + ID + " in the pack", [this, ID] {
                    const auto* thing = dynamic_cast<const TInvThing*>(World->Pack->Find(ID));
                    if (!thing) return;
                    Press(game->PackOrigin(),
                          TPoint{thing->Position.X + thing->ScaledWidth() / 2,
                                 thing->Position.Y + thing->ScaledHeight() / 2});
                }};
    }
    TStep Wait(int Ticks) {
        return {"a wait of " + std::to_string(Ticks) + " ticks",
                [this, Ticks] { game->Pass(Ticks); }};
    }
    // A click on a hot spot of the room shown, chosen by Draw among the enabled ones (among its
    // ways out, those that show a cursor of going somewhere, when Way is set and it has one), and
    // a wait of 1 to 16 ticks: the same click in the same game.
    void RandomClick(uint32_t Draw, bool Way = false) {
        std::vector<const THitBox*> boxes;
        std::vector<const THitBox*> ways;
        for (TQemNode* n = World->CurrentRoom->HitBoxes.Head; n; n = n->Next) {
            const auto* box = static_cast<const THitBox*>(n);
            if (box->Disabled || box->Width() <= 0 || box->Height() <= 0) continue;
            boxes.push_back(box);
            const int16_t c = box->Cursor;
            if (c == crGo || (c >= crLeft && c <= crDown) || c == crTunnel) ways.push_back(box);
        }
        if (Way && !ways.empty()) boxes = ways;
        if (!boxes.empty()) {
            Press(game->ViewOrigin(), Centre(boxes[Draw % boxes.size()]->Bounds));
        }
        game->Pass(1 + int(Draw >> 16) % 16);
    }

    std::filesystem::path SlotPath(char Slot = '1') const {
        std::string name;
        SaveGameFileName(Slot, name);
        return std::filesystem::path(game->GameDir()) / name;
    }
    TGame Slot() const {
        std::ifstream in(SlotPath(), std::ios::binary);
        return TGame(std::istreambuf_iterator<char>(in), {});
    }
    void WriteSlot(const TGame& Game) const {
        std::ofstream out(SlotPath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(Game.data()), std::streamsize(Game.size()));
    }
    void RemoveSlots() const {
        for (int n = 1; n <= kSaveGameSlots; ++n) std::filesystem::remove(SlotPath(char('0' + n)));
    }
    // A click on the middle of a hot spot of the load/save room.
    void ClickDiskBox(const std::string& ID) {
        const THitBox* box = World->CurrentRoom->FindHitBox(ID);
        ASSERT_NE(box, nullptr) << ID;
        ASSERT_FALSE(box->Disabled) << ID;
        Press(game->ViewOrigin(), Centre(box->Bounds));
    }
    // A click at P of the control whose top-left corner is at Origin of the window, and two ticks.
    // The clock stands still while the click is handled (a room change or a load lets pending
    // events through), so that a game's ticks come between its clicks as they come in another.
    void Press(const QPoint& Origin, const TPoint& P) {
        const QPoint at = game->OnScreen(Origin + QPoint(P.X, P.Y));
        game->Form->tmrTick.SetEnabled(false);
        QTest::mouseMove(game->Window(), at);
        QTest::mouseClick(game->Window(), Qt::LeftButton, Qt::NoModifier, at);
        game->Form->tmrTick.SetEnabled(true);
        game->Pass(2);
    }

  private:
    std::vector<std::vector<TMoment>> freshMoments_;
};

// ---------------------------------------------------------------- the story's games

// Each game the story saved, loaded into the game it saved next played on at random (a game whose
// rooms stand further on): the same window, hot spots and answers to clicks chosen at random, every
// other one a way out of the room shown, as in a fresh game.
class LoadedGameSweepTest : public LoadedGameTest, public ::testing::WithParamInterface<size_t> {};
INSTANTIATE_TEST_SUITE_P(StoryGames, LoadedGameSweepTest,
                         ::testing::Range<size_t>(0, kStoryGames.size()),
                         [](const ::testing::TestParamInfo<size_t>& Info) {
                             return kStoryGames[Info.param];
                         });

TEST_P(LoadedGameSweepTest, LoadedIntoTheGameSavedNextPlayedOnIsAsLoadedIntoAFreshGame) {
    const size_t n = GetParam();
    const std::string& name = kStoryGames[n];
    const std::string& next = kStoryGames[(n + 1) % kStoryGames.size()];
    ASSERT_NO_FATAL_FAILURE(FromStory(next));
    std::mt19937 draws{uint32_t(n)};
    for (int k = 0; k < 12; ++k) RandomClick(draws());
    TSteps then;
    for (int k = 1; k <= 8; ++k) {
        const uint32_t draw = draws();
        const bool way = k % 2 == 1;
        then.push_back({"click " + std::to_string(k) + " chosen at random" +
                            (way ? " among the ways out" : ""),
                        [this, draw, way] { RandomClick(draw, way); }});
    }
    ExpectSameAsFresh({{name, StoryGame(name), then}});
}

// ---------------------------------------------------------------- rooms in their states

// The music room: its tune, played or playing, and the great hall it leads back to. Games saved at
// the jigsaw (the close-up the room comes back from as it was) and in the room itself, loaded after
// the tune played and while it plays, in a room the second hall led into.
TEST_F(LoadedGameTest, TheMusicRoomsTuneAndWayBackAreTheLoadedGames) {
    ASSERT_NO_FATAL_FAILURE(FromStory("play_jigsaw"));
    const TGame atJigsaw = StoryGame("play_jigsaw");
    Walk("BACK", "MUSIC");
    const TGame inMusic = SaveHere();
    // Into the music room from the second hall, and the tune started.
    ClickBox("HALL");
    if (game->RoomID() == "GREAT_HALL1") Walk("HALL2", "GREAT_HALL2");
    ASSERT_EQ(game->RoomID(), "GREAT_HALL2");
    ClickBox("DOOR");
    ASSERT_NO_FATAL_FAILURE(Walk("DOOR", "MUSIC"));
    ClickBox("CRANK");
    ClickBox("BUTTON");
    Later(7);
    const TSteps tune = {Click("CRANK"), Click("BUTTON"), Wait(16)};
    TSteps inRoom = tune;
    inRoom.push_back(Click("DOOR"));
    TSteps fromJigsaw = {Click("BACK")};
    fromJigsaw.insert(fromJigsaw.end(), tune.begin(), tune.end());
    fromJigsaw.push_back(Click("HALL"));
    // While the tune plays, then after it played.
    ExpectSameAsFresh({{"the game saved in the music room", inMusic, inRoom},
                       {"play_jigsaw", atJigsaw, fromJigsaw}});
    // The loaded game's tune plays as the room's page says, and opens the door to the maze.
    EXPECT_NE(Fresh(0)[3].Boxes.find("DOOR:"), std::string::npos);
    EXPECT_EQ(Fresh(0)[4].Room, "12DAYS");
    // The way back leads to the hall the story came into the room from.
    EXPECT_EQ(Fresh(1).back().Room, "GREAT_HALL2");
}

// The drawbridge: up, called down by the bugle, down, and its door open. Games saved at the bridge
// up, down and open, each loaded into a game whose bridge stands otherwise.
TEST_F(LoadedGameTest, TheDrawbridgeIsTheLoadedGames) {
    ASSERT_NO_FATAL_FAILURE(FromStory("play_yule"));
    Walk("BACK", "GREAT_HALL2");
    Walk("BACK", "GREAT_HALL1");
    Walk("OUT", "DRAWBRIDGE");
    const TGame up = SaveHere();
    ASSERT_TRUE(World->PackHas("BUGLE"));
    const TSteps lower = {Wait(12), InPack("BUGLE"), Wait(12), Click("BRIDGE"), Click("BRIDGE")};
    const TSteps walkIn = {Click("BRIDGE"), Click("BRIDGE")};
    // The bugle just blown: the bridge is about to move.
    ClickInPack("BUGLE");
    std::vector<std::vector<TMoment>> played;
    played.push_back(LoadAndPlay({"the game saved with the bridge up", up, lower}));
    // Down, and the door open.
    ASSERT_NO_FATAL_FAILURE(Walk("OUT", "DRAWBRIDGE"));
    ClickInPack("BUGLE");
    ASSERT_TRUE(WaitFor([this] { return Enabled("BRIDGE"); }, 40));
    const TGame down = SaveHere();
    ClickBox("BRIDGE");
    const TGame open = SaveHere();
    played.push_back(LoadAndPlay({"the game saved with the bridge up", up, lower}));
    played.push_back(LoadAndPlay({"the game saved with the door open", open, walkIn}));
    played.push_back(LoadAndPlay({"the game saved with the bridge down", down, walkIn}));
    const std::vector<TCase> cases = {{"the game saved with the bridge up", up, lower},
                                      {"the game saved with the bridge up", up, lower},
                                      {"the game saved with the door open", open, walkIn},
                                      {"the game saved with the bridge down", down, walkIn}};
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(StartAgain());
        const std::vector<TMoment> fresh = LoadAndPlay(cases[i]);
        ExpectSame(played[i], fresh, cases[i].Name + " loaded into the game played before",
                   cases[i].Name + " loaded into a fresh game");
        // The bridge as it was saved: the door opens and leads into the castle.
        if (i >= 2) {
            EXPECT_EQ(fresh.back().Room, "GREAT_HALL1") << cases[i].Name;
        }
        if (i == 2) {
            EXPECT_NE(fresh[0].Boxes.find("BRIDGE:"), std::string::npos);
        }
    }
}

// The button lock at the bottom of the cave's steps: buttons pressed and a run of them begun, then
// a game saved there before any was pressed loaded: its lock takes a run from its first button.
TEST_F(LoadedGameTest, TheButtonLocksButtonsAreTheLoadedGames) {
    ASSERT_NO_FATAL_FAILURE(FromStory("play_cave"));
    Walk("STEPS", "BOTTOM");
    const TGame bottom = SaveHere();
    for (int n = 0; n < 4; ++n) ClickBox("LOCKBTN" + std::to_string(n));
    ExpectSameAsFresh({{"the game saved at the lock",
                        bottom,
                        {Click("LOCKBTN4"), Wait(10), Click("DOOR"), Wait(10)}}});
}

// A tunnel cell's animations, caught in another phase, and the game saved there loaded.
TEST_F(LoadedGameTest, ATunnelCellsAnimationsAreTheLoadedGames) {
    ASSERT_NO_FATAL_FAILURE(FromStory("play_den_sack"));
    Walk("LADDER", "T53");
    Tunnels({"T54", "T44", "T45"});
    const TGame cell = SaveHere();
    game->Pass(6);
    ExpectSameAsFresh({{"the game saved in the tunnel", cell, {Wait(3), Wait(30)}}});
}

// The chestnut vendor's replies: one given, and the game the story saved at the fair loaded.
TEST_F(LoadedGameTest, TheVendorsRepliesAreTheLoadedGames) {
    ASSERT_NO_FATAL_FAILURE(FromStory("play_fair"));
    ASSERT_TRUE(WaitFor([this] { return Enabled("SPEECH"); }, 300));
    ClickBox("SPEECH");
    game->Pass(3);
    const TStep speaks = {"a wait until the vendor speaks",
                          [this] { WaitFor([this] { return Enabled("SPEECH"); }, 300); }};
    ExpectSameAsFresh({{"play_fair", StoryGame("play_fair"), {speaks, Click("SPEECH"), Wait(3)}}});
}

// The translocation device's panel, in a game that has its own, and the game the story saved at the
// device loaded.
TEST_F(LoadedGameTest, TheDevicesPanelIsTheLoadedGames) {
    ASSERT_NO_FATAL_FAILURE(FromStory("play_den_sack"));
    ExpectSameAsFresh({{"play_device",
                        StoryGame("play_device"),
                        {Click("T01"), Wait(15), Click("T02"), Wait(15), Click("T06")}}});
}

// ---------------------------------------------------------------- refused loads

// A load refused puts back the game in progress as it stood: a lever of the outer gate swings on
// from where it came, and the fish of the fishing booth stay where they leapt.
TEST_F(LoadedGameTest, ARefusedLoadLeavesTheGameAsAVisitDoes) {
    ExpectRefusedLeavesAsItWas("play_castlegate", [this] { ClickBox("L2"); },
                               {Click("L2"), Click("L2")});
    ExpectRefusedLeavesAsItWas("play_fish", [this] { Later(30); }, {Wait(3)});
}

}  // namespace
