/*
 * Checks the twelve-days maze room inside the castle script world. Each test enters room 12DAYS
 * and drives it through its GO script with hot spot names such as AHEAD, T90L or EXIT. It then
 * reads the walker's Row, Col and Dir, the exit state and the animation timer, and the trail of
 * links that Link reports cell by cell. Helpers place the walker straight on its fields and replay
 * a load/save room visit: timers cleared, Leave, then Enter with wfFromUtilityRoom set. Saving is
 * checked by stream sizes and by loading into a fresh room, and the last test compares Cell with a
 * written table of every cell.
 */
#include "content/castle/twelve_days.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "castle_fixture.h"
#include "platform/memory_stream.h"

namespace {

class TwelveDaysTest : public castletest::CastleTest {
  protected:
    // Starts the castle world from the castle script, then goes to 12DAYS. Each ASSERT ends the
    // test at once when the room is not found or the world did not arrive there.
    void SetUp() override {
        CastleTest::SetUp();
        StartWorld(CastleScript());
        days = CastleRoom<TDaysRoom>("12DAYS");
        ASSERT_NE(days, nullptr);
        world->GoRoom("12DAYS");
        ASSERT_EQ(RoomID(), "12DAYS");
    }
    // Runs the room's GO script with Box as the sender, the way each test presses a hot spot.
    void Go(const char* Box) { days->RunScript("GO", Box); }
    // The cells of the trail: every cell with a link, as (row, col) -> (row, col).
    std::vector<std::array<int, 4>> Links() const {
        std::vector<std::array<int, 4>> links;
        // The scan goes row by row, then column by column, so the list comes out in row-major
        // order. The expected lists follow that order: {12, 20, ...} comes before {12, 21, ...},
        // which comes before {13, 21, ...}.
        for (int r = 0; r < TDaysRoom::kRows; ++r)
            for (int c = 0; c < TDaysRoom::kCols; ++c) {
                int tr = 0, tc = 0;
                if (days->Link(r, c, tr, tc)) links.push_back({r, c, tr, tc});
            }
        return links;
    }
    // What a visit to the load/save room does to this room: its timers end and it is entered
    // again with the world flag of that return set.
    void VisitLoadSaveRoom() {
        days->ClearTimers();
        days->Leave("DISK");
        world->SetFlag(wfFromUtilityRoom);
        days->Enter("DISK");
        // The flag is cleared right after Enter, so only that one entry sees it as a return.
        world->ClearFlag(wfFromUtilityRoom);
        days->Display(world->WorkData);
    }
    // Writes the walker's cell and direction straight onto the fields, without running any script.
    void Place(int Row, int Col, int Dir) {
        days->Row = uint8_t(Row);
        days->Col = uint8_t(Col);
        days->Dir = uint8_t(Dir);
    }

