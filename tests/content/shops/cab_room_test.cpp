/*
 * Tests the cab stand: the cab and driver boxes stay off until all four magic-item flags are set,
 * and the cab's cursor turns from examine to go only at 31 ducats. The driver's ChatIndex steps
 * through six lines and is set back to -1 on each entry.
 */
#include "content/shops/cab_room.h"

#include "shops_fixture.h"

namespace {

class CabRoomTest : public shopstest::ShopsTest {
  protected:
    void SetUp() override {
        ShopsTest::SetUp();
        room = AddRoom<TCabRoom>("CABSTAND");
        AddBox(room, "CAB");
        // The driver box runs the SPEECH script, so the first chat click passes DRIVER as the box
        // and later clicks pass SPEECH.
        AddBox(room, "DRIVER", {0, 0, 10, 10}, "SPEECH");
        AddBox(room, "SPEECH");
    }
    void FindAllMagicItems() {
        for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfMidwaySolved})
            world->SetFlag(f);
    }

    TCabRoom* room = nullptr;
};

TEST_F(CabRoomTest, TheCabWaitsOnlyOnceAllMagicItemsAreFound) {
    room->Enter("MAINSTREET");
    EXPECT_FALSE(Enabled(room, "CAB"));
    EXPECT_FALSE(Enabled(room, "DRIVER"));
    EXPECT_FALSE(Enabled(room, "SPEECH"));
    FindAllMagicItems();
    room->Enter("MAINSTREET");
    EXPECT_TRUE(Enabled(room, "CAB"));
    EXPECT_TRUE(Enabled(room, "DRIVER"));
}

TEST_F(CabRoomTest, ThirtyDucatsAreNotEnough) {
    FindAllMagicItems();
    // 30 is the fare the driver names, yet the cab refuses it; 31 is the least that sets crGo.
    SetMoney(30);
    room->Enter("MAINSTREET");
    EXPECT_EQ(room->HitBoxes.GetBox("CAB")->Cursor, crExamine);
    room->RunScript("CAB", "CAB");
    EXPECT_EQ(Said(), LoadStr(2159));
    EXPECT_NE(Said().find("extra ducat"), std::string::npos);
    SetMoney(31);
    // UpdateCab recomputes the cursor without entering the room again.
    room->UpdateCab();
    EXPECT_EQ(room->HitBoxes.GetBox("CAB")->Cursor, crGo);
}

TEST_F(CabRoomTest, TheDriverTalksInTurnAndStartsAgainAtEachVisit) {
    FindAllMagicItems();
    room->Enter("MAINSTREET");
    EXPECT_EQ(room->ChatIndex, -1);
    std::vector<int32_t> lines;
    for (int i = 0; i < 7; ++i) {
        room->RunScript("SPEECH", i == 0 ? "DRIVER" : "SPEECH");
        lines.push_back(room->ChatIndex);
    }
    // Indices 0 to 5, then back to 0 on the seventh click.
    EXPECT_EQ(lines, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(LoadStr(2144),
              "Jump in the cab and I'll take you to Reindeer Mountain for just 30 ducats!");
    for (uint16_t id = 2145; id <= 2149; ++id) EXPECT_FALSE(LoadStr(id).empty()) << id;
    room->Enter("MAINSTREET");
    EXPECT_EQ(room->ChatIndex, -1);
}

}  // namespace
