// The whole story played through the real window on the shipped world script, from the title page
// to the end, by clicks on hot spots, the pack and the view only: every way from place to place
// goes through the world's own go boxes, doors, lifts, trains and carried things. Where the game
// draws something at random the room's state shows the clicks to make, and room time is let pass
// by moving the clock.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/castle/castle_gates.h"
#include "content/castle/great_halls.h"
#include "content/castle/twelve_days.h"
#include "content/garden_fair/fair_room.h"
#include "content/garden_fair/fish_room.h"
#include "content/garden_fair/jigsaw_room.h"
#include "content/home/living_room.h"
#include "content/items.h"
#include "content/journey/cabin_room.h"
#include "content/journey/end_room.h"
#include "content/puzzle/puzzle_room.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/telescope_room.h"
#include "content/railway/platform_room.h"
#include "content/shops/post_office_room.h"
#include "content/town/rat_maze.h"
#include "content/underground/den_room.h"
#include "content/underground/translocation_device.h"
#include "puzzle_visit_sweep.h"
#include "story_fixture.h"

namespace {

class PlaythroughGameTest : public e2e::StoryGameTest {
  protected:
    // The story is one long chain: the first failed step ends the walk, with a C++ exception out
    // of the step that failed.
    struct StopAtFatalFailure : ::testing::EmptyTestEventListener {
        void OnTestPartResult(const ::testing::TestPartResult& Result) override {
            if (Result.fatally_failed() && !stopped) {
                stopped = true;
                throw std::runtime_error("the walk stops here");
            }
        }
        bool stopped = false;
    };
    void SetUp() override {
        stopper_ = new StopAtFatalFailure;
        ::testing::UnitTest::GetInstance()->listeners().Append(stopper_);
        StoryGameTest::SetUp();
    }
    void TearDown() override {
        delete ::testing::UnitTest::GetInstance()->listeners().Release(stopper_);
        StoryGameTest::TearDown();
    }
    StopAtFatalFailure* stopper_ = nullptr;

    // Waits until the current platform's train stands with open doors, boards it, and rides it to
    // the next station's platform To.
    void RideTrain(const std::string& To) {
        auto* platform = dynamic_cast<TPlatformRoom*>(World->CurrentRoom);
        ASSERT_NE(platform, nullptr) << game->RoomID();
        for (int i = 0; i < 200 && platform->DoorState != 0; ++i) Later(5);
        ASSERT_EQ(platform->DoorState, 0);
        Walk("TRAIN", "TRAIN");
        game->Ticks(10);
        ClickBox("EXIT");
        for (int i = 0; i < 100 && game->RoomID() == "TRAIN"; ++i) Later(5);
        ASSERT_EQ(game->RoomID(), To);
    }

    // From a station's hall through a turnstile onto a platform.
    void Turnstile(const std::string& Box, const std::string& Platform) { Walk(Box, Platform); }

