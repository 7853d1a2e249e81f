// The hint browser's pages for the home area, the underground, Main Street and its shops, each
// done in the game as a player who reads it would: from where a player asks its question, with
// only what a player can carry then, by clicks on the view and the pack through the real window,
// until the page's promise comes true. Each walk first checks that its page still says the words
// it acts on.
#include <gtest/gtest.h>

#include <string>

#include "content/items.h"
#include "engine/pack.h"
#include "hint_page.h"
#include "story_fixture.h"

namespace {

using e2e::PageSays;

class HintPagesHomeTownTest : public e2e::StoryGameTest {};

// The quiz show: the manager's invitation, the two curtains, the balloon clicked on, four right
// answers to win; the first win gives the castle pass, a later one a ducat, and with every magic
// thing found and no curio carried, enough for the cab and the reindeer gate.
TEST_F(HintPagesHomeTownTest, TheQuizShowIsReachedThroughTheCurtainsAndPaysItsPrizes) {
    ASSERT_TRUE(PageSays("QUIZ", "Click the manager in the theatre office: he invites you"));
    ASSERT_TRUE(PageSays("QUIZ",
                         "Go through the red curtain beside him into the theatre, and "
                         "through the red curtain on its stage to the quiz show."));
    ASSERT_TRUE(PageSays("QUIZ", "The first to get four right answers wins."));
    ASSERT_TRUE(PageSays("QUIZA", "Your first win earns a free pass"));
    ASSERT_TRUE(PageSays("QUIZA", "Later wins pay a ducat each."));
    ASSERT_TRUE(PageSays("QUIZA",
                         "Once you have found the sack, the boots and the bell and won "
                         "the prize of the midway booth, a win tops up your purse for "
                         "the cab ride, as long as you carry no curio to sell."));
    GoTo("MAINSTREET");
    Walk("OFFICE", "OFFICE");
    ClickBox("MANAGER");
    EXPECT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    Walk("CURTAIN", "STUDIO");
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_TRUE(World->PackHas("CPASS"));
    EXPECT_EQ(World->Pack->Ducats, 0);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 1);

    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound}) World->SetFlag(f);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 2);  // the midway's prize is still missing
    World->SetFlag(wfMidwaySolved);
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_GT(World->Pack->Ducats, 31);  // the fare of 30 and one for the reindeer gate
    World->Pack->SetDucats(5);           // spent again
    Give<TCurio>("C", "clock_i", TRect{0, 0, 43, 55});
    Walk("CURTAIN", "HALL");
    PlayQuiz();
    EXPECT_EQ(World->Pack->Ducats, 6);  // a curio to sell: one ducat only
}

// The curio shop: a curio looked at and bought, and sold back for half its price; the cuckoo
// clock fetches 30 ducats. The assistant chats when clicked.
TEST_F(HintPagesHomeTownTest, TheCurioShopSellsAndBuysBackForHalf) {
    ASSERT_TRUE(PageSays("CURIO",
                         "Click a display to look at a curio, and its BUY button to buy "
                         "it."));
    ASSERT_TRUE(PageSays("CURIO", "click a curio in your pack here to sell it"));
    ASSERT_TRUE(PageSays("DUCATS", "the cuckoo clock from the midway booth fetches 30 ducats!"));
    GoTo("CURIO");
    ClickBox("CLERK");
    EXPECT_TRUE(Enabled("SPEECH"));
    ClickBox("SPEECH");
    World->Pack->SetDucats(36);
    ClickBox("ACASE");
    ClickBox("BUY");
    ASSERT_TRUE(World->PackHas("A"));
    EXPECT_EQ(World->Pack->Ducats, 0);
    ClickInPack("A");
    EXPECT_FALSE(World->PackHas("A"));
    EXPECT_EQ(World->Pack->Ducats, 18);
    Give<TCurio>("C", "clock_i", TRect{0, 0, 43, 55});
    ClickInPack("C");
    EXPECT_EQ(World->Pack->Ducats, 48);
}


}  // namespace
