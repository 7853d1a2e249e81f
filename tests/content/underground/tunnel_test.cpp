#include "content/underground/tunnels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/content_fixture.h"
#include "content/items.h"
#include "core/exceptions.h"
#include "engine/hit_box.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "platform/memory_stream.h"

namespace {

class TunnelTest : public contenttest::ContentWorldTest {
  protected:
    void BeforeWorld() override {
        RegisterItemClasses();
        RegisterTunnelClasses();
    }
    void SetUp() override {
        ContentWorldTest::SetUp();
        if (!world->Pack) world->Pack = std::make_unique<TPack>();
        cell = std::make_unique<TTunnelRoom>("T48");
        // Passages west, north and south; the cave lies east.
        cell->Customize(1, "20, 22 ,23,21");
        cell->Customize(2, " t49 ");
        cell->Customize(3, "cave");
        cell->Customize(4, "T47");
        cell->Customize(5, "T38");
    }
    void TearDown() override {
        world->CurrentRoom = nullptr;
        cell.reset();
        ContentWorldTest::TearDown();
    }
    void EnterFrom(const std::string& From) {
        world->CurrentRoom = cell.get();
        cell->Enter(From);
    }
    std::string Target(const char* Box) {
        std::string s;
        static_cast<TGoBox*>(cell->HitBoxes.GetBox(Box))->GetTarget(s);
        return s;
    }
    bool Enabled(const char* Box) { return !cell->HitBoxes.GetBox(Box)->Disabled; }

    std::unique_ptr<TTunnelRoom> cell;
};

TEST_F(TunnelTest, TypeWordMakesADarkLabyrinthCell) {
    ASSERT_TRUE(FindRoomType("TUNNEL"));
    auto room = (*FindRoomType("TUNNEL"))("T11");
    ASSERT_NE(dynamic_cast<TTunnelRoom*>(room.get()), nullptr);
    EXPECT_TRUE(room->HasFlag(rfDark));
    EXPECT_EQ(room->Title.value_or(""), "A Labyrinth");
    EXPECT_EQ(cell->Exits[0], "T49");
    EXPECT_EQ(cell->Exits[1], "CAVE");
    EXPECT_EQ(cell->Features, (uint64_t(1) << 20) | (1u << 21) | (1u << 22) | (1u << 23));
    cell->Customize(1, "300, 64, 42");  // 300 keeps its low 8 bits (44); 64 is out of range
    EXPECT_EQ(cell->Features, (uint64_t(1) << 44) | (uint64_t(1) << 42));
    EXPECT_THROW(cell->Customize(6, ""), std::exception);
}

TEST_F(TunnelTest, TheCellsOwnHotSpotsStandWhereTheirTableSaysEachAddedAtTheHead) {
    const struct {
        const char* id;
        bool goBox;  // else a room-script box with the script "TRAP"
        TRect bounds;
        int16_t cursor;  // the go boxes' own cursors (the trap's follows the key)
    } table[] = {
        // From the head of the list: the box added last comes first.
        {"TRAP", false, {154, 230, 347, 269}, 0}, {"BACK", true, {128, 282, 376, 320}, 11},
        {"RIGHT", true, {425, 126, 460, 235}, 6}, {"MIDDLE", true, {192, 116, 266, 192}, 3},
        {"LEFT", true, {46, 120, 88, 235}, 5},
    };
    TTunnelRoom fresh("T11");
    const TQemNode* node = fresh.HitBoxes.Head;
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        ASSERT_NE(node, nullptr);
        const auto& box = static_cast<const THitBox&>(*node);
        EXPECT_EQ(box.ID, row.id);
        EXPECT_EQ(box.Bounds, row.bounds);
        if (row.goBox) {
            EXPECT_NE(dynamic_cast<const TGoBox*>(&box), nullptr);
            EXPECT_EQ(box.Cursor, row.cursor);
        } else {
            const auto* trap = dynamic_cast<const TRoomScriptBox*>(&box);
            ASSERT_NE(trap, nullptr);
            std::string script;
            trap->GetScriptName(script);
            EXPECT_EQ(script, "TRAP");
        }
        node = node->Next;
    }
    EXPECT_EQ(node, nullptr);
}

