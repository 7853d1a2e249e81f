/*
 * Checks the castle's gate rooms: the lever codes of the outer and inner gates, the portcullis
 * motion timed by the fake clock, the birds whose perches give the inner code, the saved gate
 * state, and the drawbridge. Each test starts the castle world in OUTER with a fixed random seed
 * and keeps pointers to the three rooms. Pull runs a room's PCLEVER script for one lever. Ticks
 * advances the world, and writing NowMs() moves the clock from which the opening percentage is
 * worked out. A pull that brings the levers onto the code arms the OPEN timer. When it fires, a
 * rise timer starts that sets GatePercent from the milliseconds passed since then, and a pull off
 * the code stops it and arms CLOSE.
 */
#include "content/castle/castle_gates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "castle_fixture.h"
#include "engine/sound_services.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

using castletest::NowMs;

class CastleGatesTest : public castletest::CastleTest {
  protected:
    void SetUp() override {
        CastleTest::SetUp();
        // A fixed seed makes the codes and bird seatings drawn on entry repeat from run to run.
        platform::SetRandSeed(77);
        StartWorld(CastleScript());
        outer = CastleRoom<TOutGateRoom>("OUTER");
        inner = CastleRoom<TInGateRoom>("INNER");
        bridge = CastleRoom<TBridgeRoom>("DRAWBRIDGE");
        ASSERT_TRUE(outer && inner && bridge);
        ASSERT_EQ(RoomID(), "OUTER");
    }
    void Pull(TPCRoom* Room, int Lever, int Times = 1) {
        // Each pull moves the lever one position along its 2, 1, 0, 1, 2 swing.
        for (int i = 0; i < Times; ++i) Room->RunScript("PCLEVER", "L" + std::to_string(Lever));
    }
    // Time passes in steps of one tick (55 ms) of the world and of the clock.
    void Run(int TickCount) {
        for (int i = 0; i < TickCount; ++i) {
            NowMs() += 55;
            Ticks(1);
        }
    }
    // FindOrRaise throws when the room has no frame set of that name.
    uint8_t Frame(TRoom* Room, int Lever) {
        return uint8_t(Room->FrameSets.FindOrRaise("L" + std::to_string(Lever))->CurrentFrame);
    }

    TOutGateRoom* outer = nullptr;
    TInGateRoom* inner = nullptr;
    TBridgeRoom* bridge = nullptr;
};

TEST_F(CastleGatesTest, EnterMakesSixLeverBoxesAtTheFrameSetsAndShutsTheGate) {
    for (int i = 1; i <= 6; ++i) {
        const THitBox* box = outer->FindHitBox("L" + std::to_string(i));
        ASSERT_NE(box, nullptr);
        const TPoint pos = outer->FrameSets.FindOrRaise("L" + std::to_string(i))->Pos;
        // The box takes the size of one lever frame, 9 wide and 64 high, at the frame set's
        // position.
        EXPECT_EQ(box->Bounds, (TRect{pos.X, pos.Y, pos.X + 9, pos.Y + 64}));
        EXPECT_EQ(outer->Lever[i - 1], 2);
        EXPECT_EQ(Frame(outer, i), 0);
    }
    EXPECT_TRUE(outer->LeversBuilt);
    EXPECT_FALSE(Enabled(outer, "GATE"));
    EXPECT_EQ(outer->GatePercent, 0);
    // The code drawn under seed 77.
    EXPECT_EQ(std::vector<uint8_t>(outer->Code, outer->Code + 6),
              (std::vector<uint8_t>{2, 1, 0, 2, 0, 1}));
}

TEST_F(CastleGatesTest, ALeverSwingsTwoOneZeroOneTwo) {
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        Pull(outer, 1);
        seen.push_back(outer->Lever[0]);
        // A lever at 2 shows frame 0 and a lever at 0 shows frame 2.
        EXPECT_EQ(Frame(outer, 1), 2 - outer->Lever[0]);
    }
    // From 2 the lever goes down to 0 and turns back, then turns again at 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 2, 1}));
}

