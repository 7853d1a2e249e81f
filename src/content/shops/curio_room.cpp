/*
 * The curio shop sells four curios whose frame set shows frame 1 while the curio is on display and
 * frame 0 once it is bought. VIEW selects a displayed curio and draws its label, and BUY charges
 * the price and hands a TCurio to the player. SELL pays back half, uses the item up and puts the
 * curio back on display. The assistant's balloon, kept as a string ID in ClerkText, is redrawn
 * with every overlay. Selection, balloon and chatter position are saved and checked on load.
 */
#include "content/shops/curio_room.h"

#include <memory>

#include "content/items.h"
#include "core/load_save.h"
#include "core/util.h"
#include "engine/format_text.h"
#include "engine/frame_set.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

struct TCurioInfo {
    char Letter;
    int16_t Price;
    uint16_t NameID;
    uint16_t DescriptionID;
    const char* Picture;
    TRect Rect;
};

// Per curio: its letter (also its frame set and item ID), price in ducats, name and description
// strings, item picture and item bounds.
const TCurioInfo kCurios[4] = {
    {'A', 36, 2294, 1626, "arrow_i", {0, 0, 16, 53}},
    {'B', 52, 2295, 1627, "bear_i", {0, 0, 40, 42}},
    {'C', 60, 2296, 1628, "clock_i", {0, 0, 43, 55}},
    {'D', 76, 2297, 1629, "doll_i", {0, 0, 33, 55}},
};

constexpr uint16_t kNotEnoughMoney = 1623;
constexpr uint16_t kPaidForCurio = 1624;
constexpr uint16_t kThankYou = 1625;
constexpr uint16_t kEmptyDisplay = 1630;
constexpr uint16_t kChatterBase = 1631;
constexpr uint8_t kChatterLines = 7;  // 1632 to 1638
constexpr const TPoint kBalloonTip{372, 98};

// A linear search; an unknown letter, '\0' included, gives null.
const TCurioInfo* Curio(char Letter) {
    for (const TCurioInfo& info : kCurios)
        if (info.Letter == Letter) return &info;
    return nullptr;
}

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

int16_t Money() {
    return World && World->Pack ? World->Pack->Ducats : 0;
}

void SetMoney(int16_t N) {
    if (World && World->Pack) World->Pack->SetDucats(N);
}

}  // namespace

int16_t TCurioRoom::Price(char Letter) {
    const TCurioInfo* info = Curio(Letter);
    return info ? info->Price : 0;
}

void TCurioRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // Outside a return from the utility room, both selection and balloon start cleared.
    if (!(World && World->HasFlag(wfFromUtilityRoom))) {
        Selected = '\0';
        ClerkText = 0;
    }
    UpdateHotSpots();
}

// The label and buy box work only with a selection, while the clerk and the balloon work only
// without one.
void TCurioRoom::UpdateHotSpots() {
    const bool selected = Selected != '\0';
    HitBoxes.GetBox("LABEL")->SetEnabled(selected);
    HitBoxes.GetBox("BUY")->SetEnabled(selected);
    HitBoxes.GetBox("CLERK")->SetEnabled(!selected);
    HitBoxes.GetBox("SPEECH")->SetEnabled(!selected && ClerkText != 0);
}

void TCurioRoom::SelectCurio(char Letter) {
    // kCurrentCurio keeps the current choice. Selecting only draws the overlay on top, but
    // deselecting redisplays the whole room so the label disappears.
    if (Letter == kCurrentCurio) Letter = Selected;
    if (Letter != '\0' || Selected == '\0') {
        Selected = Letter;
        if (Letter != '\0' && HasFlag(rfShown) && Work()) DrawOverlay(Work());
    } else {
        Selected = '\0';
        if (HasFlag(rfShown) && Work()) Display(Work());
    }
    UpdateHotSpots();
}

void TCurioRoom::ClerkSays(uint16_t StringID) {
    // kCurrentText redraws the text already up. The old balloon's area is always restored before a
    // new one is drawn, and 0 leaves none.
    if (StringID == kCurrentText) StringID = ClerkText;
    TXB7ImageData* work = Work();
    if (ClerkText != 0) {
        RestoreUnder(work);
        ClerkText = 0;
    }
    ClerkText = StringID;
    if (StringID != 0 && work)
        ShowBalloon(work, LoadStr(StringID), kBalloonTip, 80, 360, false, true);
    UpdateHotSpots();
}