TEST_F(TunnelTest, FacingFollowsTheCellLeftAndBackLeadsThere) {
    world->SetFlag(wfLightOn);
    struct Case {
        const char* From;
        uint8_t Facing;
        const char* Back;
    };
    const Case cases[] = {{"T38", 1, "T38"},
                          {"T58", 3, "CAVE"},
                          {"T47", 0, "T47"},
                          {"T49", 2, "T49"},
                          {"CAVE", 3, "CAVE"}};
    for (const Case& c : cases) {
        EnterFrom(c.From);
        EXPECT_EQ(cell->Facing, c.Facing) << c.From;
        EXPECT_EQ(Target("BACK"), c.Back) << c.From;
        EXPECT_TRUE(Enabled("BACK")) << c.From;
    }
    // Coming from the east (facing west): T47 lies to the left, T38 ahead, T49 to the right.
    EnterFrom("CAVE");
    EXPECT_EQ(Target("LEFT"), "T47");
    EXPECT_EQ(Target("MIDDLE"), "T38");
    EXPECT_EQ(Target("RIGHT"), "T49");
    EXPECT_TRUE(Enabled("LEFT") && Enabled("MIDDLE") && Enabled("RIGHT"));
    // Back from the load/save room the facing stays; a too short ID leaves it too.
    world->SetFlag(wfFromUtilityRoom);
    EnterFrom("DISK");
    EXPECT_EQ(cell->Facing, 3);
    world->ClearFlag(wfFromUtilityRoom);
    EnterFrom("X");
    EXPECT_EQ(cell->Facing, 3);
}

TEST_F(TunnelTest, ExitsNeedTheirPassagesAndLight) {
    cell->Customize(1, "");
    world->SetFlag(wfLightOn);
    EnterFrom("CAVE");
    EXPECT_FALSE(Enabled("LEFT"));
    EXPECT_FALSE(Enabled("MIDDLE"));
    EXPECT_FALSE(Enabled("RIGHT"));
    EXPECT_TRUE(Enabled("BACK"));
    cell->Customize(1, "20,21,22,23");
    world->ClearFlag(wfLightOn);
    EnterFrom("CAVE");
    for (const char* box : {"LEFT", "MIDDLE", "RIGHT", "BACK", "TRAP"}) EXPECT_FALSE(Enabled(box));
    world->SetFlag(wfLightOn);
    cell->UpdateHotSpots();
    for (const char* box : {"LEFT", "MIDDLE", "RIGHT", "BACK"}) EXPECT_TRUE(Enabled(box)) << box;
}

TEST_F(TunnelTest, TheLightGivesBackOnlyTheSayBoxesTheDarkTook) {
    // A portrait to look at, and one that the world script disabled.
    cell->HitBoxes.Add(new TSayBox("PORTRAIT", TRect{200, 20, 300, 140}));
    cell->HitBoxes.Add(new TSayBox("HIDDEN", TRect{20, 20, 80, 80}));
    cell->HitBoxes.GetBox("HIDDEN")->SetEnabled(false);
    for (bool light : {true, false}) {
        SCOPED_TRACE(light);
        if (light)
            world->SetFlag(wfLightOn);
        else
            world->ClearFlag(wfLightOn);
        EnterFrom("CAVE");
        EXPECT_EQ(Enabled("PORTRAIT"), light);  // nothing can be found under the veil
        EXPECT_FALSE(Enabled("HIDDEN"));
        world->SetFlag(wfLightOn);
        cell->UpdateHotSpots();
        EXPECT_TRUE(Enabled("PORTRAIT"));
        EXPECT_FALSE(Enabled("HIDDEN"));
        world->ClearFlag(wfLightOn);
        cell->UpdateHotSpots();
        EXPECT_FALSE(Enabled("PORTRAIT"));
        // Left in the dark, the cell keeps (and a save writes) the boxes as the world has them.
        cell->Leave("DISK");
        EXPECT_TRUE(Enabled("PORTRAIT"));
        EXPECT_FALSE(Enabled("HIDDEN"));
    }
}

TEST_F(TunnelTest, VisibleBitsTurnWithTheFacing) {
    cell->Customize(1, "8, 13, 16, 40, 42, 59, 20");
    EnterFrom("T47");                   // facing 0
    EXPECT_TRUE(cell->IsVisible(2));    // kind 8 in direction 0: ahead
    EXPECT_TRUE(cell->IsVisible(4));    // kind 12 in direction 1: on the right
    EXPECT_TRUE(cell->IsVisible(6));    // kind 16 in direction 0: ahead
    EXPECT_TRUE(cell->IsVisible(9));    // passage ahead
    EXPECT_FALSE(cell->IsVisible(19));  // 4 + 8 is even: the first form
    EXPECT_TRUE(cell->IsVisible(16) && cell->IsVisible(18) && cell->IsVisible(28));
    EXPECT_NE(cell->FindTimer(4), nullptr);  // the glow's timer, "ANIM" "0"
    EnterFrom("T49");                        // facing 2: the same features lie behind
    EXPECT_FALSE(cell->IsVisible(2));
    EXPECT_TRUE(cell->IsVisible(3));  // kind 12 in direction 1 is now on the left
    EXPECT_FALSE(cell->IsVisible(6));
    EXPECT_TRUE(cell->IsVisible(16));  // fixed features do not turn
    TTunnelRoom odd("T47");
    odd.Customize(1, "20");
    world->CurrentRoom = &odd;
    odd.Enter("T46");
    EXPECT_TRUE(odd.IsVisible(9));
    EXPECT_TRUE(odd.IsVisible(19));  // 4 + 7 is odd: the second form
}