// Lever and PrevLever both at 1 give no direction, so the pull continues as if the lever came from
// 0, to 2.
TEST_F(CastleGatesTest, ALeverAtOneAfterALoadGoesOnAsIfFromZero) {
    outer->Lever[0] = 1;
    outer->PrevLever[0] = 1;
    Pull(outer, 1);
    EXPECT_EQ(outer->Lever[0], 2);
}

TEST_F(CastleGatesTest, OuterCodeOpensThreeTicksAfterTheLastPullAndIsPassableFrom75Percent) {
    // SetCode takes a six-digit number: 122001 gives 1 2 2 0 0 1, one per lever.
    outer->SetCode(122001);  // from 2 2 2 2 2 2: one pull of 1 and 6, two pulls of 4 and 5
    Pull(outer, 1);
    Pull(outer, 4, 2);
    Pull(outer, 5, 2);
    EXPECT_FALSE(outer->LeversMatch());
    // -1 means the timer is not running.
    EXPECT_EQ(outer->TimerRemaining(TPCRoom::kOpenTimer), -1);
    Pull(outer, 6);
    ASSERT_TRUE(outer->LeversMatch());
    // As everywhere in these tests, a remaining count of n fires on tick n + 1.
    EXPECT_EQ(outer->TimerRemaining(TPCRoom::kOpenTimer), 3);
    outer->HintNumber = -5;
    Ticks(3);
    EXPECT_EQ(outer->HintNumber, -5);
    Ticks(1);  // OPEN fires on the tick after three: the motion is timed from now
    EXPECT_EQ(outer->HintNumber, 0);
    EXPECT_EQ(outer->TimerRemaining(TPCRoom::kRiseTimer), 0);
    // The opening counts from the tick OPEN fired at 10 ms per percent: 740 ms gives 74 %, and
    // 1000 ms reaches the top.
    const uint32_t start = NowMs();
    NowMs() = start + 740;
    Ticks(1);
    EXPECT_EQ(outer->GatePercent, 74);
    EXPECT_FALSE(outer->GateOpen);
    EXPECT_FALSE(Enabled(outer, "GATE"));
    NowMs() = start + 750;
    Ticks(1);
    EXPECT_EQ(outer->GatePercent, 75);
    EXPECT_TRUE(outer->GateOpen);
    EXPECT_TRUE(Enabled(outer, "GATE"));
    // Past 1000 ms the value stays at 100 and the rise timer stops.
    NowMs() = start + 1400;
    Ticks(1);
    EXPECT_EQ(outer->GatePercent, 100);
    EXPECT_EQ(outer->TimerRemaining(TPCRoom::kRiseTimer), -1);  // the motion is over
    // The portcullis is drawn raised by 190 pixels at 100 %.
    EXPECT_EQ(WorkPixel(200, 100), castletest::kBackColour);
}

// Against the seeded code 2 1 0 2 0 1, from all levers at 2.
TEST_F(CastleGatesTest, TheOuterCodeNeedsOnePullOfLevers2And6AndTwoOf3And5) {
    Pull(outer, 2);
    Pull(outer, 6);
    Pull(outer, 3, 2);
    EXPECT_FALSE(outer->LeversMatch());
    Pull(outer, 5, 2);
    EXPECT_EQ(std::vector<uint8_t>(outer->Lever, outer->Lever + 6),
              (std::vector<uint8_t>{2, 1, 0, 2, 0, 1}));
    EXPECT_TRUE(outer->LeversMatch());
    EXPECT_EQ(outer->TimerRemaining(TPCRoom::kOpenTimer), 3);
}

