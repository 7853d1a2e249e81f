// The quiz show's scoreboard against the table of its lamps: four a side, lit up to the score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/drawn_pieces.h"
#include "content/quiz_forest/quiz_room.h"
#include "engine/world.h"

namespace {

using contenttest::TDrawnPiece;
using enginetest::TImageSpec;

const TImageSpec& Sheet() {
    static const TImageSpec sheet = contenttest::NoiseSheet("quiz_gfx", 48, 68);
    return sheet;
}

// Lamp j (1 to 4) of a side: the sheet's column 0 when lit, 12 when not, 24 further for the
// opponent, row 17 (j - 1); 12 x 17, at the side's point of lamp j.
std::vector<TDrawnPiece> Lamps(int PlayerScore, int OpponentScore) {
    const TPoint player[] = {{26, 24}, {39, 33}, {53, 41}, {66, 47}};
    const TPoint opponent[] = {{99, 68}, {109, 74}, {117, 79}, {125, 82}};
    std::vector<TDrawnPiece> lamps;
    for (int j = 1; j <= 4; ++j) {
        const int y = 17 * (j - 1);
        const int x = PlayerScore >= j ? 0 : 12;
        lamps.push_back({&Sheet(), TRect{x, y, x + 12, y + 17}, player[j - 1]});
    }
    for (int j = 1; j <= 4; ++j) {
        const int y = 17 * (j - 1);
        const int x = (OpponentScore >= j ? 0 : 12) + 24;
        lamps.push_back({&Sheet(), TRect{x, y, x + 12, y + 17}, opponent[j - 1]});
    }
    return lamps;
}

class QuizScoreboardTest : public contenttest::ScriptWorldTest {
  protected:
    std::vector<TImageSpec> Images() override {
        std::vector<TImageSpec> images = EngineTest::Images();
        images.push_back(Sheet());
        return images;
    }
};

TEST_F(QuizScoreboardTest, LampsLandWhereTheTableSaysAndLightUpToTheScore) {
    MakeWorld(enginetest::ThreeRooms());
    auto* quiz = new TQuizRoom("HALL");
    world->AddRoom(quiz);
    quiz->TAuxGfxRoom::Enter("STUDIO");  // the sprite sheet, without a match
    ASSERT_NE(quiz->GfxData, nullptr);
    const int scores[][2] = {{0, 0}, {1, 0}, {0, 2}, {3, 1}, {2, 4}, {4, 3}, {4, 4}};
    for (const auto& [player, opponent] : scores) {
        SCOPED_TRACE("player " + std::to_string(player) + ", opponent " + std::to_string(opponent));
        contenttest::BlankView(*world->WorkData);
        quiz->PlayerScore = uint8_t(player);
        quiz->OpponentScore = uint8_t(opponent);
        quiz->DrawScoreboard(world->WorkData);
        EXPECT_TRUE(contenttest::ViewHolds(*world->WorkData, Lamps(player, opponent)));
    }
}

}  // namespace