    // Pulls a lever of a castle gate until it stands at Position.
    // A lever loaded at rest in the middle swings on as if it came from its near end: a sweep
    // saves and loads only once the lever stands where it should.
    void SetLever(TPCRoom* Gate, int Lever, uint8_t Position) {
        WithoutVisits([&] {
            for (int pulls = 0; pulls < 4 && Gate->Lever[Lever - 1] != Position; ++pulls)
                ClickBox("L" + std::to_string(Lever));
        });
        ASSERT_EQ(Gate->Lever[Lever - 1], Position) << "lever " << Lever;
        Stepped(e2e::SaveLoadSweep::Click, "lever " + std::to_string(Lever) + " set");
    }
    void OpenGate(TPCRoom* Gate) {
        for (int i = 1; i <= 6; ++i) {
            SetLever(Gate, i, Gate->Code[i - 1]);
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(Gate->LeversMatch());
        ASSERT_TRUE(WaitFor([&] { return Gate->GateOpen; }, 55));
        game->Ticks(7);
    }

    // Walks the twelve-days maze from where the player stands to the cell (Row, Col), then turns
    // to face Facing.
    void DaysWalk(int ToRow, int ToCol, uint8_t Facing) {
        auto* days = dynamic_cast<TDaysRoom*>(World->CurrentRoom);
        ASSERT_NE(days, nullptr) << game->RoomID();
        // Breadth-first search over the maze's cells.
        const int rows = TDaysRoom::kRows, cols = TDaysRoom::kCols;
        std::vector<int> from(rows * cols, -1);
        std::vector<int> how(rows * cols, -1);
        std::deque<int> queue{days->Row * cols + days->Col};
        from[queue.front()] = queue.front();
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            for (uint8_t d = 0; d < 4; ++d) {
                int r = at / cols, c = at % cols;
                if (!TDaysRoom::Step(r, c, d)) continue;
                const int to = r * cols + c;
                if (from[to] >= 0) continue;
                from[to] = at;
                how[to] = d;
                queue.push_back(to);
            }
        }
        const int goal = ToRow * cols + ToCol;
        ASSERT_GE(from[goal], 0) << "no way to " << ToRow << "," << ToCol;
        std::vector<uint8_t> steps;
        for (int at = goal; from[at] != at; at = from[at]) steps.insert(steps.begin(), how[at]);
        for (uint8_t d : steps) {
            Face(days, d);
            if (HasFatalFailure()) return;
            ClickBox("AHEAD");
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(days->Row, ToRow);
        ASSERT_EQ(days->Col, ToCol);
        Face(days, Facing);
    }
    void Face(TDaysRoom* Days, uint8_t D) {
        for (int guard = 0; guard < 3 && Days->Dir != D; ++guard) {
            const int turn = (D - Days->Dir + 4) % 4;
            if (turn == 1)
                ClickBox("T90R");
            else if (turn == 3)
                ClickBox("T90L");
            else if (Enabled("T180L"))
                ClickBox("T180L");
            else if (Enabled("T180R"))
                ClickBox("T180R");
            else
                ClickBox("T90L");
        }
        ASSERT_EQ(Days->Dir, D);
    }

    // The rat maze: plans a way from where the tiny elf stands to the north-west corner, pulling
    // levers on the way where a gate bars it, and walks it; the rat is waited for or lured.
    struct MazeState {
        std::array<TMazeCell, 16> Cells;
        int X, Y, RatX, RatY, Cheeses;
    };
    static constexpr int kDX[4] = {0, 1, 0, -1};
    static constexpr int kDY[4] = {-1, 0, 1, 0};
    // Where the maze's five levers stand: cell and side.
    struct LeverPlace {
        int X, Y;
        bool Left;
    };
    static constexpr LeverPlace kLevers[6] = {{0, 0, false}, {0, 3, false}, {3, 0, true},
                                              {3, 2, false}, {2, 0, true},  {2, 0, false}};
    // The first action of a shortest way from the maze's state to the north-west corner, the rat
    // moving as it does after each step: 0..3 a walk that way, 4 the left lever, 5 the right
    // one; -1 when there is none.
    int PlanMaze(TRatRoom& Maze) {
        TRatRoom scratch("PLAN");
        auto load = [&scratch](const MazeState& S) {
            std::copy(S.Cells.begin(), S.Cells.end(), scratch.Maze);
            scratch.PlayerX = uint8_t(S.X);
            scratch.PlayerY = uint8_t(S.Y);
            scratch.RatX = uint8_t(S.RatX);
            scratch.RatY = uint8_t(S.RatY);
        };
        auto save = [&scratch]() {
            MazeState n;
            std::copy(scratch.Maze, scratch.Maze + 16, n.Cells.begin());
            n.X = scratch.PlayerX;
            n.Y = scratch.PlayerY;
            n.RatX = scratch.RatX;
            n.RatY = scratch.RatY;
            return n;
        };
        auto key = [](const MazeState& S) {
            std::string k(reinterpret_cast<const char*>(S.Cells.data()), sizeof(S.Cells));
            for (int v : {S.X, S.Y, S.RatX, S.RatY, S.Cheeses}) k += char(v);
            return k;
        };
        MazeState start;
        std::copy(Maze.Maze, Maze.Maze + 16, start.Cells.begin());
        start.X = Maze.PlayerX;
        start.Y = Maze.PlayerY;
        start.RatX = Maze.RatX;
        start.RatY = Maze.RatY;
        start.Cheeses = Cheeses();
        std::map<std::string, int> firstAction;
        std::map<std::string, MazeState> states;
        std::deque<std::string> queue{key(start)};
        firstAction[queue.front()] = -1;
        states[queue.front()] = start;
        while (!queue.empty()) {
            const std::string k = queue.front();
            queue.pop_front();
            const MazeState s = states[k];
            if (s.X == 0 && s.Y == 0) return firstAction[k];
            for (int a = 0; a < 8; ++a) {
                const TMazeCell& c = s.Cells[s.X * 4 + s.Y];
                load(s);
                if (a < 4) {
                    const int nx = s.X + kDX[a], ny = s.Y + kDY[a];
                    if (!c.Open(a) || nx < 0 || nx > 3 || ny < 0 || ny > 3) continue;
                    if (nx == s.RatX && ny == s.RatY) continue;
                    scratch.PlayerX = uint8_t(nx);
                    scratch.PlayerY = uint8_t(ny);
                    scratch.RatStep();
                } else if (a == 6) {  // a cheese ball dropped here
                    TMazeCell& here = scratch.Cell(s.X, s.Y);
                    if (!s.Cheeses || (s.X == 3 && s.Y == 0) || here.Cheese[2]) continue;
                    for (uint8_t& slot : here.Cheese)
                        if (!slot) {
                            slot = 1;
                            break;
                        }
                } else if (a == 7) {  // a while waiting: the rat takes a step
                    scratch.RatStep();
                } else {
                    // As a pull does: the lever flips, and its rule sets the gates.
                    TMazeCell& pulled = scratch.Cell(s.X, s.Y);
                    uint8_t& position = a == 4 ? pulled.LeftLever : pulled.RightLever;
                    if (!position) continue;
                    position = position == 1 ? 2 : 1;
                    bool changed = false;
                    for (int l = 1; l <= 5; ++l)
                        if (kLevers[l].X == s.X && kLevers[l].Y == s.Y &&
                            kLevers[l].Left == (a == 4))
                            changed = scratch.ApplyLever(l);
                    if (changed) scratch.RatStep();
                }
                MazeState n = save();
                n.Cheeses = s.Cheeses - (a == 6);
                const std::string nk = key(n);
                if (firstAction.count(nk)) continue;
                firstAction[nk] = firstAction[k] < 0 ? a : firstAction[k];
                states[nk] = n;
                queue.push_back(nk);
            }
        }
        return -1;
    }
    static int Cheeses() {
        int n = 0;
        for (TQemNode* t = World->Pack->Head; t; t = t->Next)
            n += static_cast<TIDNode*>(t)->ID == "CHEESE";
        return n;
    }
    void WalkMaze() {
        TRatRoom& maze = *dynamic_cast<TRatRoom*>(World->FindRoom("RATMAZE"));
        static const char* kRel[4] = {"BACK", "LEFT", "AHEAD", "RIGHT"};
        for (int guard = 0; guard < 80 && !(maze.PlayerX == 0 && maze.PlayerY == 0); ++guard) {
            const int a = PlanMaze(maze);
            ASSERT_GE(a, 0) << "no way through the rat maze";
            if (a == 6)
                ClickInPack("CHEESE");
            else if (a == 7)
                Later(TRatRoom::kRatDelay);
            else if (a >= 4)
                ClickBox(a == 4 ? "LLEVER" : "RLEVER");
            else
                ClickBox(kRel[(a - maze.Facing + 2 + 4) % 4]);
        }
        ASSERT_EQ(maze.PlayerX, 0);
        ASSERT_EQ(maze.PlayerY, 0);
        // Out of the maze westwards from the north-west corner.
        Walk(kRel[(3 - maze.Facing + 2 + 4) % 4], "BLUR");
    }

    // Works the translocation device stage by stage, from the power switch to the GO switch; a
    // bar fitted but not pushed in is pushed in at the seventh light.
    void WorkTheDevice(TTDILRoom* Device) {
        auto stage = [Device](int S) { return [Device, S] { return Device->Stage == S; }; };
        auto turn = [this](const std::string& Control, const std::function<bool()>& Done,
                           int Pause) {
            for (int i = 0; i < 8 && !Done(); ++i) {
                ClickBox(Control);
                if (Pause) game->Ticks(Pause);
            }
            ASSERT_TRUE(Done()) << Control;
        };
        auto control = [](int N) {
            char id[8];
            std::snprintf(id, sizeof id, "T%.2d", N);
            return std::string(id);
        };
        ClickBox("T01");
        ASSERT_TRUE(WaitFor(stage(2), 20));
        turn(
            control(1 + Device->TargetA[0]),
            [Device] { return Device->Slider == Device->TargetA[0]; }, 0);
        ASSERT_TRUE(WaitFor(stage(3), 20));
        turn(
            "T06", [Device] { return Device->Dial == Device->TargetA[1]; }, 0);
        ASSERT_TRUE(WaitFor(stage(4), 20));
        ClickBox(control(6 + Device->TargetA[2]));
        ASSERT_TRUE(WaitFor(stage(5), 20));
        const uint8_t want[3] = {Device->Slider, Device->Dial, Device->Selector};
        for (int c = 0; c < 3; ++c)
            turn(
                "T" + std::to_string(13 + c),
                [Device, c, &want] { return Device->CounterNext[c] == want[c]; }, 3);
        if (Device->BarState() == 1) {
            ASSERT_TRUE(WaitFor(stage(7), 20));
            ClickBox("T17");
        }
        // The GO switch works at the sixth light with the bar in: a bar pushed in at the seventh
        // brings the sixth back once the machine hums.
        ASSERT_TRUE(
            WaitFor([Device] { return Device->Stage == 6 && Device->BarState() == 2; }, 60));
        ClickBox("T16");
    }

    // From the fair by train to Main Street.
    void ByTrainFromTheFairToMainStreet() {
        Walk("STATION", "FAIR_STATION");
        Walk("IN", "FAIR_STN");
        Turnstile("PLATFORM1", "FAIR_PFM");
        RideTrain("MAIN_PFM_W");
        Walk("STATION", "MAIN_STN");
        Walk("DOOR", "MAINSTREET");
    }
    // From the garden back through the twelve-days maze to the music room.
    void BackThroughTheMaze() {
        ClickBox("BACK");
        ASSERT_EQ(game->RoomID(), "12DAYS");
        DaysWalk(12, 21, 1);
        Later(4);
        Later(4);
        Walk("EXIT", "MUSIC");
    }
    // The music room's desk opened, and on to the jigsaw it holds.
    void ToTheJigsaw() {
        ClickBox("DESK");
        game->Ticks(2);
        if (game->RoomID() != "JIGSAW") ClickBox("DESK");
        ASSERT_EQ(game->RoomID(), "JIGSAW");
    }

    // Lays the jigsaw, piece by piece, from the telescope's view: the room solved.
    TJigsawRoom* LayTheJigsaw() {
        auto* jigsaw = dynamic_cast<TJigsawRoom*>(World->CurrentRoom);
        auto* scope = dynamic_cast<TTelescopeRoom*>(World->FindRoom("SCOPE"));
        if (!jigsaw || !scope) throw std::runtime_error("no jigsaw here, or no telescope");
        for (int c = 0; c < TJigsawRoom::kCells; ++c) {
            const std::string n = std::to_string(c + 1);
            for (int turns = 0; turns < 4 && jigsaw->Deck(c, 0) != StripVariant(*scope, c); ++turns)
                ClickBox("D" + n);
            EXPECT_EQ(jigsaw->Deck(c, 0), StripVariant(*scope, c));
            ClickBox("B" + n);
        }
        EXPECT_TRUE(World->HasFlag(wfJigsawSolved));
        return jigsaw;
    }

    // Clicks the speech balloon away, where one is shown (a visit to the load/save room has
    // taken it away already).
    void Dismiss() {
        if (Enabled("SPEECH")) ClickBox("SPEECH");
    }

    // The sack in the pack (a load makes the carried things anew).
    static TSantaSack* Sack() {
        auto* sack = dynamic_cast<TSantaSack*>(World->Pack->Find("SANTASACK"));
        if (!sack) throw std::runtime_error("no sack in the pack");
        return sack;
    }

    // The walk from the title page to the end, in two parts: up to the castle garden (where it
    // saves the game "play_garden"), and from there on.
    void PlayTheStory() {
        PlayToTheGarden();
        PlayFromTheGarden();
    }
    void PlayToTheGarden();
    void PlayFromTheGarden();
};

void PlaythroughGameTest::PlayToTheGarden() {
    // ---- Home: the living room, sleep and waking.
    ASSERT_EQ(game->RoomID(), "TITLE");
    Walk("GAME", "LIVINGROOM");
    Shot("play_living");
    ClickBox("ARMCHAIR");
    ClickBox("ARMCHAIR2");
    auto* living = dynamic_cast<TLivingRoom*>(World->CurrentRoom);
    ASSERT_NE(living, nullptr);
    ASSERT_TRUE(WaitFor([living] { return living->SleepState == 4; }, 200));
    game->ClickView(256, 160);
    ASSERT_EQ(game->RoomID(), "LIVINGROOM2");

    // The cellar door's five buttons and the lantern.
    Walk("STAIRS", "CELLAR_ENTRANCE");
    for (int n = 0; n < 5; ++n) ClickBox("LOCKBTN" + std::to_string(n));
    ASSERT_TRUE(WaitFor([] { return World->CurrentRoom->FindHitBox("DOOR")->Cursor == crGo; }, 40));
    ClickBox("DOOR");
    game->Ticks(4);
    Walk("DOOR", "CELLAR");
    ClickBox("LAMP");
    ASSERT_TRUE(World->PackHas("LANTERN"));
    ClickInPack("LANTERN");
    ASSERT_TRUE(World->LanternLit());
    Walk("STAIRS", "CELLAR_ENTRANCE");
    Walk("UP", "LIVINGROOM2");
    Walk("DOOR", "HOMEOUT");

    // The lit cave: its coin, the key under the mat, and the coin at the bottom of the steps.
    Walk("CAVE", "CAVE");
    ClickBox("COIN");
    ClickBox("MAT");
    ClickBox("KEY");
    ASSERT_TRUE(World->PackHas("KEY"));
    Shot("play_cave");
    Walk("STEPS", "BOTTOM");
    ClickBox("COIN");
    Walk("UP", "CAVE");
    ASSERT_EQ(World->Pack->Ducats, 2);

    // ---- The tunnels: the rail pass, the trap door, the den and the sack.
    Walk("TUNNEL", "T48");
    Tunnels({"T38", "T28", "T27", "T26", "T36", "T46", "T56", "T66"});
    ClickBox("RAILPASS");
    ASSERT_TRUE(World->PackHas("RAILPASS"));
    Tunnels({"T56", "T46", "T45", "T44", "T54", "T53"});
    ClickBox("TRAP");
    ASSERT_FALSE(World->PackHas("KEY"));
    Walk("TRAP", "DEN53");
    for (int i = 0; i < 6; ++i) ClickBox("MOVE");
    ASSERT_TRUE(World->HasFlag(wfSackFound));
    ASSERT_TRUE(World->PackHas("SANTASACK"));
    Shot("play_den_sack");
    Walk("LADDER", "T53");
    Tunnels({"T54", "T44", "T45", "T46", "T36", "T26", "T27", "T28", "T38", "T48", "CAVE"});

    // ---- The elevator down to the machine room; the bar from the sack goes into the device.
    Walk("LIFT", "CAVE_LOBBY");
    ASSERT_TRUE(Sack()->HasBar);
    ClickInPack("SANTASACK");
    ASSERT_TRUE(World->PackHas("BAR"));
    ClickBox("BUTTON");
    ASSERT_TRUE(WaitFor([] { return !World->CurrentRoom->FindHitBox("ELEVATOR")->Disabled; }, 80));
    Walk("ELEVATOR", "ELEVATOR");
    for (int i = 0; i < 3 && World->TargetFloor != 1; ++i) ClickBox("SELECTOR");
    ASSERT_EQ(World->TargetFloor, 1);
    // Leaving the car for the load/save room brings it to the floor chosen at once.
    if (World->CarFloor != 1) ClickBox("BUTTON");
    ASSERT_TRUE(WaitFor([] { return World->CarFloor == 1; }, 80));
    ASSERT_TRUE(WaitFor([] { return !World->CurrentRoom->FindHitBox("DOOR")->Disabled; }, 40));
    Walk("DOOR", "MACHINE_LOBBY");
    Walk("DOORWAY", "TDIL1");
    auto* device = dynamic_cast<TTDILRoom*>(World->CurrentRoom);
    ASSERT_NE(device, nullptr);
    ClickInPack("BAR");
    ASSERT_EQ(device->BarState(), 1);
    WorkTheDevice(device);
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "TDIL2"; }, 60));
    Shot("play_device");
    Walk("DOOR2", "TUNNELS_NT");

    // ---- By train from North Terminus to Main Street.
    Walk("STATION", "NT_STATION");
    Walk("IN", "NT_STN");
    Turnstile("PLATFORM1", "NT_PFM_E");
    RideTrain("MAIN_PFM_E");
    Walk("STATION", "MAIN_STN");
    Walk("DOOR", "MAINSTREET");
    ASSERT_TRUE(Sack()->HasBugle);
    Shot("play_street_sack");
    ClickInPack("SANTASACK");
    ASSERT_TRUE(World->PackHas("BUGLE"));
    Shot("play_mainstreet");

    // ---- Main Street: the library's box key, the post office's letter, the quiz show's pass.
    Walk("LIBRARY", "LIBRARY");
    ClickBox("BOOK3");
    ClickBox("OPENBOOK");
    ASSERT_EQ(game->RoomID(), "BOOK");
    ClickBox("NEXTPAGE");
    Walk("CLOSE", "LIBRARY");
    Walk("BOOK3", "GAP");
    ClickBox("KEY");
    ASSERT_TRUE(World->PackHas("BOXKEY"));
    Walk("BACK", "LIBRARY");
    Walk("OUT", "MAINSTREET");

    Walk("POSTOFFICE", "POSTOFFICE");
    auto* po = dynamic_cast<TPORoom*>(World->CurrentRoom);
    ASSERT_NE(po, nullptr);
    // The clerk answers the bell 80 ticks after it, or 120 while she is away, counted from the
    // tick after the click (or after the return from the load/save room, which starts her wait
    // again): the player waits a little longer.
    ClickBox("BELL");
    Later(85);
    ClickBox("BELL");
    ClickBox("SPEECH");
    ClickBox("BELL");
    Later(125);
    ASSERT_EQ(po->State, 8);
    ClickBox("LADY");
    Later(125);
    ASSERT_EQ(po->State, 12);
    ClickBox("LETTER");
    ASSERT_TRUE(World->PackHas("LETTER"));
    ClickInPack("LETTER");
    ASSERT_TRUE(World->HasFlag(wfLetterShown));
    game->ClickView(256, 160);
    Walk("OUT", "MAINSTREET");

    Walk("OFFICE", "OFFICE");
    ClickBox("MANAGER");
    Dismiss();
    Walk("CURTAIN", "STUDIO");
    Walk("CURTAIN", "HALL");
    WinAQuizGame();
    ASSERT_TRUE(World->HasFlag(wfCastlePassWon));
    ASSERT_TRUE(World->PackHas("CPASS"));
    Walk("OFFICE", "OFFICE");
    Walk("DOOR", "MAINSTREET");

    // ---- By train to the Forest of Arden: the fuse and the telescope.
    Walk("STATION", "MAIN_STATION");
    Walk("IN", "MAIN_STN");
    Turnstile("PLATFORM2", "MAIN_PFM_W");
    RideTrain("NT_PFM_W");
    RideTrain("FOREST_PFM");
    Walk("STATION", "FOREST_STN");
    Walk("DOOR", "FOREST");
    GoVia({"F30", "F31", "F32", "F34", "F36"});
    ClickBox("FUSE");
    ASSERT_TRUE(World->PackHas("FUSE"));
    GoVia({"F34", "F32", "F31", "F30", "FOREST"});
    Walk("LOOKOUT", "LOOKOUT");
    ClickBox("COINBOX");
    ASSERT_TRUE(World->HasFlag(wfTelescopePaid));
    Walk("SCOPE", "SCOPE");
    Shot("play_telescope");
    // Turned to its third view, where it stays: the jigsaw is laid from that one.
    ClickBox("RIGHT");
    ClickBox("RIGHT");
    Later(5);
    Walk("BACK", "LOOKOUT");
    Walk("BACK", "FOREST");

    // ---- The castle: both gates, the bugle and the drawbridge, the halls and the fuse.
    GoVia({"F30", "F31", "F32", "F34", "F35", "CASTLEGATE"});
    Shot("play_castlegate");
    OpenGate(dynamic_cast<TOutGateRoom*>(World->CurrentRoom));
    Walk("GATE", "INNERGATE");
    game->Ticks(3);
    OpenGate(dynamic_cast<TInGateRoom*>(World->CurrentRoom));
    Walk("GATE", "DRAWBRIDGE");
    auto* bridge = dynamic_cast<TBridgeRoom*>(World->CurrentRoom);
    ASSERT_NE(bridge, nullptr);
    // A saved game does not hold the bridge on its way down: one loaded meanwhile has it up.
    WithoutVisits([&] {
        ClickInPack("BUGLE");
        Later(6);
        Later(6);
    });
    ASSERT_EQ(bridge->BridgeState, TBridgeRoom::bsDown);
    ClickBox("BRIDGE");
    ASSERT_EQ(bridge->BridgeState, TBridgeRoom::bsDoorOpen);
    game->Ticks(2);
    Walk("BRIDGE", "GREAT_HALL1");
    Walk("UTILITY", "UTILITY");
    ClickInPack("FUSE");
    ASSERT_TRUE(World->HasFlag(wfFuseInstalled));
    Walk("BACK", "GREAT_HALL1");
    ClickBox("SWITCH");
    Walk("HALL2", "GREAT_HALL2");

    // The Yule tree spells YULE, the music room's jigsaw and gramophone.
    Walk("TREE", "YULETREE");
    auto* yule = dynamic_cast<TYuleRoom*>(World->CurrentRoom);
    ASSERT_NE(yule, nullptr);
    for (int group = 0; group < 4; ++group)
        for (int t = 0; t < 8 && yule->Word[group] != "YULE"[group]; ++t)
            ClickBox(std::to_string(group + 1));
    ASSERT_EQ(yule->Word, "YULE");
    Shot("play_yule");
    Walk("BACK", "GREAT_HALL2");
    // The door opened closes again on every entry.
    WithoutVisits([&] {
        ClickBox("DOOR");
        game->Ticks(2);
    });
    Walk("DOOR", "MUSIC");
    ToTheJigsaw();
    TJigsawRoom* jigsaw = LayTheJigsaw();
    ASSERT_TRUE(WaitFor([&] { return jigsaw->TrayRise == TJigsawRoom::kTrayHeight; }, 200));
    Shot("play_jigsaw");
    Walk("BACK", "MUSIC");
    // Nor the crank wound and the tune playing: a game loaded meanwhile winds and plays anew.
    WithoutVisits([&] {
        ClickBox("CRANK");
        ClickBox("BUTTON");
        Later(6);
        Later(4);
        Later(4);
    });
    Walk("DOOR", "12DAYS");

    // ---- The twelve-days maze to the garden: the puzzle, the shed and the file.
    DaysWalk(16, 0, 3);
    Later(4);
    Later(4);
    Walk("EXIT", "GARDEN");
    Shot("play_garden");
}