TEST_F(CastleGatesTest, MovingALeverOffTheCodeWhileRisingReversesFromTheCurrentHeight) {
    // Only lever 1 differs from 2, so three pulls (2 to 1 to 0 to 1) match.
    outer->SetCode(122222);
    Pull(outer, 1, 3);  // 1, 0, 1
    ASSERT_TRUE(outer->LeversMatch());
    // The fourth tick fires OPEN, and the rise is timed from the clock at that moment, which is
    // start.
    Ticks(4);
    const uint32_t start = NowMs();
    NowMs() = start + 400;
    Ticks(1);
    EXPECT_EQ(outer->GatePercent, 40);
    Pull(outer, 1);  // off the code: the rise stops, CLOSE follows in 3 ticks
    EXPECT_EQ(outer->TimerRemaining(TPCRoom::kRiseTimer), -1);
    // CLOSE fires on the fourth tick, but without clock time passing nothing has moved yet.
    Ticks(4);
    EXPECT_EQ(outer->GatePercent, 40);
    NowMs() += 100;
    Ticks(1);
    // 100 ms at 10 ms per percent lowers 40 % to 30 %.
    EXPECT_EQ(outer->GatePercent, 30);  // dropping from 40 %, not from the top
    NowMs() += 1000;
    Ticks(1);
    EXPECT_EQ(outer->GatePercent, 0);
    EXPECT_FALSE(Enabled(outer, "GATE"));
}

TEST_F(CastleGatesTest, BirdsGiveTheirDigitsAlongThePerchesFromLeftToRight) {
    // BirdPerch[i] is the perch of bird i + 1, and perches count from the left. Sorted, they give
    // perch 2 bird 2 (1), 4 bird 4 (2), 5 bird 6 (0), 7 bird 5 (0), 9 bird 3 (2) and 11 bird 1
    // (1).
    const uint8_t perches[6] = {11, 2, 9, 4, 7, 5};  // birds 1..6: digits 1 1 2 2 0 0
    std::copy(perches, perches + 6, inner->BirdPerch);
    // Perch order 2, 4, 5, 7, 9, 11 holds birds 2, 4, 6, 5, 3, 1.
    EXPECT_EQ(inner->BirdCode(), 120021);
    // Perch order 1..6 holds birds 5, 6, 1, 2, 3, 4, giving 001122, which as a number loses its
    // leading zeros.
    const uint8_t leading[6] = {3, 4, 5, 6, 1, 2};  // the zero birds sit leftmost
    std::copy(leading, leading + 6, inner->BirdPerch);
    EXPECT_EQ(inner->BirdCode(), 1122);
    // SetCode pads on the left with zeros, so the short number still gives six digits.
    inner->SetCode(inner->BirdCode());
    EXPECT_EQ(std::vector<uint8_t>(inner->Code, inner->Code + 6),
              (std::vector<uint8_t>{0, 0, 1, 1, 2, 2}));
    std::copy(std::begin(inner->Code), std::end(inner->Code), inner->Lever);
    EXPECT_TRUE(inner->LeversMatch());
}

TEST_F(CastleGatesTest, EveryVisitToTheInnerGateSeatsTheBirdsAnewWithTwoOfEachDigit) {
    std::set<std::vector<uint8_t>> arrangements;
    for (int visit = 0; visit < 5; ++visit) {
        // Going back to OUTER at the end of each loop makes every GoRoom here a fresh entry.
        world->GoRoom("INNER");
        ASSERT_EQ(RoomID(), "INNER");
        std::set<uint8_t> perches(inner->BirdPerch, inner->BirdPerch + 6);
        EXPECT_EQ(perches.size(), 6u);
        EXPECT_TRUE(std::all_of(perches.begin(), perches.end(),
                                [](uint8_t p) { return p >= 1 && p <= 11; }));
        std::multiset<uint8_t> digits(inner->Code, inner->Code + 6);
        EXPECT_EQ(digits, (std::multiset<uint8_t>{0, 0, 1, 1, 2, 2}));
        // The modulo keeps the comparison to six digits.
        EXPECT_EQ(inner->BirdCode() % 1000000, inner->Code[0] * 100000 + inner->Code[1] * 10000 +
                                                   inner->Code[2] * 1000 + inner->Code[3] * 100 +
                                                   inner->Code[4] * 10 + inner->Code[5]);
        arrangements.insert(std::vector<uint8_t>(inner->BirdPerch, inner->BirdPerch + 6));
        world->GoRoom("OUTER");
    }
    // Five entries under one seed must give at least two different seatings.
    EXPECT_GT(arrangements.size(), 1u);
}

