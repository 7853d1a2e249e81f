// The engine's rules that reach the player's eyes and ears, checked where the player meets them:
// in the pixels the window shows (the room view, the pack panel) and in the requests that reach
// the sound device, in the running game on the headless back end.
#include <gtest/gtest.h>

#include <string>

#include "engine/cursor_codes.h"
#include "engine/pack.h"
#include "engine/sound_services.h"
#include "engine/thing.h"
#include "engine_fixture.h"
#include "form_tlm_fixture.h"
#include "media/sound_node.h"
#include "media/tile_bg.h"
#include "media/wave_man.h"
#include "media/xb7_button.h"
#include "media/xb7_image_data.h"
#include "platform/label.h"
#include "platform/paint_box.h"

namespace {

// A train rolls: the railway's background loop (slot 31).
constexpr int kTrainLoop = 35;
constexpr uint16_t kTrainSlot = 31;
// A squeak: a one-shot effect.
constexpr int kSqueak = 47;
// The slots of the coin that drops into the piggy bank, the examine click and the file's rasp.
constexpr uint16_t kMoneySlot = 14;
constexpr uint16_t kExamineSlot = 11;
constexpr uint16_t kRaspSlot = 34;

class SeenAndHeardTest : public formtest::FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        Ticks(1);
    }

    // Gives the player a thing as a room does: made at its full size and clicked into the pack.
    TInvThing* Give(const std::string& ID, const std::string& Picture, int32_t W, int32_t H) {
        auto* thing = new TInvThing(RoomID(), ID, Picture, TRect{0, 0, W, H});
        thing->Click();
        return thing;
    }
    static bool Inside(const TRect& R, int32_t X, int32_t Y) {
        return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
    }
    // Whether the device plays the buffer of the sound loaded under Slot.
    bool DevicePlays(uint16_t Slot) {
        TSoundNode* sound = WaveMan->FindSound(Slot);
        return sound && wave.PlayingUser() == sound;
    }
    // Whether the pack panel, as the window shows it, differs from the pack's background here.
    bool PackDrawn(int32_t X, int32_t Y) {
        return form->pbxPack->Canvas().Pixel(X, Y) !=
               World->Pack->BackgroundData->GetPixel(TPoint{X, Y});
    }
    // How many pixels of R the pack panel draws over its background.
    int DrawnIn(const TRect& R) {
        int count = 0;
        for (int32_t y = R.Top; y < R.Bottom; ++y)
            for (int32_t x = R.Left; x < R.Right; ++x) count += PackDrawn(x, y) ? 1 : 0;
        return count;
    }
    // How many pixels the pack panel draws outside the places of the things it holds: a thing
    // that moved or left must not stay drawn where it was.
    int StrayPixels() {
        int count = 0;
        for (int32_t y = 0; y < World->Pack->Height(); ++y)
            for (int32_t x = 0; x < World->Pack->Width(); ++x) {
                bool inThing = false;
                for (TQemNode* n = World->Pack->Head; n && !inThing; n = n->Next)
                    inThing = Inside(static_cast<THitBox*>(n)->Bounds, x, y);
                if (!inThing && PackDrawn(x, y)) ++count;
            }
        return count;
    }
};

// --- the pack panel ---

// Using up the thing of the last row leaves every other thing where it was: only the end of the
// layout moves, and the panel is drawn again for it.
TEST_F(SeenAndHeardTest, AThingThatLeavesTheLastRowIsNoLongerDrawnThere) {
    TInvThing* first = Give("FIRST", "present", 48, 48);
    TInvThing* last = Give("LAST", "present", 48, 48);
    Ticks(1);
    const TRect firstAt = first->Bounds;
    const TRect lastAt = last->Bounds;
    ASSERT_GE(lastAt.Top, firstAt.Bottom);  // a row of its own, below the first
    ASSERT_GT(DrawnIn(lastAt), 0);
    ASSERT_EQ(StrayPixels(), 0);

    last->UseUp();
    Ticks(1);
    EXPECT_EQ(first->Bounds, firstAt);
    EXPECT_EQ(DrawnIn(lastAt), 0);
    EXPECT_GT(DrawnIn(firstAt), 0);
    EXPECT_EQ(StrayPixels(), 0);
}

