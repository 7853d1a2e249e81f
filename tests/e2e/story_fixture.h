// The fixture of the story's end-to-end walks: the real game started on the shipped world script,
// and the helpers every area's walk plays it with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/quiz_forest/quiz_room.h"
#include "content/underground/tunnel_room.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/save_game.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "game_driver.h"
#include "save_load_sweep.h"

namespace e2e {

class StoryGameTest : public ::testing::Test {
  protected:
    // The running test's name, which names the driver's private folder.
    static std::string TestName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // The middle of a rectangle.
    static TPoint Centre(const TRect& R) {
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }

    // Starts the game on the story's world; the start-up must show no message.
    void SetUp() override {
        game = std::make_unique<GameDriver>(TestName(), GameDriver::Script::Story);
        ASSERT_TRUE(game->Start());
        ASSERT_TRUE(game->Messages.empty()) << game->Messages.front();
    }
    // Closes the game and removes the run's folder.
    void TearDown() override {
        sweep.reset();
        game.reset();
    }

    // Enters a room straight away, as if the player had walked there.
    void GoTo(const std::string& ID) {
        World->GoRoom(ID);
        game->Ticks(2);
        ASSERT_EQ(game->RoomID(), ID);
    }
    // The current room's hot spot ID (a failure, and null, when the room has none).
    THitBox* Box(const std::string& ID) {
        THitBox* box = World->CurrentRoom->FindHitBox(ID);
        EXPECT_NE(box, nullptr) << ID << " in " << game->RoomID();
        return box;
    }
    // Whether the current room's hot spot ID is there and enabled.
    bool Enabled(const std::string& ID) {
        THitBox* box = Box(ID);
        return box && !box->Disabled;
    }
    // Clicks the middle of the current room's hot spot ID, which must be there and enabled.
    void ClickBox(const std::string& ID) {
        THitBox* box = World->CurrentRoom->FindHitBox(ID);
        ASSERT_NE(box, nullptr) << ID << " in " << game->RoomID();
        ASSERT_FALSE(box->Disabled) << ID << " in " << game->RoomID();
        const TPoint p = Centre(box->Bounds);
        game->ClickView(p.X, p.Y);
        Stepped(SaveLoadSweep::Click, "a click on " + ID);
    }
    // Takes the current room's enabled go box that leads to To.
    void GoVia(const std::string& To) {
        for (TQemNode* n = World->CurrentRoom->HitBoxes.Head; n; n = n->Next) {
            auto* go = dynamic_cast<TGoBox*>(n);
            std::string target;
            if (go && !go->Disabled) go->GetTarget(target);
            if (target == To) {
                Walk(go->ID, To);
                return;
            }
        }
        FAIL() << "no way from " << game->RoomID() << " to " << To;
    }
    void GoVia(const std::vector<std::string>& Rooms) {
        for (const std::string& r : Rooms) {
            GoVia(r);
            if (HasFatalFailure()) return;
        }
    }
    // Clicks a go box and checks where it led, with no message shown on the way.
    void Walk(const std::string& Box, const std::string& To) {
        ClickBox(Box);
        ASSERT_EQ(game->RoomID(), To) << "through " << Box;
        ASSERT_TRUE(game->Messages.empty()) << game->Messages.front();
    }
    // Clicks the middle of a carried thing in the pack, after a tick that lays the pack out.
    void ClickInPack(const std::string& ID) {
        auto* thing = dynamic_cast<TInvThing*>(World->Pack->Find(ID));
        ASSERT_NE(thing, nullptr) << ID;
        game->Ticks(1);
        game->ClickPack(thing->Position.X + thing->ScaledWidth() / 2,
                        thing->Position.Y + thing->ScaledHeight() / 2);
        Stepped(SaveLoadSweep::Click, "a click on " + ID + " in the pack");
    }
    // Gives an item into the pack as the room that makes it would; the item in the pack, or null.
    template <class T>
    T* Give(const std::string& ID, const std::string& Pic, const TRect& Rect) {
        auto item = std::make_unique<T>("", ID, Pic, Rect);
        item.release()->Click();
        game->Ticks(2);
        auto* inPack = dynamic_cast<T*>(World->Pack->Find(ID));
        EXPECT_NE(inPack, nullptr) << ID;
        return inPack;
    }
    // Lets Ticks ticks pass as while the player waits, without waiting for them: each has its own
    // tick of the world, which fires the room's timers that fell due, and every clock of the game
    // moves with them (GameDriver::Pass).
    void Later(int Ticks) {
        game->Pass(Ticks);
        Stepped(SaveLoadSweep::Time, std::to_string(Ticks) + " ticks later");
    }
    // Lets the game run until Done holds, at most Limit ticks; whether it came to hold.
    bool WaitFor(const std::function<bool()>& Done, int Limit) {
        for (int waited = 0; waited < Limit; waited += 2) {
            if (Done()) return true;
            game->Ticks(2);
            Stepped(SaveLoadSweep::Time, "a wait of " + std::to_string(waited + 2) + " ticks");
        }
        return Done();
    }
    // What the message area says now (empty while it is hidden).
    std::string Said() const { return World->MessageVisible ? World->MessageText : ""; }
    // Whether the view shows the colour of palette index Index at (X, Y).
    bool ViewShows(int X, int Y, uint8_t Index) {
        const QImage image = game->Grab();
        return game->ViewPixel(image, X, Y) == game->PaletteColor(Index);
    }
    // How many pixels of the view's rectangle R differ between two pictures of the window.
    int Changed(const QImage& Before, const QImage& After, const TRect& R) {
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += game->ViewPixel(Before, x, y) != game->ViewPixel(After, x, y);
        return n;
    }
    // How many pixels of the middle of the puzzle item's picture in the pack (80 x 80 inside its
    // frame) differ between two pictures of the window.
    int PuzzlePixelsChanged(const QImage& Before, const QImage& After, const TThing& Puzzle) {
        int changed = 0;
        for (int y = 8; y < 88; ++y)
            for (int x = 8; x < 88; ++x)
                changed += game->PackPixel(Before, Puzzle.Position.X + x, Puzzle.Position.Y + y) !=
                           game->PackPixel(After, Puzzle.Position.X + x, Puzzle.Position.Y + y);
        return changed;
    }
    // Saves what the window shows as Name.png in the folder TLM_E2E_SHOTS names, and the game
    // as Name in the folder TLM_E2E_SAVES names, when they are set: the story's saves that the
    // walks of the help start from (FromStory), and the saved-game fuzz corpus.
    void Shot(const std::string& Name) {
        game->SaveView(Name);
        if (const char* dir = std::getenv("TLM_E2E_SAVES")) {
            std::filesystem::create_directories(dir);
            SaveCopy(std::filesystem::path(dir) / Name);
        }
    }
    // Goes on from the game that the story's play-through saved at Shot(Name), loaded from the
    // title page as a player loads one: the disk button, the slot, and Return into the game where
    // it was saved.
    void FromStory(const std::string& Name) {
        const std::filesystem::path save = std::filesystem::path(TLM_STORY_SAVES) / Name;
        ASSERT_TRUE(std::filesystem::is_regular_file(save))
            << save << " is missing: ctest's e2e.story_saves writes it";
        FromTitle(save, Name);
    }
    // The same for the saved game Save (Name in what a failure says).
    void FromTitle(const std::filesystem::path& Save, const std::string& Name) {
        ASSERT_EQ(game->RoomID(), "TITLE");
        std::string slot;
        SaveGameFileName('1', slot);
        std::filesystem::copy_file(Save, std::filesystem::path(game->GameDir()) / slot,
                                   std::filesystem::copy_options::overwrite_existing);
        World->DiskButton();
        game->Ticks(1);
        ASSERT_EQ(game->RoomID(), "DISK");
        game->ClickView(70, 70);    // slot 1
        game->ClickView(430, 280);  // Return
        ASSERT_TRUE(game->Messages.empty())
            << Name << ": " << game->Messages.front() << "\nthe log says:\n"
            << Lines(game->Logged);
        ASSERT_NE(game->RoomID(), "DISK") << Name << " did not load";
        game->Ticks(1);
    }
    // Ends the game and starts the program afresh, at its title page.
    void Restart() {
        StoryGameTest::TearDown();
        StoryGameTest::SetUp();
    }
    // Loads the game Saved, saved in Room, into a fresh game from its title page, as FromStory
    // does: no message, and the game comes back in Room. The fresh game goes on.
    void LoadsInAFreshGame(const std::vector<uint8_t>& Saved, const std::string& Room,
                           const std::string& Name) {
        ASSERT_NO_FATAL_FAILURE(Restart());
        const std::filesystem::path file = game->Root() / "fresh.dat";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(Saved.data()), std::streamsize(Saved.size()));
            ASSERT_TRUE(out.good()) << file;
        }
        ASSERT_NO_FATAL_FAILURE(FromTitle(file, Name));
        EXPECT_EQ(game->RoomID(), Room) << Name << " comes back in another room";
    }
    static std::string Lines(const std::vector<std::string>& Lines) {
        std::string text;
        for (const std::string& line : Lines) text += line + "\n";
        return text;
    }
    // Saves the game into the last slot from the load/save room, as the player does, and copies
    // the file to Copy; then back to the room.
    void SaveCopy(const std::filesystem::path& Copy) {
        World->DiskButton();
        game->Ticks(1);
        ASSERT_EQ(game->RoomID(), "DISK");
        World->SaveGameSlot('8');
        std::filesystem::copy_file(std::filesystem::path(game->GameDir()) / "TLM_sg8.dat", Copy,
                                   std::filesystem::copy_options::overwrite_existing);
        World->DiskButton();
        game->Ticks(1);
    }

    // Walks one tunnel cell on to the neighbouring cell To by the way that leads there.
    void Tunnel(const std::string& To) {
        auto* cell = dynamic_cast<TTunnelRoom*>(World->CurrentRoom);
        ASSERT_NE(cell, nullptr) << game->RoomID();
        static const char* kWays[4] = {"BACK", "LEFT", "MIDDLE", "RIGHT"};
        for (int r = 0; r < 4; ++r)
            if (cell->Exits[cell->Relative(r)] == To) {
                Walk(kWays[r], To);
                return;
            }
        FAIL() << "no way from " << game->RoomID() << " to " << To;
    }
    void Tunnels(const std::vector<std::string>& Cells) {
        for (const std::string& c : Cells) {
            Tunnel(c);
            if (HasFatalFailure()) return;
        }
    }

    // Takes the cab at the cab stand and rides it until it sets down at the mountain gate.
    void RideTheCab() {
        Walk("CAB", "HANSOM");
        for (int i = 0; i < 200 && game->RoomID() == "HANSOM"; ++i) Later(5);
        ASSERT_EQ(game->RoomID(), "MOUNTAIN");
    }

    // Throws ball Ball at fish Fish in the fishing booth as a player does: takes the ball, waits
    // until Leaps says the fish is up, and clicks where it shows. A fish that dives before the
    // click lands is a miss, which gives the ball back, and the player throws it again.
    void ThrowAt(int Ball, int Fish, const std::function<bool()>& Leaps) {
        for (int tries = 0; tries < 8; ++tries) {
            ClickBox("B" + std::to_string(Ball));
            ASSERT_TRUE(WaitFor(Leaps, 400)) << "fish " << Fish << " never leaps";
            const TPoint p = Centre(Box("F" + std::to_string(Fish))->Bounds);
            game->ClickView(p.X, p.Y);
            const bool missed = Said() == kMissed;
            Stepped(SaveLoadSweep::Click, "a throw at fish " + std::to_string(Fish));
            if (!missed) return;
        }
        FAIL() << "fish " << Fish << " missed again and again";
    }
    static constexpr const char* kMissed = "You missed - try that ball again.";

    // Plays in the quiz show as a player who knows every answer until a game is won, and ends on
    // the stage. The quizmaster's balloon is clicked to go on; on the player's turn, the balloon's
    // right answer; the opponent's turns are left to the game, which answers right about three
    // times in five, so a game may be lost. A lost game ends on the stage too: back through the
    // curtain, the player plays again, as often as it takes (at most kMostQuizGames games). It may
    // start in the middle of a game.
    void WinAQuizGame() {
        for (int games = 1; games <= kMostQuizGames; ++games) {
            bool won = false;
            ASSERT_NO_FATAL_FAILURE(PlayAQuizGame(won));
            if (won) return;
            ASSERT_NO_FATAL_FAILURE(Walk("CURTAIN", "HALL"));
        }
        FAIL() << "no quiz game won in " << kMostQuizGames << " games";
    }
    static constexpr int kMostQuizGames = 20;
    // Plays the quiz show's game to its end on the stage, as WinAQuizGame plays it; Won says
    // whether the player won it: the scoreboard showed the player's fourth lamp lit as the game
    // ended.
    void PlayAQuizGame(bool& Won) {
        Won = false;
        auto* quiz = dynamic_cast<TQuizRoom*>(World->CurrentRoom);
        ASSERT_NE(quiz, nullptr) << game->RoomID();
        Later(20);  // the quizmaster's welcome, when the game has not begun yet
        // The player's fourth lamp, dark until the game is won.
        const QImage dark = game->Grab();
        for (int step = 0; step < 200 && game->RoomID() == "HALL"; ++step) {
            Won = Changed(dark, game->Grab(), kFourthLamp) > kLampLit;
            bool answering = false;
            for (int slot = 1; slot <= 4; ++slot) answering = answering || Enabled(Answer(slot));
            if (answering) {
                const TQuizQuestion* question = quiz->CurrentQuestion();
                ASSERT_NE(question, nullptr);
                ClickBox(Answer(question->CorrectSlot));
            } else if (Enabled("SPEECH")) {
                ClickBox("SPEECH");
            } else {
                Later(5);  // nothing to click yet
            }
            ASSERT_TRUE(game->Messages.empty()) << game->Messages.front();
        }
        ASSERT_EQ(game->RoomID(), "STUDIO") << "the quiz game does not end";
    }
    static std::string Answer(int Slot) { return "ANS" + std::to_string(Slot); }
    // The player's fourth lamp on the quiz show's scoreboard, and how many of its pixels change
    // when it lights (more than a quarter of them).
    static constexpr TRect kFourthLamp{66, 47, 78, 64};
    static constexpr int kLampLit = 12 * 17 / 4;

    // From now on the game is saved and loaded again after the steps of the walk (see
    // SaveLoadSweep::After).
    void SweepSavedGames() { sweep = std::make_unique<SaveLoadSweep>(*game); }
    // Steps that only lead on together with the next: a sweep does not save and load between
    // them (a room that does not keep a half-done step through a visit, a door that closes
    // again).
    void WithoutVisits(const std::function<void()>& Steps) {
        std::unique_ptr<SaveLoadSweep> held = std::move(sweep);
        Steps();
        sweep = std::move(held);
    }
    // After each click and clock step of the walk.
    void Stepped(SaveLoadSweep::TStep Step, const std::string& What) {
        if (sweep) sweep->After(Step, What);
    }

    std::unique_ptr<GameDriver> game;
    std::unique_ptr<SaveLoadSweep> sweep;
};

}  // namespace e2e