void TCurioRoom::Buy() {
    const TCurioInfo* info = Curio(Selected);
    if (!info) return;
    // Exactly the price is enough: 36 ducats buy the arrow.
    if (Money() < info->Price) {
        World->Say(FormatStr(kNotEnoughMoney, {LoadStr(info->NameID)}));
        PlaySound(41);
        return;
    }
    // Frame 0 empties the curio's spot on display.
    FrameSets.FindOrRaise(std::string(1, info->Letter))->CurrentFrame = 0;
    SetMoney(int16_t(Money() - info->Price));
    auto curio =
        std::make_unique<TCurio>("", std::string(1, info->Letter), info->Picture, info->Rect);
    curio->SetDescription(LoadStr(info->DescriptionID));
    curio.release()->Click();
    PlaySound(40);
    Selected = '\0';
    UpdateHotSpots();
    // Set before Display so that DrawOverlay's ClerkSays shows the thanks.
    ClerkText = kThankYou;
    if (Work()) Display(Work());
}

void TCurioRoom::Sell(const std::string& CurioID) {
    const TCurioInfo* info = CurioID.empty() ? nullptr : Curio(CurioID[0]);
    if (!info) return;
    SelectCurio('\0');
    // Half the price, truncated: the arrow's 36 sells for 18.
    const int16_t payment = int16_t(info->Price / 2);
    if (info->Letter == 'C') HintNumber = 0;
    SetMoney(int16_t(Money() + payment));
    World->Say(FormatStr(kPaidForCurio, {std::to_string(payment)}));
    if (World->Pack)
        if (auto* thing = dynamic_cast<TThing*>(World->Pack->Find(CurioID))) thing->UseUp();
    // Frame 1 puts the curio back on display, drawn at once only while the room is shown.
    FrameSets.FindOrRaise(std::string(1, info->Letter))
        ->SetFrameMaybeDraw(Work(), 1, HasFlag(rfShown) && Work());
}

void TCurioRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "BUY" && World) {
        Buy();
    } else if (Script == "SELL" && World) {
        Sell(Sender);
    } else if (Script == "VIEW") {
        const char letter = Sender.empty() ? '\0' : Sender[0];
        // Only a curio on display can be selected; an empty spot gets the empty-display text.
        if (FrameSets.FindOrRaise(std::string(1, letter))->CurrentFrame == 1)
            SelectCurio(letter);
        else if (World)
            World->Say(LoadStr(kEmptyDisplay));
    } else if (Sender == "SPEECH") {
        ClerkSays(0);
    } else if (Sender == "LABEL") {
        SelectCurio('\0');
    } else if (Sender == "CLERK") {
        // Chatter runs 1 to 7 and wraps after 7, giving strings 1632 to 1638; a fresh 0 starts at
        // 1.
        Chatter = Chatter >= kChatterLines ? 1 : uint8_t(Chatter + 1);
        ClerkSays(uint16_t(kChatterBase + Chatter));
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TCurioRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    // The balloon is redrawn on every overlay, before the label.
    ClerkSays(kCurrentText);
    if (Selected == '\0' || !Target) return;
    const TRect& label = HitBoxes.GetBox("LABEL")->Bounds;
    // The label picture is named "cs_" plus the letter plus "lab".
    THotImage image(std::string("cs_") + Selected + "lab", &GameLibrary());
    if (TXB7ImageData* data = image.Image())
        Target->CopyRect(TPoint{label.Left, label.Top}, *data, data->GetBounds());
}

void TCurioRoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    ReadWord(Stream, ClerkText);
    uint8_t selected = 0;
    ReadByte(Stream, selected);
    Selected = char(selected);
    ReadByte(Stream, Chatter);
    // The assistant says nothing, its thanks or one of its chatter lines; the label shown is
    // that of a curio on display.
    CheckStreamValue(ClerkText == 0 || ClerkText == kThankYou ||
                     (ClerkText > kChatterBase && ClerkText <= kChatterBase + kChatterLines));
    CheckStreamValue(Chatter <= kChatterLines);
    // A selected letter must name a known curio whose frame set shows it on display.
    if (Selected != '\0') {
        const auto* frames =
            Curio(Selected)
                ? dynamic_cast<const TFrameSet*>(FrameSets.Find(std::string(1, Selected)))
                : nullptr;
        CheckStreamValue(frames && frames->CurrentFrame == 1);
    }
}

void TCurioRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteWord(Stream, ClerkText);
    WriteByte(Stream, uint8_t(Selected));
    WriteByte(Stream, Chatter);
}

void TCurioRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"LABEL", "BUY", "CLERK", "SPEECH"})
        .Changes({"LABEL", "BUY", "CLERK"})
        .Changes({"SPEECH"})
        .ChangesBalloonBounds("SPEECH");
    // Each curio letter needs a frame set of that name.
    for (const TCurioInfo& info : kCurios) Check.FrameSets({std::string_view(&info.Letter, 1)});
}