TEST_F(CastleGatesTest, BirdsAreDrawnOnTheirPerchesLowOnesOverTheRoomHighOnesBehindTheGate) {
    world->GoRoom("INNER");
    // The layer is dropped before Display so that the drawing starts again from these perches.
    const uint8_t perches[6] = {1, 6, 3, 4, 5, 10};
    std::copy(perches, perches + 6, inner->BirdPerch);
    inner->BirdLayer.reset();
    inner->Display(world->WorkData);
    // Bird 1 on perch 1 at (3, 276): its body at cell offset (14..33, 10..29), pose 0.
    EXPECT_EQ(WorkPixel(3 + 20, 276 + 15), 90);
    // Offset (2, 2) is the sheet's transparent key, so the room shows there.
    EXPECT_EQ(WorkPixel(3 + 2, 276 + 2), castletest::kRoomColour);  // the captured background
    // Bird 2 on the high perch 6 at (227, 211) shows in front of the gate's back.
    // (The portcullis' bars stand at every twentieth column from 186.)
    EXPECT_EQ(WorkPixel(227 + 25, 211 + 15), 91);
    EXPECT_EQ(WorkPixel(227 + 8, 211 + 2), castletest::kBackColour);
    // A pose change is one copy from the layer.
    inner->BirdPose[0] = 1;
    inner->RedrawOverlayRect(world->WorkData, inner->PerchRect(1));
    // Pose 1 takes the lower row of the sheet, colour 100.
    EXPECT_EQ(WorkPixel(3 + 20, 276 + 15), 100);
    EXPECT_EQ(WorkPixel(3 + 2, 276 + 2), castletest::kRoomColour);
}

TEST_F(CastleGatesTest, SavedGateStateKeepsLeversCodeOpeningAndBirds) {
    world->GoRoom("INNER");
    Pull(inner, 3);
    inner->GatePercent = 42;
    inner->GateOpen = false;
    const std::vector<uint8_t> perches(inner->BirdPerch, inner->BirdPerch + 6);
    const std::vector<uint8_t> code(inner->Code, inner->Code + 6);
    platform::MemoryStream s;
    inner->SaveState(s);
    const int64_t size = s.Size();

    // A room built outside the script needs the lever frame sets the script would give it before
    // LoadState.
    TInGateRoom fresh("INNER");
    for (int i = 1; i <= 6; ++i)
        fresh.AddFrameSet(new TFrameSet("L" + std::to_string(i), &library, "lever", 64, 3,
                                        TPoint{20 + 25 * i, 100}));
    s.Seek(0, platform::SeekOrigin::Begin);
    fresh.LoadState(s);
    // LoadState must read exactly the bytes SaveState wrote, no more and no fewer.
    EXPECT_EQ(s.Position(), size);
    EXPECT_EQ(std::vector<uint8_t>(fresh.BirdPerch, fresh.BirdPerch + 6), perches);
    EXPECT_EQ(std::vector<uint8_t>(fresh.Code, fresh.Code + 6), code);
    EXPECT_EQ(fresh.Lever[2], 1);
    EXPECT_EQ(fresh.GatePercent, 42);
    EXPECT_TRUE(fresh.LeversBuilt);
    EXPECT_NE(fresh.FindHitBox("L3"), nullptr);  // the lever boxes travel with the hot spots

    // The gate part follows the room part: 12 + 2 + 1 + 1 bytes, then the six perches.
    platform::MemoryStream base;
    inner->TRoom::SaveState(base);
    // 16 bytes of gate state plus the six perch bytes.
    EXPECT_EQ(size - base.Size(), 22);
}