void PlaythroughGameTest::PlayFromTheGarden() {
    ASSERT_EQ(game->RoomID(), "GARDEN");
    ClickBox("PUZZLE");
    ASSERT_TRUE(World->PackHas("PUZZLE"));
    Walk("SHED", "SHED");
    ClickBox("FILE");
    ASSERT_TRUE(World->PackHas("FILE"));
    Walk("BACK", "GARDEN");
    BackThroughTheMaze();
    ClickBox("HALL");
    ASSERT_EQ(game->RoomID().substr(0, 10), "GREAT_HALL");
    if (game->RoomID() == "GREAT_HALL2") Walk("HALL1", "GREAT_HALL1");
    Walk("OUT", "DRAWBRIDGE");
    Walk("BACK", "INNERGATE");
    Walk("BACK", "CASTLEGATE");
    GoVia({"F35", "F34", "F32", "F31", "F30", "FOREST"});

    // ---- By train to the fair: the midway's clock and the fishing booth's shoehorn.
    Walk("STATION", "FOREST_STATION");
    Walk("IN", "FOREST_STN");
    Turnstile("PLATFORM1", "FOREST_PFM");
    RideTrain("NT_PFM_E");
    RideTrain("MAIN_PFM_E");
    RideTrain("FAIR_PFM");
    Walk("STATION", "FAIR_STN");
    Walk("DOOR", "FAIR");
    Shot("play_fair");
    Walk("MIDWAY", "MIDWAY");
    for (const char* s : {"S1", "S2", "S4", "S3", "S2", "S5", "N3", "N5", "N1", "N4"}) ClickBox(s);
    ASSERT_TRUE(World->HasFlag(wfMidwaySolved));
    ASSERT_TRUE(World->PackHas("C"));
    Walk("BACK", "FAIR");
    Walk("FISH", "FISH");
    auto* fish = dynamic_cast<TFishRoom*>(World->CurrentRoom);
    ASSERT_NE(fish, nullptr);
    const int fishCode = World->FishCode;
    const int targets[3] = {fishCode / 81 + 1, fishCode / 9 % 9 + 1, fishCode % 9 + 1};
    for (int i = 0; i < 3; ++i) {
        const int n = targets[i];
        ThrowAt(i + 1, n, [fish, n] { return fish->FishPos[n] == 1; });
        ASSERT_EQ(fish->Hits[i + 1], n);
    }
    ASSERT_EQ(fish->Prize[1], TFishRoom::kShoehorn);
    ClickBox("W1");
    ASSERT_TRUE(World->PackHas("SHOEHORN"));
    Shot("play_fish");
    Walk("BACK", "FAIR");

    // ---- Back on Main Street: the boots from the filed chest.
    Walk("STATION", "FAIR_STATION");
    Walk("IN", "FAIR_STN");
    Turnstile("PLATFORM1", "FAIR_PFM");
    RideTrain("MAIN_PFM_W");
    Walk("STATION", "MAIN_STN");
    ClickBox("S1");  // cheese balls from the snack machine, for the rat
    ClickBox("SNACK");
    ASSERT_EQ(Cheeses(), 3);
    Walk("DOOR", "MAINSTREET");
    Walk("MUSEUM", "MUSEUM");
    Shot("play_museum");
    Walk("CHEST", "CHEST");
    ClickInPack("FILE");
    ClickBox("PADLOCK");
    ASSERT_TRUE(World->HasFlag(wfPadlockFiled));
    game->Ticks(8);
    Walk("BACK", "MUSEUM");
    ClickBox("WT1");
    ClickBox("WT2");
    ClickBox("WT3");
    ClickBox("CHEST");
    ClickBox("BOOTS");
    ASSERT_TRUE(World->HasFlag(wfBootsFound));
    Shot("play_boots");
    Walk("EXIT", "MAINSTREET");

    // The hole and the rat maze as the tiny elf, out into the study and its coupon.
    Walk("HOLE", "HOLE");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE_CU");
    Walk("MAZE", "RATMAZE");
    Shot("play_ratmaze");
    WalkMaze();
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "STUDY");
    Shot("play_study");
    ClickBox("BOX");
    ClickBox("BOX");
    ASSERT_TRUE(World->PackHas("COUPON"));
    Shot("play_coupon");
    Walk("OUT", "HOUSE");
    Walk("BACK", "MAINSTREET");

    // The cuckoo clock sold back to the curio shop pays for the cab.
    Walk("CURIO", "CURIO");
    ClickInPack("C");
    ASSERT_FALSE(World->PackHas("C"));
    Walk("OUT", "MAINSTREET");

    // ---- The fair once more: the coupon sends the vendor home, and the bell is found.
    Walk("STATION", "MAIN_STATION");
    Walk("IN", "MAIN_STN");
    Turnstile("PLATFORM1", "MAIN_PFM_E");
    RideTrain("FAIR_PFM");
    Walk("STATION", "FAIR_STN");
    Walk("DOOR", "FAIR");
    Shot("play_chestnuts");
    game->Ticks(10);
    ClickInPack("COUPON");
    ASSERT_FALSE(World->PackHas("COUPON"));
    // The vendor goes home, after a word (a visit to the load/save room sets him off again).
    auto* fair = dynamic_cast<TFairRoom*>(World->CurrentRoom);
    ASSERT_NE(fair, nullptr);
    for (int guard = 0; guard < 60 && fair->VendorPresent; ++guard) {
        if (Enabled("SPEECH"))
            ClickBox("SPEECH");
        else
            game->Ticks(2);
    }
    ASSERT_FALSE(fair->VendorPresent);
    ClickBox("BELL");
    ASSERT_TRUE(World->HasFlag(wfBellFound));
    Shot("play_bell");
    ByTrainFromTheFairToMainStreet();

    // One more quiz game won: the prize makes up the fare.
    Walk("OFFICE", "OFFICE");
    Walk("CURTAIN", "STUDIO");
    Walk("CURTAIN", "HALL");
    WinAQuizGame();
    Walk("OFFICE", "OFFICE");
    Walk("DOOR", "MAINSTREET");

    // ---- The journey: the cab, the reindeer gate, the cabin, the sleigh and the end.
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfMidwaySolved})
        ASSERT_TRUE(World->HasFlag(f)) << int(f);
    ASSERT_GT(World->Pack->Ducats, 30);
    Shot("play_cabfare");
    Walk("CABSTAND", "CABSTAND");
    ClickBox("DRIVER");
    Dismiss();
    ASSERT_NO_FATAL_FAILURE(RideTheCab());
    Shot("play_mountain");
    ClickBox("GATE");
    // The reindeer come a while after paying, or a while after coming back from a save.
    ASSERT_TRUE(WaitFor([] { return !World->CurrentRoom->FindHitBox("SLEIGH")->Disabled; }, 40));
    Walk("SLEIGH", "RUNWAY");
    ClickInPack("BELL");
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "SKY1"; }, 40));
    Walk("P", "SKY2");
    Walk("P", "SKY3");
    Walk("P", "HOME");
    Shot("play_cabin");
    auto* cabin = dynamic_cast<TCabinRoom*>(World->CurrentRoom);
    ASSERT_NE(cabin, nullptr);
    for (int guard = 0; guard < 60 && game->RoomID() == "HOME" && cabin->Step < 21; ++guard) {
        if (cabin->Step == 16)
            ClickBox("JUMPIN");
        else if (!cabin->FindHitBox("SPEECH")->Disabled)
            ClickBox("SPEECH");
        else
            game->Ticks(5);
    }
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "END"; }, 100));
    ASSERT_NE(dynamic_cast<TEndRoom*>(World->CurrentRoom), nullptr);
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfMidwaySolved})
        EXPECT_TRUE(World->HasFlag(f)) << int(f);
    game->Ticks(20);
    Shot("play_end");
}

