/*
 * Runs the two cover rooms shown before play. The title room swaps a two-frame logo and a
 * three-frame ticker on two separate timers. It draws onto the world's work image when a timer
 * fires, and again from DrawOverlay. The story room pages through its TBook, and UpdateButtons,
 * called on Enter and on each page change, keeps Page, the PREV/NEXT/GAME states and their hot
 * spots in step. Its font and text block exist only from Enter to ReleaseGraphics, while the book
 * and page go into saved games; both rooms leave through StartGame, which marks the story seen and
 * goes to LIVINGROOM.
 */
#include "content/covers/covers.h"

#include <algorithm>

#include "core/load_save.h"
#include "core/recreate.h"
#include "engine/image_access.h"
#include "engine/music.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/text_block.h"
#include "media/xb7_font.h"
#include "media/xb7_image_data.h"
#include "platform/exception.h"

namespace {

const TPoint kLogoPoint{65, 72};
// The two logo cells lie 114 pixels apart in the title graphics; DrawLogo picks one with LogoFrame
// & 1, so any stored value stays in range.
const TRect kLogoCells[2] = {{0, 0, 381, 114}, {0, 114, 381, 228}};
const TPoint kTickerPoint{165, 302};
const TRect kTickerCells[3] = {{0, 228, 177, 238}, {177, 228, 354, 238}, {0, 238, 177, 248}};

const TRect kStoryTextRect{36, 76, 476, 280};
const TRect kPrevCells[2] = {{0, 32, 42, 64}, {0, 0, 42, 32}};
const TRect kNextCell{42, 0, 84, 32};
const TRect kGameCells[2] = {{84, 32, 204, 64}, {84, 0, 204, 32}};
// Index 0 is the usual PREV place; index 1, x 340 to 382, is used while the GAME button is shown
// (see UpdateButtons).
const TRect kPrevBoxRects[2] = {{419, 284, 461, 316}, {340, 284, 382, 316}};

TPoint TopLeft(const TRect& R) {
    return TPoint{R.Left, R.Top};
}

// Null when no world exists; each draw method below checks its target for null.
TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Leaves the covers for the game: the story counts as seen from now on.
void StartGame() {
    if (!World) return;
    World->SetFlag(wfStorySeen);
    StopMusic();
    World->GoRoom("LIVINGROOM");
}

}  // namespace

TTitleRoom::TTitleRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "titlegfx";
}

void TTitleRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    PlayMusic(0);
    // The logo first changes after 85 ticks and the ticker after 100; both frames restart at 0 on
    // every entry.
    StartTimer(kDelayTimer, 85);
    StartTimer(kTickerTimer, 100);
    LogoFrame = 0;
    TickerFrame = 0;
}

void TTitleRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "DELAY") {
        LogoFrame ^= 1;
        // Frame 1 stays 40 ticks and frame 0 stays 70, so each swap sets the length of the frame
        // just shown.
        StartTimer(kDelayTimer, LogoFrame == 1 ? 40 : 70);
        DrawLogo(Work());
    } else if (Sender == "TIMER") {
        // Cycles 0, 1, 2, 0 with a new step every 45 ticks.
        TickerFrame = uint8_t((TickerFrame + 1) % 3);
        StartTimer(kTickerTimer, 45);
        DrawTicker(Work());
    } else if (Sender == "GAME") {
        StartGame();
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TTitleRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawLogo(Target);
    DrawTicker(Target);
}

void TTitleRoom::DrawLogo(TXB7ImageData* Target) {
    if (Target && GfxData) Target->CopyRect(kLogoPoint, *GfxData, kLogoCells[LogoFrame & 1]);
}

void TTitleRoom::DrawTicker(TXB7ImageData* Target) {
    if (Target && GfxData) Target->CopyRect(kTickerPoint, *GfxData, kTickerCells[TickerFrame % 3]);
}

TStoryRoom::TStoryRoom(std::string_view ID) : TAuxGfxRoom(ID), Book(std::make_unique<TBook>()) {
    GfxName = "storygfx";
}

TStoryRoom::~TStoryRoom() {
    ReleaseGraphics(true);
}

void TStoryRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    Page = 1;
    // The old block goes before a new font is made, since the block holds the font's raw pointer.
    Block.reset();
    Font = std::make_unique<TXB7Font>(ImageLibrary, "03mb16rc");
    Font->SetCharSpacing(1);
    Block = std::make_unique<TTextBlock>(Font.get(), "r");
    Block->EmptyLineHeight = 8;
    UpdateButtons();
}

void TStoryRoom::ReleaseGraphics(bool Destroying) {
    // Block before Font, as the block was built on the font's pointer.
    Block.reset();
    Font.reset();
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

void TStoryRoom::LoadState(platform::Stream& Stream) {
    TAuxGfxRoom::LoadState(Stream);
    // The saved book replaces the one the world script built; SaveState writes the book before the
    // page byte, the order read here.
    Book = RecreateNodeOf<TBook>(Stream);
    Stream.ReadBuffer(&Page, 1);
    // A page of the book, or the first of an empty one.
    CheckStreamValue(Page >= 1 && Page <= std::max(1, Book->PageCount()));
}

void TStoryRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    Book->Save(Stream);
    TQemNode::WriteByte(Stream, Page);
}

void TStoryRoom::RunScript(const std::string& Script, const std::string& Sender) {
    (void)Script;
    // A PREV on page 1 or a NEXT on the last page falls to the last branch and changes nothing;
    // there every sender but GAME is ignored, not passed to the base room.
    if (Sender == "PREV" && Page > 1) {
        --Page;
    } else if (Sender == "NEXT" && Page < Book->PageCount()) {
        ++Page;
    } else {
        if (Sender == "GAME") StartGame();
        return;
    }
    UpdateButtons();
    if (auto* work = Work()) Display(work);
}

void TStoryRoom::UpdateButtons() {
    PrevOn = Page > 1;
    NextOn = Page < Book->PageCount();
    // GAME shows only on the last page and only while the story is unseen: with 3 pages and the
    // flag clear, page 3 gives GameOn true.
    GameOn = !(World && World->HasFlag(wfStorySeen)) && !NextOn;
    if (auto* box = FindHitBox("PREV")) {
        box->SetEnabled(PrevOn);
        box->Bounds = kPrevBoxRects[GameOn ? 1 : 0];
    }
    if (auto* box = FindHitBox("NEXT")) box->SetEnabled(NextOn);
    if (auto* box = FindHitBox("GAME")) box->SetEnabled(GameOn);
}

void TStoryRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (!Target) return;
    if (Block) {
        const TBookPage* page = Book->Page(Page);
        // A null page draws "The End"; a page without text draws nothing.
        const std::string text = page ? page->Text.value_or("") : "The End";
        Block->Draw(*Target, kStoryTextRect, text);
    }
    if (!GfxData) return;
    // GAME and PREV are drawn in either state, their cell picked by the flag; NEXT is drawn only
    // when on, at the bounds UpdateButtons set.
    Target->CopyRect(TopLeft(HitBoxes.GetBox("GAME")->Bounds), *GfxData, kGameCells[GameOn]);
    Target->CopyRect(TopLeft(HitBoxes.GetBox("PREV")->Bounds), *GfxData, kPrevCells[PrevOn]);
    if (NextOn) Target->CopyRect(TopLeft(HitBoxes.GetBox("NEXT")->Bounds), *GfxData, kNextCell);
}

void RegisterCoversClasses() {
    // The book classes are registered too, as LoadState recreates the book from the stream.
    RegisterBookClasses();
    RegisterRoomType("TITLE",
                     [](const std::string& ID) { return std::make_unique<TTitleRoom>(ID); });
    RegisterRoomType("STORY",
                     [](const std::string& ID) { return std::make_unique<TStoryRoom>(ID); });
}

void TTitleRoom::Needs(TWorldCheck& Check) const {
    Check.Rooms({"LIVINGROOM"});
}

void TStoryRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    if (!Above && Check.World.HasFlag(wfStorySeen))
        Check.Fault("is gone back to, but the story was left by its game button");
}

void TStoryRoom::Needs(TWorldCheck& Check) const {
    // PREV may take either rectangle UpdateButtons gives it.
    Check.Boxes({"GAME", "PREV", "NEXT"})
        .Changes({"PREV", "GAME", "NEXT"})
        .ChangesBounds({"PREV"}, {std::begin(kPrevBoxRects), std::end(kPrevBoxRects)})
        .Rooms({"LIVINGROOM"});
}
