/*
 * Tests the curio shop's four cases A to D, each a case box running the shared VIEW script plus a
 * frame set whose frame 1 shows the curio in place and frame 0 an empty display. VIEW selects a
 * case, BUY then takes the price from the pack and gives a TCurio, and SELL pays half the price
 * back and puts the frame back to 1. The clerk's chatter runs through string ids in a cycle, and
 * the selection and balloon are saved but cleared on entry unless the player comes back from the
 * DISK room.
 */
#include "content/shops/curio_room.h"

#include "content/items.h"
#include "shops_fixture.h"

namespace {

class CurioRoomTest : public shopstest::ShopsTest {
  protected:
    void SetUp() override {
        ShopsTest::SetUp();
        room = AddRoom<TCurioRoom>("CURIO");
        for (const char* id : {"BUY", "LABEL", "CLERK", "SPEECH"}) AddBox(room, id);
        for (const char* letter : {"A", "B", "C", "D"}) {
            // Every frame set starts at frame 1, so all four displays begin full.
            AddBox(room, std::string(letter) + "CASE", {0, 0, 10, 10}, "VIEW");
            AddFrames(room, letter, 1);
        }
        // A non-zero hint lets the cuckoo-clock test see it cleared.
        room->HintNumber = 7;
        room->Enter("MAINSTREET");
    }
    uint16_t Frame(const char* Letter) { return room->FrameSets.FindOrRaise(Letter)->CurrentFrame; }
    // BUY acts only on the case that VIEW selected, so the helper always runs both.
    void Buy(char Letter) {
        room->RunScript("VIEW", std::string(1, Letter) + "CASE");
        room->RunScript("BUY", "BUY");
    }

    TCurioRoom* room = nullptr;
};

TEST_F(CurioRoomTest, BuyingWithExactlyThePriceLeavesNothing) {
    // 36 is the arrow's price, so the purchase goes through and leaves exactly 0.
    SetMoney(36);
    room->RunScript("VIEW", "ACASE");
    EXPECT_EQ(room->Selected, 'A');
    EXPECT_TRUE(Enabled(room, "BUY") && Enabled(room, "LABEL"));
    EXPECT_FALSE(Enabled(room, "CLERK"));
    room->RunScript("BUY", "BUY");
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Frame("A"), 0);
    auto* arrow = Carried<TCurio>("A");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->Description.value_or(""), "This is an astonishing Antique Arrow.");
    EXPECT_EQ(arrow->PicName.value_or(""), "arrow_i");
    EXPECT_EQ(room->Selected, '\0');
    // After a purchase the balloon shows string 1625, the selection is cleared, BUY is off and the
    // clerk can be clicked again.
    EXPECT_EQ(room->ClerkText, 1625);
    EXPECT_FALSE(Enabled(room, "BUY"));
    EXPECT_TRUE(Enabled(room, "CLERK"));
}

TEST_F(CurioRoomTest, OneDucatShortBuysNothing) {
    // The doll costs 76, so 75 leaves money, frame and selection unchanged.
    SetMoney(75);
    Buy('D');
    EXPECT_EQ(Said(), "You don't have enough money to buy the Dutch Doll right now.");
    EXPECT_EQ(Money(), 75);
    EXPECT_EQ(Frame("D"), 1);
    EXPECT_FALSE(Carries("D"));
    EXPECT_EQ(room->Selected, 'D');
}

TEST_F(CurioRoomTest, SellingPaysHalfThePriceAndPutsTheCurioBack) {
    const struct {
        char Letter;
        int16_t Price;
        int16_t Payment;
    } cases[] = {{'A', 36, 18}, {'B', 52, 26}, {'C', 60, 30}, {'D', 76, 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Letter);
        SetMoney(c.Price);
        Buy(c.Letter);
        const std::string id(1, c.Letter);
        ASSERT_TRUE(Carries(id));
        // The curio's ID is passed as the box of the SELL script.
        room->RunScript("SELL", id);
        EXPECT_EQ(Money(), c.Payment);
        EXPECT_EQ(Said(), "The shop assistant pays you " + std::to_string(c.Payment) +
                              " ducats for this unusual item!");
        EXPECT_FALSE(Carries(id));
        EXPECT_EQ(Frame(id.c_str()), 1);
    }
}

