#include "content/garden_fair/jigsaw_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/content_fixture.h"
#include "content/quiz_forest/forest.h"
#include "content/quiz_forest/telescope_room.h"
#include "engine/engine_fixture.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "platform/tick_count.h"

namespace {

using contenttest::FakeTicks;
using contenttest::NowMs;

// The sheet's areas in colours of their own: digit d 100 + d, the slot of cell c with a piece
// 20 + c and without one 30 + c, the tray 40, piece p of cell c 50 + 4c + p, elsewhere 1.
enginetest::TImageSpec JigsawSheet() {
    enginetest::TImageSpec sheet = enginetest::Solid("jig_gfx", 409, 369, 1);
    auto fill = [&](TRect r, uint8_t color) {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) sheet.Pixels[size_t(y) * 409 + x] = color;
    };
    for (int d = 0; d < 9; ++d) fill(TRect{45 * d, 0, 45 * d + 45, 52}, uint8_t(100 + d));
    for (int c = 0; c < 6; ++c) fill(TRect{62 * c, 52, 62 * c + 62, 145}, uint8_t(20 + c));
    for (int c = 0; c < 6; ++c)
        fill(TRect{62 * (c % 3), 145 + 93 * (c / 3), 62 * (c % 3) + 62, 238 + 93 * (c / 3)},
             uint8_t(30 + c));
    fill(TRect{186, 145, 372, 264}, 40);
    fill(TRect{372, 64, 409, 96}, 50);    // cell 0, piece 0
    fill(TRect{265, 298, 311, 339}, 62);  // cell 3, piece 0
    return sheet;
}

class JigsawRoomTest : public enginetest::EngineTest {
  protected:
    std::vector<enginetest::TImageSpec> Images() override {
        auto images = EngineTest::Images();
        images.push_back(JigsawSheet());
        images.push_back(enginetest::Solid("jig_room", 512, 320, 5));
        return images;
    }
    void SetUp() override {
        EngineTest::SetUp();
        onlySomeRooms = true;  // the rooms under test stand in a world of a few rooms
        RegisterJigsawRoomClass();
        platform::SetRandSeed(99);
        platform::SetTickCountSource(&FakeTicks);
        NowMs() = 5000;
        std::vector<std::string> lines = {"BEGIN hall",
                                          "TESTROOM hall The Hall",
                                          "PIC hall",
                                          "GOBOX jig 0 0 50 50 JIGSAW",
                                          "JIGSAWROOM JIGSAW The Jigsaw",
                                          "PIC jig_room",
                                          "HINT 7",
                                          "RETURNBOX BACK 10 270 120 40"};
        const int deckX[6] = {13, 163, 401, 63, 285, 432};
        const int deckY[6] = {16, 218, 27, 130, 222, 211};
        const int cellX[6] = {163, 225, 287, 163, 225, 287};
        const int cellY[6] = {14, 14, 14, 107, 107, 107};
        for (int c = 0; c < 6; ++c) {
            const std::string n = std::to_string(c + 1);
            lines.push_back("ROOMSCRIPTBOX D" + n + " " + std::to_string(deckX[c]) + " " +
                            std::to_string(deckY[c]) + " 62 93 DECK");
            lines.push_back("ROOMSCRIPTBOX B" + n + " " + std::to_string(cellX[c]) + " " +
                            std::to_string(cellY[c]) + " 62 93 BOARD");
        }
        MakeWorld(lines);
        scope = new TTelescopeRoom("SCOPE");
        world->AddRoom(scope);
        for (int d = 0; d < 4; ++d)
            for (int s = 0; s < 6; ++s) scope->Variants[d][s] = uint8_t((d + s) % 4);
        world->Start();
        jigsaw = dynamic_cast<TJigsawRoom*>(world->FindRoom("JIGSAW"));
        ASSERT_NE(jigsaw, nullptr);
    }
    void TearDown() override {
        platform::SetTickCountSource(nullptr);
        EngineTest::TearDown();
    }

    void Enter() {
        world->GoRoom("JIGSAW");
        ASSERT_EQ(RoomID(), "JIGSAW");
    }
    // Turns each deck until its right piece for the telescope's direction is on top.
    void TopRightPieces() {
        for (int c = 0; c < 6; ++c)
            for (int n = 0; n < 4 && jigsaw->Deck(c, 0) != StripVariant(*scope, c); ++n)
                jigsaw->RunScript("DECK", "D" + std::to_string(c + 1));
    }
    void LayAll() {
        for (int c = 1; c <= 6; ++c) jigsaw->RunScript("BOARD", "B" + std::to_string(c));
    }
    bool BoardEnabled(int c) { return !jigsaw->FindHitBox("B" + std::to_string(c))->Disabled; }

    TTelescopeRoom* scope = nullptr;
    TJigsawRoom* jigsaw = nullptr;
};

