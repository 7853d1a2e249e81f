/*
 * Checks the covers' story room, a book of pages with PREV, NEXT and GAME hot spots. Their enabled
 * state and bounds follow the current page. Each test owns a TStoryRoom built by MakeRoom in a
 * headless world made after RegisterCoversClasses. The tests also cover the room types registered
 * under STORY and TITLE, and saving and loading the book and page, including a stream with an
 * unexpected class in it.
 */
#include "content/covers/covers.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/content_fixture.h"
#include "core/recreate.h"
#include "engine/hit_box.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"

namespace {

class StoryRoomTest : public contenttest::OwnedRoomTest<TStoryRoom> {
  protected:
    void BeforeWorld() override { RegisterCoversClasses(); }
    // OwnedRoomTest adds no SetUp of its own, so the world's SetUp runs before the room is built.
    void SetUp() override {
        ContentWorldTest::SetUp();
        room = MakeRoom();
    }
    // Adds the three hot spots at fixed bounds and Pages pages whose texts are "page 1" and so on.
    // UpdateButtons then sets their enabled states for page 1 before any script runs.
    static std::unique_ptr<TStoryRoom> MakeRoom(int Pages = 3) {
        auto r = std::make_unique<TStoryRoom>("STORY");
        r->HitBoxes.Append(new THitBox("PREV", TRect{419, 284, 461, 316}));
        r->HitBoxes.Append(new THitBox("NEXT", TRect{461, 284, 503, 316}));
        r->HitBoxes.Append(new THitBox("GAME", TRect{382, 284, 502, 316}));
        for (int n = 1; n <= Pages; ++n) r->AddStoryPage("page " + std::to_string(n));
        r->UpdateButtons();
        return r;
    }
    // Looks the hot spot up through this room's FindHitBox.
    bool Enabled(const char* ID) { return !room->FindHitBox(ID)->Disabled; }
};

TEST_F(StoryRoomTest, TypeWordsMakeTheRooms) {
    const TRoomFactory* story = FindRoomType("STORY");
    const TRoomFactory* title = FindRoomType("TITLE");
    ASSERT_TRUE(story && title);
    EXPECT_NE(dynamic_cast<TStoryRoom*>((*story)("S").get()), nullptr);
    auto t = (*title)("T");
    auto* titleRoom = dynamic_cast<TTitleRoom*>(t.get());
    ASSERT_NE(titleRoom, nullptr);
    EXPECT_EQ(titleRoom->GfxName, "titlegfx");
    EXPECT_EQ(room->GfxName, "storygfx");
}

TEST_F(StoryRoomTest, ButtonsFollowThePage) {
    EXPECT_EQ(room->Page, 1);
    EXPECT_FALSE(Enabled("PREV"));
    EXPECT_TRUE(Enabled("NEXT"));
    EXPECT_FALSE(Enabled("GAME"));
    room->RunScript("", "PREV");  // on page 1: nothing
    EXPECT_EQ(room->Page, 1);
    room->RunScript("", "NEXT");
    room->RunScript("", "NEXT");
    EXPECT_EQ(room->Page, 3);
    EXPECT_TRUE(Enabled("PREV"));
    EXPECT_FALSE(Enabled("NEXT"));
    EXPECT_TRUE(Enabled("GAME"));
    // On the last page GAME is on, and PREV moves left from 419 to 340, so it ends where GAME
    // begins, at 382.
    EXPECT_EQ(room->FindHitBox("PREV")->Bounds, (TRect{340, 284, 382, 316}));
    room->RunScript("", "NEXT");  // on the last page: nothing
    EXPECT_EQ(room->Page, 3);
    room->RunScript("", "PREV");
    EXPECT_EQ(room->Page, 2);
    EXPECT_EQ(room->FindHitBox("PREV")->Bounds, (TRect{419, 284, 461, 316}));
}

TEST_F(StoryRoomTest, GameStaysHiddenOnceTheStoryWasSeen) {
    // With wfStorySeen set, the last page keeps GAME hidden, and PREV stays at its usual place.
    world->SetFlag(wfStorySeen);
    room->Page = 3;
    room->UpdateButtons();
    EXPECT_FALSE(room->GameOn);
    EXPECT_FALSE(Enabled("GAME"));
    EXPECT_EQ(room->FindHitBox("PREV")->Bounds, (TRect{419, 284, 461, 316}));
}

TEST_F(StoryRoomTest, EmptyBookHasNoPrevOrNext) {
    room = MakeRoom(0);
    // With no pages there is nothing to append to, and GAME is on because there is no page to
    // turn.
    room->AppendStoryPage("nowhere");  // before any page: nothing
    EXPECT_EQ(room->Book->PageCount(), 0);
    EXPECT_FALSE(room->PrevOn);
    EXPECT_FALSE(room->NextOn);
    EXPECT_TRUE(room->GameOn);
}

TEST_F(StoryRoomTest, SavedStateCarriesTheBookAndPage) {
    // Appending adds " more" to the last page's text, which later reads "page 3 more".
    room->AppendStoryPage("more");
    room->RunScript("", "NEXT");
    platform::MemoryStream s;
    room->SaveState(s);
    s.Seek(0, platform::SeekOrigin::Begin);
    auto back = std::make_unique<TStoryRoom>("STORY");
    back->LoadState(s);
    EXPECT_EQ(back->Page, 2);
    ASSERT_EQ(back->Book->PageCount(), 3);
    EXPECT_EQ(*back->Book->Page(3)->Text, "page 3 more");
    // The hot spots come back with the loaded state, although back was made without any.
    EXPECT_NE(back->FindHitBox("GAME"), nullptr);
}

TEST_F(StoryRoomTest, SavedStateWithAnotherClassIsATypeError) {
    TStoryRoom plain("STORY");
    platform::MemoryStream s;
    // The stream holds the base room state, a TBookPage saved by itself, and a byte 1. Loading
    // that into a story room raises InvalidCastException.
    plain.TAuxGfxRoom::SaveState(s);
    TBookPage page;
    page.Save(s);
    TQemNode::WriteByte(s, 1);
    s.Seek(0, platform::SeekOrigin::Begin);
    EXPECT_THROW(plain.LoadState(s), platform::InvalidCastException);
}

}  // namespace