TEST_F(PlaythroughGameTest, FromTheTitlePageToTheEnd) {
    PlayTheStory();
}

// The same walk, saving and loading on the way in every room it comes to and at every state of a
// room that it makes.
TEST_F(PlaythroughGameTest, EveryGameSavedOnTheWayLoadsAgain) {
    SweepSavedGames();
    sweep->OnlyOnEntering({"TDIL1", "HOME"});
    PlayTheStory();
}

// The sliding tiles, which the story leaves to the player: saved and loaded in the middle of the
// player's slide, with the solver started, in the middle of the solver's slide and solved. The
// board starts two slides from home: tiles 8 and 12 moved down one cell each.
// The puzzle is taken in the garden of the game the story saved there.
using PuzzleFromStoryGameTest = PlaythroughGameTest;
TEST_F(PuzzleFromStoryGameTest, EveryGameSavedAtThePuzzleLoadsAgain) {
    FromStory("play_garden");
    ASSERT_EQ(game->RoomID(), "GARDEN");
    e2e::SaveLoadSweep sweep(*game);
    auto* puzzle = dynamic_cast<TPuzzleRoom*>(World->FindRoom("PUZZLE"));
    ASSERT_NE(puzzle, nullptr);
    puzzle->InitBoard();
    puzzle->SlideLogical(3, 1);
    ASSERT_EQ(puzzle->PuzzleDistance(), 2);
    ClickBox("PUZZLE");
    ClickInPack("PUZZLE");
    ASSERT_EQ(game->RoomID(), "PUZZLE");
    sweep.Visit("PUZZLE", "on entering");

    const TRect board = Box("PUZZLE")->Bounds;
    game->ClickView(board.Left + 3 * TPuzzleRoom::kCellWidth + TPuzzleRoom::kCellWidth / 2,
                    board.Top + 2 * TPuzzleRoom::kCellHeight + TPuzzleRoom::kCellHeight / 2);
    ASSERT_TRUE(puzzle->Sliding);
    sweep.Visit("PUZZLE", "in the player's slide");
    EXPECT_EQ(puzzle->PuzzleDistance(), 1);

    ClickBox("SOLVE");
    ASSERT_TRUE(puzzle->Solving);
    sweep.Visit("PUZZLE", "with the solver started");
    ClickBox("SOLVE");
    ASSERT_TRUE(WaitFor([puzzle] { return puzzle->Sliding; }, 20));
    sweep.Visit("PUZZLE", "in the solver's slide");
    ASSERT_TRUE(puzzle->Solved);
    sweep.Visit("PUZZLE", "solved");
    EXPECT_TRUE(game->Messages.empty()) << game->Messages.front();
}

