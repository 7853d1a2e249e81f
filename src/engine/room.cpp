/*
 * Supplies the base room: a few built-in scripts, saved state, the picture drawn through the
 * shared image library, timers and speech balloons. Timers hold absolute due ticks of the world
 * clock. HoldTimers turns them into remaining delays and ResumeTimers turns them back. A balloon
 * first saves the picture under it into the library image "#0", and the next balloon or empty text
 * puts that picture back. TAuxGfxRoom adds a second picture that is loaded on Enter and freed on
 * Leave.
 */
#include "engine/room.h"

#include <algorithm>

#include "core/exceptions.h"
#include "core/load_save.h"
#include "core/recreate.h"
#include "core/util.h"
#include "engine/app_messages.h"
#include "engine/format_text.h"
#include "engine/image_access.h"
#include "engine/script_id.h"
#include "engine/scripts.h"
#include "engine/sound_services.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "media/speech_balloon.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"

namespace {

// String numbers that LoadStr and FormatStr turn into the texts of thrown AdvExceptions.
constexpr uint16_t kInvalidImageData = 1345;
constexpr uint16_t kUnknownScript = 1346;
constexpr uint16_t kInvalidCustomStep = 1354;

// Restores a surface's clip rectangle on every way out.
class ClipGuard {
  public:
    // Target must not be null; every caller checks it first.
    ClipGuard(TXB7ImageData* Target, const TRect& Rect) : target_(Target), old_(Target->Clip) {
        target_->SetClipRect(Rect);
    }
    ~ClipGuard() { target_->Clip = old_; }

  private:
    TXB7ImageData* target_;
    TRect old_;
};

// Moves every timer of From to the tail of To, each due Shift ticks later.
void MoveTimers(TTimerList& From, TTimerList& To, int32_t Shift) {
    // Example: held at clock 1000, a timer due at 1030 is kept as 30. Resumed at clock 5000, it
    // becomes due at 5030, so the delay left is kept.
    while (auto* timer = static_cast<TTimerScriptInfo*>(From.PopFirst())) {
        timer->DueTick += Shift;
        To.Append(timer);
    }
}

}  // namespace

// The script class comes from the stored ID, not the argument.
TRoom::TRoom(std::string_view ID) : TIDNode(ID) {
    ScriptClass = RoomScriptID(this->ID);
}

TRoom::~TRoom() {
    ReleaseGraphics(true);
}

// --- virtual operations ---

void TRoom::RunScript(const std::string& Script, const std::string& Sender) {
    // LIGHT from WORLD redraws the whole room onto the world's work picture; with no world,
    // Display throws. Any script from WIGGLE acts only on a carried SANTASACK. RING_BELL plays
    // sound 54 and ENDOFSOUND is ignored. Every other pair throws with the script and sender in
    // the text.
    if (Script == "LIGHT" && Sender == "WORLD") {
        Display(World ? World->WorkData : nullptr);
        return;
    }
    if (Sender == "WIGGLE") {
        if (World && World->Pack)
            if (auto* sack = dynamic_cast<TInvThing*>(World->Pack->Find("SANTASACK")))
                sack->SetWiggle(sack->IsWiggling());
        return;
    }
    if (Script == "RING_BELL") {
        PlaySound(54);
        return;
    }
    if (Script == "ENDOFSOUND") return;
    throw AdvException(FormatStr(kUnknownScript, {Script, Sender}));
}

bool TRoom::ControlEvent(THitBox*, uint8_t) {
    return false;
}

int16_t TRoom::GetDynamicCursor(const std::string&, int32_t, int32_t) {
    return 0;
}

// An unset value gives an empty string.
void TRoom::GetTitle(std::string& S) {
    S = Title.value_or("");
}
void TRoom::GetPicName(std::string& S) {
    S = PicName.value_or("");
}
void TRoom::GetEntryText(std::string& S) {
    S = EntryText.value_or("");
}
TImageNode* TRoom::GetPicNode() {
    return PicNode;
}

// Setting the current node again does nothing, so the node is never released while it stays in
// use. The old node is released only when a library exists.
void TRoom::SetPicNode(TImageNode* Node) {
    if (Node == PicNode) return;
    if (PicNode && ImageLibrary) ImageLibrary->ReleaseImage(PicNode);
    PicNode = Node;
}

// --- hooks ---

void TRoom::Customize(int16_t Step, const std::string&) {
    // The base room refuses every step.
    throw AdvException(FormatStr(kInvalidCustomStep, {std::to_string(Step)}));
}

