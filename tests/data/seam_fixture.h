// The shipped world in the game's main window on the headless back end, with recording sound
// devices, and what the seam sweeps take of it: a room's saved state, its enabled hot spots, the
// view picture, and the clock stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/content_classes.h"
#include "engine/form_tlm_fixture.h"
#include "engine/room.h"
#include "engine/world.h"
#include "media/midi_player.h"
#include "media/sound_node.h"
#include "media/wave_man.h"
#include "media/xb7_image_data.h"
#include "platform/memory_stream.h"

namespace seams {

// Added to the slot of a sound that was written to the wave device as a loop.
constexpr int kLooped = 1000;

// What a room is at one moment, as far as the player and a saved game can tell.
struct RoomShot {
    std::vector<uint8_t> State;    // the room's saved state
    std::vector<std::string> Hot;  // IDs of its enabled hot spots, head to tail
    std::vector<uint8_t> View;     // the view picture, row by row

    bool operator==(const RoomShot&) const = default;
};

class SeamWorldTest : public formtest::HeadlessFormTest {
  protected:
    // The game started in the install folder on the shipped world; no slot file is ever written.
    void SetUp() override {
        HeadlessFormTest::SetUp();
        ASSERT_TRUE(platform::SetCurrentDir(TLM_GAME_DIR));
        RegisterContentClasses();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(World);
        ASSERT_EQ(Messages(), std::vector<std::string>{});
        WaveMan->SetEnabled(true);
        MidiPlayer->SetEnabled(true);
    }

    TRoom* Current() const { return World->CurrentRoom; }
    // A click of the left button at a point of the view.
    void ClickAt(int X, int Y) {
        World->ViewMouseDown(platform::mbLeft, 0, X, Y);
        World->ViewMouseUp(platform::mbLeft, 0, X, Y);
    }
    // A click in the middle of the current room's hot spot ID.
    void ClickBox(const std::string& ID) {
        THitBox* box = Current()->FindHitBox(ID);
        ASSERT_NE(box, nullptr) << ID << " in " << RoomID();
        ClickAt((box->Bounds.Left + box->Bounds.Right) / 2,
                (box->Bounds.Top + box->Bounds.Bottom) / 2);
    }
    // To the load/save room and back, as the disk button goes.
    void VisitDisk() {
        World->DiskButton();
        EXPECT_EQ(RoomID(), "DISK");
        Ticks(1);
        World->DiskButton();
    }

    static std::vector<uint8_t> SavedState(TRoom& Room) {
        platform::MemoryStream stream;
        Room.SaveState(stream);
        return stream.Bytes();
    }
    static std::vector<std::string> EnabledBoxes(const TRoom& Room) {
        std::vector<std::string> ids;
        for (TQemNode* n = Room.HitBoxes.Head; n; n = n->Next)
            if (auto* box = dynamic_cast<THitBox*>(n); box && !box->Disabled)
                ids.push_back(box->ID);
        return ids;
    }
    static std::vector<uint8_t> ViewPicture() {
        std::vector<uint8_t> pixels;
        pixels.reserve(TWorld::kViewWidth * TWorld::kViewHeight);
        for (int y = 0; y < TWorld::kViewHeight; ++y) {
            const uint8_t* row = World->WorkData->StartLine(0, y);
            pixels.insert(pixels.end(), row, row + TWorld::kViewWidth);
        }
        return pixels;
    }
    RoomShot Shot() {
        return RoomShot{SavedState(*Current()), EnabledBoxes(*Current()), ViewPicture()};
    }
    // The pending timers of a room: id and due tick of each, in list order.
    static std::vector<int32_t> PendingTimers(const TRoom& Room) {
        std::vector<int32_t> timers;
        for (TQemNode* n = Room.Timers.Head; n; n = n->Next) {
            const auto* t = static_cast<const TTimerScriptInfo*>(n);
            timers.push_back(t->TimerID);
            timers.push_back(t->DueTick);
        }
        return timers;
    }
    // The saved state of every room of the world but the current one, in world order.
    static std::vector<std::vector<uint8_t>> AllRoomStates() {
        std::vector<std::vector<uint8_t>> states;
        for (TQemNode* n = World->Rooms.Head; n; n = n->Next)
            if (n != World->CurrentRoom) states.push_back(SavedState(*static_cast<TRoom*>(n)));
        return states;
    }
    // The whole game as the load/save room writes it (the current room is skipped).
    static std::vector<uint8_t> SavedGame() {
        platform::MemoryStream stream;
        World->SaveGame(stream);
        return stream.Bytes();
    }
    static void LoadGame(const std::vector<uint8_t>& Bytes) {
        platform::MemoryStream stream(Bytes);
        ASSERT_TRUE(World->LoadGame(stream));
    }