// The puzzle, found in the castle garden, looked at from the pack and left by its sign, at the
// steps of walks from the story's games saved since: in every room the walk comes to and at every
// state of a room that it makes there, each room comes back as it was, and a game saved there
// loads again.
class PuzzleVisitGameTest : public PlaythroughGameTest {
  protected:
    // From the story's game saved as Save, with the puzzle looked at along the walk.
    e2e::PuzzleVisitSweep& LookingFrom(const std::string& Save) {
        FromStory(Save);
        return Looking();
    }
    // The puzzle looked at from here on.
    e2e::PuzzleVisitSweep& Looking() {
        auto looks = std::make_unique<e2e::PuzzleVisitSweep>(*game);
        looks_ = looks.get();
        sweep = std::move(looks);
        sweep->OnlyOnEntering({"TDIL1", "TDIL2", "HOME"});
        return *looks_;
    }
    void TearDown() override {
        if (looks_)
            std::printf("the puzzle looked at %d times in %zu rooms\n", looks_->Visits(),
                        looks_->Rooms());
        PlaythroughGameTest::TearDown();
    }
    e2e::PuzzleVisitSweep* looks_ = nullptr;

    // Looks at the puzzle Times times, and after each lets Ticks ticks pass; What names when.
    void LooksWhile(const std::string& What, int Times, int Ticks) {
        for (int i = 0; i < Times; ++i) {
            looks_->LookAtThePuzzle(What + ", " + std::to_string(i + 1));
            game->Ticks(Ticks);
        }
    }

