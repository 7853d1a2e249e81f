// The light going off and on in every room of the shipped world that can be dark, in each state
// the player can bring it to: in the dark only what the room's rules leave to be found by touch
// is clickable, the view is the dark picture and the end of any sound changes nothing; with the
// light back the room is as it was.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/hit_box.h"
#include "seam_fixture.h"
#include "story_state.h"

namespace seams {
namespace {

// The hot spots that stay clickable in the dark: the cave's ways out, the den's way up into
// the tunnels; a tunnel cell offers nothing.
const std::map<std::string, std::set<std::string>>& ClickableInTheDark() {
    static const std::map<std::string, std::set<std::string>> rooms = {
        {"CAVE", {"TUNNEL", "STEPS", "LIFT", "OUT"}},
        {"DEN53", {"OBBO"}},
    };
    return rooms;
}

// The rooms that can be dark (the test below checks the list against the world).
const std::vector<std::string>& DarkRooms() {
    static const std::vector<std::string> ids = {
        "CAVE", "DEN53", "T48", "T49", "T38", "T39", "T28", "T27", "T26",    "T36",
        "T46",  "T56",   "T66", "T76", "T45", "T44", "T54", "T53", "OBBO63", "WELK62"};
    return ids;
}

class DarkRoomSweep : public SeamWorldTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        SeamWorldTest::SetUp();
        // Play comes into the dark carrying the lantern.
        gamedata::CarryLantern();
        World->SetLight(true);
        World->GoRoom("DISK");
        start_ = SavedGame();
    }

    // A fresh entry with the light on, from the load/save room's copy of the world.
    void Enter(bool Light) {
        if (RoomID() != "DISK") World->GoRoom("DISK");
        LoadGame(start_);
        World->SetLight(Light);
        World->GoRoom(GetParam());
        ASSERT_EQ(RoomID(), GetParam());
        Ticks(1);
    }

    // In the dark only what the table allows is clickable and the view is what the room draws
    // in the dark; the light back on gives the room back as it was.
    // A creature that greets the light in a speech balloon (the owl's and the snail's cells)
    // shows it when the light comes on; the balloon is not part of the cell's picture.
    bool GreetsTheLight() const { return GetParam() == "OBBO63" || GetParam() == "WELK62"; }
    void LightOffAndOn(const std::string& State) {
        RoomShot lit = Shot();
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string at = State + ", pass " + std::to_string(pass);
            World->SetLight(false);
            CheckDark(at);
            World->SetLight(true);
            RoomShot back = Shot();
            if (GreetsTheLight()) {
                std::erase(back.Hot, "SPEECH");
                std::erase(lit.Hot, "SPEECH");
            } else {
                EXPECT_TRUE(back.State == lit.State)
                    << "saved state differs with the light back, " << at;
                ExpectWholeView("light back on, " + at);
            }
            EXPECT_EQ(back.Hot, lit.Hot) << "light back on, " << at;
        }
        // The room's animations run on in the dark (the slowest steps every 20 to 69 ticks)
        // and show nothing of the lit room.
        World->SetLight(false);
        Ticks(70);
        CheckDark(State + ", 70 ticks in the dark");
        World->SetLight(true);
        RoomShot back = Shot();
        std::erase(back.Hot, "SPEECH");
        std::erase(lit.Hot, "SPEECH");
        EXPECT_EQ(back.Hot, lit.Hot) << "light back on after 70 ticks in the dark, " << State;
        if (!GreetsTheLight()) ExpectWholeView("light back on after 70 ticks, " + State);
    }
    void CheckDark(const std::string& State) {
        const auto allowed = ClickableInTheDark().find(GetParam());
        for (const std::string& id : EnabledBoxes(*Current()))
            EXPECT_TRUE(allowed != ClickableInTheDark().end() && allowed->second.count(id))
                << id << " is clickable in the dark, " << State;
        EXPECT_FALSE(World->CanSee());
        ExpectWholeView("in the dark, " + State);
        const RoomShot dark = Shot();
        for (int slot = 0; slot <= 50; ++slot) {
            World->SoundFinished(slot);
            ASSERT_TRUE(Shot() == dark) << "end of sound " << slot << " in the dark, " << State;
        }
    }

    std::vector<uint8_t> start_;
};

TEST_P(DarkRoomSweep, TheLightOffShowsAndOffersOnlyTheDark) {
    Enter(false);
    CheckDark("entered in the dark");
    World->SetLight(true);
    RoomShot litLater = Shot();
    if (!GreetsTheLight()) ExpectWholeView("lit after a dark entry");
    std::erase(litLater.Hot, "SPEECH");
    Enter(true);
    RoomShot lit = Shot();
    std::erase(lit.Hot, "SPEECH");
    EXPECT_EQ(lit.Hot, litLater.Hot) << "lit after a dark entry against a lit entry";
    LightOffAndOn("on entry");
    // Each thing the room lets the player do with the light on, from a fresh entry.
    std::vector<std::string> boxes;
    for (TQemNode* n = Current()->HitBoxes.Head; n; n = n->Next)
        if (!dynamic_cast<TGoBox*>(n)) boxes.push_back(static_cast<THitBox*>(n)->ID);
    for (const std::string& id : boxes) {
        Enter(true);
        THitBox* box = Current()->FindHitBox(id);
        if (!box || box->Disabled) continue;
        ClickBox(id);
        Ticks(1);
        if (RoomID() != GetParam()) continue;
        LightOffAndOn("after " + id);
        if (HasFailure()) return;
    }
}

class DarkRoomList : public SeamWorldTest {};

TEST_F(DarkRoomList, NamesEveryRoomThatCanBeDark) {
    std::vector<std::string> dark;
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next)
        if (static_cast<TRoom*>(n)->HasFlag(6)) dark.push_back(static_cast<TRoom*>(n)->ID);
    EXPECT_EQ(dark, DarkRooms());
}

INSTANTIATE_TEST_SUITE_P(Rooms, DarkRoomSweep, ::testing::ValuesIn(DarkRooms()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace seams
