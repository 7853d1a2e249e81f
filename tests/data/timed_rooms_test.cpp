// Every timed sequence of the shipped world's rooms, walked tick by tick: a visit to the
// load/save room at any step (with a save and a load there, a save only for a sequence that a
// load restarts) leaves the sequence to end as it does without the visit, and every room's saved
// state comes back from the saved game byte for byte; at every state reached, the end of any
// sound changes nothing, and the room's state read back into the room is written out again byte
// for byte. Chance is seeded before every tick from the room's saved state at that moment, so
// that a room that follows chance takes the same way from the same state, with or without a
// visit.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "seam_fixture.h"
#include "timed_rooms.h"

namespace seams {
namespace {

class TimedRoomSweep : public SeamWorldTest, public ::testing::WithParamInterface<TimedSequence> {
  protected:
    // The sequence from its start: the world as it was before it, the way into the room, the
    // clicks that start it. VisitAt is the step (counted from 0) after which the player visits
    // the load/save room, -1 for none. Gives the steps: the ticks where the room changed.
    std::vector<int> Run(int VisitAt) {
        const TimedSequence& seq = GetParam();
        if (RoomID() != "DISK") World->GoRoom("DISK");
        LoadGame(start_);
        platform::SetRandSeed(20261216);
        World->GoRoom(seq.From);
        World->GoRoom(seq.Room);
        EXPECT_EQ(RoomID(), seq.Room);
        Ticks(1);
        for (const std::string& box : seq.Clicks) {
            if (RoomID() != seq.Room) break;
            ClickBox(box);
            Ticks(1);
        }
        if (seq.Start && RoomID() == seq.Room) seq.Start();
        // Step 0 is the start; every tick that changes the room's state or timers is a step.
        std::vector<int> steps;
        reached_.clear();
        states_.clear();
        bool visited = false;
        std::vector<uint8_t> last;
        std::vector<int32_t> lastTimers;
        std::string lastRoom;
        for (int tick = 0; tick <= seq.Ticks; ++tick) {
            if (tick > 0) {
                SeedFromState(last);  // the room's state after the last tick
                Ticks(1);
            }
            std::vector<uint8_t> now = SavedState(*Current());
            std::vector<int32_t> timers = PendingTimers(*Current());
            if (tick > 0 && now == last && timers == lastTimers && RoomID() == lastRoom) continue;
            last = std::move(now);
            lastTimers = std::move(timers);
            lastRoom = RoomID();
            if (VisitAt < 0) {
                SoundEndsChangeNothing(tick);
                if (::testing::Test::HasFailure()) return steps;
            }
            if (VisitAt < 0 || visited) reached_.insert(EnabledBoxes(*Current()));
            if (VisitAt < 0) states_.emplace(RoomID(), last);
            if (int(steps.size()) == VisitAt) {
                VisitWithSaveAndLoad();
                visited = true;
            }
            if (::testing::Test::HasFailure()) return steps;
            steps.push_back(tick);
        }
        return steps;
    }

    // Every state that the last run reached, read back into its room (which is not the current
    // one then) and written out again: the same bytes.
    void StatesComeBackByteForByte() {
        World->GoRoom("DISK");
        for (const auto& [id, state] : states_) {
            TRoom* room = World->FindRoom(id);
            ASSERT_NE(room, nullptr) << id;
            platform::MemoryStream stream(state);
            room->LoadState(stream);
            ASSERT_TRUE(SavedState(*room) == state)
                << id << " reads back a state of " << state.size() << " bytes otherwise";
        }
    }

    // The end of every sound slot, delivered as the main window does: the room's state, hot spots,
    // view and timers stay as they were.
    void SoundEndsChangeNothing(int Tick) {
        TRoom* room = Current();
        const RoomShot before = Shot();
        const std::vector<int32_t> timers = PendingTimers(*Current());
        for (int slot = 0; slot <= 50; ++slot) {
            World->SoundFinished(slot);
            ASSERT_EQ(Current(), room) << "end of sound " << slot << " at tick " << Tick;
            ASSERT_TRUE(Shot() == before) << "end of sound " << slot << " at tick " << Tick;
            ASSERT_EQ(PendingTimers(*Current()), timers) << "end of sound " << slot;
        }
    }

