// A world without a window or pictures for the content rooms' tests: the headless back end, the
// engine's classes, a form, a panel and the world, and the helpers the rooms' tests share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine_classes.h"
#include "engine/room.h"
#include "engine/world.h"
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

class ContentWorldTest : public ::testing::Test {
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

    // What the message area says now (empty while it is hidden).
    std::string Said() const { return world->MessageVisible ? world->MessageText : ""; }

    std::unique_ptr<platform::Form> form;
    std::unique_ptr<platform::Panel> panel;
    std::unique_ptr<TWorld> world;
};

}  // namespace contenttest
