// The shipped world is whole: every room, hot spot and frame set that the world's and the rooms'
// code looks up is there. A world script or a saved game that lacks one is refused whole when it
// is read, not when play reaches the gap.
#include "engine/world_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "engine/hit_box.h"
#include "engine/room.h"
#include "engine/world.h"
#include "engine/world_script.h"
#include "game_data.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "story_engine_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Fixture over the story engine's world. Refusal rebuilds that world from edited script lines, and
// SavedWith makes saved games that the tests feed back to LoadGame.
class WorldCheckTest : public gamedata::StoryEngineTest {
  protected:
    // The message that refuses the world of these script lines; empty when it loads.
    std::string Refusal(const Lines& Script) {
        // Every call writes into the same folder. Any init.dat already there is removed, and
        // init.txt is written again from scratch.
        const std::string folder = dir + "edited/";
        std::filesystem::create_directories(folder);
        std::filesystem::remove(folder + "init.dat");
        std::ofstream out(folder + "init.txt", std::ios::binary);
        // Each script line is written with a CR LF ending.
        for (const std::string& line : Script) out << line << "\r\n";
        out.close();
        // The old world is destroyed before a new one is built on the same panel, so every call
        // starts from a world that has not been initialised.
        world.reset();
        world = std::make_unique<TWorld>(panel.get());
        // DataDir must point at the edited folder before Initialize runs, or the script would be
        // read from elsewhere.
        DataDir = folder;
        // Only AdvException is turned into the returned message. Any other exception escapes and
        // fails the test.
        try {
            world->Initialize();
        } catch (const AdvException& e) {
            return e.Message();
        }
        return "";
    }
    static Lines Shipped() { return gamedata::DatLines(gamedata::GamePath("dat/init.dat")); }
    // The shipped lines with the first line equal to Line after the line Room replaced by With
    // (none: dropped).
    static Lines Edited(const std::string& Room, const std::string& Line,
                        const std::vector<std::string>& With) {
        Lines lines = Shipped();
        // The search for Line starts at Room's line, so a matching line in an earlier room is
        // never taken. For example, "HINT -6" is matched only at or after "ROOM LIVINGROOM2 A
        // Strange House". Line may be the room line itself.
        auto at = std::find(std::find(lines.begin(), lines.end(), Room), lines.end(), Line);
        // A line that is not found fails the expectation, and the shipped lines come back
        // unchanged.
        EXPECT_NE(at, lines.end()) << Line;
        if (at == lines.end()) return lines;
        // erase returns the position after the removed line, so inserting there puts With exactly
        // where Line was. An empty With just drops the line.
        at = lines.erase(at);
        lines.insert(at, With.begin(), With.end());
        return lines;
    }

    Bytes Saved() {
        platform::MemoryStream stream;
        world->SaveGame(stream);
        return stream.Bytes();
    }
    // A saved game of the world as a change leaves it; the world is put back as it was.
    Bytes SavedWith(const std::function<void()>& Change) {
        // The world is saved, changed, then saved again. Loading the first save puts it back, and
        // that step depends on LoadGame accepting the world's own save.
        const Bytes before = Saved();
        Change();
        const Bytes changed = Saved();
        platform::MemoryStream back(before);
        EXPECT_TRUE(world->LoadGame(back));
        return changed;
    }
};

TEST_F(WorldCheckTest, TheShippedWorldIsWhole) {
    // CheckWorld lists the faults it finds, and none are expected for the shipped world. An empty
    // Refusal means Initialize threw no AdvException.
    EXPECT_EQ(CheckWorld(*world), std::vector<std::string>{});
    EXPECT_EQ(Refusal(Shipped()), "");
}

