/*
 * The gap in the library shelf. The box key is shown and clickable while the taken book is
 * kKeyBook and the key has not been taken. Clicking it hands a new TBoxKey to the player through
 * Click, marks the world flag, disables the box and redraws that spot. The overlay also draws a
 * shelf end picture when the taken book is 1 or 6.
 */
#include "content/shops/bookshelf_room.h"

#include <memory>

#include "content/items.h"
#include "engine/image_access.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

void DrawWhole(TXB7ImageData* Target, const std::string& Name, TPoint At) {
    // Loaded for each call; a missing image draws nothing.
    THotImage image(Name, &GameLibrary());
    if (TXB7ImageData* data = image.Image()) Target->CopyRect(At, *data, data->GetBounds());
}

}  // namespace

TBookshelfRoom::TBookshelfRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    // The room's auxiliary graphic is the key picture drawn at kKeyPoint.
    GfxName = "boxkey";
}

bool TBookshelfRoom::KeyShown() {
    return World && World->TakenBook == kKeyBook && !World->HasFlag(wfBoxKeyTaken);
}

void TBookshelfRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    HitBoxes.GetBox("KEY")->SetEnabled(KeyShown());
}

void TBookshelfRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "KEY" && World) {
        auto key = std::make_unique<TBoxKey>("", "BOXKEY", "boxkey_i", TRect{0, 0, 41, 17});
        // The item leaves the unique_ptr before Click, so this function no longer owns it.
        key.release()->Click();
        World->SetFlag(wfBoxKeyTaken);
        THitBox* box = HitBoxes.GetBox("KEY");
        box->SetEnabled(false);
        // KeyShown is now false, so redrawing just the box's bounds removes the key.
        if (HasFlag(rfShown) && World->WorkData) RedrawRect(World->WorkData, box->Bounds);
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TBookshelfRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (!Target || !World) return;
    if (KeyShown() && GfxData) Target->CopyRect(kKeyPoint, *GfxData, GfxData->GetBounds());
    // Taken book 1 adds the left end picture at the origin, and 6 adds the right end picture at
    // kRightEndPoint.
    if (World->TakenBook == 1) DrawWhole(Target, "shelf_l", TPoint{0, 0});
    if (World->TakenBook == 6) DrawWhole(Target, "shelf_r", kRightEndPoint);
}

void TBookshelfRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"KEY"}).Changes({"KEY"});
}
