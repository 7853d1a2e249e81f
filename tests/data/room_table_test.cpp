// The shipped world's rooms as a class: every room that runs timed steps is in the table of
// timed sequences, and every room lets the end of every sound pass.
#include <set>
#include <string>
#include <vector>

#include "engine/disk_ops_room.h"
#include "seam_fixture.h"
#include "timed_rooms.h"

namespace seams {
namespace {

class TimedRoomTable : public SeamWorldTest {
  protected:
    // Whether a room runs timed steps: it has frame sets, or timers run once it is entered or
    // once one of its hot spots is clicked (each click on a fresh entry into the world Start).
    bool RunsTimedSteps(TRoom& Room, const std::vector<uint8_t>& Start) {
        if (Room.FrameSets.Head) return true;
        std::vector<std::string> boxes;
        for (TQemNode* n = Room.HitBoxes.Head; n; n = n->Next)
            boxes.push_back(static_cast<THitBox*>(n)->ID);
        for (size_t i = 0; i <= boxes.size(); ++i) {
            World->GoRoom("DISK");
            LoadGame(Start);
            World->GoRoom(Room.ID);
            Ticks(2);
            if (i < boxes.size()) {
                THitBox* box = Room.FindHitBox(boxes[i]);
                if (!box || box->Disabled) continue;
                ClickBox(box->ID);
                Ticks(1);
            }
            if (Current() == &Room && Room.Timers.Head) return true;
        }
        return false;
    }
};

TEST_F(TimedRoomTable, HoldsEveryRoomThatRunsTimedSteps) {
    std::set<std::string> listed;
    for (const TimedSequence& seq : TimedSequences()) listed.insert(seq.Room);
    World->GoRoom("DISK");
    const std::vector<uint8_t> start = SavedGame();
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
        auto* room = static_cast<TRoom*>(n);
        if (dynamic_cast<TDiskOpsRoom*>(room) || listed.count(room->ID)) continue;
        EXPECT_FALSE(RunsTimedSteps(*room, start))
            << room->ID << " runs timed steps but is not in the table of timed sequences";
    }
}

class EveryRoom : public SeamWorldTest {};

TEST_F(EveryRoom, LetsTheEndOfEverySoundPass) {
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
        auto* room = static_cast<TRoom*>(n);
        World->GoRoom(room->ID);
        Ticks(1);
        if (Current() != room) continue;  // a room that sends the player on at once
        const RoomShot before = Shot();
        const std::vector<int32_t> timers = PendingTimers(*room);
        const size_t asked = Messages().size();
        for (int slot = 0; slot <= 50; ++slot) {
            World->SoundFinished(slot);
            ASSERT_EQ(Current(), room) << "end of sound " << slot;
            ASSERT_EQ(Messages().size(), asked)
                << room->ID << " asked or told, end of sound " << slot << ": " << Messages().back();
            ASSERT_TRUE(Shot() == before) << room->ID << ", end of sound " << slot;
            ASSERT_EQ(PendingTimers(*room), timers) << room->ID << ", end of sound " << slot;
        }
    }
}

}  // namespace
}  // namespace seams
