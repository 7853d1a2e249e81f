// The pack and the carried things: layout with scaling and greedy rows, taking, examining,
// using up, setting aside, money, the mouse, drawing and the stream.
#include "engine/pack.h"

#include <gtest/gtest.h>

#include "core/recreate.h"
#include "engine/thing.h"
#include "engine_fixture.h"
#include "platform/memory_stream.h"

namespace {

using enginetest::EngineTest;
using enginetest::Solid;
using enginetest::TImageSpec;

class PackTest : public EngineTest {
  protected:
    // Adds gift 30 x 20 in 60, giftinv 20 x 10 in 61, the strip, the blink picture with 182 as its
    // see-through colour, and a solid picture in 65 for each size in kSizes.
    std::vector<TImageSpec> Images() override {
        std::vector<TImageSpec> images = EngineTest::Images();
        images.push_back(Solid("gift", 30, 20, 60));
        images.push_back(Solid("giftinv", 20, 10, 61));
        TImageSpec strip = Solid("strip", 6, 90, 70);  // three frames of 30 rows: 70, 71, 72
        // With 6 pixels per row, index 6 * 30 is the first pixel of row 30.
        for (size_t i = 6 * 30; i < 6 * 60; ++i) strip.Pixels[i] = 71;
        for (size_t i = 6 * 60; i < 6 * 90; ++i) strip.Pixels[i] = 72;
        images.push_back(strip);
        // Two frames of 4 x 4: frame 0 all 80; frame 1 see-through but for 81 in its top-left.
        TImageSpec blink{"blink", 4, 8, std::vector<uint8_t>(32, 80), 182, true};
        // With 4 pixels per row, index 16 is the first pixel of row 4, where frame 1 begins.
        for (size_t i = 16; i < 32; ++i) blink.Pixels[i] = 182;
        blink.Pixels[16] = 81;
        images.push_back(blink);
        for (auto [w, h] : kSizes)
            images.push_back(Solid(SizeName(w, h), uint16_t(w), uint16_t(h), 65));
        return images;
    }
    void SetUp() override {
        // The pack gets its own 105 x 377 area with no parent; the world owns it and the raw
        // pointer is kept for the tests.
        EngineTest::SetUp();
        StartWorld(enginetest::ThreeRooms());
        world->Pack = std::make_unique<TPack>(nullptr, TRect{0, 0, 105, 377});
        pack = world->Pack.get();
    }
    // Plain pictures of the sizes the layouts use.
    static constexpr std::pair<int, int> kSizes[] = {
        {30, 20}, {40, 10},  {35, 30},  {50, 10},  {60, 10},  {30, 10}, {100, 80},
        {32, 16}, {70, 120}, {70, 100}, {50, 100}, {45, 120}, {40, 80}};
    // For example SizeName(30, 20) is "s30x20", the picture name Item uses when none is given.
    static std::string SizeName(int w, int h) {
        return "s" + std::to_string(w) + "x" + std::to_string(h);
    }
    // A carried thing of full size W x H with a picture of that size.
    TInvThing* Item(const std::string& id, int32_t w, int32_t h, const std::string& pic = "") {
        // The thing is returned unowned and belongs to the pack once added, so tests that never
        // add one wrap it in a unique_ptr.
        return new TInvThing("HALL", id, pic.empty() ? SizeName(w, h) : pic, TRect{0, 0, w, h});
    }
    // A thing placed in the current room, as the world script places props.
    TInvThing* InRoom(const std::string& id, TPoint at) {
        // Put in the hall's hit boxes with that list as Owner and drawn into WorkData, so a click
        // at its place finds it and the view shows colour 60 there.
        TInvThing* thing = Item(id, 30, 20, "gift");
        thing->SetLocation("HALL");
        thing->SetPosition(at);
        world->CurrentRoom->HitBoxes.Add(thing);
        thing->Owner = &world->CurrentRoom->HitBoxes;
        thing->Display(world->WorkData);
        return thing;
    }
    std::vector<std::string> IDs() const {
        std::vector<std::string> ids;
        // Walks the pack's list from Head, which keeps things in the order they were added.
        for (TQemNode* n = pack->Head; n; n = n->Next) ids.push_back(static_cast<TIDNode*>(n)->ID);
        return ids;
    }
    // dynamic_cast gives null for an ID not in the pack or a node that is not a TInvThing.
    TInvThing* Get(const std::string& id) { return dynamic_cast<TInvThing*>(pack->Find(id)); }
    uint8_t PackPixel(int x, int y) { return pack->WorkData->GetPixel(TPoint{x, y}); }