TEST_F(WorldCheckTest, AWorldScriptThatLacksWhatTheCodeLooksUpIsRefused) {
    const struct {
        const char* What;
        Lines Script;
        std::string Fault;
    } cases[] = {
        {"the fair without its bell",
         Edited("FAIRROOM FAIR The Fair at Fairtown", "ROOMSCRIPTBOX BELL 312 104 30 56 TAKE TAKE",
                {}),
         "Room \"FAIR\": no hot spot \"BELL\""},
        {"the fair as a plain room, which the coupon cannot be used in",
         Edited("FAIRROOM FAIR The Fair at Fairtown", "FAIRROOM FAIR The Fair at Fairtown",
                {"ROOM FAIR The Fair at Fairtown"}),
         "the room \"FAIR\" is not of the kind the code reads"},
        {"the strange house with a picture the archive lacks",
         Edited("ROOM LIVINGROOM2 A Strange House", "PIC livroom2", {"PIC livroomZ"}),
         "Room \"LIVINGROOM2\": the picture \"livroomZ\", which names no picture"},
        {"a hint with no text", Edited("ROOM LIVINGROOM2 A Strange House", "HINT -6", {"HINT 99"}),
         "Room \"LIVINGROOM2\": the hint 99 has no text"},
        {"the cabin without Santa's balloon",
         Edited("CABINROOM HOME Santa's Cabin", "ROOMSCRIPTBOX SPEECH 0 0 10 10 SPEECH SAY", {}),
         "Room \"HOME\": no hot spot \"SPEECH\""},
        {"the cabin with two balloons",
         Edited("CABINROOM HOME Santa's Cabin", "ROOMSCRIPTBOX SPEECH 0 0 10 10 SPEECH SAY",
                {"ROOMSCRIPTBOX SPEECH 0 0 10 10 SPEECH SAY",
                 "ROOMSCRIPTBOX SPEECH 0 0 10 10 SPEECH SAY"}),
         "Room \"HOME\": two hot spots are called \"SPEECH\""},
        {"a platform to nowhere",
         Edited("PLATFORMROOM FAIR_PFM Fairtown: Platform", "CUSTOM 1 MAIN_PFM_W",
                {"CUSTOM 1 NOWHERE"}),
         "Room \"FAIR_PFM\": the train's destination is \"NOWHERE\", which names no room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string refusal = Refusal(c.Script);
        // The test only checks that the refusal contains Fault, so a message may carry more text
        // around it.
        EXPECT_NE(refusal.find(c.Fault), std::string::npos) << refusal;
    }
}

TEST_F(WorldCheckTest, AWorldScriptCutShortIsRefused) {
    const Lines whole = Shipped();
    for (size_t quarter = 1; quarter <= 3; ++quarter) {
        const Lines cut(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * quarter / 4));
        EXPECT_NE(Refusal(cut), "") << "cut after line " << cut.size();
    }
    // Cut before its last room, and before the last lines of that room.
    size_t lastRoom = whole.size();
    while (lastRoom > 0 && whole[lastRoom - 1].find("ROOM ") == std::string::npos) --lastRoom;
    // lastRoom counts the lines up to and including the last line holding "ROOM ". Ending at
    // lastRoom - 1 drops that room's header. Ending at lastRoom + 1 keeps the header and one line
    // after it.
    for (size_t end : {lastRoom - 1, lastRoom + 1})
        EXPECT_NE(Refusal(Lines(whole.begin(), whole.begin() + std::ptrdiff_t(end))), "")
            << "cut after line " << end;
}

TEST_F(WorldCheckTest, ASavedGameThatLacksWhatTheCodeLooksUpFailsTheLoad) {
    world->GoRoom("DISK");
    const struct {
        const char* What;
        std::function<void()> Change;
    } cases[] = {
        {"a train bound for no room", [&] { world->TrainDestination = "NOWHERE"; }},
        {"the fair without its bell",
         [&] {
             // The bell is unlinked from the fair's list first, so the list holds no pointer to
             // it. The temporary unique_ptr then deletes it at the end of that statement.
             THitBoxList& boxes = world->FindRoom("FAIR")->HitBoxes;
             THitBox* bell = boxes.GetBox("BELL");
             boxes.Unlink(bell);
             std::unique_ptr<THitBox>{bell};
         }},
        {"the sack found and not in the pack", [&] { world->SetFlag(wfSackFound); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The bad save is made and the world restored. Only then is before taken, so the check
        // compares against the restored world.
        const Bytes bad = SavedWith(c.Change);
        const Bytes before = Saved();
        platform::MemoryStream stream(bad);
        EXPECT_THROW(world->LoadGame(stream), platform::StreamException);
        // A load that fails must leave no partial change: the world has to save to the same bytes
        // as before the load.
        EXPECT_EQ(Saved(), before) << "the game did not stay as it was";
    }
    // Once every case has been tried, the world must still pass CheckWorld.
    EXPECT_EQ(CheckWorld(*world), std::vector<std::string>{});
}

}  // namespace
