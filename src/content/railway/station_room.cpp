/*
 * Runs a station hall, whose Customize steps add a door, one or two platform turnstiles, a vending
 * machine and optional pieces of "stn_gfx" drawn over the picture. The turnstiles send the player
 * to a platform only while wfTunnelEvent is set. Buying spends a ducat and puts the bought snack
 * into the SNACK frame set. Taking it empties the tray, shows the snack's text, and for cheese
 * balls makes three TCheese items. The DELAY timer that TakeSnack restarts later shows the room's
 * entry text again.
 */
#include "content/railway/station_room.h"

#include "content/items.h"
#include "core/exceptions.h"
#include "core/util.h"
#include "engine/cursor_codes.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image_data.h"

namespace {

constexpr uint16_t kNoCheeseLeft = 1600;  // 1601 to 1604: an empty purse, by button
constexpr uint16_t kSnackTexts = 1605;    // 1605: the empty tray, 1606 to 1609: the snacks
constexpr uint16_t kTrayFull = 1610;
constexpr uint16_t kNeedRailPass = 1616;
constexpr int kBuySound = 34;
constexpr int kCheeseCount = 3;

const TRect kDoorRect{423, 76, 512, 306};
const TRect kPlatform1Rect{135, 108, 220, 250};
const TRect kPlatform2Rect{19, 86, 75, 299};

// The four buttons run BUY with senders S1 to S4, whose digit is the button number. Entries with
// no script become TSayBox boxes showing their text.
const TStationBoxInfo kMachineBoxes[] = {
    {"S1", {315, 206, 325, 215}, crPay, "BUY", nullptr},
    {"S2", {336, 206, 345, 215}, crPay, "BUY", nullptr},
    {"S3", {357, 206, 366, 215}, crPay, "BUY", nullptr},
    {"S4", {377, 206, 387, 216}, crPay, "BUY", nullptr},
    {"SNACK", {340, 223, 366, 249}, crExamine, "SNACK", nullptr},
    {"INFO1",
     {314, 147, 328, 205},
     crExamine,
     nullptr,
     "Click the button below to purchase a package of zesty and delicious cheese balls!"},
    {"INFO2",
     {333, 147, 347, 205},
     crExamine,
     nullptr,
     "Click the button below to purchase a refreshing peppermint sucker!"},
    {"INFO3",
     {352, 147, 366, 205},
     crExamine,
     nullptr,
     "Click the button below to purchase a bag of crunchy potato chips!"},
    {"INFO4",
     {371, 147, 385, 205},
     crExamine,
     nullptr,
     "Click the button below to purchase a packet of artificially-sweetened Tuna'n'Berry "
     "bubble gum! It's excitingly different!"},
};

// The optional pieces of the sheet: source cell and where it goes.
struct TPiece {
    TRect Cell;
    TPoint At;
};
// Each piece is drawn by DrawOverlay only when its Customize flag is on.
const TPiece kPieceA{{0, 0, 95, 275}, {417, 43}};
const TPiece kSecondPlatform{{95, 0, 204, 250}, {0, 69}};
const TPiece kPieceB{{0, 275, 96, 385}, {287, 106}};
const TPiece kVendingMachine{{82, 385, 172, 518}, {302, 132}};
const TPiece kNoSecondPlatform{{96, 250, 227, 378}, {0, 192}};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// The digit at Index of S, 0 when there is none.
int DigitAt(const std::string& S, size_t Index) {
    if (Index >= S.size() || S[Index] < '0' || S[Index] > '9') return 0;
    return S[Index] - '0';
}

TRoomScriptBox* NewScriptBox(const char* ID, const TRect& Bounds, int16_t Cursor,
                             const std::string& Script) {
    auto* box = new TRoomScriptBox(ID, Bounds);
    box->SetScriptName(Script);
    box->SetCursor(Cursor);
    return box;
}

}  // namespace

TStationRoom::TStationRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "stn_gfx";
    SetPicName("station");
    HintNumber = kHintNumber;
}

void TStationRoom::Customize(int16_t Step, const std::string& Text) {
    switch (Step) {
        case 1:
            if (World && World->FindRoom(Text)) {
                auto* door = new TGoBox("DOOR", kDoorRect);
                door->SetCursor(crRight);
                door->SetTarget(Text);
                HitBoxes.Add(door);
            }
            return;
        case 2:
            Platform1 = Text;
            HitBoxes.Add(NewScriptBox("PLATFORM1", kPlatform1Rect, crTurnstile, "TURNSTILE"));
            return;
        case 3:
            if (Text.empty()) {
                NoSecondPlatform = true;
            } else {
                HasSecondPlatform = true;
                Platform2 = Text;
                HitBoxes.Add(NewScriptBox("PLATFORM2", kPlatform2Rect, crTurnstile, "TURNSTILE"));
            }
            return;
        case 4:
            ExtraPieceA = true;
            return;
        case 5:
            ExtraPieceB = true;
            return;
        case 6:
            HasVendingMachine = true;
            for (const TStationBoxInfo& info : kMachineBoxes) {
                if (info.Script) {
                    HitBoxes.Add(NewScriptBox(info.ID, info.Bounds, info.Cursor, info.Script));
                } else {
                    auto* box = new TSayBox(info.ID, info.Bounds);
                    box->SetCursor(info.Cursor);
                    box->SetText(info.Text);
                    HitBoxes.Add(box);
                }
            }
            return;
        default:
            TAuxGfxRoom::Customize(Step, Text);
    }
}

