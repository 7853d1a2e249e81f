// Every state of the rat maze that play can reach, explored through the room's own scripts: each
// walk, lever, drop, pick-up and tick of the rat's clock is the room's, and the search only
// records where they lead.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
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

// The puzzle stands: without cheese the rat keeps the player from the way to the study.
TEST_F(RatMazeSearchTest, WithoutCheeseTheWayToTheStudyStaysShut) {
    Explore(0, 0);
    EXPECT_GT(states.size(), 10u);
    EXPECT_FALSE(toStudy);
    EXPECT_TRUE(Trapped().empty());
}

// The answer's clicks from the way in, with the rat's clock running: at machine speed, at a click
// a second and every three seconds, and with half a minute's pause before each click in turn.
// Each leads out to the study, or the rat blocks the way once no ball is left in the pack, where
// the answer says to load the game saved at the way in (which the machine-speed walk then leads
// out from).
TEST_F(RatMazeSearchTest, TheAnswersClicksLeadOutOrToWhereTheAnswerSaysToLoad) {
    const std::vector<std::string> clicks = {
        "DROP",  "AHEAD", "AHEAD",  "AHEAD", "DROP",  "RLEVER", "BACK",   "AHEAD", "LEFT", "AHEAD",
        "RIGHT", "LEFT",  "LLEVER", "BACK",  "AHEAD", "DROP",   "RLEVER", "BACK",  "LEFT", "AHEAD",
        "RIGHT", "RIGHT", "RLEVER", "BACK",  "LEFT",  "RIGHT",  "RIGHT",  "LEFT"};
    // Walks the clicks with Gap(i) ticks before click i; true when the player reached the study.
    auto walk = [&](auto Gap, bool& BlockedWithoutBalls) {
        maze->Reset();
        maze->Enter("HOLE_CU");
        world->CurrentRoom = maze;
        int pack = 3;
        BlockedWithoutBalls = false;
        for (size_t i = 0; i < clicks.size(); ++i) {
            Advance(maze, Gap(i));
            const std::string& click = clicks[i];
            world->Say("");
            if (click == "DROP") {
                if (!maze->CheeseSlotFree() || pack == 0) return false;
                maze->RunScript("DROP_CHEESE", "");
                --pack;
            } else if (click.find("LEVER") != std::string::npos) {
                if (!Enabled(click.c_str())) return false;
                maze->RunScript("LEVER", click);
            } else {
                if (!Enabled(click.c_str())) return false;
                maze->RunScript("GO", click);
                if (world->CurrentRoom != maze) return world->CurrentRoom->ID == "BLUR";
                if (Said() == "Your way is blocked by a rat!") {
                    BlockedWithoutBalls = pack == 0;
                    return false;
                }
            }
        }
        return false;
    };
    bool blockedWithoutBalls = false;
    for (int gap : {0, 18, 55})
        EXPECT_TRUE(walk([gap](size_t) { return gap; }, blockedWithoutBalls)) << "pace " << gap;
    for (size_t paused = 0; paused < clicks.size(); ++paused)
        for (int gap : {0, 55}) {
            auto pace = [&](size_t I) { return I == paused ? 545 : gap; };
            if (!walk(pace, blockedWithoutBalls)) {
                EXPECT_TRUE(blockedWithoutBalls) << "a pause before click " << paused;
            }
        }
}

}  // namespace