    // Lets every sound end and forgets what the devices were asked so far.
    void ForgetSounds() {
        wave.Drain();
        wave.ClearCalls();
        midi.ClearCalls();
        slots_.clear();
        callsSeen_ = 0;
        lastLoop_ = -1;
        lastLoopRoom_ = nullptr;
    }
    // Notes the slot of each sound written to the wave device since the last note, while the
    // manager still holds its sound; a loop is noted as its slot plus kLooped. A loop that
    // starts again in the same room after an effect broke into it is the same request and is
    // not noted again.
    void NoteSounds() {
        const auto& calls = wave.Calls();
        for (; callsSeen_ < calls.size(); ++callsSeen_) {
            const auto& call = calls[callsSeen_];
            if (call.kind != platform::HeadlessWaveDevice::Call::Write) continue;
            int slot = -1;
            for (TQemNode* n = WaveMan->Sounds.Head; n; n = n->Next)
                if (static_cast<void*>(n) == call.user) slot = static_cast<TSoundNode*>(n)->ID;
            if (call.loops > 1) {
                if (slot == lastLoop_ && World->CurrentRoom == lastLoopRoom_) continue;
                lastLoop_ = slot;
                lastLoopRoom_ = World->CurrentRoom;
                slot += kLooped;
            }
            slots_.push_back(slot);
        }
    }
    // Whether the buffer that the wave device plays was written as a loop.
    bool PlayingLoop() const {
        void* playing = wave.PlayingUser();
        if (!playing) return false;
        const auto& calls = wave.Calls();
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->kind == platform::HeadlessWaveDevice::Call::Write && call->user == playing)
                return call->loops > 1;
        return false;
    }
    // The sound slots written to the wave device since ForgetSounds, in order.
    std::vector<int> SlotsPlayed() {
        NoteSounds();
        return slots_;
    }
    // The song numbers the MIDI device was asked to open since ForgetSounds, in order.
    std::vector<int> SongsPlayed() const {
        std::vector<int> songs;
        for (const std::string& call : midi.Calls()) {
            if (call.rfind("open ", 0) != 0) continue;
            const size_t slash = call.find_last_of('/');
            const std::string name = call.substr(slash + 1, call.size() - slash - 5);
            for (int n = 0; n < kSongCount; ++n)
                if (name == SongNames[n]) songs.push_back(n);
        }
        return songs;
    }

    // The view as it stands against the room drawn afresh: nothing is left drawn half. A speech
    // balloon, which rooms draw only when it is said, is left out.
    void ExpectWholeView(const std::string& At) {
        TRoom* room = World->CurrentRoom;
        const bool balloon = room->SaveUnderNode != nullptr;
        const TRect said = room->SaveUnderRect;
        const std::vector<uint8_t> shown = ViewPicture();
        room->Display(World->WorkData);
        const std::vector<uint8_t> fresh = ViewPicture();
        int left = 512, top = 320, right = -1, bottom = -1;
        for (int i = 0; i < int(shown.size()); ++i) {
            const int x = i % TWorld::kViewWidth, y = i / TWorld::kViewWidth;
            if (balloon && x >= said.Left && x < said.Right && y >= said.Top && y < said.Bottom)
                continue;
            if (shown[i] != fresh[i]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_LT(right, 0) << World->CurrentRoom->ID << " shows what a redraw does not, in ("
                            << left << ", " << top << ")-(" << right << ", " << bottom << "), "
                            << At;
    }

    std::vector<int> slots_;
    size_t callsSeen_ = 0;
    int lastLoop_ = -1;  // the loop noted last, and the room it was noted in
    const TRoom* lastLoopRoom_ = nullptr;
};

}  // namespace seams