TEST_F(CastleGatesTest, ComingBackFromTheLoadSaveRoomFinishesAMotionCaughtHalfway) {
    // A matching code at 50 % and an entry flagged as coming from the utility room: the motion is
    // not reset but re-armed.
    outer->GatePercent = 50;
    outer->SetCode(222222);  // the levers match
    world->SetFlag(wfFromUtilityRoom);
    outer->Enter("DISK");
    world->ClearFlag(wfFromUtilityRoom);
    EXPECT_EQ(outer->GatePercent, 50);
    // On this way back the delay is 5 ticks, so it fires on tick 6.
    EXPECT_EQ(outer->TimerRemaining(TPCRoom::kOpenTimer), 5);
    Ticks(6);
    // 1000 ms is more than the 500 ms needed from 50 %.
    NowMs() += 1000;
    Ticks(1);
    EXPECT_EQ(outer->GatePercent, 100);
}

TEST_F(CastleGatesTest, ComingBackFromTheLoadSaveRoomStartsAMotionWhoseDelayWasCutOff) {
    struct Case {
        int16_t Percent;
        bool Match;
        int Timer;  // the motion started on the way back; 0: none
    };
    const Case cases[] = {
        {0, true, TPCRoom::kOpenTimer},      // the last matching pull's delay cut off
        {100, false, TPCRoom::kCloseTimer},  // a pull off the code with the gate up
        {0, false, 0},
        {100, true, 0},  // at rest where the levers want it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Percent << " " << c.Match);
        outer->GatePercent = c.Percent;
        outer->SetCode(c.Match ? 222222 : 122222);
        // Clearing the timers makes each case start with no timer pending from the one before.
        outer->ClearTimers();
        world->SetFlag(wfFromUtilityRoom);
        outer->Enter("DISK");
        world->ClearFlag(wfFromUtilityRoom);
        for (int timer : {int(TPCRoom::kOpenTimer), int(TPCRoom::kCloseTimer)})
            EXPECT_EQ(outer->TimerRemaining(uint8_t(timer)), timer == c.Timer ? 5 : -1) << timer;
        if (!c.Timer) continue;
        // Once the timer has fired, 1000 ms is enough to finish either motion.
        Ticks(6);
        NowMs() += 1000;
        Ticks(1);
        EXPECT_EQ(outer->GatePercent, c.Match ? 100 : 0);
        EXPECT_EQ(Enabled(outer, "GATE"), c.Match);
    }
}

TEST_F(CastleGatesTest, MissingLeverFrameSetsRaise) {
    // A room with a GATE box but none of the L1..L6 frame sets; BuildLeverBoxes throws
    // AdvException.
    TOutGateRoom bare("BARE");
    bare.HitBoxes.Add(new THitBox("GATE", TRect{0, 0, 10, 10}));
    EXPECT_THROW(bare.BuildLeverBoxes(), AdvException);
}

TEST_F(CastleGatesTest, TheBugleLowersTheBridgeInTwoStepsAndTheDoorNeedsThePass) {
    world->GoRoom("DRAWBRIDGE");
    ASSERT_EQ(RoomID(), "DRAWBRIDGE");
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsUp);
    EXPECT_FALSE(Enabled(bridge, "BRIDGE"));
    bridge->HintNumber = -1;
    // The bugle call clears the hint, then the bridge goes down one stage every six ticks.
    bridge->RunScript("LOWER_DRAWBRIDGE", "");
    EXPECT_EQ(bridge->HintNumber, 0);
    Ticks(6);
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsHalf);
    // The upper half of the bridge sheet, at (200, 100) in the room.
    EXPECT_EQ(WorkPixel(200, 100), castletest::kSheetColour);
    Ticks(6);
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsDown);
    EXPECT_FALSE(Enabled(bridge, "BRIDGE"));    // down, but no castle pass
    bridge->RunScript("LOWER_DRAWBRIDGE", "");  // a second blow does nothing more
    Ticks(12);
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsDown);

    world->SetFlag(wfCastlePassWon);
    // The box is only re-read from wfCastlePassWon when UpdateBridgeBox runs.
    bridge->UpdateBridgeBox();
    EXPECT_TRUE(Enabled(bridge, "BRIDGE"));
    EXPECT_EQ(bridge->HitBoxes.GetBox("BRIDGE")->Cursor, crAction);
    // The first use opens the door and switches the cursor to going; the second use enters the
    // hall.
    bridge->RunScript("BRIDGE", "BRIDGE");
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsDoorOpen);
    EXPECT_EQ(bridge->HitBoxes.GetBox("BRIDGE")->Cursor, crGo);
    EXPECT_EQ(WorkPixel(255, 35), castletest::kDoorOpenColour);
    bridge->RunScript("BRIDGE", "BRIDGE");
    EXPECT_EQ(RoomID(), "GREAT_HALL1");

    // Any entry but from the load/save room finds the bridge up again.
    world->GoRoom("DRAWBRIDGE");
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsUp);
    EXPECT_FALSE(Enabled(bridge, "BRIDGE"));
}