    TDaysRoom* days = nullptr;
};

// At the start only the link from (13, 21) into (12, 21) exists. The depth ahead is 0, so AHEAD is
// off.
TEST_F(TwelveDaysTest, TheWalkStartsInTheCornerFacingAWallWithTheWayToTheRight) {
    EXPECT_EQ(days->Row, 12);
    EXPECT_EQ(days->Col, 21);
    EXPECT_EQ(days->Dir, 3);
    EXPECT_EQ(days->DepthAhead(), 0);
    EXPECT_FALSE(Enabled(days, "AHEAD"));
    EXPECT_FALSE(Enabled(days, "T90L"));  // column 22 lies outside the maze
    EXPECT_TRUE(Enabled(days, "T180L"));
    EXPECT_TRUE(Enabled(days, "T90R"));  // (12, 20) is open
    EXPECT_FALSE(Enabled(days, "T180R"));
    EXPECT_FALSE(Enabled(days, "EXIT"));
    EXPECT_EQ(Links(), (std::vector<std::array<int, 4>>{{13, 21, 12, 21}}));
}

TEST_F(TwelveDaysTest, RelativeDirectionsAndSteps) {
    // With Dir at 3, each direction maps to the next one modulo 4, so 3 maps to 0.
    EXPECT_EQ(days->Relative(2), 3);
    EXPECT_EQ(days->Relative(1), 2);  // left of facing up is column + 1
    EXPECT_EQ(days->Relative(3), 0);
    EXPECT_EQ(days->Relative(0), 1);
    int r = 0, c = 0;
    // Step moves the cell even when it fails: the row is left at -1 and the call returns false.
    EXPECT_FALSE(TDaysRoom::Step(r, c, 3));  // moved to row -1: outside
    EXPECT_EQ(r, -1);
    r = 16, c = 0;
    EXPECT_TRUE(TDaysRoom::Step(r, c, 3));
    // Stepping up from (16, 0) lands on (15, 0), which holds 0, so the step succeeds.
    EXPECT_EQ(TDaysRoom::Cell(15, 0), 0);
    EXPECT_EQ(TDaysRoom::Cell(0, 8), 4);
    // Cells outside the grid read as 99, the same value the table below writes as "c".
    EXPECT_EQ(TDaysRoom::Cell(-1, 3), 99);
}

TEST_F(TwelveDaysTest, TurningAroundAtTheStartShowsTheWayBackToTheMusicRoom) {
    // A half turn from direction 3 gives 1 and shows the exit of kind 1.
    Go("T180L");
    EXPECT_EQ(days->Dir, 1);
    EXPECT_EQ(days->ExitKind, 1);
    EXPECT_EQ(days->ExitFrame, 0);
    EXPECT_FALSE(Enabled(days, "EXIT"));
    EXPECT_TRUE(Enabled(days, "AHEAD"));
    // The exit appears in frames on the animation timer, first due 3 ticks after the turn. Ticks
    // of 4 reach frame 1, then frame 2.
    EXPECT_EQ(days->TimerRemaining(TDaysRoom::kAnimateTimer), 3);
    Ticks(4);
    EXPECT_EQ(days->ExitFrame, 1);
    EXPECT_FALSE(Enabled(days, "EXIT"));
    Ticks(4);
    EXPECT_EQ(days->ExitFrame, 2);
    // EXIT is enabled only once frame 2 is drawn, and then the timer is stopped (-1).
    EXPECT_TRUE(Enabled(days, "EXIT"));
    EXPECT_EQ(days->TimerRemaining(TDaysRoom::kAnimateTimer), -1);
    // With exit kind 1 ahead, AHEAD leads out to MUSIC.
    Go("AHEAD");
    EXPECT_EQ(RoomID(), "MUSIC");
}

TEST_F(TwelveDaysTest, FacingUpOnTheFarCornerShowsTheGardenExit) {
    // Faces direction 0 on cell (16, 0).
    Place(16, 0, 0);
    Go("T90L");  // left turns decrease the direction: from 0 to 3
    EXPECT_EQ(days->Dir, 3);
    EXPECT_EQ(days->ExitKind, 2);
    // Turning away clears the exit, with kind 0 and no exit image.
    Go("T90R");
    EXPECT_EQ(days->Dir, 0);
    EXPECT_EQ(days->ExitKind, 0);
    EXPECT_EQ(days->ExitImage, nullptr);
    Go("T90L");
    // Exit kind 2 is left through the EXIT hot spot, to GARDEN.
    Go("EXIT");
    EXPECT_EQ(RoomID(), "GARDEN");
}

TEST_F(TwelveDaysTest, WalkingOutAndBackLeavesOnlyTheLinkBehindTheStart) {
    // From direction 3, a right turn gives 0, which walks toward lower columns: (12, 21), then
    // (12, 20), then (12, 19).
    Go("T90R");
    EXPECT_EQ(days->Dir, 0);
    Go("AHEAD");
    Go("AHEAD");
    EXPECT_EQ(days->Col, 19);
    EXPECT_EQ(Links(), (std::vector<std::array<int, 4>>{
                           {12, 20, 12, 19}, {12, 21, 12, 20}, {13, 21, 12, 21}}));
    // After the half turn, the step back onto (12, 20) removes the link leading out of it, and the
    // next step back removes the one out of (12, 21).
    Go("T180R");
    Go("AHEAD");
    EXPECT_EQ(Links(), (std::vector<std::array<int, 4>>{{12, 21, 12, 20}, {13, 21, 12, 21}}));
    Go("AHEAD");
    EXPECT_EQ(days->Col, 21);
    EXPECT_EQ(Links(), (std::vector<std::array<int, 4>>{{13, 21, 12, 21}}));
}

TEST_F(TwelveDaysTest, ClosingALoopErasesTheLoopsFootprints) {
    // The block of rows 0..2, columns 16..18 has a ring: (1,16) (1,17) (1,18) round (0,16)?
    // Walk a ring made by hand: links a -> b -> c -> d, then step from d back onto b.
    days->Trail->fill(TDaysRoom::kNone);
    days->SetLink(3, 13, 3, 14);  // not part of the ring, the way in
    days->SetLink(3, 14, 3, 15);
    days->SetLink(3, 15, 4, 15);
    days->SetLink(4, 15, 5, 15);
    days->UpdateTrail(5, 15, 3, 15);  // a made-up step from the end back onto the way
    // The made-up step lands on (3, 15), so the links out of (3, 15) and (4, 15) go. The two links
    // leading up to it stay.
    EXPECT_EQ(Links(), (std::vector<std::array<int, 4>>{{3, 13, 3, 14}, {3, 14, 3, 15}}));
}

TEST_F(TwelveDaysTest, TheLongestCorridorIsSixCellsDeep) {
    // From (0, 8) facing direction 2, six open cells lie ahead.
    Place(0, 8, 2);
    EXPECT_EQ(days->DepthAhead(), 6);
    days->Display(world->WorkData);  // draws every depth without leaving the tables
    // The start cell, facing direction 1, has one cell ahead.
    Place(12, 21, 1);
    EXPECT_EQ(days->DepthAhead(), 1);
}

TEST_F(TwelveDaysTest, SavingAndLoadingKeepsPlaceDirectionExitAndFootprints) {
    Go("T90R");
    Go("AHEAD");
    Go("T180L");
    platform::MemoryStream s;
    days->SaveState(s);
    platform::MemoryStream base;
    days->TRoom::SaveState(base);
    // The room's own part adds 6 bytes of fields and flag, plus 1012 more when a trail is present,
    // as the bare case below shows.
    EXPECT_EQ(s.Size(), base.Size() + 6 + 1012);
    const auto links = Links();

    // A room made from scratch, so every field it ends with came from the stream.
    TDaysRoom back("12DAYS");
    s.Seek(0, platform::SeekOrigin::Begin);
    back.LoadState(s);
    EXPECT_EQ(back.Row, days->Row);
    EXPECT_EQ(back.Col, days->Col);
    EXPECT_EQ(back.Dir, days->Dir);
    EXPECT_EQ(back.ExitKind, days->ExitKind);
    ASSERT_NE(back.Trail, nullptr);
    EXPECT_EQ(*back.Trail, *days->Trail);

    // Without a trail only the flag byte follows the five bytes.
    days->Trail.reset();
    platform::MemoryStream bare;
    days->SaveState(bare);
    EXPECT_EQ(bare.Size(), base.Size() + 6);
    bare.Seek(0, platform::SeekOrigin::Begin);
    // Loading a state without a trail leaves back with none, although the first load gave it one.
    back.LoadState(bare);
    EXPECT_EQ(back.Trail, nullptr);
    EXPECT_FALSE(links.empty());
}

TEST_F(TwelveDaysTest, ComingBackFromTheLoadSaveRoomKeepsTheWalkAndAnyOtherEntryStartsAfresh) {
    Go("T90R");
    Go("AHEAD");
    // A return from the utility room keeps the walk at column 20.
    world->SetFlag(wfFromUtilityRoom);
    days->Enter("DISK");
    world->ClearFlag(wfFromUtilityRoom);
    EXPECT_EQ(days->Col, 20);
    // Any other way in puts the walker back at (12, 21) facing 3, with only the link behind the
    // start.
    world->GoRoom("MUSIC");
    world->GoRoom("12DAYS");
    EXPECT_EQ(days->Col, 21);
    EXPECT_EQ(days->Dir, 3);
    EXPECT_EQ(Links(), (std::vector<std::array<int, 4>>{{13, 21, 12, 21}}));
}

TEST_F(TwelveDaysTest, AnExitHalfDrawnWhenTheLoadSaveRoomIsVisitedGoesOnAppearing) {
    Go("T180L");
    // The exit is caught at frame 1 of 2 when the visit happens.
    Ticks(4);
    ASSERT_EQ(days->ExitFrame, 1);
    VisitLoadSaveRoom();
    // After the visit, the timer goes on from frame 1: four more ticks complete the exit.
    Ticks(4);
    EXPECT_EQ(days->ExitFrame, 2);
    EXPECT_TRUE(Enabled(days, "EXIT"));

    VisitLoadSaveRoom();  // a whole exit needs no timer
    EXPECT_EQ(days->TimerRemaining(TDaysRoom::kAnimateTimer), -1);
}

}  // namespace