// Reads in SaveState's order: three strings, the hint, the hot spots, one record for each existing
// frame set, then the flags. A class byte that is not cidFrameSet refuses the stream.
void TRoom::LoadState(platform::Stream& Stream) {
    ReadPStr(Stream, PicName);
    ReadPStr(Stream, Title);
    ReadPStr(Stream, EntryText);
    ReadSmallInt(Stream, HintNumber);
    HitBoxes.Load(Stream);
    HitBoxes.AdoptThings();
    for (TQemNode* node = FrameSets.Next(nullptr); node; node = FrameSets.Next(node)) {
        uint8_t kind = 0;
        ReadByte(Stream, kind);
        if (kind != cidFrameSet) ThrowWrongClass();
        // The record is the state of the frame set that stands here, which the room's code
        // looks up by its ID: a record of another name is refused, the name kept.
        auto* set = static_cast<TFrameSet*>(node);
        const std::string id = set->ID;
        try {
            set->Load(Stream);
        } catch (...) {
            set->ID = id;
            throw;
        }
        // The stream is refused when the record named another set; the set's own ID has already
        // been put back.
        const bool sameSet = set->ID == id;
        set->ID = id;
        CheckStreamValue(sameSet);
    }
    uint16_t flags = 0;
    ReadWord(Stream, flags);
    // Whether a room is a utility room is the world's to say: a game saved before the world made
    // the room one still loads, and the room stays one. No play makes any other room one.
    constexpr uint16_t kUtility = uint16_t(1u << rfUtility);
    // Example: the room has the utility bit but the saved flags lack it, so older holds that bit
    // and the load passes, keeping the bit. Any other difference outside PlayFlags refuses the
    // stream.
    const uint16_t older = uint16_t(Flags & kUtility & ~flags);
    CheckStreamValue(((flags ^ Flags) & ~PlayFlags() & ~older) == 0);
    Flags = uint16_t(flags | older);
    ProcessPendingMessages();
}

void TRoom::SaveState(platform::Stream& Stream) {
    WritePStr(Stream, PicName);
    WritePStr(Stream, Title);
    WritePStr(Stream, EntryText);
    WriteSmallInt(Stream, HintNumber);
    HitBoxes.Save(Stream);
    for (TQemNode* node = FrameSets.Next(nullptr); node; node = FrameSets.Next(node))
        node->Save(Stream);
    WriteWord(Stream, Flags);
    ProcessPendingMessages();
}

// The hint button is enabled only for a non-zero hint number.
void TRoom::Enter(const std::string&) {
    if (World) World->EnableHintButton(HintNumber != 0);
}

// Leaving ends the world's file and ball-toss modes, marks the room unshown, stops looping sounds
// and frees its pictures. Saved state stays.
void TRoom::Leave(const std::string&) {
    if (World) {
        World->ClearFlag(wfFileMode);
        World->ClearFlag(wfBallTossMode);
    }
    ClearFlag(rfShown);
    StopLoopingSounds();
    ReleaseGraphics(false);
}

// The picture is loaded by name only when no node is held. Image data is fetched and released in
// pairs, also when drawing throws. The mirror settings are copied from the room flags on every
// draw.
void TRoom::Display(TXB7ImageData* Target) {
    if (!Target) throw AdvException(LoadStr(kInvalidImageData));
    TXB7Library& library = GameLibrary();
    if (!GetPicNode()) {
        std::string name;
        GetPicName(name);
        SetPicNode(library.GetImage(name));
    }
    TImageNode* node = GetPicNode();
    TXB7ImageData* surface = library.GetImageData(node);
    if (!surface) throw AdvException(LoadStr(kInvalidImageData));
    try {
        SetFlag(rfShown);
        surface->MirrorVert = HasFlag(rfFlipVert);
        surface->MirrorHorz = HasFlag(rfMirrorHorz);
        Target->CopyRect(TPoint{0, 0}, *surface, surface->GetBounds());
        DrawOverlay(Target);
    } catch (...) {
        library.ReleaseImageData(node);
        throw;
    }
    library.ReleaseImageData(node);
}

// Frame sets go first, so things appear over them; the entry text goes to the world's info line.
void TRoom::DrawOverlay(TXB7ImageData* Target) {
    DrawFrameSets(Target);
    DrawThings(Target);
    if (World) {
        std::string text;
        GetEntryText(text);
        World->ShowInfo(text);
    }
}

// The base ignores whether the room is being destroyed.
void TRoom::ReleaseGraphics(bool) {
    FreeSaveUnder();
    FreeFrameSetPictures();
    SetPicNode(nullptr);
}

void TRoom::PlaceBalloon(TSpeechBalloon*, TPoint&) {}

// --- plain operations ---

void TRoom::SetPicName(const std::string& Name) {
    // The same name keeps the loaded picture; a new name drops the node so that the next Display
    // loads it.
    if (PicName && *PicName == Name) return;
    SetPicNode(nullptr);
    PicName = Name;
}

