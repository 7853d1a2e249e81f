// The shops and the library of Main Street played through the real window on the shipped world
// script: a curio bought and sold back, the post office's letter, the library's book and box key,
// and the box in the study.
#include <gtest/gtest.h>

#include "content/items.h"
#include "content/shops/book_room.h"
#include "content/shops/curio_room.h"
#include "content/shops/post_office_room.h"
#include "content/town/rat_maze.h"
#include "engine/thing.h"
#include "story_fixture.h"

namespace {

// Adds nothing to the story fixture: each test starts a fresh game on the story's world and jumps
// straight into a shop with GoTo, then plays it by clicks on the shop's hot spots.
class ShopsGameTest : public e2e::StoryGameTest {};

TEST_F(ShopsGameTest, ACurioIsBoughtAndSoldBackForHalf) {
    // Sixty ducats pays for exactly one curio: after BUY the purse reads 0, and selling it back
    // adds half the price, 30.
    World->Pack->SetDucats(60);
    GoTo("CURIO");
    game->SaveView("curio");
    auto* shop = dynamic_cast<TCurioRoom*>(World->CurrentRoom);
    ASSERT_NE(shop, nullptr);
    ClickBox("CLERK");
    // The clerk's click puts text 1632 into his balloon and enables SPEECH; a click on the balloon
    // closes it, which ClerkText 0 records.
    EXPECT_EQ(shop->ClerkText, 1632);
    EXPECT_TRUE(Enabled("SPEECH"));
    game->SaveView("curio_chat");
    ClickBox("SPEECH");
    EXPECT_EQ(shop->ClerkText, 0);

    ClickBox("CCASE");
    // The case's letter, 'C', is both the shop's selection and the ID of the thing BUY puts into
    // the pack.
    EXPECT_EQ(shop->Selected, 'C');
    game->SaveView("curio_label");
    ClickBox("BUY");
    EXPECT_TRUE(World->PackHas("C"));
    EXPECT_EQ(World->Pack->Ducats, 0);
    EXPECT_EQ(shop->ClerkText, 1625);
    EXPECT_TRUE(Enabled("SPEECH"));  // the thank-you balloon
    // The frame set named after the curio is at frame 0 while the curio is carried and at frame 1
    // once it is sold back (checked below).
    EXPECT_EQ(World->CurrentRoom->FrameSets.FindOrRaise("C")->CurrentFrame, 0);
    game->SaveView("curio_bought");
    ClickBox("CCASE");
    EXPECT_EQ(Said(),
              "The collection of curios seems to be incomplete - this display is currently "
              "empty.");

    // A click on the curio in the pack while in the shop sells it: it leaves the pack and the
    // purse goes from 0 to 30.
    ClickInPack("C");
    EXPECT_FALSE(World->PackHas("C"));
    EXPECT_EQ(World->Pack->Ducats, 30);
    EXPECT_EQ(Said(), "The shop assistant pays you 30 ducats for this unusual item!");
    EXPECT_EQ(World->CurrentRoom->FrameSets.FindOrRaise("C")->CurrentFrame, 1);
    EXPECT_EQ(World->CurrentRoom->HintNumber, 0);
}

TEST_F(ShopsGameTest, TheClerkBringsTheLetterAfterTheBell) {
    GoTo("POSTOFFICE");
    auto* po = dynamic_cast<TPORoom*>(World->CurrentRoom);
    ASSERT_NE(po, nullptr);
    ClickBox("BELL");
    // The post office's State is traced step by step: 1 after the bell, 2 after 80 ticks, 4 after
    // the bell and the balloon, 8 after 120 more ticks.
    EXPECT_EQ(po->State, 1);
    game->SaveView("post_wait");
    // Later passes ticks through the world's own tick without waiting in real time, so the clerk's
    // timer must fall due within these 80 ticks.
    Later(80);
    EXPECT_EQ(po->State, 2);
    ClickBox("BELL");
    ClickBox("SPEECH");
    EXPECT_EQ(po->State, 4);
    ClickBox("BELL");
    Later(120);
    ASSERT_EQ(po->State, 8);
    EXPECT_TRUE(Enabled("LADY"));
    // Her balloon ends where its tail points at her, above the counter.
    const TRect balloon = World->CurrentRoom->HitBoxes.GetBox("SPEECH")->Bounds;
    // The balloon's right edge must lie within 20 pixels left of x 285 and its bottom above y 95;
    // a Right of 270 passes, 290 or 260 fails.
    EXPECT_LE(balloon.Right, 285);
    EXPECT_GT(balloon.Right, 285 - 20);
    EXPECT_LT(balloon.Bottom, 95);
    game->SaveView("post_clerk");
    ClickBox("LADY");
    EXPECT_EQ(po->State, 10);
    Later(120);
    ASSERT_EQ(po->State, 12);
    game->SaveView("post_letter");
    ClickBox("LETTER");
    EXPECT_EQ(po->State, 15);
    ASSERT_TRUE(World->PackHas("LETTER"));
    // Once taken, the LETTER hot spot is disabled, so the letter cannot be taken a second time.
    EXPECT_FALSE(Enabled("LETTER"));
    ClickInPack("LETTER");
    EXPECT_TRUE(World->HasFlag(wfLetterShown));
}

TEST_F(ShopsGameTest, TheThirdBookHidesTheKeyOfTheStudysBox) {
    GoTo("LIBRARY");
    game->SaveView("library");
    ClickBox("BOOK3");
    EXPECT_EQ(World->TakenBook, 3);
    game->Ticks(2);
    // Centre of this rectangle is (178, 102), where the view must show palette index 117 once the
    // book is off the shelf.
    const TRect slot{164, 81, 193, 123};  // the third book's place on the shelf
    EXPECT_TRUE(ViewShows(Centre(slot).X, Centre(slot).Y, 117));  // the book's empty place
    game->SaveView("library_book_out");

    ClickBox("OPENBOOK");
    ASSERT_EQ(game->RoomID(), "BOOK");
    auto* book = dynamic_cast<TBookRoom*>(World->CurrentRoom);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->Books.Count(), 6);
    EXPECT_EQ(book->Spread, 1);
    game->SaveView("book_title");
    ClickBox("NEXTPAGE");
    EXPECT_EQ(book->Spread, 2);
    game->SaveView("book_spread2");
    ClickBox("CLOSE");
    ASSERT_EQ(game->RoomID(), "LIBRARY");