    TPack* pack = nullptr;
};

TEST_F(PackTest, OneThingIsCentredInItsRowAndTwoThatFitShareOne) {
    // One thing alone: X is (105 - 30) / 2 = 37, and Y, the free height (377 - 20) / 2 = 178, is
    // capped at 24.
    pack->AddAndLayout(Item("A", 30, 20));
    EXPECT_EQ(Get("A")->Position.X, 37);  // (105 - 30) div 2
    EXPECT_EQ(Get("A")->Position.Y, (377 - 20) / 2 > 24 ? 24 : (377 - 20) / 2);
    pack->AddAndLayout(Item("B", 40, 10));
    pack->AddAndLayout(Item("C", 35, 30));
    // 30 + 40 + 15 <= 105: A and B share the first row; C (30 + 40 + 35 + 15 > 105) the next.
    const int32_t gap = std::min(24, (377 - 20 - 30) / 3);
    EXPECT_EQ(pack->RowGap, gap);
    EXPECT_EQ(Get("A")->Position.X, (105 - 70) / 3);
    EXPECT_EQ(Get("B")->Position.X, (105 - 70) / 3 * 2 + 30);
    EXPECT_EQ(Get("B")->Position.Y, gap + (20 - 10) / 2);
    EXPECT_EQ(Get("C")->Position.X, 35);
    EXPECT_EQ(Get("C")->Position.Y, gap + 20 + gap);
    EXPECT_EQ(pack->LayoutBottom, gap + 20 + gap + 30 + gap);
}

TEST_F(PackTest, ThingsFiftyAndFortyWideFillTheWidthExactly) {
    // The spare 105 - 90 = 15 splits into three gaps of 5: A at 5, B at 5 + 50 + 5 = 60, ending
    // exactly at 105.
    pack->AddAndLayout(Item("A", 50, 10));
    pack->AddAndLayout(Item("B", 40, 10));
    EXPECT_EQ(Get("A")->Position.X, 5);
    EXPECT_EQ(Get("B")->Position.X, 60);
    EXPECT_EQ(Get("A")->Position.Y, Get("B")->Position.Y);
}

TEST_F(PackTest, ANarrowerLaterThingIsPulledForwardIntoARow) {
    // 60 + 50 + 15 = 125 passes 105, so MID cannot join WIDE, but 60 + 30 + 15 = 105 fits, so
    // SMALL is taken into WIDE's row ahead of MID.
    pack->AddAndLayout(Item("WIDE", 60, 10));
    pack->AddAndLayout(Item("MID", 50, 10));
    pack->AddAndLayout(Item("SMALL", 30, 10));
    EXPECT_EQ(Get("SMALL")->Position.Y, Get("WIDE")->Position.Y);
    EXPECT_GT(Get("MID")->Position.Y, Get("WIDE")->Position.Y);
    // The pack list keeps the order the things came in.
    EXPECT_EQ(IDs(), (std::vector<std::string>{"WIDE", "MID", "SMALL"}));
}

TEST_F(PackTest, LayingOutAgainKeepsTheOrderThePlacesAndTheScale) {
    // Each scale tried takes things out of turn into its rows: 16/16 to 14/16 leave too small a
    // gap, and the rows of 13/16 put E beside A.
    const struct {
        const char* ID;
        int W, H;
    } things[] = {{"A", 70, 120}, {"B", 70, 100}, {"C", 50, 100}, {"D", 45, 120}, {"E", 40, 80}};
    for (const auto& t : things) pack->AddAndLayout(Item(t.ID, t.W, t.H));
    auto places = [&] {
        std::vector<std::string> out;
        for (TQemNode* n = pack->Head; n; n = n->Next) {
            auto* t = static_cast<TInvThing*>(n);
            out.push_back(t->ID + " " + std::to_string(t->Position.X) + "," +
                          std::to_string(t->Position.Y) + " at " + std::to_string(t->Scale));
        }
        return out;
    };
    const std::vector<std::string> laidOut = {"A 5,24 at 13", "B 24,145 at 13", "C 9,258 at 13",
                                              "D 58,250 at 13", "E 66,40 at 13"};
    // Three more Layout calls must give the same places and scale, so a layout does not depend on
    // the places or scale the one before left behind.
    EXPECT_EQ(places(), laidOut);
    for (int again = 1; again <= 3; ++again) {
        pack->Layout();
        EXPECT_EQ(places(), laidOut) << "laid out " << again << " more times";
    }
}

TEST_F(PackTest, TallThingsShrinkToTheFirstScaleThatLeavesAGapOfTwo) {
    for (int i = 0; i < 6; ++i) pack->AddAndLayout(Item("T" + std::to_string(i), 100, 80));
    // 16/16: 480 rows; 13/16: 6 x 65 = 390 > 377; 12/16: 6 x 60 = 360, gap 17 div 7 = 2.
    EXPECT_EQ(Get("T0")->Scale, 12);
    EXPECT_EQ(pack->RowGap, 2);
    EXPECT_EQ(Get("T0")->Width(), 75);
    EXPECT_EQ(Get("T0")->Height(), 60);
    EXPECT_EQ(Get("T1")->Position.Y, 2 + 60 + 2);
}

TEST_F(PackTest, RowsThatDoNotFitEvenAtHalfSizeArePlacedOverlapping) {
    // At 8/16, twelve rows of 40 need 480 rows, more than 377, so the gap goes negative and the
    // rows overlap; the first row is still put at 0, not at the gap.
    for (int i = 0; i < 12; ++i) pack->AddAndLayout(Item("T" + std::to_string(i), 100, 80));
    EXPECT_EQ(Get("T0")->Scale, 8);
    const int32_t gap = (377 - 12 * 40) / 13;  // -7, truncated toward zero
    EXPECT_EQ(pack->RowGap, gap);
    EXPECT_EQ(Get("T0")->Position.Y, 0);
    EXPECT_EQ(Get("T1")->Position.Y, 40 + gap);
}

TEST_F(PackTest, SetScaleEdgeCases) {
    // 32 x 16 at 8/16 gives a width of 16; 0 leaves the scale unchanged, 20 is held at 16, the
    // full size, and kFlagNeverScaled makes a thing ignore SetScale and keep its full 32.
    TInvThing* t = Item("A", 32, 16);
    std::unique_ptr<TInvThing> owner(t);
    t->SetScale(8);
    EXPECT_EQ(t->ScaledRect.Right, 16);
    EXPECT_EQ(t->Width(), 16);
    t->SetScale(0);
    EXPECT_EQ(t->Scale, 8);
    t->SetScale(20);
    EXPECT_EQ(t->Scale, 16);
    EXPECT_EQ(t->Width(), 32);
    t->SetFlags(TThing::kFlagNeverScaled);
    t->SetScale(8);
    EXPECT_EQ(t->Scale, 16);
    EXPECT_EQ(t->Width(), 32);
    EXPECT_EQ(t->ScaledRect.Right - t->ScaledRect.Left, 32);
}

TEST_F(PackTest, ClickingAThingInTheRoomTakesItIntoThePackAndDrawsItThere) {
    // In the room the thing shows crTake; the click moves it from the hit boxes to the pack, its
    // Owner becomes the pack and its location "*" marks it carried.
    TInvThing* thing = InRoom("GIFT", TPoint{200, 150});
    EXPECT_EQ(WorkPixel(210, 160), 60);
    EXPECT_EQ(thing->GetCursor(210, 160), crTake);
    Click(210, 160);
    EXPECT_EQ(IDs(), std::vector<std::string>{"GIFT"});
    EXPECT_EQ(world->CurrentRoom->HitBoxes.Find("GIFT"), nullptr);
    EXPECT_EQ(thing->Owner, pack);
    std::string location;
    thing->GetLocation(location);
    EXPECT_EQ(location, "*");
    // Alone in the pack it is centred at 37; its corners at columns 37 and 37 + 29, 19 rows apart,
    // carry the picture, and column 36 keeps the pack's background 0.
    EXPECT_EQ(thing->Position.X, 37);
    EXPECT_EQ(PackPixel(37, thing->Position.Y), 60);
    EXPECT_EQ(PackPixel(37 + 29, thing->Position.Y + 19), 60);
    EXPECT_EQ(PackPixel(36, thing->Position.Y), 0);
    // Carried things show crExamine, or crAction once kFlagAction is set.
    EXPECT_EQ(thing->GetCursor(0, 0), crExamine);
    thing->SetFlags(TThing::kFlagAction);
    EXPECT_EQ(thing->GetCursor(0, 0), crAction);
}

TEST_F(PackTest, ThePackPictureIsUsedWhileCarried) {
    TInvThing* thing = InRoom("GIFT", TPoint{200, 150});
    // Once carried, the home rect comes from InvRect and the drawing from giftinv rather than the
    // room picture.
    thing->SetInvPicName("giftinv");
    thing->InvRect = TRect{0, 0, 20, 10};
    Click(210, 160);
    TRect r;
    thing->GetHomeRect(r);
    EXPECT_EQ(r.Right, 20);
    EXPECT_EQ(PackPixel(thing->Position.X, thing->Position.Y), 61);
}

TEST_F(PackTest, ExaminingACarriedThingSaysItsDescriptionOrItsClass) {
    TInvThing* thing = Item("GIFT", 30, 20);
    pack->AddAndLayout(thing);
    // Location is set by hand because the thing is added directly instead of taken.
    thing->Location = "*";
    const TPoint p = thing->Position;
    backend->MouseDownOn(*world->View, 0, 0);  // nothing; the pack is driven directly below
    pack->PackMouseDown(platform::mbLeft, 0, p.X + 1, p.Y + 1);
    // With no description the message names the thing's class after a leading newline; once set,
    // the description is shown as it is.
    EXPECT_EQ(world->MessageText, "\nThis is a TInvThing.");
    thing->SetDescription("A gift for you.");
    pack->PackMouseDown(platform::mbLeft, 0, p.X + 1, p.Y + 1);
    EXPECT_EQ(world->MessageText, "A gift for you.");
}

TEST_F(PackTest, WhileTheLetterShowsThePackIgnoresTheMouse) {
    TInvThing* thing = Item("GIFT", 30, 20);
    pack->AddAndLayout(thing);
    thing->Location = "*";
    thing->SetDescription("A gift.");
    // With wfLetterShown set, a click shows no message and a mouse move gives crDefault even over
    // a thing.
    world->SetFlag(wfLetterShown);  // the letter is showing
    pack->PackMouseDown(platform::mbLeft, 0, thing->Position.X + 1, thing->Position.Y + 1);
    EXPECT_FALSE(world->MessageVisible);
    EXPECT_EQ(pack->PackMouseMove(0, thing->Position.X + 1, thing->Position.Y + 1), crDefault);
}

TEST_F(PackTest, MovingOffAThingStartsTheMessageTimeout) {
    TInvThing* a = Item("A", 30, 20);
    TInvThing* b = Item("B", 30, 20);
    pack->AddAndLayout(a);
    pack->AddAndLayout(b);
    a->Location = b->Location = "*";
    // Moves within one thing start no timer; moving on to another thing, or off every thing into
    // the empty bottom corner, starts timer 2 in the current room.
    EXPECT_EQ(pack->PackMouseMove(0, a->Position.X + 1, a->Position.Y + 1), crExamine);
    EXPECT_EQ(pack->PackMouseMove(0, a->Position.X + 2, a->Position.Y + 1), crExamine);
    EXPECT_FALSE(world->CurrentRoom->FindTimer(2));
    EXPECT_EQ(pack->PackMouseMove(0, b->Position.X + 1, b->Position.Y + 1), crExamine);
    EXPECT_TRUE(world->CurrentRoom->FindTimer(2));
    // Stopped so the next check shows that the timer is started again.
    world->CurrentRoom->StopTimer(2);
    EXPECT_EQ(pack->PackMouseMove(0, 0, 376), crDefault);
    EXPECT_TRUE(world->CurrentRoom->FindTimer(2));
}

TEST_F(PackTest, UsingUpTakesAThingOutAtOnceAndFreesItAtTheNextRoomChange) {
    TInvThing* stray = Item("STRAY", 30, 20);
    std::unique_ptr<TInvThing> owner(stray);
    stray->UseUp();  // not in the pack: nothing
    EXPECT_TRUE(world->SetAsideList.IsEmpty());

    pack->AddAndLayout(Item("A", 30, 20));
    pack->AddAndLayout(Item("B", 30, 20));
    Get("A")->Location = "*";
    TInvThing* a = Get("A");
    const int32_t xB = Get("B")->Position.X;
    // UseUp removes A from the list at once and puts it on the world's set-aside list with
    // wfPackRelayout set; after the Tick B is centred alone at 37, and A stays on that list until
    // the room changes.
    a->UseUp();
    EXPECT_EQ(IDs(), std::vector<std::string>{"B"});
    EXPECT_TRUE(world->SetAsideList.Contains(a));
    EXPECT_TRUE(world->HasFlag(wfPackRelayout));
    EXPECT_EQ(Get("B")->Position.X, xB);  // the gap closes at the next tick
    world->Tick(1);
    EXPECT_EQ(Get("B")->Position.X, 37);
    EXPECT_TRUE(world->SetAsideList.Contains(a));
    Click(120, 120);  // to the kitchen
    EXPECT_TRUE(world->SetAsideList.IsEmpty());
}

TEST_F(PackTest, SetAsideAndRestoreMoveAThingOutAndBackToTheEnd) {
    pack->AddAndLayout(Item("A", 30, 20));
    pack->AddAndLayout(Item("B", 30, 20));
    // Unknown IDs and things not set aside are ignored; a restored thing returns at the end of the
    // list with the pack as its Owner again.
    pack->SetAside("NOSUCH");
    pack->Restore("A");  // not set aside
    EXPECT_EQ(IDs(), (std::vector<std::string>{"A", "B"}));
    pack->SetAside("A");
    EXPECT_EQ(IDs(), std::vector<std::string>{"B"});
    EXPECT_NE(pack->SetAsideList.Find("A"), nullptr);
    pack->Restore("A");
    EXPECT_EQ(IDs(), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(pack->SetAsideList.IsEmpty());
    EXPECT_EQ(Get("A")->Owner, pack);
}

TEST_F(PackTest, TheDucatsLabelCountsInTheSingularAndPlural) {
    // Only exactly 1 takes the singular; 0 and negative counts take the plural.
    const std::pair<int16_t, const char*> cases[] = {
        {1, "1 ducat"}, {0, "0 ducats"}, {12, "12 ducats"}, {-1, "-1 ducats"}};
    for (const auto& [n, text] : cases) {
        pack->SetDucats(n);
        EXPECT_EQ(pack->DucatsText, text);
        EXPECT_EQ(pack->Ducats, n);
    }
}

TEST_F(PackTest, FramesAreHorizontalStripsAndSmallerScalesStretch) {
    // Frames are stacked downward in the picture, each FullHeight 30 rows tall, so CurrentFrame 2
    // shows rows 60 to 89, and the pack just below the thing stays 0.
    TInvThing* thing = Item("STRIP", 6, 30, "strip");
    thing->FrameCount = 3;
    thing->CurrentFrame = 2;
    pack->AddAndLayout(thing);
    thing->Location = "*";
    const TPoint p = thing->Position;
    EXPECT_EQ(PackPixel(p.X, p.Y), 72);  // frame 2 starts at row 60
    EXPECT_EQ(PackPixel(p.X + 5, p.Y + 29), 72);
    EXPECT_EQ(PackPixel(p.X, p.Y + 30), 0);
    thing->CurrentFrame = 1;
    thing->RedrawInPack();
    EXPECT_EQ(PackPixel(p.X, p.Y), 71);
    EXPECT_EQ(thing->FullHeight(), 30);

    // SetScale without a new layout keeps the position; RedrawAll then draws 3 x 15 from the 6 x
    // 30 frame, leaving 0 from column 3 and from row 15 on.
    thing->SetScale(8);  // drawn at half size
    pack->RedrawAll();
    EXPECT_EQ(PackPixel(p.X, p.Y), 71);
    EXPECT_EQ(PackPixel(p.X + 2, p.Y + 14), 71);
    EXPECT_EQ(PackPixel(p.X + 3, p.Y + 14), 0);
    EXPECT_EQ(PackPixel(p.X, p.Y + 15), 0);
}

// A thing drawn again in its place shows its new frame alone: the pack's background comes back
// under it first, also where the new frame lets it through.
TEST_F(PackTest, RedrawingAThingPutsTheBackgroundBackUnderItsNewFrame) {
    // Frame 0 fills all 4 x 4 with 80, while frame 1 has only 81 in its top-left.
    TInvThing* thing = Item("BLINK", 4, 4, "blink");
    thing->FrameCount = 2;
    pack->AddAndLayout(thing);
    thing->Location = "*";
    const TPoint p = thing->Position;
    ASSERT_EQ(PackPixel(p.X + 1, p.Y + 1), 80);
    thing->CurrentFrame = 1;
    // Were the background not restored first, the 80 of frame 0 would show through frame 1's
    // see-through pixels.
    thing->RedrawInPack();
    EXPECT_EQ(PackPixel(p.X, p.Y), 81);
    EXPECT_EQ(PackPixel(p.X + 1, p.Y + 1), 0);
    EXPECT_EQ(PackPixel(p.X + 3, p.Y + 3), 0);
}

TEST_F(PackTest, RedrawingAShrunkThingLeavesItsNeighboursAlone) {
    TInvThing* thing = Item("STRIP", 6, 30, "strip");
    thing->FrameCount = 3;
    pack->AddAndLayout(thing);
    thing->Location = "*";
    TInvThing* next = Item("N", 30, 10);
    pack->AddAndLayout(next);
    next->Location = "*";
    // At 8/16 the thing covers 3 x 15, and N goes just below it at row 16, still inside the 6 x 30
    // area of the thing's full size.
    thing->SetScale(8);  // 3 x 15 of its full 6 x 30
    const TPoint p = thing->Position;
    next->SetPosition(TPoint{p.X, p.Y + 16});
    pack->RedrawAll();
    ASSERT_EQ(PackPixel(p.X, p.Y + 16), 65);
    thing->CurrentFrame = 1;
    // The background is restored only over the 3 x 15 the thing now covers, so N's 65 at row 16
    // survives.
    thing->RedrawInPack();
    EXPECT_EQ(PackPixel(p.X, p.Y), 71);
    EXPECT_EQ(PackPixel(p.X, p.Y + 16), 65);
}

TEST_F(PackTest, TheStreamKeepsThingsMoneyAndTheSetAsideList) {
    // Saved state: A carried at scale 8, B set aside, 7 ducats.
    pack->AddAndLayout(Item("A", 30, 20));
    pack->AddAndLayout(Item("B", 40, 10));
    Get("A")->Location = "*";
    Get("A")->CurrentFrame = 0;
    pack->SetAside("B");
    pack->SetDucats(7);
    Get("A")->SetScale(8);
    platform::MemoryStream stream;
    pack->Save(stream);

    TPack loaded(nullptr, TRect{0, 0, 105, 377});
    stream.Seek(0, platform::SeekOrigin::Begin);
    loaded.Load(stream);
    // Only A is in the loaded list, and B comes back on the set-aside list; A's scale reads 16,
    // not the 8 it was saved at, NeedsRedraw is set, and saving the loaded pack gives a stream of
    // the same size.
    ASSERT_EQ(loaded.Count(), 1);
    auto* a = dynamic_cast<TInvThing*>(loaded.Find("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner, &loaded);
    std::string location;
    a->GetLocation(location);
    EXPECT_EQ(location, "*");
    EXPECT_EQ(a->FullRect.Right, 30);
    EXPECT_EQ(a->Scale, 16);
    EXPECT_EQ(loaded.Ducats, 7);
    EXPECT_EQ(loaded.DucatsText, "7 ducats");
    EXPECT_NE(loaded.SetAsideList.Find("B"), nullptr);
    EXPECT_TRUE(loaded.NeedsRedraw);

    platform::MemoryStream again;
    loaded.Save(again);
    EXPECT_EQ(again.Size(), stream.Size());
}

}  // namespace

namespace {

// A toy is one of the curios, carried under its letter.
TEST_F(PackTest, ACurioInThePackIsAToy) {
    // "KEY" in the pack makes no toy, while "C" does.
    pack->AddAndLayout(Item("KEY", 30, 20));
    EXPECT_FALSE(world->HasToy());
    pack->AddAndLayout(Item("C", 30, 20));
    EXPECT_TRUE(world->HasToy());
}

}  // namespace
