// Every state of the rat maze that play can reach, explored through the room's own scripts: each
// walk, lever, drop, pick-up and tick of the rat's clock is the room's, and the search only
// records where they lead.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/content_fixture.h"
#include "content/items.h"
#include "content/town/rat_maze.h"
#include "engine/hit_box.h"
#include "engine/world.h"
#include "platform/random.h"

namespace {

using contenttest::TQuietRoom;

// What the player can do in a maze state, in the order the search tries it.
enum TAction {
    aBack,
    aLeft,
    aAhead,
    aRight,
    aLLever,
    aRLever,
    aDrop,
    aTake1,
    aTake2,
    aTake3,
    aTick
};
const char* const kBoxOf[] = {"BACK", "LEFT",    "AHEAD",   "RIGHT",   "LLEVER", "RLEVER",
                              "",     "1CHEESE", "2CHEESE", "3CHEESE", ""};
constexpr int kActions = aTick + 1;

// A state: the player's cell and facing, the rat's cell, the levers (which set the gates), the
// cheese in every slot and the balls in the pack.
struct TMazeState {
    uint8_t PlayerX, PlayerY, Facing, RatX, RatY, Pack;
    uint8_t Levers[6];      // 1..5
    uint8_t Cheese[16][3];  // by cell index x * 4 + y

    unsigned __int128 Key() const {
        unsigned __int128 k = 0;
        auto put = [&k](unsigned V, int Bits) { k = (k << Bits) | V; };
        put(PlayerX, 2), put(PlayerY, 2), put(Facing, 2), put(RatX, 2), put(RatY, 2), put(Pack, 2);
        for (int l = 1; l <= 5; ++l) put(Levers[l] - 1u, 1);
        for (const auto& cell : Cheese)
            for (uint8_t slot : cell) put(slot, 1);
        return k;
    }
};

struct TKeyHash {
    size_t operator()(unsigned __int128 K) const {
        return std::hash<uint64_t>()(uint64_t(K) ^ uint64_t(K >> 64) * 0x9E3779B97F4A7C15ull);
    }
};

class RatMazeSearchTest : public contenttest::ContentWorldTest {
  protected:
    void BeforeWorld() override {
        RegisterItemClasses();
        RegisterRatMazeClasses();
        platform::SetRandSeed(5);
    }
    void SetUp() override {
        ContentWorldTest::SetUp();
        maze = new TRatRoom("RATMAZE");
        maze->GfxName.clear();  // no pictures here
        for (const char* id : {"BACK", "LEFT", "AHEAD", "RIGHT"}) {
            auto* box = new TRoomScriptBox(id, TRect{0, 0, 10, 10});
            box->SetScriptName("GO");
            maze->HitBoxes.Add(box);
        }
        for (const char* id : {"LLEVER", "RLEVER", "1CHEESE", "2CHEESE", "3CHEESE"})
            maze->HitBoxes.Add(new TRoomScriptBox(id, TRect{0, 0, 10, 10}));
        world->AddRoom(maze);
        world->AddRoom(new TQuietRoom("HOLE_CU"));
        world->AddRoom(new TQuietRoom("BLUR"));
        world->CurrentRoom = maze;
    }

    // The maze as a fresh visit finds it, with Balls cheese balls in the pack.
    TMazeState Fresh(int Balls) {
        maze->Reset();
        maze->Enter("HOLE_CU");
        TMazeState s = Read(uint8_t(Balls));
        maze->ClearTimers();
        return s;
    }

    TMazeState Read(uint8_t Pack) const {
        TMazeState s{};
        s.PlayerX = maze->PlayerX, s.PlayerY = maze->PlayerY, s.Facing = maze->Facing;
        s.RatX = maze->RatX, s.RatY = maze->RatY, s.Pack = Pack;
        for (int l = 1; l <= 5; ++l) s.Levers[l] = maze->Lever(l);
        for (int i = 0; i < 16; ++i)
            for (int slot = 0; slot < 3; ++slot) s.Cheese[i][slot] = maze->Maze[i].Cheese[slot];
        return s;
    }

    // Puts the maze into state S: a reset maze, its levers pulled into place by their own rules.
    void Write(const TMazeState& S, bool HotSpots = true) {
        maze->Reset();
        SetLevers(S);
        for (int i = 0; i < 16; ++i)
            for (int slot = 0; slot < 3; ++slot) maze->Maze[i].Cheese[slot] = S.Cheese[i][slot];
        maze->PlayerX = S.PlayerX, maze->PlayerY = S.PlayerY, maze->Facing = S.Facing;
        maze->RatX = S.RatX, maze->RatY = S.RatY;
        if (HotSpots) maze->UpdateHotSpots();
        world->CurrentRoom = maze;
    }

