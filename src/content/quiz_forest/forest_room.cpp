#include "content/quiz_forest/forest_room.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "content/castle/castle_gates.h"
#include "content/items.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/cursor_codes.h"
#include "engine/format_text.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

constexpr uint16_t kPathTitle = 1620;
constexpr uint16_t kClearingTitle = 1621;
constexpr uint16_t kEntryText = 1622;

constexpr TRect kClearingBack{108, 256, 409, 320};
constexpr TRect kOtherBack{95, 278, 389, 320};
constexpr TRect kForkLeft{66, 113, 215, 242};
constexpr TRect kForkRight{283, 118, 440, 240};

struct TPathView {
    const char* Picture;
    TRect GoBounds;
};
constexpr uint8_t kLastView = 8;
// By max(View, 4) - 4.
constexpr TPathView kPathViews[5] = {
    {"for_lane", {229, 73, 304, 171}}, {"for_l1", {219, 73, 302, 174}},
    {"for_r1", {207, 63, 296, 170}},   {"for_l2", {57, 103, 222, 216}},
    {"for_r2", {283, 112, 436, 221}},
};

// What a path shows when entered with the view View.
const TPathView& PathView(uint8_t View) {
    return kPathViews[std::min<int>(std::max<int>(View, 4), kLastView) - 4];
}

// The room F35 before the castle counts a way in from the inner gate as one from the outer gate,
// whatever IDs the world gives the two gates.
std::string WayIn(const std::string& RoomID, const std::string& FromRoomID) {
    if (RoomID != "F35" || !World || !dynamic_cast<TInGateRoom*>(World->FindRoom(FromRoomID)))
        return FromRoomID;
    for (TQemNode* node = World->Rooms.Head; node; node = node->Next)
        if (auto* gate = dynamic_cast<TOutGateRoom*>(node)) return gate->ID;
    return FromRoomID;
}

std::string UpperCased(std::string S) {
    for (char& c : S) c = char(std::toupper(static_cast<unsigned char>(c)));
    return S;
}

uint8_t ViewDigit(const std::string& Text, size_t Index) {
    if (Index >= Text.size()) return 1;
    const char c = Text[Index];
    // Views run from 0 to 8; a 9 has no picture and counts as no digit.
    if (c < '0' || c > '0' + kLastView) return 1;
    return uint8_t(c - '0');
}

TGoBox* GoBox(TRoom& Room, std::string_view ID) {
    return dynamic_cast<TGoBox*>(Room.FindHitBox(ID));
}

}  // namespace

TForestRoom::TForestRoom(std::string_view ID) : TRoom(ID) {
    HintNumber = kForestHint;
}

TForestRoom::~TForestRoom() {
    ReleaseGraphics(true);
}

void TForestRoom::Classify() {
    const std::string title = Title.value_or("");
    const std::string upper = UpperCased(title);
    if (upper.find("GROVE") != std::string::npos)
        ExitCount = 1;
    else if (upper.find("JUNCTION") != std::string::npos)
        ExitCount = 3;
    else
        ExitCount = 2;
    SetEntryText(FormatStr(kEntryText, {title}));
    SetTitle(LoadStr(ExitCount == 1 ? kClearingTitle : kPathTitle));

    auto* back = new TGoBox("BACK", ExitCount == 1 ? kClearingBack : kOtherBack);
    back->SetCursor(crOut);
    HitBoxes.Add(back);
    if (ExitCount == 1) {
        SetPicName("for_clr");
    } else if (ExitCount == 2) {
        HitBoxes.Add(new TGoBox("GO", TRect{0, 0, 0, 0}));
    } else {
        SetPicName("for_fork");
        auto* left = new TGoBox("LEFT", kForkLeft);
        left->SetCursor(crInLeft);
        HitBoxes.Add(left);
        auto* right = new TGoBox("RIGHT", kForkRight);
        right->SetCursor(crInRight);
        HitBoxes.Add(right);
    }
}

void TForestRoom::Customize(int16_t Step, const std::string& Text) {
    if (ExitCount == 0) Classify();
    if (Step == 1) {
        std::string rest = Text;
        for (int k = 1; k <= ExitCount; ++k) {
            rest = TrimSpaces(rest);
            const size_t space = rest.find(' ');
            if (space == std::string::npos) {
                Exits[k] = rest;
                rest.clear();
            } else {
                Exits[k] = rest.substr(0, space);
                rest.erase(0, space + 1);
            }
        }
    } else if (Step == 2) {
        ExitView[1] = ViewDigit(Text, 0);
        ExitView[2] = ViewDigit(Text, 1);
    } else {
        TRoom::Customize(Step, Text);
    }
}

void TForestRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "FUSE") {
        THitBox* box = HitBoxes.GetBox("FUSE");
        box->SetEnabled(false);
        RedrawRect(World ? World->WorkData : nullptr, box->Bounds);
        auto fuse = std::make_unique<TFuse>("", "FUSE", "fuse_i", TRect{0, 0, 42, 9});
        fuse.release()->Click();
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TForestRoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    uint8_t view1 = 0;
    uint8_t view2 = 0;
    ReadByte(Stream, View);
    ReadByte(Stream, view1);
    ReadByte(Stream, view2);
    // The views of the ways in are the world's and no play changes them, and a path shows the
    // view of the exit the player came through.
    CheckStreamValue(view1 == ExitView[1] && view2 == ExitView[2]);
    CheckStreamValue(View == 0 || (ExitCount == 2 && (View == ExitView[1] || View == ExitView[2])));
    // A path always names a picture: the world's until it is walked into, then that of its view.
    if (ExitCount == 2)
        CheckStreamValue(PicName && !PicName->empty() &&
                         (View == 0 || *PicName == PathView(View).Picture));
}

void TForestRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteByte(Stream, View);
    WriteByte(Stream, ExitView[1]);
    WriteByte(Stream, ExitView[2]);
}

void TForestRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    if (!World || !World->HasFlag(wfFromUtilityRoom)) {
        const std::string came = WayIn(ID, FromRoomID);
        View = 0;
        int k = 0;
        for (int i = 1; i <= ExitCount; ++i)
            if (Exits[i] == came) {
                k = i;
                break;
            }
        if (k != 0) {
            if (TGoBox* back = GoBox(*this, "BACK")) back->SetTarget(came);
            if (ExitCount == 2) {
                View = ExitView[k];
                const TPathView& view = PathView(View);
                SetPicName(view.Picture);
                if (TGoBox* go = GoBox(*this, "GO")) {
                    go->Bounds = view.GoBounds;
                    go->SetTarget(Exits[3 - k]);
                }
            } else if (ExitCount == 3) {
                const int left = k % 3 + 1;
                const int right = left % 3 + 1;
                if (TGoBox* box = GoBox(*this, "LEFT")) box->SetTarget(Exits[left]);
                if (TGoBox* box = GoBox(*this, "RIGHT")) box->SetTarget(Exits[right]);
            }
        }
    }
    ViewImage.reset();
    if (View >= 1 && View <= 4)
        ViewImage = std::make_unique<THotImage>("for_vu" + std::to_string(View), &GameLibrary());
}

void TForestRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    if (!Target) return;
    if (ViewImage && ViewImage->Image())
        Target->CopyRect(TPoint{0, 0}, *ViewImage->Image(), ViewImage->Image()->GetBounds());
    THitBox* fuse = FindHitBox("FUSE");
    if (fuse && !fuse->Disabled) {
        if (!FuseImage) FuseImage = std::make_unique<THotImage>("fuse_ard", &GameLibrary());
        if (TXB7ImageData* image = FuseImage->Image())
            Target->CopyRect(TPoint{fuse->Bounds.Left, fuse->Bounds.Top}, *image,
                             image->GetBounds());
    }
}

void TForestRoom::ReleaseGraphics(bool Destroying) {
    ViewImage.reset();
    FuseImage.reset();
    TRoom::ReleaseGraphics(Destroying);
}

void TForestRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    const auto isExit = [this](const std::string& ID) {
        return std::find(std::begin(Exits) + 1, std::begin(Exits) + 1 + ExitCount, ID) !=
               std::begin(Exits) + 1 + ExitCount;
    };
    // Going back from a neighbour walks in from it.
    if (Above && isExit(WayIn(this->ID, Above->ID))) return;
    const auto* back = dynamic_cast<const TGoBox*>(FindHitBox("BACK"));
    const bool laidOut = back && back->Target && isExit(*back->Target);
    if (!laidOut || (ExitCount == 2 && View == 0))
        Check.Fault("is gone back to, but was never walked into from a neighbour");
}

void TForestRoom::Needs(TWorldCheck& Check) const {
    Check.Changes({"FUSE"});
    // The fuse lies here until it is taken, and then is carried or installed.
    const TWorld& world = Check.World;
    if (world.Pack)
        Check.GivesOnce("FUSE", world.PackHas("FUSE") || world.HasFlag(wfFuseInstalled),
                        "the fuse");
    if (ExitCount == 0) return;
    // Enter points the ways at the room's exits: "BACK" at the way the player came in, a path's
    // "GO" at the other one, with the bounds of the view of the way in, and a fork's "LEFT" and
    // "RIGHT" at the two others.
    std::vector<std::optional<std::string>> exits;
    for (int k = 1; k <= ExitCount; ++k) exits.emplace_back(Exits[k]);
    Check.ChangesTarget({"BACK", "GO", "LEFT", "RIGHT"}, exits)
        .ChangesBounds({"GO"}, {PathView(ExitView[1]).GoBounds, PathView(ExitView[2]).GoBounds});
    Check.Box<TGoBox>("BACK");
    if (ExitCount == 2) Check.Box<TGoBox>("GO");
    if (ExitCount == 3) Check.Boxes<TGoBox>({"LEFT", "RIGHT"});
    for (int k = 1; k <= ExitCount; ++k) Check.Room(Exits[k], "a path leads to");
    // A path walked into shows the view of the way it was walked in by.
    if (ExitCount == 2)
        Check.Pictures({PathView(ExitView[1]).Picture, PathView(ExitView[2]).Picture});
}