    // To the load/save room; a save and a load of the whole game there give back every room's
    // state byte for byte (a sequence that a load restarts is saved only); back to the room.
    void VisitWithSaveAndLoad() {
        const std::string room = RoomID();
        World->DiskButton();
        ASSERT_EQ(RoomID(), "DISK");
        Ticks(1);
        const std::vector<std::vector<uint8_t>> states = AllRoomStates();
        const std::vector<uint8_t> game = SavedGame();
        if (!GetParam().LoadRestartsIt) LoadGame(game);
        const std::vector<std::vector<uint8_t>> loaded = AllRoomStates();
        for (size_t i = 0; i < states.size(); ++i)
            ASSERT_TRUE(loaded[i] == states[i]) << "room " << i << " of the world after a save "
                                                << "and a load in " << room;
        SeedFromState(SavedState(*World->FindRoom(room)));
        World->DiskButton();
        ASSERT_EQ(RoomID(), room);
    }

    // The world before the sequence: the story state it needs, saved from the load/save room.
    void SetUp() override {
        SeamWorldTest::SetUp();
        PrepareStory(GetParam());
        World->GoRoom("DISK");
        ASSERT_EQ(RoomID(), "DISK");
        start_ = SavedGame();
    }

    std::vector<uint8_t> start_;
    // The sets of enabled hot spots of the last run (after its visit, when it had one).
    std::set<std::vector<std::string>> reached_;
    // The rooms and saved states that the last run without a visit reached.
    std::set<std::pair<std::string, std::vector<uint8_t>>> states_;
};

TEST_P(TimedRoomSweep, AVisitAtAnyStepLeavesTheSameEnd) {
    const TimedSequence& seq = GetParam();
    const std::vector<int> steps = Run(-1);
    ASSERT_FALSE(HasFailure());
    const std::string endRoom = RoomID();
    const RoomShot end = Shot();
    const std::set<std::vector<std::string>> reached = reached_;
    const auto states = states_;
    if (!seq.Endless) {
        EXPECT_EQ(PendingTimers(*Current()), std::vector<int32_t>{})
            << seq.Room << " has not come to its end in " << seq.Ticks << " ticks";
    }
    if (!seq.Random && !seq.Overlaps) ExpectWholeView("without a visit");
    StatesComeBackByteForByte();
    ASSERT_FALSE(HasFailure());
    // Long sequences are visited at forty steps spread over them.
    const size_t stride = steps.size() / 40 + 1;
    for (size_t k = 0; k < steps.size(); k += stride) {
        Run(int(k));
        const std::string at =
            "visit at step " + std::to_string(k) + " (tick " + std::to_string(steps[k]) + ")";
        ASSERT_FALSE(HasFailure()) << at;
        ASSERT_EQ(RoomID(), endRoom) << at;
        const RoomShot after = Shot();
        // An idle animation may stop at a passing picture (a balloon); one that rests may not.
        if (!seq.Random && !seq.Endless) ExpectWholeView(at);
        if (seq.Endless) {
            // After the visit the room offers only hot spots that it offers without one (an
            // idle animation may run on at another phase).
            for (const std::vector<std::string>& hot : reached_)
                EXPECT_TRUE(reached.count(hot))
                    << seq.Room << " offers hot spots after the visit that it never offers "
                    << "without one, " << at << ": " << ::testing::PrintToString(hot);
        } else if (!seq.LeavingEndsIt) {
            EXPECT_EQ(after.Hot, end.Hot) << at;
            EXPECT_TRUE(after.State == end.State) << "saved state differs, " << at;
            // The sky draws random stars on every redraw.
            if (!seq.Random) {
                EXPECT_TRUE(after.View == end.View) << "view differs, " << at;
            }
        }
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, TimedRoomSweep, ::testing::ValuesIn(TimedSequences()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace seams