TEST_F(JigsawRoomTest, FirstVisitDealsEachDeckOnceAsAShuffleOfItsFourPieces) {
    EXPECT_FALSE(jigsaw->Dealt());
    Enter();
    ASSERT_TRUE(jigsaw->Dealt());
    uint8_t dealt[24];
    std::copy(std::begin(jigsaw->Decks), std::end(jigsaw->Decks), dealt);
    for (int c = 0; c < 6; ++c) {
        uint8_t deck[4] = {jigsaw->Deck(c, 0), jigsaw->Deck(c, 1), jigsaw->Deck(c, 2),
                           jigsaw->Deck(c, 3)};
        std::sort(deck, deck + 4);
        EXPECT_EQ(deck[0] + 10 * deck[1] + 100 * deck[2] + 1000 * deck[3], 3210) << c;
        EXPECT_EQ(jigsaw->Placed[c], TJigsawRoom::kEmpty);
        EXPECT_TRUE(BoardEnabled(c + 1));
    }
    world->GoRoom("hall");
    scope->Direction = 2;
    Enter();
    EXPECT_TRUE(std::equal(std::begin(dealt), std::end(dealt), jigsaw->Decks));
}

TEST_F(JigsawRoomTest, DeckClickTurnsTheFourPiecesOrTheThreeLeftWhileOneLiesOnTheBoard) {
    Enter();
    const uint8_t a = jigsaw->Deck(1, 0), b = jigsaw->Deck(1, 1), c = jigsaw->Deck(1, 2),
                  d = jigsaw->Deck(1, 3);
    jigsaw->RunScript("DECK", "D2");
    EXPECT_EQ(jigsaw->Deck(1, 0), b);
    EXPECT_EQ(jigsaw->Deck(1, 3), a);

    // A board cell clicked twice gives its piece back to the top: the deck is as before.
    jigsaw->RunScript("BOARD", "B2");
    EXPECT_EQ(jigsaw->Placed[1], b);
    EXPECT_EQ(jigsaw->Deck(1, 0), c);
    EXPECT_EQ(jigsaw->Deck(1, 3), TJigsawRoom::kEmpty);
    jigsaw->RunScript("DECK", "D2");
    jigsaw->RunScript("DECK", "D2");
    jigsaw->RunScript("DECK", "D2");  // three turns of three pieces: round again
    EXPECT_EQ(jigsaw->Deck(1, 0), c);
    EXPECT_EQ(jigsaw->Deck(1, 1), d);
    EXPECT_EQ(jigsaw->Deck(1, 2), a);
    EXPECT_EQ(jigsaw->Deck(1, 3), TJigsawRoom::kEmpty);
    jigsaw->RunScript("BOARD", "B2");
    EXPECT_EQ(jigsaw->Placed[1], TJigsawRoom::kEmpty);
    EXPECT_EQ(jigsaw->Deck(1, 0), b);
    EXPECT_EQ(jigsaw->Deck(1, 1), c);
    EXPECT_EQ(jigsaw->Deck(1, 3), a);
}

TEST_F(JigsawRoomTest, SixthRightPieceSolvesAndTheTraySlidesUpOverOneSecond) {
    Enter();
    TopRightPieces();
    for (int c = 1; c <= 5; ++c) jigsaw->RunScript("BOARD", "B" + std::to_string(c));
    EXPECT_FALSE(world->HasFlag(wfJigsawSolved));
    EXPECT_EQ(jigsaw->TimerRemaining(TJigsawRoom::kAnimateTimer), -1);
    jigsaw->RunScript("BOARD", "B6");
    EXPECT_TRUE(world->HasFlag(wfJigsawSolved));
    for (int c = 1; c <= 6; ++c) EXPECT_FALSE(BoardEnabled(c));
    EXPECT_EQ(jigsaw->TimerRemaining(TJigsawRoom::kAnimateTimer), 1);

    NowMs() += 500;
    jigsaw->StopTimer(TJigsawRoom::kAnimateTimer);  // as when the timer fires
    jigsaw->RunScript("", "ANIMATE");
    EXPECT_EQ(jigsaw->TrayRise, 59);
    EXPECT_EQ(jigsaw->TimerRemaining(TJigsawRoom::kAnimateTimer), 1);
    NowMs() += 700;
    jigsaw->StopTimer(TJigsawRoom::kAnimateTimer);
    jigsaw->RunScript("", "ANIMATE");
    EXPECT_EQ(jigsaw->TrayRise, 119);
    EXPECT_EQ(jigsaw->TimerRemaining(TJigsawRoom::kAnimateTimer), -1);
}

TEST_F(JigsawRoomTest, RaisedTrayShowsTheFishCodeInBaseNineMostSignificantOnTheLeft) {
    world->FishCode = 5 * 81 + 0 * 9 + 8;
    Enter();
    EXPECT_EQ(WorkPixel(163 + 10, 200 + 10), 5);  // the tray lies hidden below the board
    TopRightPieces();
    LayAll();
    NowMs() += 1000;
    jigsaw->RunScript("", "ANIMATE");
    EXPECT_EQ(WorkPixel(186 + 5, 224 - 119 + 5), 105);
    EXPECT_EQ(WorkPixel(231 + 5, 236 - 119 + 5), 100);
    EXPECT_EQ(WorkPixel(284 + 5, 220 - 119 + 5), 108);
    EXPECT_EQ(WorkPixel(163 + 2, 200 - 119 + 2), 40);  // tray ground
    EXPECT_EQ(WorkPixel(163 + 2, 14 + 2), 23);         // what is left of cell 3, raised
    EXPECT_EQ(WorkPixel(163 + 2, 210), 5);             // nothing below the board clip
}

