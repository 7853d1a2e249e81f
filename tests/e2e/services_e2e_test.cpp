// The world's services through the real window on the story's world script: the hint bell and
// the letter read from the pack.
#include <gtest/gtest.h>

#include "content/items.h"
#include "core/util.h"
#include "engine/format_text.h"
#include "engine/world_flag.h"
#include "media/text_area.h"
#include "media/xb7_button.h"
#include "story_fixture.h"

namespace {

class ServicesGameTest : public e2e::StoryGameTest {
  protected:
    // Clicks the hint bell beside the view.
    void ClickHintBell() {
        const TPoint o = game->Form->btnRing->FormOrigin();
        game->ClickWindow(QPoint(o.X + 22, o.Y + 22));
    }
    // The first room of the world script whose hint costs one of the three special hints.
    TRoom* RoomWithSpecialHint() {
        for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
            auto* room = static_cast<TRoom*>(n);
            if (room->HintNumber > 0 && room->HintNumber < 32) return room;
        }
        return nullptr;
    }
};

TEST_F(ServicesGameTest, TheHintBellSpendsASpecialHintOnceAndThenRepeatsItFree) {
    TRoom* room = RoomWithSpecialHint();
    ASSERT_NE(room, nullptr);
    World->GoRoom(room->ID);
    game->Ticks(2);
    const std::string hint = LoadStr(static_cast<uint16_t>(1450 + room->HintNumber));
    ASSERT_FALSE(hint.empty());

    // The message area shows the text with its line breaks expanded.
    const auto shown = [](std::string text) {
        ExpandEscapes(text);
        return text;
    };
    ClickHintBell();
    EXPECT_TRUE(game->Form->taE->Visible());
    EXPECT_EQ(game->Form->taE->GetText(), shown(FormatStr(1355, {LoadStr(1356)}) + hint));
    ClickHintBell();
    EXPECT_EQ(game->Form->taE->GetText(), shown(hint));
}

TEST_F(ServicesGameTest, TheLetterFromThePackIsDrawnOverTheRoom) {
    World->GoRoom("LIVINGROOM");
    game->Ticks(2);
    const QImage before = game->Grab();
    auto* letter = new TLetter("", "LETTER", "envelope", TRect{0, 0, 33, 20});
    letter->Click();  // as the post office gives it: into the pack
    ASSERT_EQ(game->PackIDs(), std::vector<std::string>{"LETTER"});
    game->Ticks(2);
    game->ClickPack(letter->Position.X + 16, letter->Position.Y + 10);
    EXPECT_TRUE(World->HasFlag(wfLetterShown));

    const QImage shown = game->Grab();
    int changed = 0;
    for (int y = 0; y < 320; y += 8)
        for (int x = 0; x < 512; x += 8)
            if (game->ViewPixel(shown, x, y) != game->ViewPixel(before, x, y)) ++changed;
    EXPECT_GT(changed, 64 * 40 / 4);  // the letter covers much of the room
    game->SaveView("letter");
}

}  // namespace