TEST_F(CastleGatesTest, TheBuglesTootStaysWhileTheBridgeComesDownAndTheDoorOpens) {
    world->GoRoom("DRAWBRIDGE");
    world->SetFlag(wfCastlePassWon);
    // With sound effects off the sound is said as text, and Said() returns that text.
    PlaySound(37);  // the bugle, read when sound effects are off
    bridge->RunScript("LOWER_DRAWBRIDGE", "");
    ASSERT_EQ(Said(), "Toot!");
    // Neither the bridge's stages nor the door's opening replace what was said.
    Ticks(12 + 100);
    ASSERT_EQ(bridge->BridgeState, TBridgeRoom::bsDown);
    EXPECT_EQ(Said(), "Toot!");
    bridge->RunScript("BRIDGE", "BRIDGE");
    ASSERT_EQ(bridge->BridgeState, TBridgeRoom::bsDoorOpen);
    EXPECT_EQ(Said(), "Toot!");
}

TEST_F(CastleGatesTest, ABridgeCaughtLoweringByTheLoadSaveRoomComesDown) {
    world->GoRoom("DRAWBRIDGE");
    bridge->RunScript("LOWER_DRAWBRIDGE", "");
    Ticks(6);
    ASSERT_EQ(bridge->BridgeState, TBridgeRoom::bsHalf);
    // Cleared timers stand for the half-done lowering whose step was lost on the way to the
    // utility room; entering again from DISK must bring it down.
    bridge->ClearTimers();
    world->SetFlag(wfFromUtilityRoom);
    bridge->Enter("DISK");
    world->ClearFlag(wfFromUtilityRoom);
    Ticks(6);
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsDown);
}

TEST_F(CastleGatesTest, TheBridgeKeepsItsStateWhenComingBackFromTheLoadSaveRoom) {
    world->GoRoom("DRAWBRIDGE");
    bridge->BridgeState = TBridgeRoom::bsDoorOpen;
    world->SetFlag(wfCastlePassWon);
    world->SetFlag(wfFromUtilityRoom);
    bridge->Enter("DISK");
    world->ClearFlag(wfFromUtilityRoom);
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsDoorOpen);
    EXPECT_TRUE(Enabled(bridge, "BRIDGE"));
}

}  // namespace

// Each perch rectangle is one 48 by 40 cell of the birds sheet at the perch's point; perches 5 to
// 9 count as high.
TEST_F(CastleGatesTest, TheElevenPerchesStandWhereTheirTableSays) {
    const TPoint perches[11] = {{3, 276},   {51, 274},  {99, 274},  {147, 276},
                                {198, 258}, {227, 211}, {275, 194}, {324, 205},
                                {350, 258}, {399, 279}, {449, 280}};
    for (int p = 1; p <= 11; ++p) {
        SCOPED_TRACE("perch " + std::to_string(p));
        inner->BirdPerch[0] = uint8_t(p);
        const TPoint at = perches[p - 1];
        EXPECT_EQ(inner->PerchRect(1), (TRect{at.X, at.Y, at.X + 48, at.Y + 40}));
        EXPECT_EQ(TInGateRoom::IsHighPerch(p), p >= 5 && p <= 9);
    }
}

