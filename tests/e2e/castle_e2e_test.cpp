// The castle played through the real window on the shipped world script: the two lever gates,
// the drawbridge and its door, the great halls with the fuse and the Yule tree, the music room's
// gramophone, and a stretch of the twelve-days maze.
#include <gtest/gtest.h>

#include <set>

#include "content/castle/castle_gates.h"
#include "content/castle/great_halls.h"
#include "content/castle/twelve_days.h"
#include "content/items.h"
#include "engine/hit_box.h"
#include "engine/thing.h"
#include "story_fixture.h"

namespace {

class CastleGameTest : public e2e::StoryGameTest {
  protected:
    // Pulls a lever of the current gate by a click until it stands at Position.
    void SetLever(TPCRoom* Gate, int Lever, uint8_t Position) {
        for (int pulls = 0; pulls < 4 && Gate->Lever[Lever - 1] != Position; ++pulls)
            ClickBox("L" + std::to_string(Lever));
        ASSERT_EQ(Gate->Lever[Lever - 1], Position) << "lever " << Lever;
    }
    // Sets every lever to the gate's code and waits until the gate is passable.
    void OpenGate(TPCRoom* Gate) {
        for (int i = 1; i <= 6; ++i) SetLever(Gate, i, Gate->Code[i - 1]);
        ASSERT_TRUE(Gate->LeversMatch());
        ASSERT_TRUE(WaitFor([&] { return Gate->GateOpen; }, 55));
        game->Ticks(7);
    }
    // A click a few pixels inside the thing's top-left corner in the pack.
    void ClickInPack(TThing* Thing) {
        game->ClickPack(Thing->Position.X + 4, Thing->Position.Y + 4);
    }
};

TEST_F(CastleGameTest, ThroughBothGatesOverTheDrawbridgeIntoTheGreatHall) {
    GoTo("CASTLEGATE");
    Walk("BACK", "F35");  // the castle road in the forest
    GoTo("CASTLEGATE");
    Shot("castle_outer_gate");
    auto* outer = dynamic_cast<TOutGateRoom*>(World->CurrentRoom);
    ASSERT_NE(outer, nullptr);
    ClickBox("L1");  // a lever off the code leaves the portcullis down
    EXPECT_EQ(outer->Lever[0], 1);
    game->Ticks(9);
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("GATE")->Disabled);
    // Levers 1 and 4 stay, 2 and 6 are pulled once, 3 and 5 twice.
    OpenGate(outer);
    EXPECT_EQ(std::vector<uint8_t>(outer->Lever, outer->Lever + 6),
              (std::vector<uint8_t>{2, 1, 0, 2, 0, 1}));
    Shot("castle_outer_gate_open");
    Walk("GATE", "INNERGATE");

    auto* inner = dynamic_cast<TInGateRoom*>(World->CurrentRoom);
    ASSERT_NE(inner, nullptr);
    game->Ticks(3);
    Shot("castle_inner_gate");
    std::multiset<uint8_t> digits(inner->Code, inner->Code + 6);
    EXPECT_EQ(digits, (std::multiset<uint8_t>{0, 0, 1, 1, 2, 2}));
    OpenGate(inner);
    Shot("castle_inner_gate_open");
    Walk("GATE", "DRAWBRIDGE");

    auto* bridge = dynamic_cast<TBridgeRoom*>(World->CurrentRoom);
    ASSERT_NE(bridge, nullptr);
    Shot("castle_drawbridge_up");
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("BRIDGE")->Disabled);
    TBugle* bugle = Give<TBugle>("BUGLE", "bugle", TRect{0, 0, 93, 39});
    ASSERT_NE(bugle, nullptr);
    World->SetFlag(wfCastlePassWon);
    ClickInPack(bugle);
    Later(6);
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsHalf);
    Shot("castle_drawbridge_half");
    Later(6);
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsDown);
    ClickBox("BRIDGE");
    EXPECT_EQ(bridge->BridgeState, TBridgeRoom::bsDoorOpen);
    game->Ticks(2);
    Shot("castle_drawbridge_open");
    // The open door shows in the window through the palette.
    const QImage shown = game->Grab();
    EXPECT_EQ(game->ViewPixel(shown, 300, 150),
              game->PaletteColor(World->WorkData->GetPixel(TPoint{300, 150})));
    Walk("BRIDGE", "GREAT_HALL1");
    Shot("castle_great_hall1");
}