THitBox* TRoom::FindHitBox(std::string_view ID) const {
    return dynamic_cast<THitBox*>(HitBoxes.Find(ID));
}

void TRoom::DrawFrameSets(TXB7ImageData* Target) {
    for (TQemNode* node = FrameSets.Next(nullptr); node; node = FrameSets.Next(node))
        static_cast<TFrameSet*>(node)->Draw(Target);
}

void TRoom::DrawThings(TXB7ImageData* Target) {
    for (TQemNode* node = HitBoxes.Prev(nullptr); node; node = HitBoxes.Prev(node))
        if (auto* thing = dynamic_cast<TThing*>(node)) thing->Display(Target);
}

void TRoom::FreeFrameSetPictures() {
    for (TQemNode* node = FrameSets.Next(nullptr); node; node = FrameSets.Next(node))
        static_cast<TFrameSet*>(node)->ReleasePicture();
}

void TRoom::RedrawRect(TXB7ImageData* Target, const TRect& Rect) {
    if (!Target) throw AdvException(LoadStr(kInvalidImageData));
    ClipGuard guard(Target, Rect);
    Display(Target);
}

void TRoom::RedrawOverlayRect(TXB7ImageData* Target, const TRect& Rect) {
    // Only the overlay redraw skips an empty Rect; RedrawRect draws even then.
    if (Rect.Right == Rect.Left || Rect.Bottom == Rect.Top) return;
    if (!Target) throw AdvException(LoadStr(kInvalidImageData));
    ClipGuard guard(Target, Rect);
    DrawOverlay(Target);
}

// --- timers ---

void TRoom::StartTimer(uint8_t ID, int32_t Delay) {
    // An existing timer of the same ID is not removed, so IDs can repeat; FindTimer, StopTimer and
    // TimerRemaining act on the first one.
    const int32_t clock = World ? World->Clock : 0;
    Timers.Append(new TTimerScriptInfo(ID, clock + Delay));
}

TTimerScriptInfo* TRoom::FindTimer(uint8_t ID) const {
    for (TQemNode* node = Timers.Next(nullptr); node; node = Timers.Next(node)) {
        auto* timer = static_cast<TTimerScriptInfo*>(node);
        if (timer->TimerID == ID) return timer;
    }
    return nullptr;
}

void TRoom::StopTimer(uint8_t ID) {
    if (TTimerScriptInfo* timer = FindTimer(ID)) {
        Timers.Unlink(timer);
        delete timer;
    }
}

// The successor is taken before a timer is deleted, so every listed ID is removed, duplicates
// included.
void TRoom::StopTimers(std::initializer_list<uint8_t> IDs) {
    TQemNode* node = Timers.Next(nullptr);
    while (node) {
        TQemNode* next = Timers.Next(node);
        auto* timer = static_cast<TTimerScriptInfo*>(node);
        if (std::find(IDs.begin(), IDs.end(), timer->TimerID) != IDs.end()) {
            Timers.Unlink(timer);
            delete timer;
        }
        node = next;
    }
}

void TRoom::RestartTimer(uint8_t ID, int32_t Delay) {
    StopTimer(ID);
    StartTimer(ID, Delay);
}

// Earlier held timers are dropped and Timers is left empty. Whether the world was in file mode is
// remembered for ResumeTimers.
void TRoom::HoldTimers() {
    heldTimers_.Clear();
    MoveTimers(Timers, heldTimers_, -(World ? World->Clock : 0));
    pausedInFileMode_ = World && World->HasFlag(wfFileMode);
}

// Unpausing drops the held timers, so a later ResumeTimers brings back none.
void TRoom::Pause(bool On) {
    paused_ = On;
    if (!On) heldTimers_.Clear();
}

bool TRoom::Resumes() const {
    return paused_ && World && World->HasFlag(wfFromUtilityRoom);
}

// Timers started since the hold are dropped before the held ones come back; file mode is switched
// on again if it was on at the hold.
void TRoom::ResumeTimers() {
    Timers.Clear();
    MoveTimers(heldTimers_, Timers, World ? World->Clock : 0);
    if (pausedInFileMode_ && World) World->SetFlag(wfFileMode);
}

// Example: due at 1050 with the clock at 1000 gives 50.
int32_t TRoom::TimerRemaining(uint8_t ID) const {
    const TTimerScriptInfo* timer = FindTimer(ID);
    if (!timer) return -1;
    return timer->DueTick - (World ? World->Clock : 0);
}