    void SetLevers(const TMazeState& S) {
        // The lever cells, as the levers' own positions in the cell records: 1 (0,3) right,
        // 2 (3,0) left, 3 (3,2) right, 4 (2,0) left, 5 (2,0) right.
        maze->Cell(0, 3).RightLever = S.Levers[1];
        maze->Cell(3, 0).LeftLever = S.Levers[2];
        maze->Cell(3, 2).RightLever = S.Levers[3];
        maze->Cell(2, 0).LeftLever = S.Levers[4];
        maze->Cell(2, 0).RightLever = S.Levers[5];
        for (int l : {1, 4, 5}) maze->ApplyLever(l);
    }

    bool Enabled(const char* Box) const { return !maze->HitBoxes.GetBox(Box)->Disabled; }

    // The actions open in state S (its hot spots as the room enables them).
    std::vector<TAction> Open(const TMazeState& S) {
        Write(S);
        std::vector<TAction> open;
        for (int a = 0; a < kActions; ++a) {
            const auto action = TAction(a);
            if (action == aDrop ? S.Pack > 0 : action == aTick || Enabled(kBoxOf[a]))
                open.push_back(action);
        }
        return open;
    }

    // Does A in state S: the state it leads to, or Out when it leaves the maze.
    TMazeState Do(const TMazeState& S, TAction A, bool& Out, bool& Blocked) {
        Write(S, false);
        Out = Blocked = false;
        uint8_t pack = S.Pack;
        world->Say("");
        if (A <= aRight) {
            maze->RunScript("GO", kBoxOf[A]);
            Out = world->CurrentRoom != maze;
            Blocked = Said() == "Your way is blocked by a rat!";
        } else if (A <= aRLever) {
            maze->RunScript("LEVER", kBoxOf[A]);
        } else if (A == aDrop) {
            // The cheese ball in the pack stays there when the cell has no room for it.
            if (maze->CheeseSlotFree()) {
                maze->RunScript("DROP_CHEESE", "");
                --pack;
            }
        } else if (A == aTick) {
            maze->RunScript("", "DELAY");
        } else {
            maze->RunScript("CHEESE", kBoxOf[A]);
            // The ball taken is counted in the state; the pack is emptied again, so that it
            // does not grow with every pick-up the search tries.
            EXPECT_NE(world->Pack->Find("CHEESE"), nullptr);
            world->Pack->Clear();
            world->SetAsideList.Clear();
            ++pack;
        }
        maze->ClearTimers();
        return Read(pack);
    }

    // Every state reachable from the fresh maze with FirstBalls to 3 balls, each with the
    // states it leads to; Exits marks the states from which one click leaves the maze, and
    // ToStudy those from which it leaves westwards for the study. Leaving to the hole and coming
    // back in from it is a way on as well.
    void Explore(int FirstBalls = 0, int LastBalls = 3) {
        std::deque<uint32_t> todo;
        auto add = [&](const TMazeState& s) {
            const auto key = s.Key();
            auto [it, isNew] = ids.emplace(key, uint32_t(states.size()));
            if (isNew) {
                EXPECT_TRUE(maze->IsPlayableMaze());  // the key holds the whole maze
                states.push_back(s);
                next.emplace_back();
                exits.push_back(false);
                todo.push_back(it->second);
            }
            return it->second;
        };
        for (int balls = FirstBalls; balls <= LastBalls; ++balls) add(Fresh(balls));
        while (!todo.empty()) {
            const uint32_t id = todo.front();
            todo.pop_front();
            const TMazeState s = states[id];
            for (TAction a : Open(s)) {
                bool out = false, blocked = false;
                const TMazeState t = Do(s, a, out, blocked);
                if (out) {
                    exits[id] = true;
                    if (world->CurrentRoom->ID == "BLUR") toStudy = true;
                    if (world->CurrentRoom->ID == "HOLE_CU") {
                        // Back in from the hole: the maze as it was, the player at the entrance.
                        world->CurrentRoom = maze;
                        maze->Enter("HOLE_CU");
                        maze->ClearTimers();
                        const uint32_t back = add(Read(s.Pack));
                        next[id].push_back(back);
                    }
                    world->CurrentRoom = maze;
                    continue;
                }
                const uint32_t to = add(t);
                next[id].push_back(to);
            }
        }
    }

