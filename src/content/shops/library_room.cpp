/*
 * Runs the shelf of six books. Clicking a book stores it in the world's TakenBook (0 for none, 1
 * to 6). A later DELAY shows that book out: it enables the open book, gives the book the examine
 * cursor and draws its gap on the shelf. Clicking the book that is already out goes to the GAP
 * room, and Enter rebuilds the cursors and the open-book frame from TakenBook.
 */
#include "content/shops/library_room.h"

#include "content/shops/book_room.h"
#include "core/exceptions.h"
#include "core/util.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

// Screen rectangles of the six shelf places, indexed by book number minus one.
const TRect kSlots[6] = {{106, 78, 137, 122}, {135, 81, 166, 123}, {164, 81, 193, 123},
                         {193, 81, 221, 123}, {220, 81, 249, 123}, {249, 81, 278, 123}};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

uint8_t TakenBook() {
    return World ? World->TakenBook : 0;
}

std::string BookBox(int N) {
    return "BOOK" + std::to_string(N);
}

}  // namespace

TLibraryRoom::TLibraryRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "sixbooks";
}

void TLibraryRoom::Enter(const std::string& FromRoomID) {
    if (World && World->HasFlag(wfBoxKeyTaken)) HintNumber = 0;
    TAuxGfxRoom::Enter(FromRoomID);
    if (Resumes()) return;  // a book on its way out comes out after a look at the puzzle
    const uint8_t taken = TakenBook();
    FrameSets.FindOrRaise("OPENBOOK")->CurrentFrame = taken != 0 ? 1 : 0;
    HitBoxes.GetBox("OPENBOOK")->SetEnabled(taken != 0);
    for (int i = 1; i <= 6; ++i)
        HitBoxes.GetBox(BookBox(i))->SetCursor(i == taken ? crExamine : crTake);
}

void TLibraryRoom::TakeBook(int N) {
    if (!World) return;
    // The book room is part of the library: a world without it is a data error.
    auto* bookRoom = dynamic_cast<TBookRoom*>(World->FindRoom("BOOK"));
    if (!bookRoom) throw AdvException(LoadStr(kNilPointer));
    int32_t delay = 1;
    // Drawing happens only while the room is on screen; otherwise work stays null and only the
    // state changes.
    TXB7ImageData* work = HasFlag(rfShown) ? Work() : nullptr;
    if (World->TakenBook != 0) {
        HitBoxes.GetBox(BookBox(World->TakenBook))->SetCursor(crTake);
        FrameSets.FindOrRaise("OPENBOOK")->SetFrameMaybeDraw(work, 0, work != nullptr);
        HitBoxes.GetBox("OPENBOOK")->SetEnabled(false);
        // A book already out goes back first, so the new one comes out after 8 timer ticks instead
        // of 1. For example, taking BOOK2 while BOOK5 is out gives BOOK5 the take cursor again and
        // sets the open book to frame 0.
        delay = 8;
    }
    RestartTimer(kDelayTimer, delay);
    World->TakenBook = uint8_t(N);
    bookRoom->Spread = 1;
    // Draws the full shelf; the new book's gap appears only when DELAY runs BookOut.
    if (work) DrawShelf(work, 0);
}

void TLibraryRoom::BookOut() {
    const uint8_t taken = TakenBook();
    HitBoxes.GetBox("OPENBOOK")->SetEnabled(true);
    if (taken >= 1 && taken <= 6) HitBoxes.GetBox(BookBox(taken))->SetCursor(crExamine);
    TXB7ImageData* work = Work();
    if (HasFlag(rfShown) && work) {
        FrameSets.FindOrRaise("OPENBOOK")->SetFrame(work, 1);
        DrawShelf(work, taken);
    }
}

void TLibraryRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "LIBBOOK") {
        // Senders are BOOK1 to BOOK6, so the fifth character is the digit: "BOOK4" gives 4, and a
        // shorter sender gives -1, which is ignored.
        const int n = Sender.size() >= 5 ? Sender[4] - '0' : -1;
        if (n < 1 || n > 6) return;
        if (n == TakenBook()) {
            if (World) World->GoRoom("GAP");
        } else {
            TakeBook(n);
        }
    } else if (Sender == "DELAY") {
        BookOut();
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TLibraryRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    // The gap of the book taken shows once the book is out.
    DrawShelf(Target, FindTimer(kDelayTimer) ? 0 : TakenBook());
}

void TLibraryRoom::DrawShelf(TXB7ImageData* Target, int Book) {
    if (!Target) return;
    // The whole shelf picture is copied first, and the place of the taken book is then filled with
    // kSlotColor over it.
    if (GfxData) Target->CopyRect(kShelfPoint, *GfxData, GfxData->GetBounds());
    if (Book >= 1 && Book <= 6) Target->FillRect(kSlots[Book - 1], kSlotColor);
}

void TLibraryRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"OPENBOOK"})
        .Boxes(TWorldCheck::Numbered("BOOK%d", 1, 6))
        .Changes({"OPENBOOK"})
        .ChangesCursor(TWorldCheck::Numbered("BOOK%d", 1, 6), {crExamine, crTake})
        .FrameSets({"OPENBOOK"})
        .RoomAs<TBookRoom>("BOOK")
        .Rooms({"GAP"});
}