// Two things share a row; the first is used up, and the other moves to the middle of the row,
// which keeps its height: the panel shows it at its new place and nothing at the old ones.
TEST_F(SeenAndHeardTest, AThingThatMovesInItsRowIsDrawnOnlyAtItsNewPlace) {
    TInvThing* bear = Give("BEAR", "bear_i", 40, 42);
    TInvThing* doll = Give("DOLL", "doll_i", 33, 55);
    Ticks(1);
    ASSERT_LT(doll->Position.Y, bear->Position.Y + 42);  // one row
    const TRect bearAt = bear->Bounds;
    const TRect dollAt = doll->Bounds;
    const int32_t bottom = World->Pack->LayoutBottom;

    bear->UseUp();
    Ticks(1);
    ASSERT_NE(doll->Bounds, dollAt);
    ASSERT_EQ(World->Pack->LayoutBottom, bottom);
    EXPECT_GT(DrawnIn(doll->Bounds), 0);
    EXPECT_EQ(StrayPixels(), 0) << "the bear was at " << bearAt.Left << ", the doll at "
                                << dollAt.Left;
}

// After the window moved the pack, its background still continues the window's tiling, and
// the things are drawn on it again.
TEST_F(SeenAndHeardTest, AfterTheWindowMovesThePackItsBackgroundContinuesTheTiling) {
    TInvThing* gift = Give("GIFT", "present", 48, 48);
    Ticks(1);
    TXB7ImageData& tile = *form->Tile->TileData;
    auto offTiling = [&] {
        const TPoint at = form->pbxPack->FormOrigin();
        int count = 0;
        for (int32_t y = 0; y < World->Pack->Height(); y += 3)
            for (int32_t x = 0; x < World->Pack->Width(); x += 3) {
                if (Inside(gift->Bounds, x, y)) continue;
                const TPoint t{(at.X + x) % tile.Width, (at.Y + y) % tile.Height};
                count += form->pbxPack->Canvas().Pixel(x, y) != tile.GetPixel(t) ? 1 : 0;
            }
        return count;
    };
    ASSERT_EQ(offTiling(), 0);
    const TPoint before = form->pbxPack->FormOrigin();
    form->SetClientSize(form->ClientWidth() + 21, form->ClientHeight() + 13);
    form->FormResize();
    ASSERT_NE(form->pbxPack->FormOrigin(), before);
    EXPECT_EQ(offTiling(), 0);
    EXPECT_GT(DrawnIn(gift->Bounds), 0);
}

// --- the sound device ---

// Money that comes in drops into the piggy bank with a clink; money paid or counted again is
// silent.
TEST_F(SeenAndHeardTest, MoneyThatComesInClinks) {
    World->Pack->SetDucats(5);
    EXPECT_TRUE(DevicePlays(kMoneySlot));
    EXPECT_EQ(form->lblDucats->Caption(), "5 ducats");
    wave.Drain();
    wave.ClearCalls();
    World->Pack->SetDucats(3);
    World->Pack->SetDucats(3);
    EXPECT_EQ(wave.CallText(), "");
    EXPECT_EQ(form->lblDucats->Caption(), "3 ducats");
}

// Looking at something says what it is and clicks.
TEST_F(SeenAndHeardTest, ExaminingAHotSpotSaysItsTextAndClicks) {
    backend->ClickOn(*World->View, 60, 100);  // the clock
    EXPECT_TRUE(World->MessageVisible);
    EXPECT_TRUE(DevicePlays(kExamineSlot));
}

// The file rasps on whatever it is used on; file mode ends with the room, so that the next room
// shows its own cursors and takes its clicks as usual.
TEST_F(SeenAndHeardTest, TheFileRaspsAndItsModeEndsWithTheRoom) {
    World->SetFlag(wfFileMode);
    backend->MouseMoveOn(*World->View, 60, 100);
    ASSERT_EQ(World->View->GetCursor(), crFile);
    backend->ClickOn(*World->View, 60, 100);
    EXPECT_TRUE(DevicePlays(kRaspSlot));
    EXPECT_EQ(World->MessageText, "The file has no effect.");
    wave.Drain();

    World->SetFlag(wfFileMode);
    World->GoRoom("GARDEN");                       // as a timer of the room changes it
    backend->MouseMoveOn(*World->View, 100, 150);  // the fir tree
    EXPECT_EQ(World->View->GetCursor(), crExamine);
    backend->ClickOn(*World->View, 100, 150);
    EXPECT_EQ(World->MessageText, "A little fir tree, dusted with snow.");
}