    // Switches the lantern off or on by a click on it in the pack.
    void Lantern(bool On) {
        if (World->LanternLit() != On) ClickInPack("LANTERN");
        ASSERT_EQ(World->LanternLit(), On);
    }
};

// The story's walk from the garden to the end.
TEST_F(PuzzleVisitGameTest, EveryRoomOfTheStoryComesBackFromThePuzzleAsItWas) {
    e2e::PuzzleVisitSweep& looks = LookingFrom("play_garden");
    PlayFromTheGarden();
    // The end's flight and then its credits, which the story watches only for a moment.
    auto* end = dynamic_cast<TEndRoom*>(World->CurrentRoom);
    ASSERT_NE(end, nullptr);
    LooksWhile("in the sleigh's crossing", 3, 10);
    for (int i = 0; i < 60 && end->PathStep < TEndRoom::kLastPathStep; ++i) game->Ticks(2);
    for (int i = 0; i < 4; ++i) {
        game->Pass(60);
        ASSERT_GT(end->CreditStep, 0);
        looks.LookAtThePuzzle("in the credits, " + std::to_string(i));
    }
}

// The castle and the forest that the story leaves behind: the music room's desk, jigsaw and
// tune, the halls' lamps and doors, the Yule tree, the utility room, the bridge lowered, both
// gates' levers, the forest's ways and the telescope.
TEST_F(PuzzleVisitGameTest, TheCastleAndTheForestComeBackFromThePuzzleAsTheyWere) {
    e2e::PuzzleVisitSweep& looks = LookingFrom("play_garden");
    ClickBox("PUZZLE");
    ASSERT_TRUE(World->PackHas("PUZZLE"));
    BackThroughTheMaze();
    ToTheJigsaw();
    Walk("BACK", "MUSIC");
    ClickBox("CRANK");
    ClickBox("BUTTON");
    LooksWhile("in the tune", 4, 2);
    Later(6);
    ClickBox("HALL");
    ASSERT_EQ(game->RoomID().substr(0, 10), "GREAT_HALL");
    if (game->RoomID() == "GREAT_HALL1") Walk("HALL2", "GREAT_HALL2");
    Walk("TREE", "YULETREE");
    Walk("BACK", "GREAT_HALL2");
    // The door opened, which an entry from the load/save room closes again.
    looks.Saving(false);
    ClickBox("DOOR");
    LooksWhile("with the door open", 2, 2);
    Walk("DOOR", "MUSIC");
    looks.Saving(true);
    ClickBox("HALL");
    ASSERT_EQ(game->RoomID(), "GREAT_HALL2");
    Walk("HALL1", "GREAT_HALL1");
    // The lamps flash in turn while the light is on.
    ClickBox("SWITCH");
    ClickBox("SWITCH");
    LooksWhile("in the lamps' flashing", 6, 3);
    Walk("UTILITY", "UTILITY");
    Walk("BACK", "GREAT_HALL1");
    Walk("OUT", "DRAWBRIDGE");
    auto* bridge = dynamic_cast<TBridgeRoom*>(World->CurrentRoom);
    ASSERT_NE(bridge, nullptr);
    ClickInPack("BUGLE");
    for (int i = 0; i < 8 && bridge->BridgeState != TBridgeRoom::bsDown; ++i) Later(2);
    ASSERT_EQ(bridge->BridgeState, TBridgeRoom::bsDown);
    Walk("BACK", "INNERGATE");
    OpenGate(dynamic_cast<TInGateRoom*>(World->CurrentRoom));
    Walk("BACK", "CASTLEGATE");
    OpenGate(dynamic_cast<TOutGateRoom*>(World->CurrentRoom));
    GoVia({"F35", "F34", "F36", "F34", "F32", "F31", "F33", "F31", "F30", "FOREST"});
    Walk("LOOKOUT", "LOOKOUT");
    if (Enabled("COINBOX")) ClickBox("COINBOX");
    Walk("SCOPE", "SCOPE");
    // Turned away from the view the jigsaw was laid from, in the turn and after it, and back:
    // games are saved only with that view, which the check of a saved game holds the jigsaw to.
    auto* scope = dynamic_cast<TTelescopeRoom*>(World->CurrentRoom);
    ASSERT_NE(scope, nullptr);
    const uint8_t laidFrom = scope->Direction;
    looks.Saving(false);
    ClickBox("LEFT");
    ClickBox("LEFT");
    Later(5);
    ClickBox("RIGHT");
    Later(5);
    for (int i = 0; i < 4 && scope->Direction != laidFrom; ++i)
        ClickBox(scope->Direction < laidFrom ? "RIGHT" : "LEFT");
    ASSERT_EQ(scope->Direction, laidFrom);
    looks.Saving(true);
    Later(5);
    Walk("BACK", "LOOKOUT");
    Walk("BACK", "FOREST");
}