    // The states from which no way leads out of the maze any more.
    std::vector<uint32_t> Trapped() const {
        std::vector<std::vector<uint32_t>> from(states.size());
        for (uint32_t id = 0; id < states.size(); ++id)
            for (uint32_t to : next[id]) from[to].push_back(id);
        std::vector<bool> leadsOut(exits);
        std::deque<uint32_t> todo;
        for (uint32_t id = 0; id < states.size(); ++id)
            if (exits[id]) todo.push_back(id);
        while (!todo.empty()) {
            const uint32_t id = todo.front();
            todo.pop_front();
            for (uint32_t before : from[id])
                if (!leadsOut[before]) {
                    leadsOut[before] = true;
                    todo.push_back(before);
                }
        }
        std::vector<uint32_t> trapped;
        for (uint32_t id = 0; id < states.size(); ++id)
            if (!leadsOut[id]) trapped.push_back(id);
        return trapped;
    }

    static std::string Describe(const TMazeState& S) {
        std::string text = "player (" + std::to_string(S.PlayerX) + "," +
                           std::to_string(S.PlayerY) + ") facing " + "NESW"[S.Facing] + ", rat (" +
                           std::to_string(S.RatX) + "," + std::to_string(S.RatY) + "), levers ";
        for (int l = 1; l <= 5; ++l) text += char('0' + S.Levers[l]);
        int lying = 0;
        for (const auto& cell : S.Cheese)
            for (uint8_t slot : cell) lying += slot;
        return text + ", cheese " + std::to_string(lying) + " lying, " + std::to_string(S.Pack) +
               " in the pack";
    }

    TRatRoom* maze = nullptr;  // owned by the world
    std::vector<TMazeState> states;
    std::vector<std::vector<uint32_t>> next;
    std::vector<bool> exits;
    bool toStudy = false;
    std::unordered_map<unsigned __int128, uint32_t, TKeyHash> ids;
};

// Whatever the player has done, with the rat's clock ticking at any moment, one of the two ways
// out can still be reached.
TEST_F(RatMazeSearchTest, FromEveryReachableStateAWayLeadsOut) {
    Explore();
    EXPECT_GT(states.size(), 10000u);
    EXPECT_TRUE(toStudy);
    for (uint32_t id : Trapped()) ADD_FAILURE() << "shut in: " << Describe(states[id]);
}

// The puzzle stands: with fewer than the three balls of a bag, the rat keeps the player from the
// way to the study, whatever they do (the pages: begin again with three balls).
TEST_F(RatMazeSearchTest, WithFewerThanThreeBallsTheWayToTheStudyStaysShut) {
    Explore(0, 2);
    EXPECT_GT(states.size(), 100u);
    EXPECT_FALSE(toStudy);
    EXPECT_TRUE(Trapped().empty());
}

// The pages' clicks, played as the window plays them: each click, then the two ticks the window
// takes, and the player's pauses as ticks of the rat's clock in between.
class RatMazePagesTest : public RatMazeSearchTest {
  protected:
    enum TResult { rDone, rBlocked, rShut, rStudy, rHole };

