// Damaged and edited saved games of the story's world: real saved games, with bytes flipped,
// class ids replaced and the file cut short, either load or fail with the load's error, and a
// failed load leaves the world's saved state byte for byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/items.h"
#include "core/recreate.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/save_game.h"
#include "engine/world.h"
#include "game_data.h"
#include "media/xb7_image.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "story_engine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SavedGameDamageTest : public gamedata::StoryEngineTest {
  protected:
    // The whole saved game of the world as it is, written from the load/save room.
    Bytes SavedFile() {
        platform::MemoryStream stream;
        world->SaveGame(stream);
        return stream.Bytes();
    }
    // The same without its header, whose thumbnail shows what the view showed last.
    Bytes Saved() {
        platform::MemoryStream stream(SavedFile());
        std::unique_ptr<TXB7Image> thumbnail;
        EXPECT_TRUE(CheckSaveHeader(world->FindRoom("DISK"), stream, false, thumbnail));
        const Bytes& bytes = stream.Bytes();
        return Bytes(bytes.begin() + std::ptrdiff_t(stream.Position()), bytes.end());
    }

    // A game played a while: every room entered once (from the title page on), a few things
    // carried and money in the pack, then the load/save room opened from the tunnels.
    void PlayAWhile() {
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node)) {
            const std::string id = static_cast<TRoom*>(node)->ID;
            if (id == "DISK") continue;
            world->GoRoom(id);
            world->Tick(1);
        }
        (new TLantern("", "LANTERN", "lantern", TRect{0, 0, 26, 46}))->Click();
        (new TKey("", "KEY", "key", TRect{0, 0, 47, 12}))->Click();
        (new TSantaSack("", "SANTASACK", "sack_i", TRect{0, 0, 60, 67}))->Click();
        (new TCheese("", "CHEESE", "chsbal1", TRect{0, 0, 21, 22}))->Click();
        world->Pack->SetDucats(12);
        world->GoRoom("T48");
        world->Tick(1);
    }

    // Loads Damaged into the world whose saved game is GoodFile and its game Good. A load either
    // succeeds, and the game it loaded saves and loads again, or it fails with the load's error
    // and changes nothing.
    void LoadDamaged(const Bytes& GoodFile, const Bytes& Good, const Bytes& Damaged) {
        platform::MemoryStream input(Damaged);
        bool loaded = false;
        try {
            loaded = world->LoadGame(input);
        } catch (const platform::StreamException&) {
            ASSERT_EQ(Saved(), Good) << "a failed load changed the game";
            return;
        }
        if (!loaded) {
            ASSERT_EQ(Saved(), Good) << "a refused header changed the game";
            return;
        }
        // The player goes back into the loaded game and returns to the load/save room.
        world->GoBack();
        world->Tick(2);
        world->GoRoom("DISK");
        world->Tick(1);
        const Bytes again = Saved();
        platform::MemoryStream reload(SavedFile());
        ASSERT_TRUE(world->LoadGame(reload));
        ASSERT_EQ(Saved(), again);
        // Back to the good game; a room keeps a flag bit 0 that a file set, so the flags are
        // put back by hand.
        platform::MemoryStream back(GoodFile);
        ASSERT_TRUE(world->LoadGame(back));
        auto flags = goodFlags.begin();
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node))
            static_cast<TRoom*>(node)->Flags = *flags++;
        ASSERT_EQ(Saved(), Good);
    }

    // The offsets of the class-id bytes of the hot spots and things of every room and of the
    // pack: each such node is its id byte, then its name as a short string.
    std::vector<size_t> ClassIDOffsets(const Bytes& Game) {
        std::vector<size_t> offsets;
        auto collect = [&](const THitBoxList& List) {
            for (TQemNode* node = List.Next(nullptr); node; node = List.Next(node)) {
                const auto& box = static_cast<const THitBox&>(*node);
                Bytes pattern = {box.Kind, uint8_t(box.ID.size())};
                pattern.insert(pattern.end(), box.ID.begin(), box.ID.end());
                auto at = std::search(Game.begin(), Game.end(), pattern.begin(), pattern.end());
                if (at != Game.end()) offsets.push_back(size_t(at - Game.begin()));
            }
        };
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node))
            collect(static_cast<TRoom*>(node)->HitBoxes);
        collect(*world->Pack);
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        return offsets;
    }

    // Loads the game saved by the story's play-through at one of its steps.
    void LoadPlayedGame(const std::string& Name) {
        world->GoRoom("DISK");
        world->Tick(1);
        platform::MemoryStream saved(
            gamedata::ReadBytes(gamedata::SourcePath("fuzz/savegame/corpus/" + Name)));
        ASSERT_TRUE(world->LoadGame(saved)) << Name;
        world->ClearFlag(wfBusy);
        world->ClearFlag(wfDiskBusy);
    }

    // Flips, class-id replacements and cuts of the saved game of the world as it is now, within
    // a budget of loads that keeps the sweep quick.
    void SweepDamage(int Loads) {
        world->GoRoom("DISK");
        world->Tick(1);
        const Bytes good = SavedFile();
        const Bytes state = Saved();
        ASSERT_GT(good.size(), 1000u);
        goodFlags.clear();
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node))
            goodFlags.push_back(static_cast<TRoom*>(node)->Flags);

        const size_t stride = std::max<size_t>(1, good.size() / size_t(Loads / 3));
        for (size_t at = 0; at < good.size(); at += stride) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " flipped");
            Bytes damaged = good;
            damaged[at] ^= 0xFF;
            LoadDamaged(good, state, damaged);
            if (HasFatalFailure()) return;
        }
        for (size_t cut = 0; cut < good.size(); cut += stride) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut);
            LoadDamaged(good, state, Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)));
            if (HasFatalFailure()) return;
        }
        const uint8_t others[] = {cidQemNode,  cidIDNode,        cidHitBox,    cidGoBox,
                                  cidThing,    cidInvThing,      cidSantaSack, cidPuzzle,
                                  cidFrameSet, cidRoomStackNode, cidBook,      cidLastClassID + 1};
        const std::vector<size_t> ids = ClassIDOffsets(good);
        ASSERT_GT(ids.size(), 100u);
        const size_t step = std::max<size_t>(1, ids.size() * std::size(others) / size_t(Loads / 3));
        for (size_t n = 0; n < ids.size() * std::size(others); n += step) {
            const size_t at = ids[n / std::size(others)];
            const uint8_t id = others[n % std::size(others)];
            if (good[at] == id) continue;
            SCOPED_TRACE(testing::Message() << "class id " << int(good[at]) << " at " << at
                                            << " replaced by " << int(id));
            Bytes damaged = good;
            damaged[at] = id;
            LoadDamaged(good, state, damaged);
            if (HasFatalFailure()) return;
        }
    }

    std::vector<uint16_t> goodFlags;  // the rooms' flags of the game being damaged
};

TEST_F(SavedGameDamageTest, ANewGameDamagedAnyWayLoadsOrChangesNothing) {
    SweepDamage(1000);
}

TEST_F(SavedGameDamageTest, AGamePlayedThroughEveryRoomDamagedAnyWayLoadsOrChangesNothing) {
    PlayAWhile();
    SweepDamage(1000);
}

TEST_F(SavedGameDamageTest, GamesSavedAlongTheStoryDamagedAnyWayLoadOrChangeNothing) {
    for (const char* name : {"story_den_sack", "story_ratmaze", "story_end"}) {
        SCOPED_TRACE(name);
        LoadPlayedGame(name);
        if (HasFatalFailure()) return;
        SweepDamage(450);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