// The jigsaw laid by a player who found the puzzle first: the music room's tune, the way to the
// garden, and back to the desk, where the tray rises with the jigsaw solved.
TEST_F(PuzzleVisitGameTest, TheJigsawLaidWithThePuzzleInThePackComesBackAsItWas) {
    FromStory("play_yule");
    FromTheYuleTreeIntoTheMaze();
    DaysWalk(16, 0, 3);
    Later(4);
    Later(4);
    Walk("EXIT", "GARDEN");
    ClickBox("PUZZLE");
    ASSERT_TRUE(World->PackHas("PUZZLE"));
    e2e::PuzzleVisitSweep& looks = Looking();
    BackThroughTheMaze();
    ToTheJigsaw();
    // The load/save room shows the tray risen at once.
    looks.Saving(false);
    TJigsawRoom* jigsaw = LayTheJigsaw();
    LooksWhile("with the tray rising", 4, 2);
    ASSERT_TRUE(WaitFor([&] { return jigsaw->TrayRise == TJigsawRoom::kTrayHeight; }, 200));
    looks.Saving(true);
    Walk("BACK", "MUSIC");
}

// The fair's vendor at his cries and bell, and the town's library, post office and theatre
// office that the story leaves behind.
TEST_F(PuzzleVisitGameTest, TheVendorAndTheTownComeBackFromThePuzzleAsTheyWere) {
    e2e::PuzzleVisitSweep& looks = LookingFrom("play_fair");
    // The vendor's routine, his words and a reply, and the bell he rings; no game is saved
    // meanwhile, since the load/save room starts his routine afresh.
    looks.Saving(false);
    ASSERT_TRUE(WaitFor([this] { return Enabled("SPEECH"); }, 200)) << "the vendor speaks";
    looks.LookAtThePuzzle("with the vendor's words");
    ClickBox("SPEECH");
    ASSERT_TRUE(WaitFor([this] { return Enabled("SPEECH"); }, 20)) << "and replies";
    looks.LookAtThePuzzle("with the vendor's reply");
    LooksWhile("in his routine", 24, 5);
    ClickBox("BELL");
    LooksWhile("as he rings the bell", 6, 4);
    looks.Saving(true);
    ByTrainFromTheFairToMainStreet();

    // Another book taken, read, and its gap; the post office's bell; the theatre's manager.
    Walk("LIBRARY", "LIBRARY");
    ClickBox("BOOK2");
    looks.LookAtThePuzzle("with the book on its way out");
    Later(10);
    ClickBox("OPENBOOK");
    ASSERT_EQ(game->RoomID(), "BOOK");
    ClickBox("NEXTPAGE");
    Walk("CLOSE", "LIBRARY");
    Walk("BOOK2", "GAP");
    Walk("BACK", "LIBRARY");
    Walk("OUT", "MAINSTREET");
    Walk("POSTOFFICE", "POSTOFFICE");
    for (int i = 0; i < 3; ++i) {
        ClickBox("BELL");
        Later(20);
    }
    Walk("OUT", "MAINSTREET");
    Walk("OFFICE", "OFFICE");
    // His words, which the load/save room takes away.
    looks.Saving(false);
    ClickBox("MANAGER");
    ASSERT_TRUE(Enabled("SPEECH"));
    Later(10);
    looks.Saving(true);
    Dismiss();
    Walk("DOOR", "MAINSTREET");
}