    // With TakenBook at 3, the same BOOK3 hot spot no longer opens the book but leads into GAP.
    ClickBox("BOOK3");  // the empty place: a look into the gap
    ASSERT_EQ(game->RoomID(), "GAP");
    game->SaveView("gap_key");
    ClickBox("KEY");
    EXPECT_TRUE(World->PackHas("BOXKEY"));
    EXPECT_TRUE(World->HasFlag(wfBoxKeyTaken));
    ClickBox("BACK");
    ASSERT_EQ(game->RoomID(), "LIBRARY");
    EXPECT_EQ(World->CurrentRoom->HintNumber, 0);

    GoTo("STUDY");
    game->SaveView("study");
    // The first click on the box uses up the box key from the pack; only the second click gives
    // the coupon and disables the box.
    ClickBox("BOX");
    EXPECT_FALSE(World->PackHas("BOXKEY"));
    ClickBox("BOX");
    EXPECT_TRUE(World->PackHas("COUPON"));
    EXPECT_FALSE(Enabled("BOX"));
    ClickBox("3");
    game->SaveView("study_pane");
    ClickBox("OUT");
    ASSERT_EQ(game->RoomID(), "HOUSE");
    // Leaving the study by OUT is what enables the house's STUDY hot spot, which DOOR in the next
    // test does not do.
    EXPECT_TRUE(Enabled("STUDY"));  // the study can be reached from the house from now on
}

TEST_F(ShopsGameTest, TheCabWaitsWithAllTheMagicItems) {
    GoTo("CABSTAND");
    EXPECT_FALSE(Enabled("CAB"));
    game->SaveView("cabstand_empty");
    // The flags and the 31 ducats are set before a second GoTo, so the stand is entered again with
    // them and CAB can be clicked.
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfMidwaySolved}) World->SetFlag(f);
    World->Pack->SetDucats(31);
    GoTo("CABSTAND");
    ClickBox("DRIVER");
    ASSERT_TRUE(Enabled("SPEECH"));
    // The driver's balloon has no tail and stands left of his head, centred on it in height.
    const TRect balloon = World->CurrentRoom->HitBoxes.GetBox("SPEECH")->Bounds;
    EXPECT_LE(balloon.Right, 394);
    EXPECT_GT(balloon.Right, 394 - 20);
    EXPECT_GE(balloon.Top, 5);
    EXPECT_GT(balloon.Bottom, 50);
    game->SaveView("cabstand_driver");
    ClickBox("SPEECH");
    // The cab ride is checked only when the world script has a HANSOM room.
    if (World->FindRoom("HANSOM")) {
        ClickBox("CAB");
        EXPECT_EQ(game->RoomID(), "HANSOM");
    }
}

TEST_F(ShopsGameTest, TheTinyElfGoesThroughTheHoleAndTheMazeIntoTheStudy) {
    World->SetFlag(wfShoehornWon);
    // The unique_ptr is released just before Click, as Give does: the boots' Click puts them into
    // the pack, which holds them from then on.
    auto boots = std::make_unique<TBoots>("", "BOOTS", "boots_i", TRect{0, 0, 59, 47});
    boots.release()->Click();
    GoTo("HOLE");
    game->SaveView("hole");
    ClickBox("HOLE");
    EXPECT_EQ(Said(), "The hole is far too small for an elf of your size!");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "HOLE_CU");
    game->SaveView("hole_cu");
    TRoom* maze = World->FindRoom("RATMAZE");
    ASSERT_NE(maze, nullptr);
    ResetMaze(maze);
    ClickBox("MAZE");
    ASSERT_EQ(game->RoomID(), "RATMAZE");
    // GoRoom jumps to the maze's exit instead of solving it; Ticks(2) stands in for what GoTo
    // would do after the jump.
    World->GoRoom("BLUR");  // the maze's way out at its north-west corner
    game->Ticks(2);
    game->SaveView("blur");
    ClickInPack("BOOTS");
    ASSERT_EQ(game->RoomID(), "STUDY");
    ClickBox("OUT");
    ASSERT_EQ(game->RoomID(), "HOUSE");
    ClickBox("STUDY");
    EXPECT_EQ(game->RoomID(), "STUDY");
}

TEST_F(ShopsGameTest, EveryPlaceLeadsBackToMainStreet) {
    GoTo("HOUSE");
    game->SaveView("house");
    ClickBox("DOOR");  // the study stays locked until it was reached from inside
    EXPECT_EQ(game->RoomID(), "HOUSE");
    EXPECT_EQ(Said(), "The door is locked, and nobody answers your knock.");
    // The shops lead out by OUT, the street's other places by BACK; both must end on MAINSTREET.
    for (const char* id : {"LIBRARY", "CURIO", "POSTOFFICE"}) {
        GoTo(id);
        ClickBox("OUT");
        EXPECT_EQ(game->RoomID(), "MAINSTREET") << id;
    }
    for (const char* id : {"HOUSE", "HOLE", "CABSTAND"}) {
        GoTo(id);
        ClickBox("BACK");
        EXPECT_EQ(game->RoomID(), "MAINSTREET") << id;
    }
}

}  // namespace
