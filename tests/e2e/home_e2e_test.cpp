// Home played through the real window on the shipped world script: from the title page into the
// living room, the armchair, falling asleep and waking in the strange house, the cellar door's
// five buttons, the lantern in the cellar and the cave lit by it, with its mat, key, coin and
// tunnel.
#include <gtest/gtest.h>

#include "content/home/button_lock_room.h"
#include "content/home/cave_room.h"
#include "content/home/living_room.h"
#include "content/items.h"
#include "engine/pack.h"
#include "story_fixture.h"

namespace {

class HomeGameTest : public e2e::StoryGameTest {};

TEST_F(HomeGameTest, FromTheTitleToSleepAndWakingInTheStrangeHouse) {
    ASSERT_EQ(game->RoomID(), "TITLE");
    ClickBox("GAME");
    ASSERT_EQ(game->RoomID(), "LIVINGROOM");
    Shot("home_living");
    auto* living = dynamic_cast<TLivingRoom*>(World->CurrentRoom);
    ASSERT_NE(living, nullptr);

    ClickBox("PICTURE");
    ASSERT_EQ(game->RoomID(), "PORTRAIT");
    Shot("home_portrait");
    ClickBox("BACK");
    ASSERT_EQ(game->RoomID(), "LIVINGROOM");

    ClickBox("ARMCHAIR");
    EXPECT_EQ(living->SleepState, 1);
    ClickBox("ARMCHAIR2");
    EXPECT_EQ(living->SleepState, 2);
    ASSERT_TRUE(WaitFor([living] { return living->SleepState == 4; }, 120));
    // Asleep: the view is black and a click anywhere wakes the elf.
    const QImage dark = game->Grab();
    EXPECT_EQ(game->ViewPixel(dark, 256, 160), game->PaletteColor(0));
    EXPECT_EQ(World->InfoText, "You appear to have fallen asleep.");
    game->ClickView(256, 160);
    ASSERT_EQ(game->RoomID(), "LIVINGROOM2");
    Shot("home_living2");

    ClickBox("PICTURE");
    ASSERT_EQ(game->RoomID(), "PORTRAIT");
    EXPECT_EQ(World->CurrentRoom->FrameSets.FindOrRaise("SCRAWL")->CurrentFrame, 1);
    Shot("home_portrait_scrawl");
}

TEST_F(HomeGameTest, TheCellarDoorTheLanternAndTheLitCave) {
    World->GoRoom("LIVINGROOM2");
    game->Ticks(2);
    ClickBox("STAIRS");
    ASSERT_EQ(game->RoomID(), "CELLAR_ENTRANCE");
    auto* lock = dynamic_cast<TButtonLockRoom*>(World->CurrentRoom);
    ASSERT_NE(lock, nullptr);
    ClickBox("DOOR");
    EXPECT_EQ(Said(), "The door is locked.");
    for (int n = 0; n < 5; ++n) ClickBox("LOCKBTN" + std::to_string(n));
    Shot("home_cellar_door");
    ASSERT_TRUE(WaitFor([lock] { return lock->Unlocked(); }, 20));
    ASSERT_TRUE(WaitFor([lock] { return !lock->ButtonDown[0]; }, 10));
    EXPECT_EQ(World->CurrentRoom->FindHitBox("DOOR")->Cursor, crGo);
    ClickBox("DOOR");
    EXPECT_EQ(lock->DoorState, 1);
    game->Ticks(4);
    ClickBox("DOOR");
    ASSERT_EQ(game->RoomID(), "CELLAR");
    Shot("home_cellar");

    ClickBox("LAMP");
    ASSERT_TRUE(World->PackHas("LANTERN"));
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("LAMP")->Disabled);
    ClickInPack("LANTERN");
    EXPECT_TRUE(World->LanternLit());

    // Up the stairs, out of the house and into the cave, which the lantern lights.
    ClickBox("STAIRS");
    ASSERT_EQ(game->RoomID(), "CELLAR_ENTRANCE");
    ClickBox("UP");
    ASSERT_EQ(game->RoomID(), "LIVINGROOM2");
    ClickBox("DOOR");
    ASSERT_EQ(game->RoomID(), "HOMEOUT");
    Shot("home_outside");
    ClickBox("CAVE");
    ASSERT_EQ(game->RoomID(), "CAVE");
    auto* cave = dynamic_cast<TCaveRoom*>(World->CurrentRoom);
    ASSERT_NE(cave, nullptr);
    EXPECT_EQ(World->CurrentRoom->PicName.value_or(""), "cave");
    Shot("home_cave_lit");
    ClickBox("COIN");
    EXPECT_EQ(World->Pack->Ducats, 1);
    ClickBox("MAT");
    EXPECT_TRUE(cave->MatMoved);
    ClickBox("KEY");
    EXPECT_TRUE(World->PackHas("KEY"));
    Shot("home_cave_key");

    // Dark again: only the tunnel answers, and it will not let the elf in.
    ClickInPack("LANTERN");
    EXPECT_FALSE(World->LanternLit());
    EXPECT_EQ(World->CurrentRoom->PicName.value_or(""), "cavedark");
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("MAT")->Disabled);
    Shot("home_cave_dark");
    ClickBox("TUNNEL");
    EXPECT_EQ(game->RoomID(), "CAVE");
    EXPECT_EQ(Said(), "It would be too dangerous to venture into the impenetrable darkness.");
    ClickInPack("LANTERN");
    ClickBox("TUNNEL");
    EXPECT_EQ(game->RoomID(), "T48");
}

TEST_F(HomeGameTest, TheCaveStepsLeadToTheBottomDoorAndItsCoin) {
    World->GoRoom("CAVE");
    game->Ticks(2);
    ClickBox("STEPS");
    ASSERT_EQ(game->RoomID(), "BOTTOM");
    Shot("home_bottom");
    ClickBox("COIN");
    EXPECT_EQ(World->Pack->Ducats, 1);
    EXPECT_TRUE(World->CurrentRoom->FindHitBox("COIN")->Disabled);
    ClickBox("LOCKBTN0");
    ClickBox("LOCKBTN2");  // wrong: all come up again
    auto* lock = dynamic_cast<TButtonLockRoom*>(World->CurrentRoom);
    ASSERT_TRUE(WaitFor([lock] { return !lock->ButtonDown[0] && !lock->ButtonDown[2]; }, 10));
    EXPECT_FALSE(lock->Unlocked());
    ClickBox("UP");
    EXPECT_EQ(game->RoomID(), "CAVE");
    ClickBox("LIFT");
    EXPECT_EQ(game->RoomID(), "CAVE_LOBBY");
}

}  // namespace
