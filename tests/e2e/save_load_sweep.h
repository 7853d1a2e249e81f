// Saves and loads the game in progress as the player does, at the steps of a walk: the disk
// button to the load/save room, Save into a slot, a load of that slot, Save again, and back by
// the disk button. Every game saved loads again without a message and saves as the same bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/save_game.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "game_driver.h"
#include "media/xb7_button.h"
#include "media/xb7_image.h"
#include "platform/memory_stream.h"

namespace e2e {

class SaveLoadSweep {
  public:
    explicit SaveLoadSweep(GameDriver& Game) : game_(Game) {}

    // After a step of the walk (What names it): a visit when the walk has come into another room,
    // when a click has changed the room's state, or when room time has changed it and has run
    // for kSpacing ticks since the last visit (a visit restarts the room's timers, so closer
    // visits would hold a sequence back for ever).
    static constexpr int32_t kSpacing = 40;
    enum TStep { Click, Time };
    void After(TStep Step, const std::string& What) {
        ++step_;
        if (!World || !World->CurrentRoom || game_.RoomID() == "DISK") return;
        const std::string room = game_.RoomID();
        if (room == lastRoom_) {
            if (onEntering_.count(room) || RoomState() == lastState_) return;
            if (Step == Time && World->Clock - lastClock_ < kSpacing) return;
        }
        Visit(room, "after step " + std::to_string(step_) + " (" + What + ")");
        lastRoom_ = game_.RoomID();
        lastState_ = RoomState();
        lastClock_ = World->Clock;
    }

    // The visit itself, in Room; Where says which step of the walk it follows. The game saved
    // first, as the load/save room wrote it (none when the save failed).
    std::vector<uint8_t> Visit(const std::string& Room, const std::string& Where) {
        const std::string at = Room + " " + Where;
        // The clock stands still during the visit, so that the flags of the moment (idle, the
        // cursor to be chosen again) are the same in both saves.
        struct StillClock {
            platform::Timer& Timer;
            ~StillClock() { Timer.SetEnabled(true); }
        } still{game_.Form->tmrTick};
        still.Timer.SetEnabled(false);
        RemoveSlots();
        const size_t messages = game_.Messages.size();
        logged_ = game_.Logged.size();
        ClickButton(*game_.Form->btnDisk);
        if (game_.RoomID() != "DISK") {
            ADD_FAILURE() << "the disk button does not lead to the load/save room from " << at;
            return {};
        }
        ClickDiskBox("S");
        const std::vector<uint8_t> saved = Slot('1');
        if (saved.empty() || NewMessages(messages, at, "saving")) {
            ADD_FAILURE() << "no game saved in " << at;
        } else {
            ClickDiskBox("1");
            if (!NewMessages(messages, at, "loading")) {
                ClickDiskBox("S");
                const std::vector<uint8_t> again = Slot('2');
                EXPECT_TRUE(again == saved) << "the game loaded in " << at << " saves as other "
                                            << "bytes, first " << WhereDiffers(saved, again);
                NewMessages(messages, at, "saving again");
            }
        }
        ClickButton(*game_.Form->btnDisk);
        RemoveSlots();
        EXPECT_EQ(game_.RoomID(), Room) << "the disk button does not lead back from " << at;
        return saved;
    }

    // Rooms that start afresh on every entry, also from the load/save room (the device, the
    // cabin): a visit there only
    // as the walk comes in, since a later one would undo what the walk has done in the room.
    void OnlyOnEntering(std::set<std::string> Rooms) { onEntering_ = std::move(Rooms); }

