/*
 * Props drawn over a room and carried items. A TThing is a hot spot with a picture that is fetched
 * from the game library only when Display first needs it, and split into FrameCount equal
 * horizontal bands, of which CurrentFrame is drawn. Load and Save stream the fields in the same
 * order after the hot-spot body. TInvThing adds a pack picture and a size in sixteenths, and
 * stretches its frame when drawn below full scale. Clicking a TInvThing outside the pack moves it
 * into the world's pack; clicking it inside the pack says its description.
 */
#include "engine/thing.h"

#include "core/exceptions.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/recreate.h"
#include "core/util.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/world.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"

// --- TThing ---

TThing::TThing(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
               const TRect& Rect)
    : THitBox(ID, Rect), PicName(PicName), HomeRoomID(HomeRoomID), HomeRect(Rect), FrameCount(1) {
    Kind = kClassID;
    Cursor = crTake;
}

TThing::~TThing() {
    ReleasePicture();
}

// The read order must match Save field for field, or every later field in the stream shifts.
void TThing::Load(platform::Stream& Stream) {
    THitBox::Load(Stream);
    ReadByte(Stream, Flags);
    ReadWord(Stream, Reserved1);
    ReadPStr(Stream, PicName);
    ReadPStr(Stream, Description);
    ReadPStr(Stream, HomeRoomID);
    ReadPoint(Stream, Reserved2);
    ReadCoordRect(Stream, HomeRect);
    ReadPStr(Stream, Location);
    ReadCoordPoint(Stream, Position);
    ReadByte(Stream, FrameCount);
    ReadByte(Stream, CurrentFrame);
}

void TThing::Save(platform::Stream& Stream) {
    THitBox::Save(Stream);
    WriteByte(Stream, Flags);
    WriteWord(Stream, Reserved1);
    WritePStr(Stream, PicName);
    WritePStr(Stream, Description);
    WritePStr(Stream, HomeRoomID);
    WritePoint(Stream, Reserved2);
    WriteRect(Stream, HomeRect);
    WritePStr(Stream, Location);
    WritePoint(Stream, Position);
    WriteByte(Stream, FrameCount);
    WriteByte(Stream, CurrentFrame);
}

int16_t TThing::GetCursor(int32_t X, int32_t Y) {
    // A thing with no location, or an empty one, shows the default cursor rather than the take
    // cursor.
    if (!Location || Location->empty()) return crDefault;
    return THitBox::GetCursor(X, Y);
}

bool TThing::Contains(int32_t X, int32_t Y) {
    // A hidden thing is never hit, so clicks fall through to whatever lies under it.
    if (Hidden()) return false;
    return THitBox::Contains(X, Y);
}

void TThing::AdoptedBy(TGameIDList* List) {
    // Owner becomes null when the adopting list is not a THitBoxList.
    Owner = dynamic_cast<THitBoxList*>(List);
}

void TThing::GetPicName(std::string& S) {
    S = PicName.value_or("");
}

// The current frame's rows of the held picture.
static TRect FrameSource(const TXB7ImageData& Pic, uint8_t FrameCount, uint8_t CurrentFrame) {
    // A FrameCount of 0 counts as 1. Example: a 120-row picture with 3 frames gives bands of 40
    // rows, so frame 2 takes rows 80 to 120.
    const int32_t h = Pic.Height / (FrameCount ? FrameCount : 1);
    const int32_t top = CurrentFrame * h;
    return TRect{0, top, Pic.Width, top + h};
}

TRect TThing::FrameRect() {
    TPoint pos;
    GetPosition(pos);
    // With no picture held, the rectangle is empty at the position.
    if (!PicData) return TRect{pos.X, pos.Y, pos.X, pos.Y};
    const TRect source = FrameSource(*PicData, FrameCount, CurrentFrame);
    return TRect{pos.X, pos.Y, pos.X + source.Right, pos.Y + source.Bottom - source.Top};
}

void TThing::DrawFrame(TXB7ImageData* Target) {
    if (!PicData || !Target) return;
    const TRect dest = FrameRect();
    Target->CopyRect(TPoint{dest.Left, dest.Top}, *PicData,
                     FrameSource(*PicData, FrameCount, CurrentFrame));
}

void TThing::Unhide(TXB7ImageData* Target) {
    if (!Hidden()) return;
    // The flag must be cleared before Display, which would otherwise just release the picture
    // again.
    Flags &= uint8_t(~kFlagHidden);
    Display(Target);
}

void TThing::Display(TXB7ImageData* Target) {
    if (Hidden()) {
        ReleasePicture();
        return;
    }
    if (!Target) throw AdvException(LoadStr(1345));
    if (!PicData) {
        std::string name;
        GetPicName(name);
        TXB7Library& library = GameLibrary();
        // The node is looked up by name only when none is held; the data is then taken from that
        // node.
        if (!PicNode) PicNode = library.GetImage(name);
        PicData = library.GetImageData(PicNode);
    }
    DrawFrame(Target);
}

void TThing::MoveTo(const TPoint& P) {
    Bounds = RectAt(Bounds, P);
    // Bounds and Position are updated together so hit testing follows the drawn position.
    Position = P;
}

void TThing::ReleasePicture() {
    ReleaseImageData(PicNode, PicData);
}

