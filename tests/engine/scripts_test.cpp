// The global scripts: script boxes, the room "waste2" and its sound timer.
#include "engine/scripts.h"

#include <gtest/gtest.h>

#include "engine/script_id.h"
#include "engine_fixture.h"

namespace {

using enginetest::EngineTest;

class ScriptsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWorld({"BEGIN hall", "TESTROOM hall The Hall", "PIC hall",
                    "GOBOX towaste 100 100 50 50 waste2", "TESTROOM Waste2 The Waste", "PIC cellar",
                    "RETURNBOX back 0 0 20 20"});
    }
};

// Box 2 shows the quit question and sets the quit flag only when the answer is Yes; box 1 sets it
// without showing any message.
TEST_F(ScriptsTest, ExitGameQuitsAtOnceAndMaybeExitGameAsksFirst) {
    RunScriptBox(2, nullptr);  // answered No
    EXPECT_EQ(Messages(), std::vector<std::string>{"Do you really want to quit the game?"});
    EXPECT_FALSE(world->HasFlag(wfQuitRequested));
    // The queued answer is what the next modal question returns.
    backend->QueueAnswer(platform::ModalResult::Yes);
    RunScriptBox(2, nullptr);
    EXPECT_TRUE(world->HasFlag(wfQuitRequested));

    // Clearing the flag and the messages first means the checks below prove that box 1 alone set
    // the flag and said nothing.
    world->ClearFlag(wfQuitRequested);
    backend->ClearMessages();
    RunScriptBox(1, nullptr);
    EXPECT_TRUE(world->HasFlag(wfQuitRequested));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScriptsTest, TheTunnelWithoutLightWarnsAndOtherNumbersDoNothing) {
    // Box 3 reads the box it is given: with this ID and no light set, it shows the warning and the
    // player stays in the hall.
    THitBox box("LANDINGTUNNEL", TRect{0, 0, 10, 10});
    RunScriptBox(3, &box);
    EXPECT_EQ(world->MessageText,
              "It would be too dangerous to venture into the impenetrable darkness.");
    EXPECT_EQ(RoomID(), "HALL");
    // Saying no text hides the message, so the later MessageVisible check shows that boxes 0 and 9
    // said nothing.
    world->Say("");
    RunScriptBox(0, &box);
    RunScriptBox(9, &box);
    EXPECT_FALSE(world->MessageVisible);
    EXPECT_FALSE(world->HasFlag(wfQuitRequested));
}

TEST_F(ScriptsTest, TheWasteRoomPlaysItsSoundTimerWhileItIsCurrent) {
    // waste2 has script class 2, the disk room 1 and the hall 0, and only waste2 gets the sound
    // timer.
    EXPECT_EQ(RoomScriptID("WASTE2"), 2);
    EXPECT_EQ(RoomScriptID("Disk"), 1);
    EXPECT_EQ(RoomScriptID("hall"), 0);
    EXPECT_EQ(Room("HALL")->ScriptClass, 0);
    EXPECT_FALSE(Room("HALL")->FindTimer(tiWasteSound));

    // 120,120 lies inside the go box to waste2.
    Click(120, 120);
    ASSERT_EQ(RoomID(), "WASTE2");
    TRoom* waste = world->CurrentRoom;
    EXPECT_EQ(waste->ScriptClass, 2);
    EXPECT_EQ(waste->TimerRemaining(tiWasteSound), 20);
    // After 20 ticks the timer runs out and fires; the 21st tick already runs on the new timer, so
    // a fresh 50 can be down to 49.
    for (int i = 0; i < 21; ++i) world->Tick(1);
    // Fired once and started again, 50 to 139 ticks on.
    ASSERT_TRUE(waste->FindTimer(tiWasteSound));
    const int32_t next = waste->TimerRemaining(tiWasteSound);
    EXPECT_GE(next, 49);
    EXPECT_LE(next, 139);
    // A count of one shows that the restart replaced the fired timer instead of adding a second
    // one.
    EXPECT_EQ(waste->Timers.Count(), 1);

    // 5,5 falls inside the return box, which leads back to the hall.
    Click(5, 5);  // leaving discards the room's timers
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_EQ(waste->Timers.Count(), 0);
}

}  // namespace