TEST_F(TunnelTest, TrapOpensWithTheKeyOnceAndThenLeadsDown) {
    cell->Customize(1, "42");
    world->SetFlag(wfLightOn);
    EnterFrom("CAVE");
    EXPECT_FALSE(Enabled("TRAP"));
    auto* key = new TKey("CAVE", "KEY", "key_i", TRect{0, 0, 20, 10});
    key->Click();
    ASSERT_TRUE(world->PackHas("KEY"));
    cell->UpdateHotSpots();
    EXPECT_TRUE(Enabled("TRAP"));
    EXPECT_EQ(cell->HitBoxes.GetBox("TRAP")->Cursor, crTake);
    cell->RunScript("TRAP", "TRAP");
    EXPECT_TRUE(cell->TrapOpen);
    EXPECT_FALSE(world->PackHas("KEY"));
    EXPECT_TRUE(Enabled("TRAP"));
    EXPECT_EQ(cell->HitBoxes.GetBox("TRAP")->Cursor, crDown);
    // Saved and loaded, the trap stays open and the facing is kept.
    platform::MemoryStream stream;
    cell->SaveState(stream);
    stream.Seek(0, platform::SeekOrigin::Begin);
    TTunnelRoom loaded("T48");
    loaded.LoadState(stream);
    EXPECT_TRUE(loaded.TrapOpen);
    EXPECT_EQ(loaded.Facing, 3);
}

// The world check, which fails the load of a saved game, names such a cell.
TEST_F(TunnelTest, AWayOutSavedAsAnotherKindOfHotSpotIsAFaultOfTheCell) {
    for (const char* way : {"LEFT", "MIDDLE", "RIGHT", "BACK"}) {
        SCOPED_TRACE(way);
        // The edited file: the way's go box replaced by a plain hot spot of the same name.
        TTunnelRoom edited("T48");
        THitBox* box = edited.HitBoxes.GetBox(way);
        const TRect bounds = box->Bounds;
        edited.HitBoxes.Unlink(box);
        std::unique_ptr<THitBox>{box};
        edited.HitBoxes.Add(new THitBox(way, bounds));
        platform::MemoryStream stream;
        edited.SaveState(stream);
        stream.SetPosition(0);
        cell->LoadState(stream);
        TWorldCheck check(*world);
        check.BeginRoom(cell.get());
        cell->Needs(check);
        const std::string fault =
            std::string("Room \"T48\": the hot spot \"") + way + "\" is not a go box";
        EXPECT_NE(std::find(check.Faults().begin(), check.Faults().end(), fault),
                  check.Faults().end());
    }
}

TEST_F(TunnelTest, RailPassIsTakenOnceAndTheHintEndsWithBothFinds) {
    cell->HitBoxes.Add(new TRoomScriptBox("RAILPASS", TRect{300, 250, 360, 280}));
    cell->AddFrameSet(new TFrameSet("RAILPASS", nullptr, "tun_pass", 30, 2, TPoint{300, 250}));
    world->SetFlag(wfLightOn);
    EnterFrom("CAVE");
    EXPECT_EQ(cell->HintNumber, 1);
    EXPECT_TRUE(Enabled("RAILPASS"));
    cell->RunScript("", "RAILPASS");
    EXPECT_TRUE(world->PackHas("RAILPASS"));
    EXPECT_TRUE(world->HasFlag(wfTunnelEvent));
    EXPECT_EQ(cell->FrameSets.FindOrRaise("RAILPASS")->CurrentFrame, 1);
    EXPECT_FALSE(Enabled("RAILPASS"));
    EXPECT_EQ(cell->HintNumber, 1);  // the sack is still missing
    world->SetFlag(wfSackFound);
    EnterFrom("CAVE");
    EXPECT_EQ(cell->HintNumber, 0);
}

TEST_F(TunnelTest, UnknownAnimationSenderGoesToTheBaseRoom) {
    EnterFrom("CAVE");
    EXPECT_THROW(cell->RunScript("ANIM", "7"), std::exception);
    cell->RunScript("ANIM", "0");  // no light: only the phase changes
    EXPECT_EQ(cell->FastPhase, 1);
}

}  // namespace
