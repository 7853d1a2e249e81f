/*
 * Hot spots as stream nodes: each kind loads and saves the base fields and then its own argument,
 * chooses a cursor, and on a click calls the world, the current room or the script runner. The
 * control box instead passes every press, drag, release, hover and hold to the current room's
 * ControlEvent and keeps the point relative to its own corner. THitBoxList finds boxes by ID, with
 * a failed lookup raising, or by point, searching from the head so that the box added last wins.
 */
#include "engine/hit_box.h"

#include "core/exceptions.h"
#include "core/load_save.h"
#include "core/recreate.h"
#include "core/util.h"
#include "engine/room.h"
#include "engine/script_id.h"
#include "engine/scripts.h"
#include "engine/sound_services.h"
#include "engine/world.h"

// --- THitBox ---

THitBox::THitBox(std::string_view Name, const TRect& Rect) : TIDNode(Name), Bounds(Rect) {
    // Each derived constructor runs after this one and overwrites Kind with its own id, so a box
    // ends up with the id of its most derived class.
    Kind = kClassID;
}

// The order here must match Save field for field; a derived kind reads its own field after these.
void THitBox::Load(platform::Stream& Stream) {
    TIDNode::Load(Stream);
    ReadInt16(Stream, Cursor);
    ReadBool(Stream, Disabled);
    ReadCoordRect(Stream, Bounds);
    ReadBool(Stream, Captures);
}

// A derived kind writes its own field after these, in the same place where its Load reads it.
void THitBox::Save(platform::Stream& Stream) {
    TIDNode::Save(Stream);
    WriteInt16(Stream, Cursor);
    WriteBool(Stream, Disabled);
    WriteRect(Stream, Bounds);
    WriteBool(Stream, Captures);
}

// A disabled box always shows the default cursor. Stored codes below 100 are returned as they are;
// codes from 100 up reach the switch and are worked out from the room or the world, and any code
// the switch does not know gives the examine cursor.
int16_t THitBox::GetCursor(int32_t X, int32_t Y) {
    if (Disabled) return crDefault;
    if (Cursor < 100) return Cursor;
    switch (Cursor) {
        case crDynamic1: {
            TRoom* room = CurrentRoom();
            return room ? room->GetDynamicCursor(ID, X, Y) : int16_t(crDefault);
        }
        case crTunnel:
            return (World && World->LanternLit()) ? crGo : crExamine;
        case crTurnstile:
            if (World && World->HasFlag(wfTunnelEvent))
                return int16_t(Bounds.Left >= 100 ? crGo : crLeft);
            return crSay;
        default:
            return crExamine;
    }
}

// Half-open bounds: a box with Left 10 and Right 20 contains X from 10 to 19 but not 20, so two
// boxes sharing an edge never both match. A disabled box is skipped by BoxAt.
bool THitBox::Contains(int32_t X, int32_t Y) {
    if (Disabled) return false;
    return X >= Bounds.Left && X < Bounds.Right && Y >= Bounds.Top && Y < Bounds.Bottom;
}

// Plain hot spots handle none of these mouse events; in this file only the control box overrides
// them.
bool THitBox::MouseDown(platform::MouseButton, platform::ShiftState, int32_t, int32_t) {
    return false;
}
bool THitBox::MouseDrag(int32_t, int32_t) {
    return false;
}
bool THitBox::MouseHover(int32_t, int32_t) {
    return false;
}
bool THitBox::MouseUp(int32_t, int32_t) {
    return false;
}

// --- TSayBox ---

TSayBox::TSayBox(std::string_view Name, const TRect& Rect) : THitBox(Name, Rect) {
    Kind = kClassID;
    // The cursor is only a default for a box made by name; Load replaces it with the stored one.
    Cursor = crExamine;
}

void TSayBox::Load(platform::Stream& Stream) {
    THitBox::Load(Stream);
    ReadPStr(Stream, Text);
}

void TSayBox::Save(platform::Stream& Stream) {
    THitBox::Save(Stream);
    WritePStr(Stream, Text);
}

void TSayBox::Click() {
    // A say box whose text was never set does nothing.
    if (!Text || !World) return;
    World->Say(*Text);
    PlaySoundEx(11, 1, 0, false);
}

// --- TGoBox, TAccessBox ---

TGoBox::TGoBox(std::string_view Name, const TRect& Rect) : THitBox(Name, Rect) {
    Kind = kClassID;
    Cursor = crGo;
}

void TGoBox::Load(platform::Stream& Stream) {
    THitBox::Load(Stream);
    ReadPStr(Stream, Target);
}

void TGoBox::Save(platform::Stream& Stream) {
    THitBox::Save(Stream);
    WritePStr(Stream, Target);
}

void TGoBox::Click() {
    // A go box whose target was never set does nothing.
    if (!Target || !World) return;
    World->GoRoom(*Target);
}

// An access box differs from a go box only by its Kind; it inherits the cursor, the stream fields
// and the click.
TAccessBox::TAccessBox(std::string_view Name, const TRect& Rect) : TGoBox(Name, Rect) {
    Kind = kClassID;
}

// --- TReturnBox ---

TReturnBox::TReturnBox(std::string_view Name, const TRect& Rect) : THitBox(Name, Rect) {
    Kind = kClassID;
    Cursor = crOut;
}

