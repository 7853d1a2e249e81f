// The worlds under the content rooms' tests: one without a window or pictures (the headless back
// end, the engine's classes, a form, a panel and the world), and the engine's small world built
// from script lines, with the helpers the rooms' tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine_classes.h"
#include "engine/engine_fixture.h"
#include "engine/room.h"
#include "engine/world.h"
#include "media/xb7_font.h"
#include "platform/form.h"
#include "platform/headless/headless_backend.h"
#include "platform/panel.h"

namespace contenttest {

// A room that draws nothing, so the world can go to it without pictures.
class TQuietRoom : public TRoom {
  public:
    using TRoom::TRoom;
    void Display(TXB7ImageData*) override {}
};

// The tick counter's milliseconds, which a test sets by hand.
inline uint32_t& NowMs() {
    static uint32_t now = 0;
    return now;
}
// The tick counter that reads them, for platform::SetTickCountSource.
inline uint32_t FakeTicks() {
    return NowMs();
}

// What the rooms' tests read of a room's state.
struct RoomProbes {
    // Whether the room's hot spot ID is enabled (an error when the room has none).
    static bool Enabled(const TRoom* Room, const std::string& ID) {
        return !Room->HitBoxes.GetBox(ID)->Disabled;
    }
    // The same for a room given by reference.
    static bool Enabled(const TRoom& Room, const std::string& ID) { return Enabled(&Room, ID); }
    // The current frame of the room's frame set ID (an error when the room has none).
    static uint16_t Frame(const TRoom* Room, const std::string& ID) {
        return Room->FrameSets.FindOrRaise(ID)->CurrentFrame;
    }
    // The same for a room given by reference.
    static uint16_t Frame(const TRoom& Room, const std::string& ID) { return Frame(&Room, ID); }
    // What the world's message area says now (empty while it is hidden).
    static std::string Said() { return World && World->MessageVisible ? World->MessageText : ""; }
};

// A world without a window or pictures, where the rooms' rules run on their state.
class ContentWorldTest : public ::testing::Test, public RoomProbes {
  protected:
    // The headless back end, the engine's classes, then BeforeWorld, then the form, panel and
    // world (which becomes the global World).
    void SetUp() override {
        platform::headless::Install();
        RegisterEngineClasses();
        BeforeWorld();
        form = std::make_unique<platform::Form>();
        panel = std::make_unique<platform::Panel>(form.get());
        world = std::make_unique<TWorld>(panel.get());
        World = world.get();
    }
    // The world (with no current room left to it), the panel and the form go.
    void TearDown() override {
        world->CurrentRoom = nullptr;
        world.reset();
        World = nullptr;
        panel.reset();
        form.reset();
    }
    // What a test needs before the world is made: its classes, its random seed, its pictures.
    virtual void BeforeWorld() {}

    // N ticks of the world clock, each firing the room's timers that fell due.
    void Advance(TRoom& Room, int N) {
        for (int i = 0; i < N; ++i) {
            Room.FireTimers(world->Clock);
            ++world->Clock;
        }
    }
    // The same for a room given by pointer.
    void Advance(TRoom* Room, int N) { Advance(*Room, N); }

    std::unique_ptr<platform::Form> form;
    std::unique_ptr<platform::Panel> panel;
    std::unique_ptr<TWorld> world;
};

// The headless world with a room of class T that the test owns, not the world: the room goes
// before the world does.
template <class T>
class OwnedRoomTest : public ContentWorldTest {
  protected:
    // The room, then the world.
    void TearDown() override {
        this->world->CurrentRoom = nullptr;
        room.reset();
        ContentWorldTest::TearDown();
    }

    std::unique_ptr<T> room;
};

// The engine's small world (a headless window, plain pictures, rooms from script lines) with the
// steps the rooms' tests take through it.
class ScriptWorldTest : public enginetest::EngineTest, public RoomProbes {
  protected:
    // The rooms under test stand in a world of a few rooms.
    ScriptWorldTest() { onlySomeRooms = true; }

    // The shipped pictures and the game's fonts in place of the plain stand-ins.
    void UseGamePictures() {
        library.Close();
        library.Open(std::string(TLM_GAME_DIR) + "/game.xb7");
        RegisterBuiltInFontMetrics();
    }
    // Goes to room ID and ticks once: from there on, timers due in n ticks fire on the n-th tick.
    void Go(const std::string& ID) {
        world->GoRoom(ID);
        ASSERT_EQ(RoomID(), ID);
        world->Tick(1);
    }
    // Lets N ticks of the world pass, firing the current room's timers.
    void Ticks(int N) {
        for (int i = 0; i < N; ++i) world->Tick(1);
    }
};

}  // namespace contenttest
