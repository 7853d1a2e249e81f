// The engine's headless test window and world on the built data: the shipped pictures, fonts and
// world script, with the story's rooms registered, started on its first room.
#pragma once

#include <memory>

#include "content/content_classes.h"
#include "engine/engine_fixture.h"
#include "game_data.h"
#include "media/xb7_font.h"

namespace gamedata {

class StoryEngineTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterContentClasses();
        RegisterBuiltInFontMetrics();
        library.Close();
        library.Open(GamePath("game.xb7"));
        DataDir = GamePath("dat/");
        world = std::make_unique<TWorld>(panel.get());
        world->Initialize();
        world->Start();
    }
};

}  // namespace gamedata
