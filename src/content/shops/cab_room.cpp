/*
 * The cab stand. The cab and driver are there only once the world holds all magic items. Clicking
 * the cab goes to HANSOM when the pack's ducats exceed kFare, and otherwise says there is not
 * enough money. Each SPEECH click moves ChatIndex through six driver lines, shown as a tailless
 * balloon with the driver's head drawn over it. ChatIndex -1 means no line, which Enter sets
 * unless the room resumes.
 */
#include "content/shops/cab_room.h"

#include <algorithm>

#include "core/util.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/speech_balloon.h"
#include "media/xb7_image_data.h"

namespace {

constexpr uint16_t kNotEnoughMoney = 2159;
constexpr uint16_t kFirstLine = 2144;
// Lines kFirstLine to kFirstLine+5, picked by ChatIndex 0 to 5.
constexpr int32_t kLineCount = 6;
constexpr TPoint kBalloonPoint{394, 50};
constexpr TPoint kHeadPoint{391, 47};
constexpr TPoint kCabPoint{21, 20};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

int16_t Money() {
    return World && World->Pack ? World->Pack->Ducats : 0;
}

bool CabWaits() {
    return World && World->AllMagicItems();
}

}  // namespace

TCabRoom::TCabRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "cab_gfx";
}

void TCabRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // The driver's word stays up while the player looks at the puzzle.
    if (!Resumes()) ChatIndex = -1;
    UpdateCab();
}

void TCabRoom::UpdateCab() {
    THitBox* cab = HitBoxes.GetBox("CAB");
    cab->SetEnabled(CabWaits());
    HitBoxes.GetBox("DRIVER")->SetEnabled(CabWaits());
    // The go cursor needs more than kFare, so 31 ducats at least.
    cab->SetCursor(Money() > kFare ? crGo : crExamine);
    // The balloon's box works only while a line is up.
    HitBoxes.GetBox("SPEECH")->SetEnabled(ChatIndex >= 0);
}

void TCabRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "CAB") {
        if (!World) return;
        if (Money() > kFare)
            World->GoRoom("HANSOM");
        else
            World->Say(LoadStr(kNotEnoughMoney));
    } else if (Script == "SPEECH") {
        ChatIndex = (ChatIndex + 1) % kLineCount;
        ShowDriverText(Work());
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TCabRoom::ShowDriverText(TXB7ImageData* Target) {
    // Restores what the last balloon covered first, so with no line this only clears it.
    RestoreUnder(Target);
    if (ChatIndex < 0 || !Target) return;
    ShowBalloon(Target, LoadStr(uint16_t(kFirstLine + ChatIndex)), kBalloonPoint, 0, 384, false,
                true);
    if (GfxData) Target->CopyRect(kHeadPoint, *GfxData, GfxData->GetBounds());
}

void TCabRoom::PlaceBalloon(TSpeechBalloon* Balloon, TPoint& Pos) {
    if (!Balloon) return;
    Balloon->SetNoTail(true);
    // The balloon ends at the given X and is centred on Y, but starts no higher than 5: height 60
    // at Y 50 gives Y 20, and height 100 gives 5.
    Pos.X -= Balloon->Width();
    Pos.Y = std::max<int32_t>(Pos.Y - Balloon->Height() / 2, 5);
    Balloon->Compose();
}

void TCabRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (Target && CabWaits()) {
        THotImage cab("cab", &GameLibrary());
        if (TXB7ImageData* data = cab.Image())
            Target->CopyRect(kCabPoint, *data, data->GetBounds());
    }
    // The driver's text goes last, over the cab.
    ShowDriverText(Target);
}

void TCabRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"CAB", "DRIVER", "SPEECH"})
        .Changes({"CAB"})
        .ChangesCursor({"CAB"}, {crGo, crExamine})
        .Changes({"DRIVER"})
        .Changes({"SPEECH"})
        .ChangesBalloonBounds("SPEECH")
        .Rooms({"HANSOM"});
}