void TThing::RemoveFromOwner() {
    // After `delete this` nothing may touch the object. With a world, the thing stays alive in the
    // set-aside list until the next room change clears that list.
    if (Owner) Owner->Unlink(this);
    Owner = nullptr;
    if (World)
        World->SetAside(this);
    else
        delete this;
}

void TThing::RedrawInPack() {
    // Drawing happens only when the thing's owner is the world's pack.
    if (!InPack() || !PicData || !World || !World->Pack || Owner != World->Pack.get()) return;
    World->Pack->RedrawThing(this, FrameRect());
}

void TThing::UseUp() {
    if (!InPack()) return;
    RemoveFromOwner();
    // The flag is acted on by the world's Tick, which lays out the pack and clears the flag.
    if (World) World->SetFlag(wfPackRelayout);
}

// --- TInvThing ---

TInvThing::TInvThing(const std::string& HomeRoomID, std::string_view ID, const std::string& PicName,
                     const TRect& Rect)
    : TThing(HomeRoomID, ID, PicName, Rect), FullRect(Bounds) {
    Kind = kClassID;
    // SetScale ignores a scale equal to the current one, so Scale is zeroed first to force
    // ScaledRect and Bounds to be computed.
    Scale = 0;
    SetScale(16);
}

void TInvThing::Load(platform::Stream& Stream) {
    TThing::Load(Stream);
    ReadPStr(Stream, InvPicName);
    ReadCoordRect(Stream, FullRect);
    // InvRect is not saved; it is rebuilt from FullRect on each load.
    InvRect = FullRect;
    Scale = 0;
    SetScale(16);
}

void TInvThing::Save(platform::Stream& Stream) {
    TThing::Save(Stream);
    WritePStr(Stream, InvPicName);
    WriteRect(Stream, FullRect);
}

int16_t TInvThing::GetCursor(int32_t X, int32_t Y) {
    if (InPack()) return (Flags & kFlagAction) ? crAction : crExamine;
    return TThing::GetCursor(X, Y);
}

void TInvThing::GetPicName(std::string& S) {
    if (InPack() && InvPicName)
        S = *InvPicName;
    else
        TThing::GetPicName(S);
}

void TInvThing::GetHomeRect(TRect& R) {
    if (InPack() && InvPicName)
        R = InvRect;
    else
        TThing::GetHomeRect(R);
}

void TInvThing::SetScale(int N) {
    if (N > 16) N = 16;
    // A never-scaled thing keeps its Bounds as ScaledRect at full scale, whatever N is.
    if (Flags & kFlagNeverScaled) {
        ScaledRect = Bounds;
        Scale = 16;
        return;
    }
    if (N <= 0 || N == Scale) return;
    Scale = uint8_t(N);
    // Example: a full width of 64 at N = 8 gives 64 * 8 >> 4 = 32. The uint16_t cast keeps the
    // product within int32_t.
    ScaledRect = TRect{0, 0, (int32_t(uint16_t(FullWidth())) * N) >> 4,
                       (int32_t(uint16_t(FullHeight())) * N) >> 4};
    // The top-left corner stays put and only the size changes.
    Bounds.Right = Bounds.Left + ScaledRect.Right;
    Bounds.Bottom = Bounds.Top + ScaledRect.Bottom;
}

int32_t TInvThing::FullWidth() const {
    return PicData ? PicData->Width : FullRect.Right - FullRect.Left;
}

int32_t TInvThing::FullHeight() const {
    return PicData ? PicData->Height / (FrameCount ? FrameCount : 1)
                   : FullRect.Bottom - FullRect.Top;
}

int32_t TInvThing::ScaledWidth() const {
    return (int32_t(uint16_t(FullWidth())) * Scale) >> 4;
}

int32_t TInvThing::ScaledHeight() const {
    return (int32_t(uint16_t(FullHeight())) * Scale) >> 4;
}

TRect TInvThing::FrameRect() {
    if (Scale >= 16) return TThing::FrameRect();
    TPoint pos;
    GetPosition(pos);
    return TRect{pos.X, pos.Y, pos.X + ScaledRect.Right - ScaledRect.Left,
                 pos.Y + ScaledRect.Bottom - ScaledRect.Top};
}

void TInvThing::DrawFrame(TXB7ImageData* Target) {
    if (Scale >= 16) {
        TThing::DrawFrame(Target);
        return;
    }
    if (!PicData || !Target) return;
    // Below full scale, the frame band is stretched into the smaller rectangle from FrameRect.
    Target->StretchRect(FrameRect(), *PicData, FrameSource(*PicData, FrameCount, CurrentFrame));
}

void TInvThing::Click() {
    if (!InPack()) {
        if (Owner) Owner->Unlink(this);
        Owner = nullptr;
        // The picture is released because GetPicName switches to InvPicName once Location is "*".
        ReleasePicture();
        Location = "*";
        TPoint p;
        GetPosition(p);
        // Moving to the current position resyncs Bounds with Position before the pack lays the
        // thing out.
        MoveTo(p);
        if (World && World->Pack)
            World->Pack->AddAndLayout(this);
        else if (World)
            World->SetAside(this);
        return;
    }
    if (!World) return;
    // In the pack, a click says the description, or a line built from ClassName when there is
    // none.
    if (Description)
        World->Say(*Description);
    else
        World->Say(
            "\n"
            "This is a " +
            ClassName() + ".");
}

void RegisterThingClasses() {
    RegisterNodeClass<TThing>(cidThing);
    RegisterNodeClass<TInvThing>(cidInvThing);
}