  private:
    // The saved state of the current room.
    static std::vector<uint8_t> RoomState() {
        platform::MemoryStream stream;
        World->CurrentRoom->SaveState(stream);
        return stream.Bytes();
    }
    // A click on the middle of a button of the window, or of a hot spot of the load/save room,
    // with no wait: the room acts on the release.
    void ClickButton(platform::Control& Button) {
        const TPoint o = Button.FormOrigin();
        ClickAt(QPoint(o.X + Button.Width() / 2, o.Y + Button.Height() / 2));
    }
    void ClickDiskBox(const std::string& ID) {
        const THitBox* box = World->CurrentRoom->FindHitBox(ID);
        ASSERT_NE(box, nullptr) << ID;
        ASSERT_FALSE(box->Disabled) << ID;
        const TRect& r = box->Bounds;
        ClickAt(game_.ViewOrigin() + QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    void ClickAt(QPoint P) {
        QWidget* w = game_.Window();
        QTest::mouseMove(w, game_.OnScreen(P));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, game_.OnScreen(P));
    }

    // The messages shown since the visit began, as a failure that names the step, what the
    // game's log says since then (why a load was refused) and what the world check finds in the
    // game as it stands; they are then taken off the list, so that the walk goes on. Whether
    // there were any.
    bool NewMessages(size_t Before, const std::string& At, const char* Doing) {
        if (game_.Messages.size() == Before) return false;
        std::string shown;
        for (size_t i = Before; i < game_.Messages.size(); ++i) shown += game_.Messages[i] + "\n";
        std::string logged;
        for (size_t i = logged_; i < game_.Logged.size(); ++i) logged += game_.Logged[i] + "\n";
        std::string faults;
        for (const std::string& fault : CheckWorld(*World)) faults += fault + "\n";
        ADD_FAILURE() << Doing << " in " << At << " shows:\n"
                      << shown << "the log says:\n"
                      << (logged.empty() ? "nothing\n" : logged) << "the world check finds:\n"
                      << (faults.empty() ? "nothing\n" : faults);
        game_.Messages.resize(Before);
        return true;
    }

    // Where two saved games first differ: the byte, and the part of the game it lies in.
    static std::string WhereDiffers(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B) {
        size_t at = 0;
        while (at < A.size() && at < B.size() && A[at] == B[at]) ++at;
        std::string where = "at byte " + std::to_string(at) + " of " + std::to_string(A.size()) +
                            " and " + std::to_string(B.size());
        platform::MemoryStream file(A);
        std::unique_ptr<TXB7Image> thumbnail;
        if (!CheckSaveHeader(World->FindRoom("DISK"), file, false, thumbnail)) return where;
        size_t end = size_t(file.Position());
        if (at < end) return where + ", in the header";
        // The rooms' states, in the world's order, as the world holds them now.
        for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
            auto* room = static_cast<TRoom*>(n);
            if (room == World->CurrentRoom) continue;
            platform::MemoryStream state;
            room->SaveState(state);
            end += state.Bytes().size();
            if (at < end) return where + ", in the state of room " + room->ID;
        }
        platform::MemoryStream stack;
        World->RoomStack.Save(stack);
        end += stack.Bytes().size();
        if (at < end) return where + ", in the room stack";
        platform::MemoryStream pack;
        World->Pack->Save(pack);
        end += pack.Bytes().size();
        if (at < end) return where + ", in the pack";
        return where + ", in the world's own fields";
    }

    std::filesystem::path SlotPath(char Slot) const {
        std::string name;
        SaveGameFileName(Slot, name);
        return std::filesystem::path(game_.GameDir()) / name;
    }
    // The bytes of a slot's file (none without one).
    std::vector<uint8_t> Slot(char Slot) const {
        std::ifstream in(SlotPath(Slot), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void RemoveSlots() const {
        for (int n = 1; n <= kSaveGameSlots; ++n) std::filesystem::remove(SlotPath(char('0' + n)));
    }

    GameDriver& game_;
    size_t logged_ = 0;
    int step_ = 0;
    std::string lastRoom_;
    std::vector<uint8_t> lastState_;
    int32_t lastClock_ = 0;
    std::set<std::string> onEntering_;
};

}  // namespace e2e