    // The maze from the way in, as a visit from Main Street finds it, with Balls in the pack.
    void FromTheWayIn(int Balls) {
        maze->Reset();
        world->CurrentRoom = maze;
        maze->ClearTimers();
        maze->Enter("HOLE_CU");
        pack = Balls;
    }
    void Wait(int Ticks) { Advance(maze, Ticks); }
    // One click in the words of the pages: an arrow, "DROP" (a ball from the pack), "LEVER" (the
    // one lever the view shows), "RLEVER" (the right one of two), "TAKE" (a ball lying in view).
    TResult Click(const std::string& What) {
        world->Say("");
        TResult result = rDone;
        if (What == "DROP") {
            if (pack == 0 || !maze->CheeseSlotFree()) return rShut;
            maze->RunScript("DROP_CHEESE", "");
            --pack;
        } else if (What == "TAKE") {
            std::string lying;
            for (const char* box : {"1CHEESE", "2CHEESE", "3CHEESE"})
                if (lying.empty() && Enabled(box)) lying = box;
            if (lying.empty()) return rShut;
            maze->RunScript("CHEESE", lying);
            world->Pack->Clear();
            ++pack;
        } else if (What == "LEVER" || What == "RLEVER") {
            const bool left = Enabled("LLEVER"), right = Enabled("RLEVER");
            if (What == "LEVER" ? left == right : !(left && right)) return rShut;
            maze->RunScript("LEVER", left && What == "LEVER" ? "LLEVER" : "RLEVER");
        } else {
            if (!Enabled(What.c_str())) return rShut;
            maze->RunScript("GO", What);
            if (world->CurrentRoom != maze) {
                result = world->CurrentRoom->ID == "BLUR" ? rStudy : rHole;
                world->CurrentRoom = maze;
                maze->ClearTimers();
                return result;
            }
            if (Said() == "Your way is blocked by a rat!") result = rBlocked;
        }
        Wait(2);
        return result;
    }
    // The clicks of List with Gap(i) ticks before click i. A walk the rat blocks is clicked again
    // after a count to ten (182 ticks) when Patient, as the way back says; else the walk ends
    // there. The result of the last click, and in At the index of the click that ended the walk.
    TResult Play(const std::vector<std::string>& List, const std::function<int(size_t)>& Gap,
                 bool Patient, size_t& At) {
        TResult result = rDone;
        for (At = 0; At < List.size(); ++At) {
            Wait(Gap(At));
            result = Click(List[At]);
            for (int tries = 0; Patient && result == rBlocked && tries < 10; ++tries) {
                Wait(182);
                result = Click(List[At]);
            }
            if (result != rDone) return result;
        }
        return result;
    }
    TResult Play(const std::vector<std::string>& List, int Gap, bool Patient = true) {
        size_t at = 0;
        return Play(
            List, [Gap](size_t) { return Gap; }, Patient, at);
    }
    // At the way in, walked back to from the tunnel: every ball in the pack dropped, and out on
    // the right.
    TResult OutFromTheWayIn(int Gap) {
        EXPECT_EQ(maze->PlayerX * 10 + maze->PlayerY, 33) << "not at the way in";
        while (pack > 0)
            if (Play({"DROP"}, Gap) != rDone) return rShut;
        return Play({"RIGHT"}, Gap);
    }