TEST_F(CurioRoomTest, OnlyTheCuckooClockClearsTheHint) {
    SetMoney(200);
    // Selling B leaves HintNumber at 7, so only the clock, C, clears it.
    Buy('B');
    room->RunScript("SELL", "B");
    EXPECT_EQ(room->HintNumber, 7);
    Buy('C');
    room->RunScript("SELL", "C");
    EXPECT_EQ(room->HintNumber, 0);
}

TEST_F(CurioRoomTest, EmptyDisplayIsOnlyLookedAt) {
    SetMoney(100);
    Buy('B');
    // B's frame is 0 after the purchase, so VIEW only says the display is empty and selects
    // nothing.
    room->RunScript("VIEW", "BCASE");
    EXPECT_EQ(Said(),
              "The collection of curios seems to be incomplete - this display is currently "
              "empty.");
    EXPECT_EQ(room->Selected, '\0');
}

TEST_F(CurioRoomTest, ChatterRunsThroughSevenLinesAndStartsAgain) {
    std::vector<uint16_t> texts;
    for (int i = 0; i < 9; ++i) {
        room->RunScript("CLERK", "CLERK");
        texts.push_back(room->ClerkText);
    }
    // Chatter starts at 1632 and wraps after 1638, its seventh line, back to 1632.
    EXPECT_EQ(texts, (std::vector<uint16_t>{1632, 1633, 1634, 1635, 1636, 1637, 1638, 1632, 1633}));
    EXPECT_TRUE(Enabled(room, "SPEECH"));
    room->RunScript("SPEECH", "SPEECH");
    // A click on the balloon sets ClerkText to 0 and switches the SPEECH box off.
    EXPECT_EQ(room->ClerkText, 0);
    EXPECT_FALSE(Enabled(room, "SPEECH"));
    for (uint16_t id = 1632; id <= 1638; ++id) EXPECT_FALSE(LoadStr(id).empty()) << id;
}

TEST_F(CurioRoomTest, LabelClickClearsTheSelection) {
    room->RunScript("VIEW", "CCASE");
    room->RunScript("LABEL", "LABEL");
    EXPECT_EQ(room->Selected, '\0');
    EXPECT_FALSE(Enabled(room, "LABEL"));
    EXPECT_TRUE(Enabled(room, "CLERK"));
}

TEST_F(CurioRoomTest, StateIsSavedAndKeptOnlyAfterTheLoadSaveRoom) {
    room->RunScript("CLERK", "CLERK");
    room->RunScript("VIEW", "DCASE");
    TCurioRoom copy("CURIO");
    for (const char* id : {"BUY", "LABEL", "CLERK", "SPEECH"}) AddBox(&copy, id);
    for (const char* letter : {"A", "B", "C", "D"}) AddFrames(&copy, letter);
    CopyState(*room, copy);
    EXPECT_EQ(copy.ClerkText, 1632);
    EXPECT_EQ(copy.Selected, 'D');
    // One clerk click has left Chatter at 1.
    EXPECT_EQ(copy.Chatter, 1);

    // Coming back from DISK with wfFromUtilityRoom set keeps selection and balloon; the other
    // entry clears both but keeps Chatter.
    world->SetFlag(wfFromUtilityRoom);
    copy.Enter("DISK");
    EXPECT_EQ(copy.Selected, 'D');
    EXPECT_EQ(copy.ClerkText, 1632);
    world->ClearFlag(wfFromUtilityRoom);
    copy.Enter("MAINSTREET");
    EXPECT_EQ(copy.Selected, '\0');
    EXPECT_EQ(copy.ClerkText, 0);
    EXPECT_EQ(copy.Chatter, 1);
}

}  // namespace
