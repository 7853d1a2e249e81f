// The fixture of the walks of the hint browser's pages and the rooms' bells: the story's game,
// with what a player who follows a page reads and does besides clicking.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/form_tlm.h"
#include "engine/hit_box.h"
#include "engine/world.h"
#include "hint_page.h"
#include "platform/label.h"
#include "story_fixture.h"

namespace e2e {

class HintWalkTest : public StoryGameTest {
  protected:
    // The page still says the words the walk acts on, so that page and walk change together.
    static void Says(const std::string& Page, const std::string& Words) {
        EXPECT_TRUE(PageSays(Page, Words));
    }
    // Rings the bell button in the room the player stands in; what the message area says then.
    std::string Ring() {
        World->HintButton();
        game->Ticks(1);
        return Said();
    }
    // The player's pause before the next click (none at the machine's pace, 0).
    void Pause(int Ticks) {
        if (Ticks > 0) Later(Ticks);
    }
    // The cursor the view shows with the mouse at (X, Y).
    int16_t CursorAt(int X, int Y) {
        game->MoveInView(X, Y);
        return World->View->GetCursor();
    }
    // What the purse's label under the pack shows ("32 ducats").
    static std::string Purse() {
        return FormTLM && FormTLM->lblDucats ? FormTLM->lblDucats->Caption() : "";
    }
    // The number of ducats the purse's label shows.
    static int Ducats() { return std::atoi(Purse().c_str()); }
};

}  // namespace e2e
