// The random-play sweep of saved games. From each game the story's play-through saved, seeded
// random play through the real window: clicks on the enabled hot spots of the room and on the
// pack's things (the tile puzzle opened from the pack among them), pauses of any length (half a
// minute and more), now and then another story game loaded through the load/save room. At random
// moments the game is saved through the load/save room as a player does; each game saved loads
// again in the game and saves as the same bytes, and loads into a fresh game from its title page,
// back in the room it was saved in. Not one may be refused.
//
// TLM_SWEEP_SEED sets the seed and TLM_SWEEP_SAVES the number of saves over all the shards; a
// failure names the seed, the shard, the steps since the story game was loaded and the reason the
// game's log gives for a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/form_tlm.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/save_game.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "platform/random.h"
#include "story_fixture.h"

#ifndef TLM_SWEEP_DEFAULT_SAVES
#define TLM_SWEEP_DEFAULT_SAVES 720
#endif

namespace {

// The sweep runs as this many tests, which ctest runs side by side.
constexpr int kShards = 8;

uint64_t FromEnvironment(const char* Name, uint64_t Default) {
    const char* value = std::getenv(Name);
    return value && *value ? std::strtoull(value, nullptr, 10) : Default;
}

class RandomPlaySweepTest : public e2e::StoryGameTest, public ::testing::WithParamInterface<int> {
  protected:
    // The game's clocks move one tick's length a tick, whatever real time passes: the sweep's
    // games tick as fast as the machine lets them.
    RandomPlaySweepTest() : tickMilliseconds_(e2e::GameDriver::TickMilliseconds) {
        e2e::GameDriver::TickMilliseconds = kSweepTickMilliseconds;
    }
    ~RandomPlaySweepTest() override { e2e::GameDriver::TickMilliseconds = tickMilliseconds_; }
    static constexpr int kSweepTickMilliseconds = 2;
    const int tickMilliseconds_;

    // A game saved on the way, to be loaded into a fresh game.
    struct TSaved {
        std::vector<uint8_t> Bytes;
        std::string Room;
        std::string Steps;
    };

    // The story's saves, in the order of their names.
    static std::vector<std::string> StoryGames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(TLM_STORY_SAVES))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    uint32_t Roll(uint32_t N) { return N ? uint32_t(rng_() % N) : 0; }

