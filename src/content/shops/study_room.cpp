/*
 * Runs the study: a locked box that the box key opens and that then gives the coupon, and eight
 * panes lit one at a time. The box's stage lives in the BOX frame set (0 shut, 1 open, 2 emptied),
 * and Enter derives BoxOpen from it. Entering also enables the house's STUDY box, which StackNeeds
 * checks.
 */
#include "content/shops/study_room.h"

#include <memory>

#include "content/items.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

TStudyRoom::TStudyRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "stdy_gfx";
}

bool TStudyRoom::BoxOpened() const {
    const auto* box = dynamic_cast<const TFrameSet*>(FrameSets.Find("BOX"));
    // A missing frame set counts as a shut box.
    return box && box->CurrentFrame != 0;
}

void TStudyRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    BoxOpen = BoxOpened();
    // While the box is shut, the cursor shows whether the key is in the pack.
    if (!BoxOpen)
        HitBoxes.GetBox("BOX")->SetCursor(World && World->PackHas("BOXKEY") ? crAction : crExamine);
    HighlightedPane = 0;
    if (World)
        if (TRoom* house = World->FindRoom("HOUSE"))
            house->HitBoxes.GetBox("STUDY")->SetEnabled(true);
}

void TStudyRoom::ClickBox() {
    TFrameSet* box = FrameSets.FindOrRaise("BOX");
    TXB7ImageData* work = HasFlag(rfShown) ? Work() : nullptr;
    // An open box hands over the coupon, goes to frame 2 and disables its box. A shut box opens if
    // the key is in the pack, using the key up. Without the key the player is only told so.
    if (BoxOpen) {
        auto coupon = std::make_unique<TCoupon>("", "COUPON", "coupon_i", TRect{0, 0, 55, 41});
        coupon.release()->Click();
        PlaySound(13);
        HitBoxes.GetBox("BOX")->SetEnabled(false);
        box->SetFrameMaybeDraw(work, 2, work != nullptr);
    } else if (World->PackHas("BOXKEY")) {
        World->Say("You use your key to open the box.");
        HitBoxes.GetBox("BOX")->SetCursor(crTake);
        BoxOpen = true;
        if (auto* key = dynamic_cast<TThing*>(World->Pack->Find("BOXKEY"))) key->UseUp();
        box->SetFrameMaybeDraw(work, 1, work != nullptr);
    } else {
        World->Say("You will need a key to open this box.");
        PlaySound(12);
    }
}

void TStudyRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "BOX" && World) {
        ClickBox();
    } else if (Script == "PANE") {
        const uint8_t old = HighlightedPane;
        // Senders are the single digits "1" to "8"; any other sender clears the highlight (pane
        // 0).
        const int pane =
            Sender.size() == 1 && Sender[0] >= '1' && Sender[0] <= '8' ? Sender[0] - '0' : 0;
        HighlightedPane = uint8_t(pane);
        // Only a change redraws: the old pane dark first, then the new one lit.
        if (HighlightedPane != old && HasFlag(rfShown)) {
            if (old > 0) DrawPane(Work(), old);
            DrawPane(Work(), HighlightedPane);
        }
        // Each PANE re-arms the timer, so the light goes out kPaneLight after the last one.
        RestartTimer(kDelayTimer, kPaneLight);
    } else if (Sender == "DELAY") {
        const uint8_t old = HighlightedPane;
        HighlightedPane = 0;
        // old may be 0, which DrawPane ignores.
        if (HasFlag(rfShown)) DrawPane(Work(), old);
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TStudyRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    DrawPanes(Target);
}

void TStudyRoom::DrawPanes(TXB7ImageData* Target) {
    for (int n = 1; n <= 8; ++n) DrawPane(Target, n);
}

void TStudyRoom::DrawPane(TXB7ImageData* Target, int N) {
    if (!Target || !GfxData || N < 1 || N > 8) return;
    const TRect& first = HitBoxes.GetBox("1")->Bounds;
    const TRect& pane = HitBoxes.GetBox(std::string(1, char('0' + N)))->Bounds;
    const int32_t down = N == HighlightedPane ? kLitOffset : 0;
    // The sheet holds the dark panes laid out as on screen relative to pane 1's box, with the lit
    // set kLitOffset lower. For example, a pane whose box starts 40 right of pane 1's is copied
    // from x 40, and from 80 further down when lit.
    const TRect source{pane.Left - first.Left, pane.Top - first.Top + down, pane.Right - first.Left,
                       pane.Bottom - first.Top + down};
    Target->CopyRect(TPoint{pane.Left, pane.Top}, *GfxData, source);
}

void TStudyRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    (void)Above;
    const TRoom* house = Check.World.FindRoom("HOUSE");
    const THitBox* way = house ? house->FindHitBox("STUDY") : nullptr;
    // A study on the stack whose house way is disabled contradicts Enter, which always enables
    // that box.
    if (way && way->Disabled) Check.Fault("was entered, but the house's way into it is shut");
}

void TStudyRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes(TWorldCheck::Numbered("%d", 1, 8))
        .Boxes({"BOX"})
        .Changes({"BOX"})
        .ChangesCursor({"BOX"}, {crAction, crExamine, crTake})
        .ChangesIn("HOUSE", "STUDY")
        .FrameSets({"BOX"})
        .BoxIn("HOUSE", "STUDY");
}
