// A game loaded in the middle of a room's timed sequence is the loaded game: for every timed
// sequence of the shipped world's rooms, games saved in the room before the sequence began and
// after its end are loaded from the load/save room at the sequence's start, in its middle and
// after its end, and the room then shows, offers and holds tick by tick, with the sequence started
// again, what the same game loaded into a game just started does. Chance is seeded before every
// tick from the room's saved state, as the timed sweep seeds it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "seam_fixture.h"
#include "timed_rooms.h"

namespace seams {
namespace {

constexpr uint32_t kSeed = 20261218;

// The room at one tick: which it is, its saved state, its enabled hot spots, and the view's
// picture as a hash.
struct Moment {
    std::string Room;
    std::vector<uint8_t> State;
    std::vector<std::string> Hot;
    uint64_t View = 0;
};

class LoadedTimedRoomTest : public SeamWorldTest,
                            public ::testing::WithParamInterface<TimedSequence> {
  protected:
    void SetUp() override {
        SeamWorldTest::SetUp();
        PrepareStory(GetParam());
        World->GoRoom("DISK");
        start_ = SavedGame();
    }

    // Into the sequence's room from the world before it, as the timed sweep enters it.
    void EnterRoom() {
        const TimedSequence& seq = GetParam();
        if (RoomID() != "DISK") World->GoRoom("DISK");
        LoadGame(start_);
        platform::SetRandSeed(kSeed);
        World->GoRoom(seq.From);
        World->GoRoom(seq.Room);
        ASSERT_EQ(RoomID(), seq.Room);
        Ticks(1);
    }
    // The clicks one tick apart and what else starts the sequence, while the room is shown.
    void StartSequence() {
        const TimedSequence& seq = GetParam();
        for (const std::string& box : seq.Clicks) {
            if (RoomID() != seq.Room) return;
            ClickBox(box);
            Ticks(1);
        }
        if (seq.Start && RoomID() == seq.Room) seq.Start();
    }
    // One tick, chance seeded from the room's state.
    void Tick() {
        SeedFromState(SavedState(*Current()));
        Ticks(1);
    }
    Moment Now() {
        uint64_t view = 14695981039346656037ull;
        for (uint8_t b : ViewPicture()) view = (view ^ b) * 1099511628211ull;
        return Moment{RoomID(), SavedState(*Current()), EnabledBoxes(*Current()), view};
    }

    // The game as the load/save room saves it, visited from the room shown.
    std::vector<uint8_t> SaveHere() {
        World->DiskButton();
        EXPECT_EQ(RoomID(), "DISK");
        Ticks(1);
        std::vector<uint8_t> game = SavedGame();
        World->DiskButton();
        return game;
    }
    // To the load/save room, Game loaded there, and back into it.
    void LoadHere(const std::vector<uint8_t>& Game) {
        World->DiskButton();
        ASSERT_EQ(RoomID(), "DISK");
        Ticks(1);
        platform::SetRandSeed(kSeed);
        LoadGame(Game);
        World->DiskButton();
    }
    // After a load: the sequence started again where the room is shown, and watched.
    std::vector<Moment> Watch() {
        std::vector<Moment> moments;
        Tick();
        StartSequence();
        for (int tick = 0; tick <= GetParam().Ticks; ++tick) {
            if (tick > 0) Tick();
            moments.push_back(Now());
        }
        return moments;
    }

    // The game started again: a new main window on the shipped world, on a new back end (a
    // copy of the game that has ended claims no name any more).
    void StartAfresh() {
        form.reset();
        backend = &platform::headless::Install();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(World);
        WaveMan->SetEnabled(true);
        MidiPlayer->SetEnabled(true);
    }

    std::vector<uint8_t> start_;
};

TEST_P(LoadedTimedRoomTest, ALoadAtAnyPointOfTheSequenceGivesTheLoadedGame) {
    const TimedSequence& seq = GetParam();
    // Games saved in the room before the sequence and after its end, and the ticks at which the
    // sequence changes the room, once through.
    ASSERT_NO_FATAL_FAILURE(EnterRoom());
    const std::vector<uint8_t> before = SaveHere();
    StartSequence();
    std::vector<int> steps = {0};
    std::vector<uint8_t> last = SavedState(*Current());
    for (int tick = 1; tick <= seq.Ticks; ++tick) {
        Tick();
        std::vector<uint8_t> now = SavedState(*Current());
        if (now != last) steps.push_back(tick);
        last = std::move(now);
    }
    const std::vector<uint8_t> after = SaveHere();
    int taken = 0;
    for (const auto* game : {&before, &after}) {
        const std::string which =
            game == &before ? "the game saved before the sequence" : "the game saved after its end";
        // Loaded into a game just started. The table's way into a room may be one that play
        // does not take: a game saved there that the world refuses is left out.
        ASSERT_NO_FATAL_FAILURE(StartAfresh());
        World->DiskButton();
        Ticks(1);
        platform::SetRandSeed(kSeed);
        try {
            platform::MemoryStream stream(*game);
            ASSERT_TRUE(World->LoadGame(stream));
        } catch (const platform::StreamException&) {
            continue;
        }
        ++taken;
        World->DiskButton();
        const std::vector<Moment> fresh = Watch();
        // Loaded at the sequence's start, in its middle and after its end.
        for (const int at : {0, steps[steps.size() / 2], seq.Ticks + 1}) {
            ASSERT_NO_FATAL_FAILURE(EnterRoom());
            StartSequence();
            for (int tick = 1; tick <= at; ++tick) Tick();
            ASSERT_NO_FATAL_FAILURE(LoadHere(*game));
            const std::vector<Moment> loaded = Watch();
            ASSERT_EQ(loaded.size(), fresh.size());
            for (size_t i = 0; i < fresh.size(); ++i) {
                const std::string where = which + ", tick " + std::to_string(i) +
                                          " after a load at tick " + std::to_string(at) +
                                          " of the sequence";
                EXPECT_EQ(loaded[i].Room, fresh[i].Room) << where;
                EXPECT_EQ(loaded[i].Hot, fresh[i].Hot) << where;
                EXPECT_TRUE(loaded[i].State == fresh[i].State) << "saved state differs, " << where;
                EXPECT_EQ(loaded[i].View, fresh[i].View) << "view differs, " << where;
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(taken, 0) << "no game saved in " << seq.Room << " loads";
}

INSTANTIATE_TEST_SUITE_P(Rooms, LoadedTimedRoomTest, ::testing::ValuesIn(TimedSequences()),
                         [](const ::testing::TestParamInfo<TimedSequence>& Info) {
                             return std::string(Info.param.Name);
                         });

}  // namespace
}  // namespace seams