void TReturnBox::Click() {
    if (World) World->GoBack();
}

// --- TScriptBox ---

TScriptBox::TScriptBox(std::string_view Name, const TRect& Rect) : THitBox(Name, Rect) {
    Kind = kClassID;
    Cursor = crAction;
}

void TScriptBox::Load(platform::Stream& Stream) {
    THitBox::Load(Stream);
    uint16_t word = 0;
    ReadWord(Stream, word);
    // Only the low byte is kept: a stored word of 0x0103 gives script 3. Save widens the byte
    // again, so the high byte it writes is 0.
    Script = uint8_t(word & 0xFF);
}

void TScriptBox::Save(platform::Stream& Stream) {
    THitBox::Save(Stream);
    WriteWord(Stream, Script);
}

void TScriptBox::Click() {
    RunScriptBox(Script, this);
}

void TScriptBox::SetScript(const std::string& Keyword) {
    // The keyword is stored as the number that BoxScriptID gives for it.
    Script = BoxScriptID(Keyword);
}

// --- TRoomScriptBox ---

TRoomScriptBox::TRoomScriptBox(std::string_view Name, const TRect& Rect) : THitBox(Name, Rect) {
    Kind = kClassID;
    Cursor = crAction;
}

void TRoomScriptBox::Load(platform::Stream& Stream) {
    THitBox::Load(Stream);
    ReadPStr(Stream, ScriptName);
}

void TRoomScriptBox::Save(platform::Stream& Stream) {
    THitBox::Save(Stream);
    WritePStr(Stream, ScriptName);
}

void TRoomScriptBox::Click() {
    // A name that was never set is sent as an empty string, and the box's ID goes with it as the
    // sender.
    if (TRoom* room = CurrentRoom()) room->RunScript(ScriptName.value_or(""), ID);
}

void TRoomScriptBox::SetScriptName(const std::string& Name) {
    // The name is kept in upper case, so "open" is stored as "OPEN".
    ScriptName = UpperCaseAscii(Name);
}

// --- TControlBox ---

TControlBox::TControlBox(std::string_view Name, const TRect& Rect) : TRoomScriptBox(Name, Rect) {
    Kind = kClassID;
    // Captures starts set, and Load overwrites it with the stored flag.
    Captures = true;
}

// For every event except hold, the point is stored relative to the box's top-left corner: a box at
// Left 100 and Top 50 with the mouse at (130, 70) gives LocalX 30 and LocalY 20. Hold passes (0,
// 0), so skipping it keeps the last real point instead of storing (-100, -50). The result is the
// room's answer, or false when there is no room.
bool TControlBox::Report(uint8_t Event, int32_t X, int32_t Y) {
    if (Event != ceHold) {
        LocalX = X - Bounds.Left;
        LocalY = Y - Bounds.Top;
    }
    TRoom* room = CurrentRoom();
    return room ? room->ControlEvent(this, Event) : false;
}

bool TControlBox::MouseDown(platform::MouseButton, platform::ShiftState, int32_t X, int32_t Y) {
    return Report(ceMouseDown, X, Y);
}
bool TControlBox::MouseDrag(int32_t X, int32_t Y) {
    return Report(ceMouseDrag, X, Y);
}
bool TControlBox::MouseUp(int32_t X, int32_t Y) {
    return Report(ceMouseUp, X, Y);
}
bool TControlBox::MouseHover(int32_t X, int32_t Y) {
    return Report(ceMouseHover, X, Y);
}
void TControlBox::Hold(int32_t) {
    Report(ceHold, 0, 0);
}

// --- THitBoxList ---

THitBox* THitBoxList::GetBox(std::string_view ID) const {
    // This raises both when no node has the ID and when the node found is not a hit box, so
    // callers never get nil.
    auto* box = dynamic_cast<THitBox*>(Find(ID));
    if (!box) ThrowNoBox();
    return box;
}

void THitBoxList::ThrowNoBox() {
    throw AdvException(LoadStr(kNilPointer));
}

bool THitBoxList::Accepts(const TQemNode& Node) const {
    return IsNodeOf<THitBox>(Node);
}

THitBox* THitBoxList::BoxAt(int32_t X, int32_t Y) const {
    // The walk starts at the head and returns the first match, so the latest box added by Add wins
    // where boxes overlap; nodes that are not hit boxes are passed over.
    for (TQemNode* node = Next(nullptr); node; node = Next(node)) {
        auto* box = dynamic_cast<THitBox*>(node);
        if (box && box->Contains(X, Y)) return box;
    }
    return nullptr;
}

// Pairs each of the eight hot-spot classes with its stream class id.
void RegisterHitBoxClasses() {
    RegisterNodeClass<THitBox>(cidHitBox);
    RegisterNodeClass<TGoBox>(cidGoBox);
    RegisterNodeClass<TAccessBox>(cidAccessBox);
    RegisterNodeClass<TSayBox>(cidSayBox);
    RegisterNodeClass<TReturnBox>(cidReturnBox);
    RegisterNodeClass<TScriptBox>(cidScriptBox);
    RegisterNodeClass<TRoomScriptBox>(cidRoomScriptBox);
    RegisterNodeClass<TControlBox>(cidControlBox);
}