// Matches the script name first and the sender after, so the SNACK box and the DELAY timer are
// recognised by sender.
void TStationRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "TURNSTILE") {
        Turnstile(Sender);
    } else if (Script == "BUY") {
        Buy(Sender);
    } else if (Sender == "SNACK") {
        TakeSnack();
    } else if (Sender == "DELAY") {
        if (World) {
            std::string text;
            GetEntryText(text);
            World->ShowInfo(text);
        }
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

// A sender ending in 2 (PLATFORM2) goes to Platform2, and any other sender goes to Platform1.
void TStationRoom::Turnstile(const std::string& Sender) {
    if (!World) return;
    if (!World->HasFlag(wfTunnelEvent)) {
        World->Say(LoadStr(kNeedRailPass));
        return;
    }
    const int n = Sender.empty() ? 0 : DigitAt(Sender, Sender.size() - 1);
    World->GoRoom(n == 2 ? Platform2 : Platform1);
}

// Checks in order: a full tray (SNACK frame above 0) gives 1610; no pack or no ducats gives 1600
// plus the button, so S2 gives 1602; cheese balls (button 1) while the pack already holds cheese
// give 1600. If none applies, one ducat is spent and the tray shows frame n.
void TStationRoom::Buy(const std::string& Sender) {
    if (!World) return;
    const int n = DigitAt(Sender, 1);
    if (n < 1 || n > 4) return;
    TFrameSet* snack = FrameSets.FindOrRaise("SNACK");
    TStdPack* pack = World->Pack.get();
    uint16_t message = 0;
    if (snack->CurrentFrame > 0)
        message = kTrayFull;
    else if (!pack || pack->Ducats <= 0)
        message = uint16_t(kNoCheeseLeft + n);
    else if (n == 1 && pack->CheeseCount() > 0)
        message = kNoCheeseLeft;
    if (message) {
        World->Say(LoadStr(message));
        return;
    }
    PlaySound(kBuySound);
    pack->SetDucats(int16_t(pack->Ducats - 1));
    snack->SetFrameMaybeDraw(Work(), n, HasFlag(rfShown));
}

// Frame 0 gives text 1605 (the empty tray), and frames 1 to 4 give 1606 to 1609. The tray always
// returns to frame 0, and only frame 1, the cheese balls, makes kCheeseCount TCheese items, each
// created and clicked.
void TStationRoom::TakeSnack() {
    if (!World) return;
    TFrameSet* snack = FrameSets.FindOrRaise("SNACK");
    const int n = snack->CurrentFrame;
    World->ShowInfo(LoadStr(uint16_t(kSnackTexts + n)));
    RestartTimer(kDelayTimer, 100);
    snack->SetFrameMaybeDraw(Work(), 0, HasFlag(rfShown));
    if (n != 1) return;
    for (int i = 0; i < kCheeseCount; ++i) {
        auto* cheese = new TCheese("", "CHEESE", "chsbal1", TRect{0, 0, 21, 22});
        cheese->Click();
    }
}

// The pieces go down before the base class's overlay, so its drawing lands on top of them.
void TStationRoom::DrawOverlay(TXB7ImageData* Target) {
    if (Target && GfxData) {
        const std::pair<bool, const TPiece*> pieces[] = {
            {ExtraPieceA, &kPieceA},
            {HasSecondPlatform, &kSecondPlatform},
            {ExtraPieceB, &kPieceB},
            {HasVendingMachine, &kVendingMachine},
            {NoSecondPlatform, &kNoSecondPlatform},
        };
        for (const auto& [on, piece] : pieces)
            if (on) Target->CopyRect(piece->At, *GfxData, piece->Cell);
    }
    TAuxGfxRoom::DrawOverlay(Target);
}

// Only the parts that Customize actually added are checked.
void TStationRoom::Needs(TWorldCheck& Check) const {
    if (HasVendingMachine) Check.FrameSets({"SNACK"});
    if (FindHitBox("PLATFORM1")) Check.Room(Platform1, "the first platform is");
    if (FindHitBox("PLATFORM2")) Check.Room(Platform2, "the second platform is");
}
