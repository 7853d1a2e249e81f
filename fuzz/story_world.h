// The shipped story world on the headless back end, for the fuzz targets that need the story's
// rooms: the built install folder's pictures and world script, every engine and content class.
#pragma once

#include <memory>
#include <string>

#include "content/content_classes.h"
#include "engine/engine_classes.h"
#include "engine/image_access.h"
#include "engine/world.h"
#include "engine/world_script.h"
#include "media/xb7_font.h"
#include "media/xb7_library.h"
#include "platform/form.h"
#include "platform/headless/headless_backend.h"
#include "platform/panel.h"

namespace fuzzing {

// The back end, the shared picture library and every class of the game, made once per process.
inline platform::headless::HeadlessBackend& StoryClasses() {
    static platform::headless::HeadlessBackend* backend = [] {
        platform::headless::HeadlessBackend* installed = &platform::headless::Install();
        RegisterEngineClasses();
        RegisterContentClasses();
        RegisterBuiltInFontMetrics();
        static TXB7Library library;
        library.Open(std::string(TLM_GAME_DIR) + "/game.xb7");
        ImageLibrary = &library;
        DataDir = std::string(TLM_GAME_DIR) + "/dat/";
        return installed;
    }();
    return *backend;
}

// A window and the story's world in it, initialised from the install folder's world script.
class StoryWorld {
  public:
    StoryWorld() {
        StoryClasses();
        form_ = std::make_unique<platform::Form>();
        form_->SetClientSize(640, 480);
        panel_ = std::make_unique<platform::Panel>(form_.get());
        World = std::make_unique<TWorld>(panel_.get());
        World->Initialize();
    }
    ~StoryWorld() {
        World->CurrentRoom = nullptr;
        World.reset();
    }

    std::unique_ptr<TWorld> World;

  private:
    std::unique_ptr<platform::Form> form_;
    std::unique_ptr<platform::Panel> panel_;
};

}  // namespace fuzzing