    // What a failure says: the seed, the shard and the steps since the story game was loaded.
    std::string Steps() const {
        std::string text = "seed " + std::to_string(seed_) + ", shard " +
                           std::to_string(GetParam()) + "; the steps since " + story_ + ":\n";
        for (size_t i = 0; i < steps_.size(); ++i)
            text += "  " + std::to_string(i + 1) + ". " + steps_[i] + "\n";
        return text;
    }
    void Did(const std::string& What) {
        steps_.push_back(What);
        ++stepCount_;
    }
    // The lines the game's log got since Since.
    std::string LoggedSince(size_t Since) const {
        std::string text;
        for (size_t i = Since; i < game->Logged.size(); ++i) text += game->Logged[i] + "\n";
        return text.empty() ? "nothing\n" : text;
    }
    // No message was shown by the last step; one that was is a failure, and is taken off.
    void NoMessage(size_t Logged) {
        if (game->Messages.empty()) return;
        ADD_FAILURE() << "the last step shows \"" << game->Messages.front() << "\"\nthe log says:\n"
                      << LoggedSince(Logged) << Steps();
        game->Messages.clear();
    }
    bool GameGoesOn() const {
        return World && game->Form && game->Form->tmrTick.Enabled() &&
               !World->HasFlag(wfQuitRequested);
    }
    // The part of R inside the view (empty when none), and a point of it at random.
    static TRect InView(const TRect& R) {
        return TRect{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, 512),
                     std::min(R.Bottom, 320)};
    }
    static bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
    TPoint PointIn(const TRect& R) {
        return TPoint{R.Left + int(Roll(uint32_t(R.Right - R.Left))),
                      R.Top + int(Roll(uint32_t(R.Bottom - R.Top)))};
    }

    // A click on an enabled hot spot of the room, at a point of it; anywhere in the view when
    // none is enabled. The quit boxes are left alone: the sweep does not end the game.
    void ClickInTheRoom(bool Anywhere) {
        std::vector<const THitBox*> boxes;
        for (TQemNode* n = World->CurrentRoom->HitBoxes.Head; n && !Anywhere; n = n->Next) {
            const auto* box = static_cast<const THitBox*>(n);
            const auto* script = dynamic_cast<const TScriptBox*>(box);
            if (box->Disabled || (script && (script->Script == 1 || script->Script == 2))) continue;
            if (!Empty(InView(box->Bounds))) boxes.push_back(box);
        }
        TPoint p = PointIn(TRect{0, 0, 512, 320});
        std::string what = "a click";
        if (!boxes.empty()) {
            const THitBox* box = boxes[Roll(uint32_t(boxes.size()))];
            p = PointIn(InView(box->Bounds));
            what += " on " + box->ID;
        }
        Did(what + " in " + game->RoomID() + " at (" + std::to_string(p.X) + ", " +
            std::to_string(p.Y) + ")");
        game->ClickView(p.X, p.Y);
    }
    // A click on a thing of the pack, at a point of it.
    void ClickInThePack() {
        game->Ticks(1);  // the pack laid out
        std::vector<const TInvThing*> things;
        for (TQemNode* n = World->Pack->Head; n; n = n->Next)
            if (const auto* thing = dynamic_cast<const TInvThing*>(n)) things.push_back(thing);
        if (things.empty()) return ClickInTheRoom(false);
        const TInvThing* thing = things[Roll(uint32_t(things.size()))];
        const int x = thing->Position.X + int(Roll(uint32_t(std::max(thing->ScaledWidth(), 1))));
        const int y = thing->Position.Y + int(Roll(uint32_t(std::max(thing->ScaledHeight(), 1))));
        Did("a click on " + thing->ID + " in the pack, in " + game->RoomID());
        game->ClickPack(x, y);
    }
    // A pause: mostly short, now and then half a minute or more.
    void Pause() {
        const uint32_t kind = Roll(20);
        const int ticks = kind < 12   ? 1 + int(Roll(20))
                          : kind < 17 ? 20 + int(Roll(130))
                                      : kSweepHalfMinute + int(Roll(kSweepHalfMinute));
        Did("a pause of " + std::to_string(ticks) + " ticks in " + game->RoomID());
        Later(ticks);
    }
    static constexpr int kSweepHalfMinute = 550;

    // Another of the story's games, loaded through the load/save room: the disk button, its
    // slot (yes, the game in progress may go), and Return into it.
    void LoadAnotherStoryGame() {
        if (World->IsBusy()) return;
        const std::string other = stories_[Roll(uint32_t(stories_.size()))];
        std::string slot;
        SaveGameFileName('2', slot);
        const std::filesystem::path file = std::filesystem::path(game->GameDir()) / slot;
        std::filesystem::copy_file(std::filesystem::path(TLM_STORY_SAVES) / other, file,
                                   std::filesystem::copy_options::overwrite_existing);
        Did("the story's game " + other + " loaded through the load/save room, from " +
            game->RoomID());
        ClickControl(*game->Form->btnDisk);
        if (game->RoomID() == "DISK") {
            game->Answers.push_back(platform::ModalResult::Yes);
            ClickDiskBox("2");
            game->Answers.clear();
            // The question whether the game in progress may go is no fault.
            std::erase_if(game->Messages, [](const std::string& M) {
                return M.rfind("Your current game has not been saved", 0) == 0;
            });
            ClickDiskBox("R");
        }
        std::filesystem::remove(file);
    }
    void ClickControl(platform::Control& Button) {
        const TPoint o = Button.FormOrigin();
        game->ClickWindow(QPoint(o.X + Button.Width() / 2, o.Y + Button.Height() / 2));
    }
    void ClickDiskBox(const std::string& ID) {
        const THitBox* box = World->CurrentRoom->FindHitBox(ID);
        if (!box || box->Disabled) {
            ADD_FAILURE() << "the load/save room's button " << ID << " cannot be pressed\n"
                          << Steps();
            return;
        }
        game->ClickView((box->Bounds.Left + box->Bounds.Right) / 2,
                        (box->Bounds.Top + box->Bounds.Bottom) / 2);
    }

    // The game saved through the load/save room, loaded and saved again there (SaveLoadSweep),
    // and kept for the fresh game. Not while the game is busy: the disk button does nothing then.
    void Save(e2e::SaveLoadSweep& Sweep, std::vector<TSaved>& Saved) {
        if (World->IsBusy()) return;
        const std::string room = game->RoomID();
        Did("saved in " + room + " through the load/save room");
        const ::testing::ScopedTrace trace(__FILE__, __LINE__, Steps());
        std::vector<uint8_t> bytes = Sweep.Visit(room, "at step " + std::to_string(steps_.size()));
        if (!bytes.empty()) Saved.push_back(TSaved{std::move(bytes), room, Steps()});
    }

    // Plays from the story's game Story until a few games are saved, and loads each into a
    // fresh game.
    void PlayFrom(const std::string& Story) {
        story_ = Story;
        steps_.clear();
        Tally();
        ASSERT_NO_FATAL_FAILURE(Restart());
        tallied_ = 0;
        platform::SetRandSeed(uint32_t(rng_()));
        const int failures = Failures();
        FromStory(Story);
        if (Failures() != failures) return;
        ++storyGames_;
        std::vector<TSaved> saved;
        {
            e2e::SaveLoadSweep sweep(*game);
            const uint32_t wanted = 1 + Roll(6);
            for (int step = 0; step < kMostSteps && saved.size() < wanted && GameGoesOn(); ++step) {
                const size_t logged = game->Logged.size();
                const uint32_t kind = Roll(100);
                if (kind < 60)
                    ClickInTheRoom(false);
                else if (kind < 64)
                    ClickInTheRoom(true);
                else if (kind < 79)
                    ClickInThePack();
                else if (kind < 97)
                    Pause();
                else
                    LoadAnotherStoryGame();
                NoMessage(logged);
                if (GameGoesOn() && Roll(10) == 0) Save(sweep, saved);
            }
        }
        Tally();
        for (const TSaved& save : saved) {
            LoadsInAFreshGame(save.Bytes, save.Room,
                              "the game saved in " + save.Room + "\n" + save.Steps);
            tallied_ = 0;
            Tally();
            ++saves_;
        }
    }
    // Counts the loads the game refused since the last count, by the lines of its log.
    void Tally() {
        if (!game) return;
        for (; tallied_ < game->Logged.size(); ++tallied_)
            refused_ += game->Logged[tallied_].rfind("Saved game not loaded", 0) == 0;
    }
    static constexpr int kMostSteps = 300;
    static int Failures() {
        return ::testing::UnitTest::GetInstance()
            ->current_test_info()
            ->result()
            ->total_part_count();
    }

    void Sweep() {
        seed_ = FromEnvironment("TLM_SWEEP_SEED", 1);
        const uint64_t total = FromEnvironment("TLM_SWEEP_SAVES", TLM_SWEEP_DEFAULT_SAVES);
        const int shard = GetParam();
        const uint64_t wanted = total / kShards + (uint64_t(shard) < total % kShards ? 1 : 0);
        std::seed_seq seeds{uint32_t(seed_), uint32_t(seed_ >> 32), uint32_t(shard)};
        rng_.seed(seeds);
        stories_ = StoryGames();
        ASSERT_FALSE(stories_.empty()) << TLM_STORY_SAVES << ": ctest's e2e.story_saves writes it";
        // The shards take the story's games in turns, so that each is played from. A game that
        // ends before it is saved gives none; a story game that does not load gives none either,
        // and after too many of those the sweep stops.
        for (size_t round = 0; uint64_t(saves_) < wanted && round < 4 * wanted + 8; ++round)
            PlayFrom(stories_[(size_t(shard) + kShards * round) % stories_.size()]);
        std::printf(
            "RandomPlay seed %llu shard %d: %d story games, %d steps, %d saves, %d refused\n",
            static_cast<unsigned long long>(seed_), shard, storyGames_, stepCount_, saves_,
            refused_);
    }

    uint64_t seed_ = 0;
    std::mt19937_64 rng_;
    std::vector<std::string> stories_;
    std::string story_;
    std::vector<std::string> steps_;
    int storyGames_ = 0;
    int stepCount_ = 0;
    int saves_ = 0;
    int refused_ = 0;
    size_t tallied_ = 0;
};

TEST_P(RandomPlaySweepTest, NoGameSavedInPlayIsRefused) {
    Sweep();
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomPlaySweepTest, ::testing::Range(0, kShards));

}  // namespace
