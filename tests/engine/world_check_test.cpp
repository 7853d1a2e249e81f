// The check of a whole world: what the world and each room's class look up is there when the
// world script has been read, and what is missing is reported with the script's other errors.
#include "engine/world_check.h"

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "engine/disk_ops_room.h"
#include "engine/room_types.h"
#include "engine_fixture.h"

namespace {

// A room whose code uses a control box KNOB, a frame set DIAL and the hall's BELL.
class TNeedyRoom : public TRoom {
  public:
    using TRoom::TRoom;
    void Needs(TWorldCheck& Check) const override {
        Check.Box<TControlBox>("KNOB").FrameSets({"DIAL"}).BoxIn("HALL", "BELL");
    }
};

class WorldCheckTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterDiskOpsRoom();
        RegisterRoomType("NEEDY",
                         [](const std::string& ID) { return std::make_unique<TNeedyRoom>(ID); });
    }
    // The message that refuses the world of these lines; empty when it loads.
    std::string Refusal(const std::vector<std::string>& Lines) {
        try {
            MakeWorldAsWritten(Lines);
        } catch (const AdvException& e) {
            return e.Message();
        }
        return "";
    }
};

TEST_F(WorldCheckTest, AWorldThatLacksWhatItsCodeLooksUpIsRefused) {
    const struct {
        std::vector<std::string> Lines;
        std::vector<std::string> Faults;
    } cases[] = {
        {{"BEGIN hall", "TESTROOM hall", "GOBOX d 0 0 5 5 nowhere", "ROOM disk"},
         {"Room \"HALL\": the hot spot \"D\" goes to \"NOWHERE\", which names no room"}},
        {{"BEGIN hall", "TESTROOM hall"}, {"the world has no room \"DISK\""}},
        {{"BEGIN hall", "TESTROOM hall", "SCRIPTBOX landingtunnel 0 0 5 5 tunnel", "ROOM disk"},
         {"the world has no room \"T26\""}},
        {{"BEGIN hall", "TESTROOM hall", "NEEDYROOM n", "SAYBOX knob 0 0 5 5", "ROOM disk"},
         {"Room \"N\": the hot spot \"KNOB\" is not a control box",
          "Room \"N\": no frame set \"DIAL\"",
          "Room \"N\": the room \"HALL\" has no hot spot \"BELL\""}},
        // Pictures the archive lacks, and frames that the pictures do not have.
        {{"BEGIN hall", "TESTROOM hall", "PIC attic", "FS dial door 10 2 0 0 2",
          "FS lamp nolamp 10 2 0 0", "FS bell door 10 3 0 0", "THING PROP vase novase 0 0 8 8",
          "ROOM disk"},
         {"Room \"HALL\": the picture \"attic\", which names no picture",
          "Room \"HALL\": the frame set \"BELL\" shows the picture \"door\", of 20 rows, too few "
          "for its 30",
          "Room \"HALL\": the frame set \"DIAL\" shows the frame 2, where play makes only 0 to 1",
          "Room \"HALL\": the frame set \"LAMP\" shows the picture \"nolamp\"",
          "Room \"HALL\": the thing \"VASE\" shows the picture \"novase\""}},
        {{"BEGIN hall", "TESTROOM hall", "DISKOPSROOM disk"},
         {"Room \"DISK\": the sprite sheet \"ldsv_gfx\", which names no picture"}},
        {{"BEGIN hall", "TESTROOM hall", "HINT 99", "ROOM disk"},
         {"Room \"HALL\": the hint 99 has no text"}},
    };
    for (const auto& c : cases) {
        const std::string refusal = Refusal(c.Lines);
        EXPECT_EQ(refusal.rfind("Script Error:", 0), 0u) << c.Lines.back();
        for (const std::string& fault : c.Faults)
            EXPECT_NE(refusal.find(fault), std::string::npos) << refusal;
        EXPECT_EQ(Messages(), std::vector<std::string>{}) << "shown while the script was read";
    }
    // With what they lack, the same rooms load.
    EXPECT_EQ(Refusal({"BEGIN hall", "TESTROOM hall", "SAYBOX bell 0 0 5 5", "GOBOX d 0 0 5 5 n",
                       "SCRIPTBOX landingtunnel 0 0 5 5 tunnel", "ROOM t26", "NEEDYROOM n",
                       "CONTROLBOX knob 0 0 5 5 turn", "FS dial door 10 2 0 0", "ROOM disk"}),
              "");
}

TEST_F(WorldCheckTest, ItsFaultsComeInTheOneMessageWithTheScriptsOtherErrors) {
    const std::string refusal =
        Refusal({"BEGIN hall", "TESTROOM hall", "GOBOX d 0 0 5 5 attic NOPE", "ROOM disk"});
    EXPECT_NE(refusal.find("Invalid cursor keyword \"NOPE\""), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("\"ATTIC\", which names no room"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("2 errors in the world script."), std::string::npos) << refusal;
}

}  // namespace