// Under the town and at the strange house: by train to North Terminus, the device near it worked
// back to the machine lobby, the elevator's rides, the cave, the house and its cellar door, the
// tunnels, the den, and the two who speak in the dark cells beyond.
TEST_F(PuzzleVisitGameTest, TheTunnelsAndTheHouseComeBackFromThePuzzleAsTheyWere) {
    e2e::PuzzleVisitSweep& looks = LookingFrom("play_museum");
    Walk("EXIT", "MAINSTREET");
    Walk("STATION", "MAIN_STATION");
    Walk("IN", "MAIN_STN");
    Turnstile("PLATFORM2", "MAIN_PFM_W");
    RideTrain("NT_PFM_W");
    Walk("STATION", "NT_STN");
    Walk("DOOR", "TUNNELS_NT");
    Walk("STATION", "NT_STATION");
    Walk("BACK", "TUNNELS_NT");
    Walk("BACK", "T76");
    Tunnels({"T66", "T56", "T66", "T76", "TUNNELS_NT"});
    Walk("DEVICE", "TDIL2");
    auto* device = dynamic_cast<TTDILRoom*>(World->CurrentRoom);
    ASSERT_NE(device, nullptr);
    WorkTheDevice(device);
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "TDIL1"; }, 60));
    Walk("DOOR2", "MACHINE_LOBBY");
    // The rides, without the load/save room, which brings the car to its floor at once.
    looks.Saving(false);
    RideTheElevator(1, 3, "CAVE_LOBBY");
    looks.Saving(true);
    Walk("DOORWAY", "CAVE");
    Walk("STEPS", "BOTTOM");
    ClickBox("LOCKBTN0");
    ClickBox("LOCKBTN1");
    Walk("UP", "CAVE");
    Walk("OUT", "HOMEOUT");
    Walk("HOUSE", "LIVINGROOM2");
    Walk("PICTURE", "PORTRAIT");
    Walk("BACK", "LIVINGROOM2");
    Walk("STAIRS", "CELLAR_ENTRANCE");
    for (int n = 0; n < 5; ++n) ClickBox("LOCKBTN" + std::to_string(n));
    ASSERT_TRUE(WaitFor([] { return World->CurrentRoom->FindHitBox("DOOR")->Cursor == crGo; }, 40));
    ClickBox("DOOR");
    looks.LookAtThePuzzle("with the cellar door opening");
    game->Ticks(4);
    Walk("DOOR", "CELLAR");
    Walk("LIFT", "CELLAR_LOBBY");
    looks.Saving(false);
    RideTheElevator(2, 3, "CAVE_LOBBY");
    looks.Saving(true);
    Walk("DOORWAY", "CAVE");
    Walk("TUNNEL", "T48");
    Tunnels({"T49", "T48", "T38", "T39", "T38", "T28", "T27", "T26", "T36", "T46", "T45", "T44",
             "T54", "T53"});
    Walk("TRAP", "DEN53");
    // Three crates put back, and in the dark the way on to the cells beyond.
    for (int i = 0; i < 3; ++i) ClickBox("REPLACE");
    Lantern(false);
    Walk("OBBO", "OBBO63");
    // The words said there in the light, which the load/save room takes away.
    looks.Saving(false);
    Lantern(true);
    ASSERT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    Tunnel("WELK62");
    Lantern(false);
    Lantern(true);
    ASSERT_TRUE(Enabled("SPEECH"));
    looks.Saving(true);
    Tunnel("OBBO63");
    Tunnel("DEN53");
}

// The sleigh's flight off course and down in the snow at each of its three stages, and on to
// Santa's cabin.
TEST_F(PuzzleVisitGameTest, TheFlightOffCourseComesBackFromThePuzzleAsItWas) {
    LookingFrom("play_mountain");
    ClickBox("GATE");
    ASSERT_TRUE(WaitFor([] { return !World->CurrentRoom->FindHitBox("SLEIGH")->Disabled; }, 40));
    Walk("SLEIGH", "RUNWAY");
    ClickInPack("BELL");
    ASSERT_TRUE(WaitFor([this] { return game->RoomID() == "SKY1"; }, 40));
    for (int n = 1; n <= 3; ++n) {
        const std::string sky = "SKY" + std::to_string(n);
        for (const char* side : {"LEFT", "RIGHT", "HIGH"}) {
            GoVia(sky + side);
            GoVia(sky);
        }
        GoVia("SNOWFIELD" + std::to_string(n));
        ClickInPack("BELL");
        ASSERT_TRUE(WaitFor([this, sky] { return game->RoomID() == sky; }, 40));
        Walk("P", n < 3 ? "SKY" + std::to_string(n + 1) : "HOME");
    }
}

}  // namespace
