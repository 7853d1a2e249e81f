/*
 * Sells telescope time. A click on the coin box spends one ducat, sets the paid flag, adds the
 * paid seconds to the SCOPE room's clock and shows frame 1 of the lens. The box stays disabled
 * while the flag is set, and Enter enables it again once the flag has been cleared.
 */
#include "content/quiz_forest/lookout_room.h"

#include "content/quiz_forest/telescope_room.h"
#include "core/util.h"
#include "engine/pack.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"

namespace {

constexpr uint16_t kNoMoney = 2322;
constexpr int kCoinSound = 14;

}  // namespace

void TLookoutRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    const bool paid = World && World->HasFlag(wfTelescopePaid);
    HitBoxes.GetBox("COINBOX")->SetEnabled(!paid);
}

void TLookoutRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender != "COINBOX") {
        TRoom::RunScript(Script, Sender);
        return;
    }
    if (!World || !World->Pack) return;
    TPack& pack = *World->Pack;
    // With no ducats only the message is said; the flag, the seconds and the box stay as they are.
    if (pack.Ducats <= 0) {
        World->Say(LoadStr(kNoMoney));
        return;
    }
    World->SetFlag(wfTelescopePaid);
    if (auto* scope = dynamic_cast<TTelescopeRoom*>(World->FindRoom("SCOPE")))
        scope->Seconds = uint16_t(scope->Seconds + kPaidSeconds);
    PlaySound(kCoinSound);
    pack.SetDucats(int16_t(pack.Ducats - 1));
    HitBoxes.GetBox("COINBOX")->SetEnabled(false);
    FrameSets.FindOrRaise("LENS")->SetFrame(World->WorkData, 1);
}

void TLookoutRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"COINBOX"})
        .Changes({"COINBOX"})
        .FrameSets({"LENS"})
        .RoomAs<TTelescopeRoom>("SCOPE");
}