TEST_F(TwelveDaysTest, TheMazeIsItsTableCellForCell) {
    // Row after row, c a wall, else the day whose picture the cell's walls show (0 none).
    const char* const rows[23] = {
        "c c c c c c c c 4 4 4 0 6 0 10 c 3 c 2 c 11 c",
        "c c c c c c c c 4 c c 7 c 5 c 2 0 8 0 11 11 c",
        "c c c 2 0 10 0 4 c c c 7 c 5 c c 12 c 3 c c c",
        "c c c c 4 c 2 c 8 8 8 0 c 0 4 4 c 4 0 6 6 c",
        "c c c c 4 c 2 c 8 c c 3 c 2 c 4 c c c c 6 c",
        "c c c c 0 6 0 8 8 c 6 0 2 c c 4 4 0 1 1 0 c",
        "c c c c 1 c 9 c c c c 5 c 5 c c c 3 c c 4 c",
        "c c c 1 1 c 9 9 0 11 11 c 8 0 6 c c 3 c c 4 c",
        "c c c c c c c c 10 c 11 c c 4 c 12 12 0 2 2 c c",
        "c c c c 10 10 10 10 10 c 0 10 10 0 c 12 c 6 c 2 c c",
        "c c c c 10 c c c c c 6 c c c 10 0 5 c 8 0 11 c",
        "c c c c 10 c 4 0 11 11 c 1 1 1 c 11 c c c 1 c c",
        "c c c c 10 c c 12 c 11 c 1 c 1 c c c 2 c 0 0 0",
        "c c c c 10 10 10 0 c 0 6 0 3 0 6 6 c 2 c 3 c 0",
        "c c c c c c c 11 c 3 c 4 c c c 6 c 0 5 0 9 c",
        "0 c c c c c c 11 c 3 c 4 4 0 2 0 c 7 c c c c",
        "0 12 0 c 0 12 12 0 c 3 c c c c c 11 c c c c c c",
        "c c 11 c 1 c c c c 0 7 7 0 9 9 0 c 5 c c c c",
        "c c 10 c 2 c c c c c c c 6 c c 12 c 5 c c c c",
        "c c 9 c 3 c c c c c c c 6 6 6 0 5 5 c c c c",
        "c c 8 c 4 c c c c c c c c c c c c c c c c c",
        "c c 7 c 5 c c c c c c c c c c c c c c c c c",
        "c c 0 6 0 c c c c c c c c c c c c c c c c c",
    };
    // Reads each of the 23 rows as 22 space-separated tokens. "c" stands for 99, and any other
    // token is the number Cell must return.
    for (int r = 0; r < 23; ++r) {
        std::istringstream cells(rows[r]);
        std::string cell;
        for (int c = 0; c < 22; ++c) {
            ASSERT_TRUE(cells >> cell);
            EXPECT_EQ(TDaysRoom::Cell(r, c), cell == "c" ? 99 : std::stoi(cell))
                << "cell (" << r << ", " << c << ")";
        }
    }
}