// Walks from the head. Each timer's successor is noted before the timer may run; after a timer
// ran the walk goes on only with a noted successor that is still in the list, so a script that
// stops or clears timers (or changes rooms) ends the walk safely. A timer started by a script is
// appended and fires in the same walk when due, unless the timer that ran was the last one.
void TRoom::FireTimers(int32_t Now) {
    TQemNode* node = Timers.Next(nullptr);
    while (node) {
        TQemNode* successor = node->Next;
        auto* timer = static_cast<TTimerScriptInfo*>(node);
        // The timer is deleted before its script runs, so the script can start the same ID again,
        // and it receives how many ticks late the timer fired.
        if (timer->DueTick <= Now) {
            const uint8_t id = timer->TimerID;
            const int32_t lateness = Now - timer->DueTick;
            Timers.Unlink(timer);
            delete timer;
            RunTimerScript(id, lateness);
            // When the timer that ran was the last, timers the script appended wait for the next
            // call.
            if (!successor || !Timers.Contains(successor)) return;
        }
        node = successor;
    }
}

// --- picture under a balloon ---

void TRoom::SaveUnder(TXB7ImageData* Target, const TRect& Rect) {
    // Any earlier save is freed first; an empty Rect leaves nothing saved. On failure the new
    // image is released and the fields stay null, so RestoreUnder does nothing.
    FreeSaveUnder();
    if (!Target) throw AdvException(LoadStr(kInvalidImageData));
    TXB7Library& library = GameLibrary();
    const int32_t width = Rect.Right - Rect.Left;
    const int32_t height = Rect.Bottom - Rect.Top;
    if (width <= 0 || height <= 0) return;
    TImageNode* node = library.NewImage("#0", uint16_t(width), uint16_t(height));
    try {
        TXB7ImageData* data = library.GetImageData(node);
        if (!data) throw AdvException(LoadStr(kInvalidImageData));
        SaveUnderNode = node;
        SaveUnderData = data;
        data->CopyRect(TPoint{0, 0}, *Target, Rect);
        data->ClearDamage();
        SaveUnderRect = Rect;
    } catch (...) {
        SaveUnderNode = nullptr;
        SaveUnderData = nullptr;
        library.ReleaseImage(node);
        throw;
    }
}

// The saved picture stays, so restoring again is harmless.
void TRoom::RestoreUnder(TXB7ImageData* Target) {
    if (!SaveUnderData || !Target) return;
    Target->CopyRect(TPoint{SaveUnderRect.Left, SaveUnderRect.Top}, *SaveUnderData,
                     SaveUnderData->GetBounds());
}

void TRoom::FreeSaveUnder() {
    if (SaveUnderNode && ImageLibrary) ImageLibrary->ReleaseImage(SaveUnderNode);
    SaveUnderNode = nullptr;
    SaveUnderData = nullptr;
}

// The previous balloon is always erased first. Empty text only disables the SPEECH box, and GetBox
// throws when the room has none. PlaceBalloon may move Pos before the bounds are taken. The SPEECH
// box covers the balloon's body only.
void TRoom::ShowBalloon(TXB7ImageData* Target, const std::string& Text, TPoint Pos,
                        int32_t TailOffset, int16_t MaxWidth, bool TailLeft, bool UseSpeechBox) {
    RestoreUnder(Target);
    if (Text.empty()) {
        if (UseSpeechBox) HitBoxes.GetBox("SPEECH")->SetEnabled(false);
        return;
    }
    if (!Target) throw AdvException(LoadStr(kInvalidImageData));
    TSpeechBalloon balloon(GameLibrary(), Text);
    balloon.SetTailOffset(TailOffset);
    balloon.SetMaxWidth(uint16_t(MaxWidth));
    balloon.SetTailLeft(TailLeft);
    balloon.Compose();
    PlaceBalloon(&balloon, Pos);
    const TRect rect = balloon.BoundsAt(Pos);
    SaveUnder(Target, rect);
    if (balloon.ImageData)
        Target->CopyRect(TPoint{rect.Left, rect.Top}, *balloon.ImageData,
                         balloon.ImageData->GetBounds());
    if (UseSpeechBox) {
        THitBox* speech = HitBoxes.GetBox("SPEECH");
        speech->Bounds = balloon.BodyRectAt(Pos);
        speech->SetEnabled(true);
    }
}

// --- TAuxGfxRoom ---

void TAuxGfxRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    if (GfxNode) return;
    if (!GfxName.empty()) LoadImageData(GfxName, GfxNode, GfxData);
    if (GfxData && HasFlag(rfFlipVert)) GfxData->MirrorVert = true;
}

void TAuxGfxRoom::Leave(const std::string& ToRoomID) {
    TRoom::Leave(ToRoomID);
    ReleaseImageData(GfxNode, GfxData);
}