TEST_F(CastleGameTest, TheFuseLightsTheHallsAndTheYuleTreeOpensTheMusicRoom) {
    GoTo("GREAT_HALL1");
    auto* hall1 = dynamic_cast<TGreatHall1Room*>(World->CurrentRoom);
    ASSERT_NE(hall1, nullptr);
    ClickBox("SWITCH");
    EXPECT_FALSE(hall1->LightOn);
    EXPECT_EQ(World->MessageText, "You press the switch, but nothing happens.");
    ClickBox("DOOR");
    EXPECT_EQ(World->MessageText, "This door is locked.");

    Walk("UTILITY", "UTILITY");
    TFuse* fuse = Give<TFuse>("FUSE", "fuse_i", TRect{0, 0, 42, 9});
    ASSERT_NE(fuse, nullptr);
    ClickInPack(fuse);
    EXPECT_TRUE(World->HasFlag(wfFuseInstalled));
    EXPECT_FALSE(World->PackHas("FUSE"));
    Shot("castle_utility");
    Walk("BACK", "GREAT_HALL1");
    ClickBox("SWITCH");
    EXPECT_TRUE(hall1->LightOn);
    game->Ticks(3);
    EXPECT_GT(hall1->FlashStep, 0);
    Shot("castle_great_hall1_lit");

    Walk("HALL2", "GREAT_HALL2");
    EXPECT_TRUE(dynamic_cast<TGreatHall2Room*>(World->CurrentRoom)->LightOn);
    Shot("castle_great_hall2");
    Walk("TREE", "YULETREE");
    auto* yule = dynamic_cast<TYuleRoom*>(World->CurrentRoom);
    ASSERT_NE(yule, nullptr);
    Shot("castle_yule_elfy");
    // ELFY to YULE: E (5) to Y (0), L (6) to U (2), F (7) to L (6), Y (0) to E (5).
    const int turns[4] = {3, 4, 7, 5};
    for (int group = 0; group < 4; ++group)
        for (int t = 0; t < turns[group]; ++t) ClickBox(std::to_string(group + 1));
    EXPECT_EQ(yule->Word, "YULE");
    EXPECT_TRUE(World->HasFlag(wfYuleSpelled));
    game->Ticks(2);
    Shot("castle_yule_spelled");
    Walk("BACK", "GREAT_HALL2");
    EXPECT_EQ(World->CurrentRoom->FindHitBox("DOOR")->Cursor, crAction);
    ClickBox("DOOR");
    EXPECT_EQ(World->CurrentRoom->FindHitBox("DOOR")->Cursor, crRight);
    game->Ticks(2);
    Shot("castle_great_hall2_door");
    Walk("DOOR", "MUSIC");
}

TEST_F(CastleGameTest, TheGramophoneOpensTheMazeAndTheMazeLeadsOnToTheGarden) {
    World->SetFlag(wfYuleSpelled);
    GoTo("GREAT_HALL1");
    ClickBox("DOOR");
    Walk("DOOR", "MUSIC");
    auto* music = dynamic_cast<TMusicRoom*>(World->CurrentRoom);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->ReturnHall, 1);
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("DOOR")->Disabled);
    ClickBox("BUTTON");
    EXPECT_EQ(World->MessageText, "The gramophone does not respond.");
    ClickBox("CRANK");
    ClickBox("BUTTON");
    Later(6);
    Later(4);
    Later(4);
    EXPECT_EQ(music->PlayStep, 3);
    EXPECT_FALSE(World->CurrentRoom->FindHitBox("DOOR")->Disabled);
    Shot("castle_music_playing");
    ClickBox("DESK");
    game->Ticks(2);
    Shot("castle_music_desk");
    Walk("DOOR", "12DAYS");

    auto* days = dynamic_cast<TDaysRoom*>(World->CurrentRoom);
    ASSERT_NE(days, nullptr);
    Shot("castle_days_start");
    // Right, then along the corridor towards the west.
    ClickBox("T90R");
    EXPECT_EQ(days->Dir, 0);
    Shot("castle_days_corridor");
    ClickBox("AHEAD");
    ClickBox("AHEAD");
    EXPECT_EQ(days->Col, 19);
    ClickBox("T90L");  // both sides are open here: two quarter turns make one about-turn
    ClickBox("T90L");
    EXPECT_EQ(days->Dir, 2);
    game->Ticks(2);
    Shot("castle_days_footprints");
    ClickBox("AHEAD");
    ClickBox("AHEAD");
    EXPECT_EQ(days->Col, 21);
    // Back at the start, facing the way in: the exit to the music room appears.
    ClickBox("T90L");
    EXPECT_EQ(days->Dir, 1);
    EXPECT_EQ(days->ExitKind, 1);
    Later(4);
    Later(4);
    EXPECT_EQ(days->ExitFrame, 2);
    Shot("castle_days_exit_music");

    // The far corner leads on to the garden.
    days->Row = 16;
    days->Col = 0;
    days->Dir = 0;
    days->UpdateBoxes();
    ClickBox("T90L");
    EXPECT_EQ(days->ExitKind, 2);
    Later(4);
    Later(4);
    Shot("castle_days_exit_garden");
    Walk("EXIT", "GARDEN");
}

}  // namespace