    // The rat's answer (HOLEA), from the view at the way in.
    const std::vector<std::string> kAnswer = {
        "DROP",  "AHEAD", "AHEAD",  "AHEAD", "DROP",  "LEVER", "BACK",  "AHEAD", "LEFT", "AHEAD",
        "RIGHT", "LEFT",  "LEVER",  "BACK",  "AHEAD", "DROP",  "LEVER", "BACK",  "LEFT", "AHEAD",
        "RIGHT", "RIGHT", "RLEVER", "BACK",  "LEFT",  "RIGHT", "RIGHT", "LEFT"};
    static constexpr size_t kFirstLever = 5, kRightLeverOfTwo = 22;
    // Where the rat can block the answer, and HOLED's way back to the way in from there.
    static constexpr size_t kAfterTheLastBall = 18, kAfterTheTwoLevers = 25;
    const std::vector<std::string> kBackAfterTheLastBall = {"BACK", "TAKE",  "BACK", "LEFT",
                                                            "LEFT", "AHEAD", "LEFT"};
    const std::vector<std::string> kBackAfterTheTwoLevers = {
        "BACK", "RIGHT", "RLEVER", "BACK", "LEFT", "LEFT", "RIGHT", "AHEAD", "LEFT"};
    int pack = 0;
};

// HOLEA at a steady pace: a click every eight seconds (145 ticks) or sooner leads to the study,
// so the page's "before you can count to five" does; at the rat's own period (150 ticks, 8.25
// seconds) or slower the rat blocks the way right after the last ball, where HOLED's first way
// back starts.
TEST_F(RatMazePagesTest, TheAnswerAtAClickEveryEightSecondsOrSoonerLeadsToTheStudy) {
    for (int period : {2, 20, 57, 93, 145, 150}) {
        FromTheWayIn(3);
        EXPECT_EQ(Play(kAnswer, period - 2, false), rStudy) << "a click every " << period;
    }
    for (int period : {151, 200, 300, 547}) {
        FromTheWayIn(3);
        size_t at = 0;
        EXPECT_EQ(Play(
                      kAnswer, [period](size_t) { return period - 2; }, false, at),
                  rBlocked);
        EXPECT_EQ(at, kAfterTheLastBall) << "a click every " << period;
    }
}

// HOLEA with one long pause (half a minute, a minute) before each click in turn, the others at a
// click a second or every three seconds: a pause before the first lever or after the right lever
// of two never hurts, as the page says; one in between leads to the study or has the rat block
// the way at one of the two places HOLED names, and HOLED's way back from there, with a count to
// ten where the rat is in the way, leads to the way in and out, at every pace.
TEST_F(RatMazePagesTest, AfterAPauseTheAnswerLeadsOnOrHoledLeadsBackOut) {
    int afterTheLastBall = 0, afterTheTwoLevers = 0;
    for (int gap : {16, 53})
        for (int pause : {545, 1100})
            for (size_t paused = 0; paused < kAnswer.size(); ++paused) {
                SCOPED_TRACE("a pause of " + std::to_string(pause) + " before click " +
                             std::to_string(paused) + ", else " + std::to_string(gap));
                FromTheWayIn(3);
                size_t at = 0;
                auto pace = [&](size_t I) { return I == paused ? pause : gap; };
                const TResult result = Play(kAnswer, pace, false, at);
                if (result == rStudy) continue;
                ASSERT_EQ(result, rBlocked) << "click " << at;
                EXPECT_GT(paused, kFirstLever);
                EXPECT_LE(paused, kRightLeverOfTwo);
                ASSERT_TRUE(at == kAfterTheLastBall || at == kAfterTheTwoLevers) << at;
                EXPECT_EQ(pack, 0);
                ++(at == kAfterTheLastBall ? afterTheLastBall : afterTheTwoLevers);
                const TMazeState blocked = Read(uint8_t(pack));
                for (int back : {0, 16, 53, 148}) {
                    SCOPED_TRACE("back at " + std::to_string(back));
                    Write(blocked);
                    maze->ClearTimers();
                    maze->StartTimer(TRatRoom::kDelayTimer, TRatRoom::kRatDelay);
                    pack = 0;
                    EXPECT_EQ(Play(at == kAfterTheLastBall ? kBackAfterTheLastBall
                                                           : kBackAfterTheTwoLevers,
                                   back),
                              rDone);
                    EXPECT_EQ(OutFromTheWayIn(back), rHole);
                }
            }
    EXPECT_GT(afterTheLastBall, 20);
    EXPECT_GT(afterTheTwoLevers, 0);
}

// HOLED's way back from the end of the first tunnel, after the wrong tries a player makes there
// (the lever pulled without a ball, balls dropped in the wrong places), at every pace and after a
// wait: back, ahead, ahead; where the rat sits at the way in just ahead, left, a count to ten,
// back, left.
TEST_F(RatMazePagesTest, FromTheFirstTunnelHoledLeadsBackOut) {
    const std::vector<std::vector<std::string>> tries = {
        {"AHEAD", "AHEAD", "AHEAD", "LEVER"},
        {"AHEAD", "AHEAD", "AHEAD", "DROP", "LEVER"},
        {"AHEAD", "AHEAD", "AHEAD", "DROP", "DROP", "DROP", "LEVER"},
        {"DROP", "AHEAD", "AHEAD", "AHEAD", "LEVER"},
        {"DROP", "DROP", "AHEAD", "AHEAD", "AHEAD", "LEVER"},
        {"DROP", "AHEAD", "AHEAD", "AHEAD", "DROP", "LEVER"},
    };
    int asides = 0;
    for (const auto& wrong : tries)
        for (int gap : {0, 16, 53, 148})
            for (int wait : {0, 545, 1100})
                for (int count : {182, 300}) {
                    SCOPED_TRACE(::testing::PrintToString(wrong) + " at " + std::to_string(gap) +
                                 ", " + std::to_string(wait) + " ticks later, a count of " +
                                 std::to_string(count));
                    FromTheWayIn(3);
                    ASSERT_EQ(Play(wrong, gap, false), rDone);
                    Wait(wait);
                    ASSERT_EQ(Play({"BACK", "AHEAD"}, gap), rDone);
                    Wait(gap);
                    if (Click("AHEAD") == rBlocked) {
                        ++asides;
                        ASSERT_EQ(Play({"LEFT"}, gap), rDone);
                        Wait(count);
                        ASSERT_EQ(Play({"BACK", "LEFT"}, gap), rDone);
                    }
                    EXPECT_EQ(OutFromTheWayIn(gap), rHole);
                }
    EXPECT_GT(asides, 0);
}

}  // namespace