// A room's background loop ends when the player leaves the room: the device is reset at the
// room change and plays nothing in the next room.
TEST_F(SeenAndHeardTest, LeavingARoomStopsItsLoopOnTheDevice) {
    ASSERT_TRUE(PlayLoop(kTrainLoop));
    ASSERT_NE(wave.PlayingUser(), nullptr);
    wave.ClearCalls();
    backend->ClickOn(*World->View, 400, 150);  // the door to the garden
    ASSERT_EQ(RoomID(), "GARDEN");
    EXPECT_EQ(wave.CallText(), "reset close");
    EXPECT_EQ(wave.PlayingUser(), nullptr);
    while (wave.DeliverDone()) {
    }
    Ticks(5);
    EXPECT_EQ(wave.PlayingUser(), nullptr);
    EXPECT_EQ(WaveMan->FindSound(kTrainSlot), nullptr);
}

// A loop that waits behind an effect (it gave way at the end of its pass and is to start again
// after it) is dropped with the room: the effect ends in the next room and the loop stays away.
TEST_F(SeenAndHeardTest, ALoopWaitingBehindAnEffectDoesNotComeBackInTheNextRoom) {
    ASSERT_TRUE(PlayLoop(kTrainLoop));
    ASSERT_TRUE(PlaySound(kSqueak));
    ASSERT_TRUE(wave.LoopBroken());  // the loop gives way at the end of this pass
    ASSERT_TRUE(wave.EndPlaying());
    ASSERT_TRUE(wave.DeliverDone());
    ASSERT_NE(WaveMan->PlayingID(), kTrainSlot);  // the squeak plays, the loop waits
    ASSERT_NE(wave.PlayingUser(), nullptr);

    backend->ClickOn(*World->View, 400, 150);  // the door to the garden
    ASSERT_EQ(RoomID(), "GARDEN");
    wave.ClearCalls();
    wave.Drain();  // the squeak ends
    EXPECT_EQ(wave.CallText().find("write"), std::string::npos) << wave.CallText();
    EXPECT_EQ(WaveMan->PlayingID(), 0);
    EXPECT_EQ(WaveMan->FindSound(kTrainSlot), nullptr);
}

// --- the window's controls ---

// The hint bell can be rung only in a room that has a hint: the load/save room has none.
TEST_F(SeenAndHeardTest, TheHintBellIsOffInARoomWithoutAHint) {
    ASSERT_TRUE(form->btnRing->Enabled());
    form->DiskButtonClick();
    ASSERT_EQ(RoomID(), "DISK");
    EXPECT_FALSE(form->btnRing->Enabled());
    form->DiskButtonClick();
    ASSERT_EQ(RoomID(), "LIVINGROOM");
    EXPECT_TRUE(form->btnRing->Enabled());
}

// --- the room view, pixel by pixel, on pictures made for the test ---

// A dark room that draws itself black while nothing lights it, as the cave does.
class TDarkRoom : public enginetest::TTestRoom {
  public:
    using TTestRoom::TTestRoom;
    void Display(TXB7ImageData* Target) override {
        TTestRoom::Display(Target);
        if (World && !World->HasFlag(wfLightOn)) Target->FillRect(Target->GetBounds(), 0);
    }
};

// A room whose dynamic cursor is what the test puts in Cursor.
class TCursorRoom : public enginetest::TTestRoom {
  public:
    using TTestRoom::TTestRoom;
    int16_t GetDynamicCursor(const std::string&, int32_t, int32_t) override { return Cursor; }
    int16_t Cursor = crAction;
};

class SeenInTheViewTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRoomType("DARK", [](const std::string& ID) {
            auto room = std::make_unique<TDarkRoom>(ID);
            room->SetFlag(rfDark);
            return room;
        });
        RegisterRoomType("CURSOR",
                         [](const std::string& ID) { return std::make_unique<TCursorRoom>(ID); });
    }
    std::vector<enginetest::TImageSpec> Images() override {
        std::vector<enginetest::TImageSpec> images = EngineTest::Images();
        // Quarters: top left 1, top right 2, bottom left 3, bottom right 4.
        enginetest::TImageSpec quarters = enginetest::Solid("quarters", 512, 320, 1);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 512; ++x)
                quarters.Pixels[size_t(y) * 512 + x] = uint8_t(1 + (x >= 256) + 2 * (y >= 160));
        images.push_back(quarters);
        return images;
    }
    // The view as the window shows it, after the tick that copies the damaged areas.
    uint8_t Shown(int x, int y) {
        world->Tick(1);
        return world->View->Canvas().Pixel(x, y);
    }
};

// A room's picture is shown mirrored or upside down as its flags say.
TEST_F(SeenInTheViewTest, ARoomPictureIsShownMirroredOrUpsideDownAsItsFlagsSay) {
    const struct {
        const char* Flag;
        uint8_t TopLeft;
    } cases[] = {{"", 1}, {"ROOMFLAG 4", 2}, {"ROOMFLAG 3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Flag);
        std::vector<std::string> lines = {"BEGIN r", "TESTROOM r", "PIC quarters"};
        if (*c.Flag) lines.push_back(c.Flag);
        StartWorld(lines);
        EXPECT_EQ(Shown(10, 10), c.TopLeft);
    }
}

// Of two things that overlap, the one put in the room later is drawn on top, as it is the one
// a click finds.
TEST_F(SeenInTheViewTest, TheThingPutInLaterIsDrawnOnTop) {
    StartWorld({"BEGIN r", "TESTROOM r", "PIC hall", "THING PROP UNDER door 100 100 10 20",
                "THINGPOS UNDER 100 100", "THING PROP OVER prop 100 100 8 8",
                "THINGPOS OVER 100 100"});
    EXPECT_EQ(Shown(104, 104), 40);  // the prop
    EXPECT_EQ(Shown(104, 112), 31);  // the door below it
    EXPECT_EQ(world->CurrentRoom->HitBoxes.BoxAt(104, 104)->ID, "OVER");
}

// When the lantern's light changes in a dark room, the room draws itself again, lit or dark.
TEST_F(SeenInTheViewTest, ADarkRoomIsDrawnAgainWhenTheLightChanges) {
    StartWorld({"BEGIN r", "DARKROOM r", "PIC hall"});
    ASSERT_EQ(Shown(50, 50), 0);
    world->SetLight(true);
    EXPECT_EQ(Shown(50, 50), 10);
    world->SetLight(false);
    EXPECT_EQ(Shown(50, 50), 0);
}

// A control box's cursor is chosen anew at the press, at each drag and at the release, so that
// it follows what the control shows.
TEST_F(SeenInTheViewTest, AControlsCursorFollowsThePressTheDragAndTheRelease) {
    StartWorld({"BEGIN r", "CURSORROOM r", "PIC hall", "CONTROLBOX knob 100 50 20 10 turn"});
    auto* room = dynamic_cast<TCursorRoom*>(world->CurrentRoom);
    ASSERT_NE(room, nullptr);
    room->FindHitBox("KNOB")->SetCursor(crDynamic1);
    room->Cursor = crLeft;
    backend->MouseDownOn(*world->View, 105, 55);
    ASSERT_EQ(world->CapturedBox, room->FindHitBox("KNOB"));
    EXPECT_EQ(world->View->GetCursor(), crLeft);
    room->Cursor = crRight;
    backend->MouseMoveOn(*world->View, 130, 55);
    EXPECT_EQ(world->View->GetCursor(), crRight);
    room->Cursor = crGo;
    room->ControlResult = false;
    backend->MouseUpOn(*world->View, 130, 55);
    EXPECT_EQ(world->View->GetCursor(), crGo);
}

}  // namespace