// The lowest row falls by the height times the percent, with the fraction dropped. Outer: 282 -
// 190 * 75 / 100 = 282 - 142 = 140. Inner: 275 - 217 * 1 / 100 = 275 - 2 = 273.
TEST_F(CastleGatesTest, EachPortcullisTravelsItsHeightInProportionToItsOpening) {
    // The opening, and the lowest row of each portcullis: the outer one 283 high rises 190
    // pixels at 100 %, the inner one 276 high rises 217; below it the gate's back shows.
    struct TRow {
        int16_t Percent;
        int OuterBottom;
        int InnerBottom;
    };
    const TRow rows[] = {
        {0, 282, 275}, {1, 281, 273}, {50, 187, 167}, {75, 140, 113}, {100, 92, 58}};
    // One portcullis, looked at in the column X: its lowest row at each opening (the first row's
    // is the closed gate's).
    auto travels = [&](TPCRoom* Gate, const std::string& Name, int X, int TRow::*Bottom) {
        // At the closed height the row below is outside the portcullis, so the back is only
        // checked once the gate has risen.
        const int closedBottom = rows[0].*Bottom;
        for (const TRow& row : rows) {
            SCOPED_TRACE(Name + "opening " + std::to_string(row.Percent));
            Gate->GatePercent = row.Percent;
            Gate->DrawGate(world->WorkData);
            EXPECT_EQ(WorkPixel(X, row.*Bottom), castletest::kPortcullisColour);
            if (row.*Bottom < closedBottom) {
                EXPECT_EQ(WorkPixel(X, row.*Bottom + 1), castletest::kBackColour);
            }
        }
    };
    travels(outer, "", 200, &TRow::OuterBottom);
    world->GoRoom("INNER");
    // Column 187 lies within one of the inner portcullis' bars.
    travels(inner, "inner ", 187, &TRow::InnerBottom);
}

TEST_F(CastleGatesTest, TheBridgeAndTheOpenDoorAreDrawnAtTheirPoints) {
    world->GoRoom("DRAWBRIDGE");
    // Each state: a point inside the drawing at its top-left and bottom-right corners, then the
    // points just outside them, which show the room.
    const struct {
        uint8_t State;
        TPoint First, Last;
        uint8_t Colour;
    } drawings[] = {
        {TBridgeRoom::bsHalf, {128, 17}, {492, 283}, castletest::kSheetColour},
        {TBridgeRoom::bsDown, {128, 17}, {492, 283}, castletest::kBridgeDownColour},
        {TBridgeRoom::bsDoorOpen, {249, 30}, {268, 49}, castletest::kDoorOpenColour},
    };
    for (const auto& d : drawings) {
        SCOPED_TRACE("state " + std::to_string(d.State));
        bridge->BridgeState = d.State;
        bridge->Display(world->WorkData);
        EXPECT_EQ(WorkPixel(d.First.X, d.First.Y), d.Colour);
        EXPECT_EQ(WorkPixel(d.Last.X, d.Last.Y), d.Colour);
        // The open door is drawn over the lowered bridge, so around it the bridge shows; around
        // the bridge stages, the room shows.
        const uint8_t outside = d.State == TBridgeRoom::bsDoorOpen ? castletest::kBridgeDownColour
                                                                   : castletest::kRoomColour;
        EXPECT_EQ(WorkPixel(d.First.X - 1, d.First.Y), outside);
        EXPECT_EQ(WorkPixel(d.First.X, d.First.Y - 1), outside);
        EXPECT_EQ(WorkPixel(d.Last.X + 1, d.Last.Y), outside);
        EXPECT_EQ(WorkPixel(d.Last.X, d.Last.Y + 1), outside);
    }
}
