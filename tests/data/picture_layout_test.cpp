// Where the pictures put what a room's own code speaks of: the quiz show's contestants on the
// sides the quizmaster names, the signs of the ways out clear of every balloon a room shows, and
// the rat maze's openings showing no further than the one cell that the next step reaches.
#include <gtest/gtest.h>

#include <QRectF>
#include <QSvgRenderer>
#include <QTransform>
#include <map>
#include <memory>
#include <string>

#include "artbuild/art_manifest.h"
#include "content/quiz_forest/quiz_room.h"
#include "content/shops/curio_room.h"
#include "content/shops/post_office_room.h"
#include "engine/frame_set.h"
#include "gui_application.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "story_engine_fixture.h"

namespace {

// The picture of game.xb7 named Name, as its manifest gives it.
TArtImage ArtImage(const std::string& Manifest, const std::string& Name) {
    for (const auto& image : ReadArtManifest(gamedata::SourcePath(Manifest)).Images)
        if (image.Name == Name) return image;
    ADD_FAILURE() << Name << " is not in " << Manifest;
    return {};
}

// The pixels of the element Id of a picture's SVG source, as a rectangle of the view; empty when
// the source has no such element.
TRect ElementRect(const std::string& Source, const std::string& Id) {
    QSvgRenderer renderer(QString::fromStdString(gamedata::SourcePath("data/art/" + Source)));
    const QString id = QString::fromStdString(Id);
    if (!renderer.elementExists(id)) return {};
    const QRect r =
        renderer.transformForElement(id).mapRect(renderer.boundsOnElement(id)).toAlignedRect();
    return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

bool IsEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string Text(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")-(" +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

class PictureLayoutTest : public gamedata::StoryEngineTest {
  protected:
    static void SetUpTestSuite() { app_ = gamedata::MakeGuiApplication(); }
    static void TearDownTestSuite() { app_.reset(); }
    static inline std::unique_ptr<QGuiApplication> app_;

    // Where a frame set of Room draws: its frame at its point.
    TRect FrameSetRect(TRoom& Room, const std::string& ID, int Width) {
        const TFrameSet* set = Room.FrameSets.FindOrRaise(ID);
        return TRect{set->Pos.X, set->Pos.Y, set->Pos.X + Width, set->Pos.Y + set->FrameHeight};
    }
};

// "On my left, please welcome <the opponent>, while on my right meet <the player>": the
// quizmaster faces the audience, so the player stands left of him in the view and the opponent
// right of him, and each one's balloon points down at that one's head.
TEST_F(PictureLayoutTest, TheQuizmasterStandsBetweenTheContestantsOnTheSidesHeNames) {
    TRoom* hall = world->FindRoom("HALL");
    ASSERT_TRUE(hall);
    const std::string manifest = "data/art/areas/quiz_forest.txt";
    const TRect player = ElementRect("quiz_forest/quiz_bg.svg", "player");
    ASSERT_FALSE(IsEmpty(player)) << "the show's picture draws no player at a desk";
    const TRect host = FrameSetRect(*hall, "MC", ArtImage(manifest, "quiz_mc").Width);
    const TRect rival = FrameSetRect(*hall, "OPPONENT", ArtImage(manifest, "quiz_opp").Width);
    SCOPED_TRACE("player " + Text(player) + ", quizmaster " + Text(host) + ", opponent " +
                 Text(rival));
    EXPECT_LE(player.Right, host.Left);
    EXPECT_LE(host.Right, rival.Left);
    // The balloons' tips, where the room's code puts them, above the speakers.
    const TPoint hostTip{117, 142}, rivalTip{247, 132};
    EXPECT_TRUE(host.Left <= hostTip.X && hostTip.X < host.Right && hostTip.Y < host.Top);
    EXPECT_TRUE(rival.Left <= rivalTip.X && rivalTip.X < rival.Right && rivalTip.Y < rival.Top);
    // The player's lamps hang over the player.
    const TRect lamps{26, 24, 66 + 12, 47 + 17};
    EXPECT_TRUE(player.Left <= lamps.Left && lamps.Right <= player.Right) << Text(lamps);
}

// The shop clerks say each of their texts in a balloon; none of them covers the shop's EXIT sign
// (nor the post office's name): the post office clerk in every state, the curio shop's assistant
// every line.
TEST_F(PictureLayoutTest, NoClerkBalloonCoversAShopsExitSign) {
    const TRect postSigns[] = {ElementRect("shops/post.svg", "sign-OUT"),
                               ElementRect("shops/post.svg", "sign-NAME")};
    for (const TRect& sign : postSigns) ASSERT_FALSE(IsEmpty(sign));
    world->GoRoom("POSTOFFICE");
    auto* post = dynamic_cast<TPORoom*>(world->CurrentRoom);
    ASSERT_TRUE(post);
    int shown = 0;
    for (uint8_t s = 0; s < TPORoom::kStateCount; ++s) {
        post->SetState(s);
        post->FreeSaveUnder();
        post->SaveUnderRect = {};
        post->DrawOverlay(world->WorkData);
        if (TPORoom::ClerkText(s).empty()) continue;
        ++shown;
        EXPECT_FALSE(IsEmpty(post->SaveUnderRect)) << "state " << int(s);
        for (const TRect& sign : postSigns)
            EXPECT_FALSE(Overlap(post->SaveUnderRect, sign))
                << "post office state " << int(s) << ": balloon " << Text(post->SaveUnderRect)
                << ", sign " << Text(sign);
    }
    EXPECT_GT(shown, 10);

    const TRect curioSign = ElementRect("shops/curio.svg", "sign-EXIT");
    ASSERT_FALSE(IsEmpty(curioSign));
    world->GoRoom("CURIO");
    auto* curio = dynamic_cast<TCurioRoom*>(world->CurrentRoom);
    ASSERT_TRUE(curio);
    for (uint16_t id : {1623, 1624, 1625, 1630, 1632, 1633, 1634, 1635, 1636, 1637, 1638}) {
        curio->FreeSaveUnder();
        curio->SaveUnderRect = {};
        curio->ClerkText = 0;
        curio->ClerkSays(id);
        EXPECT_FALSE(IsEmpty(curio->SaveUnderRect)) << "string " << id;
        EXPECT_FALSE(Overlap(curio->SaveUnderRect, curioSign))
            << "curio shop string " << id << ": balloon " << Text(curio->SaveUnderRect) << ", sign "
            << Text(curioSign);
    }
}

// Every balloon of the quiz show, the quizmaster's and the opponent's, each question with its
// answers and every speech about every answer, leaves the EXIT sign in view.
TEST_F(PictureLayoutTest, NoQuizBalloonCoversTheShowsExitSign) {
    const TRect sign = ElementRect("quiz_forest/quiz_bg.svg", "sign-EXIT");
    ASSERT_FALSE(IsEmpty(sign));
    world->GoRoom("HALL");
    auto* quiz = dynamic_cast<TQuizRoom*>(world->CurrentRoom);
    ASSERT_TRUE(quiz);
    ASSERT_FALSE(quiz->Questions.empty());
    int shown = 0;
    auto check = [&](const std::string& What) {
        quiz->UpdateBalloon(world->WorkData);
        if (!quiz->Balloon) return;
        ++shown;
        EXPECT_FALSE(Overlap(quiz->BalloonRect, sign))
            << What << ": balloon " << Text(quiz->BalloonRect) << ", sign " << Text(sign);
    };
    // The welcome, with every first name and the longest surnames.
    quiz->Step = 0;
    for (uint16_t first = 1856; first <= 1951; ++first) {
        if (first > 1888 && first < 1920) continue;
        quiz->FirstNameID = first;
        quiz->OpponentPicture = first < 1920 ? 2 : 0;
        for (uint16_t surname = 1984; surname <= 2016; ++surname) {
            quiz->SurnameID = surname;
            quiz->Speak(1);
            check("welcome " + std::to_string(first) + " " + std::to_string(surname));
        }
    }
    for (int16_t q = 0; q < int16_t(quiz->Questions.size()); ++q) {
        quiz->QuestionIndex = q;
        for (bool first : {true, false}) {
            quiz->PlayerFirst = first;
            for (uint8_t step : {3, 4}) {
                quiz->Step = step;
                quiz->Speak(4);
                check("question " + std::to_string(q));
            }
            for (uint8_t slot = 1; slot <= 4; ++slot) {
                quiz->JudgedAnswer = quiz->LastJudged = quiz->OpponentPick = slot;
                for (auto [step, k] : {std::pair{5, 5}, {5, 6}, {6, 7}, {5, 8}, {9, 9}}) {
                    quiz->Step = uint8_t(step);
                    quiz->Speak(k);
                    check("question " + std::to_string(q) + " speech " + std::to_string(k));
                }
            }
        }
    }
    quiz->Step = 8;
    for (int k : {2, 3, 10, 11, 12, 13, 14, 15, 17}) {
        quiz->Speak(k);
        check("speech " + std::to_string(k));
    }
    EXPECT_GT(shown, 100);
}

// The rat maze draws one layer per open side of the player's cell, the same whatever lies beyond
// the next cell, so what an opening shows must end within that cell: beyond it lies the far
// window, the next cell's own far side, which may be a wall, a gate or a way on, and which every
// piece leaves dark (colour 0). A see-through pixel there would show the closed cell's brick wall
// behind; only the near piece of an open side may have them, over the dark fill the room lays
// under it.
TEST_F(PictureLayoutTest, RatMazeOpeningsShowNothingBeyondTheNextCell) {
    struct TPiece {
        const char* What;
        TRect Src;
        TPoint At;
        bool SeeThrough;  // drawn over the room's dark fill
    };
    struct TSide {
        const char* Name;
        TRect FarWindow;  // in the view
        std::vector<TPiece> Pieces;
    };
    // Ahead the next cell's far wall is the cell's own far wall, (160, 50)-(352, 240), drawn
    // into itself once more, below the frame of the doorway (down to y = 82), which stands in
    // the cell's own wall; to the sides the next cell is seen across its width, up to the line
    // of the cell's far wall, so its own far side fills the opening above that line.
    const std::vector<TSide> sides = {
        {"LEFT",
         {30, 100, 86, 240},
         {{"opening behind the gate", {338, 0, 406, 244}, {18, 76}, false},
          {"near piece", {165, 0, 188, 250}, {7, 70}, true},
          {"far piece", {188, 0, 252, 250}, {30, 70}, false}}},
        {"AHEAD",
         {220, 82, 292, 192},
         {{"opening behind the gate", {0, 118, 165, 274}, {179, 76}, false},
          {"near piece", {0, 274, 178, 384}, {171, 62}, true},
          {"far piece", {0, 384, 178, 444}, {171, 172}, false}}},
        {"RIGHT",
         {430, 100, 485, 240},
         {{"opening behind the gate", {406, 0, 472, 244}, {430, 76}, false},
          {"near piece", {315, 0, 338, 262}, {485, 58}, true},
          {"far piece", {252, 0, 315, 262}, {422, 58}, false}}},
    };
    TImageNode* node = library.GetImage("rat_gfx");
    TXB7ImageData* sheet = library.GetImageData(node);
    ASSERT_TRUE(sheet);
    sheet->LockAll();
    const int transparent = sheet->TransparentColor();
    for (const auto& side : sides)
        for (const auto& piece : side.Pieces) {
            int lit = 0, seeThrough = 0;
            for (int32_t y = piece.Src.Top; y < piece.Src.Bottom; ++y)
                for (int32_t x = piece.Src.Left; x < piece.Src.Right; ++x) {
                    const int32_t vx = piece.At.X + x - piece.Src.Left;
                    const int32_t vy = piece.At.Y + y - piece.Src.Top;
                    const TRect& w = side.FarWindow;
                    if (vx < w.Left || vx >= w.Right || vy < w.Top || vy >= w.Bottom) continue;
                    const uint8_t pixel = *sheet->StartLine(x, y);
                    if (pixel == transparent)
                        seeThrough += !piece.SeeThrough;
                    else
                        lit += pixel != 0;
                }
            EXPECT_EQ(lit, 0) << side.Name << " " << piece.What << " draws " << lit
                              << " pixels beyond the next cell, in " << Text(side.FarWindow);
            EXPECT_EQ(seeThrough, 0) << side.Name << " " << piece.What << " lets " << seeThrough
                                     << " pixels of the closed cell show beyond the next cell";
        }
    sheet->UnlockAll();
    library.ReleaseImageData(node);
    library.ReleaseImage(node);
}

}  // namespace