TEST_F(JigsawRoomTest, CellsAndDecksDrawTheirSlotAndPiece) {
    Enter();
    for (int n = 0; n < 4 && jigsaw->Deck(0, 0) != 0; ++n) jigsaw->RunScript("DECK", "D1");
    jigsaw->RunScript("BOARD", "B1");
    EXPECT_EQ(WorkPixel(163 + 1, 14 + 1), 20);            // slot of cell 0 with a piece
    EXPECT_EQ(WorkPixel(163 + 13 + 1, 14 + 43 + 1), 50);  // piece 0 at its offset
    EXPECT_EQ(WorkPixel(225 + 1, 14 + 1), 31);            // cell 1 still empty
    EXPECT_EQ(WorkPixel(13 + 1, 16 + 1), 20);             // deck 0 shows its next piece
    EXPECT_NE(WorkPixel(13 + 13 + 1, 16 + 43 + 1), 50);
}

// Solved is decided as the last piece is laid: a solved jigsaw stays solved whatever view the
// telescope turns to later, and a board laid from another view is not solved when the telescope
// turns to that view, until a piece is laid again.
TEST_F(JigsawRoomTest, SolvedIsDecidedAsThePieceIsLaidNotByTheTelescopesLaterView) {
    Enter();
    TopRightPieces();
    LayAll();
    ASSERT_TRUE(world->HasFlag(wfJigsawSolved));
    for (uint8_t direction : {0, 1}) {
        SCOPED_TRACE(int(direction));
        world->GoRoom("hall");
        scope->Direction = direction;  // every strip shows another variant in direction 1
        Enter();
        EXPECT_EQ(jigsaw->Matches(), direction == 0);
        EXPECT_EQ(jigsaw->TrayRise, 119);
        for (int c = 1; c <= 6; ++c) EXPECT_FALSE(BoardEnabled(c));
        EXPECT_EQ(jigsaw->HintNumber, 0);
        EXPECT_TRUE(world->HasFlag(wfJigsawSolved));
    }
}

TEST_F(JigsawRoomTest, ABoardLaidFromAnEarlierViewIsSolvedOnlyByAPieceLaidWhileItMatches) {
    Enter();
    scope->Direction = 1;
    TopRightPieces();  // the pieces of the view in direction 1 ...
    scope->Direction = 0;
    LayAll();  // ... laid while the telescope points in direction 0
    ASSERT_FALSE(jigsaw->Matches());
    EXPECT_FALSE(world->HasFlag(wfJigsawSolved));

    world->GoRoom("hall");
    scope->Direction = 1;  // back to the view the board shows
    Enter();
    EXPECT_TRUE(jigsaw->Matches());
    EXPECT_FALSE(world->HasFlag(wfJigsawSolved));
    EXPECT_EQ(jigsaw->TrayRise, 0);
    for (int c = 1; c <= 6; ++c) EXPECT_TRUE(BoardEnabled(c));
    // Taken back and laid again, the piece that makes the board match solves it.
    jigsaw->RunScript("BOARD", "B6");
    jigsaw->RunScript("BOARD", "B6");
    EXPECT_TRUE(world->HasFlag(wfJigsawSolved));
    EXPECT_FALSE(BoardEnabled(1));
}

TEST_F(JigsawRoomTest, ViewingTheTelescopeMakesTheJigsawsHintFree) {
    Enter();
    EXPECT_EQ(world->HintsGiven, 0u);
    world->GoRoom("hall");
    world->SetFlag(wfTelescopeViewed);
    Enter();
    EXPECT_EQ(world->HintsGiven, 1u << 7);
    world->GoRoom("hall");
    world->HintsGiven = 0;
    jigsaw->HintNumber = 40;  // not a number the hint set records
    Enter();
    EXPECT_EQ(world->HintsGiven, 0u);
}

TEST_F(JigsawRoomTest, SavedStateKeepsDecksAndBoardInThirtyBytes) {
    Enter();
    jigsaw->RunScript("DECK", "D3");
    jigsaw->RunScript("BOARD", "B3");
    jigsaw->RunScript("BOARD", "B5");
    platform::MemoryStream base;
    jigsaw->TRoom::SaveState(base);
    platform::MemoryStream stream;
    jigsaw->SaveState(stream);
    EXPECT_EQ(stream.Size() - base.Size(), 30);

    TJigsawRoom copy("JIGSAW");
    stream.SetPosition(0);
    copy.LoadState(stream);
    EXPECT_TRUE(std::equal(std::begin(jigsaw->Decks), std::end(jigsaw->Decks), copy.Decks));
    EXPECT_TRUE(std::equal(std::begin(jigsaw->Placed), std::end(jigsaw->Placed), copy.Placed));
    EXPECT_TRUE(copy.Dealt());
}

}  // namespace
