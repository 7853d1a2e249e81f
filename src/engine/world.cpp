/*
 * Runs one game world: its rooms, the pack, the view's work image, the letter and a set of world
 * flags. The first TWorld constructed becomes the global World. Room changes go through GoRoom,
 * which sets the busy flag and runs GoRoomStages: find the room, leave the old one and push it on
 * RoomStack, enter the new one, draw it, then make it current. An outside timer calls Tick with a
 * count of intervals. Tick fires the current room's timers, lays out the pack when that was asked
 * for, and paints the damaged parts of the view and pack images. Mouse events go to the current
 * room's hit boxes. A box that accepts a mouse-down, or claims a hover, is captured and receives
 * the later drags and releases. Messages, hints and the letter are shown through Say, ShowInfo and
 * ShowLetter.
 */
#include "engine/world.h"

#include "core/exceptions.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/app_messages.h"
#include "engine/disk_ops_room.h"
#include "engine/format_text.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/letter.h"
#include "engine/room.h"
#include "engine/scripts.h"
#include "engine/sound_services.h"
#include "engine/thing.h"
#include "engine/world_script.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/data_file.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/key_state.h"
#include "platform/message_box.h"
#include "platform/paint_box.h"
#include "platform/panel.h"
#include "platform/screen.h"

// Set by the first TWorld constructed and cleared only by that world's destructor.
TWorld* World = nullptr;

TRoom* CurrentRoom() {
    return World ? World->CurrentRoom : nullptr;
}

namespace {

// A plain message box with an OK button.
void ShowMessage(const std::string& Text) {
    platform::MessageDlg(Text, platform::MsgDlgType::Information, platform::MsgDlgButtons::Ok);
}

// Selects the library palette into a device context for a paint and puts the old one back.
class PaletteGuard {
  public:
    explicit PaletteGuard(platform::DeviceContext& Dc) : dc_(Dc) {
        // The palette is selected only while the image library is open; the destructor restores
        // the old palette only if one was selected.
        if (ImageLibrary && ImageLibrary->IsOpen()) {
            old_ = dc_.SelectPalette(ImageLibrary->GetHPal());
            selected_ = true;
        }
    }
    ~PaletteGuard() {
        if (selected_) dc_.SelectPalette(old_);
    }

  private:
    platform::DeviceContext& dc_;
    const platform::Palette* old_ = nullptr;
    bool selected_ = false;
};

}  // namespace

// --- life ---

TWorld::TWorld(platform::Panel* Panel, platform::PaintBox* PackBox, const TTileBG* Tile)
    : packBox_(PackBox), tile_(Tile) {
    view_ = std::make_unique<platform::PaintBox>(Panel);
    View = view_.get();
    int offset = 0;
    if (Panel) {
        // The view sits inside the panel's bevels and border. Example: a bevel of 2 and a border
        // of 1 give an offset of 5, so the panel becomes kViewWidth + 10 wide.
        offset = 2 * Panel->BevelWidth() + Panel->BorderWidth();
        Panel->SetBounds(Panel->Left(), Panel->Top(), 2 * offset + kViewWidth,
                         2 * offset + kViewHeight);
    }
    View->SetBounds(offset, offset, kViewWidth, kViewHeight);
    View->OnMouseDown = [this](platform::Control&, platform::MouseButton Button,
                               platform::ShiftState Shift, int X,
                               int Y) { ViewMouseDown(Button, Shift, X, Y); };
    View->OnMouseMove = [this](platform::Control&, platform::ShiftState Shift, int X, int Y) {
        ViewMouseMove(Shift, X, Y);
    };
    View->OnMouseUp = [this](platform::Control&, platform::MouseButton Button,
                             platform::ShiftState Shift, int X,
                             int Y) { ViewMouseUp(Button, Shift, X, Y); };
    View->OnPaint = [this](platform::PaintBox&) { ViewPaint(); };
    if (PackBox) PackCanvas = &PackBox->Canvas();
    if (PackBox && Tile)
        Pack = std::make_unique<TPack>(Tile, PackBox->BoundsRect());
    else
        Pack = std::make_unique<TPack>();
    // A second world leaves the global World pointing at the first.
    if (!::World) ::World = this;
}

TWorld::~TWorld() {
    // Pointers into rooms are dropped before the room lists are cleared, so nothing refers to a
    // destroyed room.
    CapturedBox = nullptr;
    CurrentRoom = nullptr;
    RoomStack.Clear();
    Rooms.Clear();
    if (WorkNode && ImageLibrary) ImageLibrary->ReleaseImage(WorkNode);
    WorkNode = nullptr;
    WorkData = nullptr;
    Pack.reset();
    SetAsideList.Clear();
    if (::World == this) ::World = nullptr;
}

void TWorld::Initialize() {
    CarFloor = 1;
    TargetFloor = 1;
    ReadLetter();
    TXB7Library& library = GameLibrary();
    WorkNode = library.NewImage("WORK", kViewWidth, kViewHeight);
    WorkData = library.GetImageData(WorkNode);
    // Without a work image the view cannot be drawn, so the error is thrown.
    if (!WorkData) throw AdvException(LoadStr(1345));
    // The image is filled with colour 0 and its damage cleared, so the first blit paints only what
    // a room draws.
    WorkData->FillRect(WorkData->GetBounds(), 0);
    WorkData->ClearDamage();
    LoadWorldScript(*this, DataDir);
    FishCode = uint16_t(Random(729));
}

void TWorld::ReadLetter() {
    // A file that cannot be read (a folder, a pipe, a file far too large) gives the default
    // letter, as a missing one does.
    try {
        Letter = LetterLines(platform::ReadDataFileIfPresent(kLetterFile, kMaxLetterFileSize));
    } catch (const platform::FileException&) {
        Letter.clear();
    }
    if (Letter.empty()) {
        Letter = {"Dirudo",
                  "Dear Dirudo,",
                  "",
                  "Wishing you the merriest of Christmases and happy adventuring in "
                  "Tillowmere.",
                  "",
                  "Best wishes,",
                  "Santa"};
    }
    while (Letter.size() < 2) Letter.push_back("");
}

void TWorld::Start() {
    // With no start room the game cannot begin, so an error is shown and a quit is requested.
    if (!StartRoomID || StartRoomID->empty()) {
        platform::MessageDlg("Script Error:\r\n\r\nThe world script names no start room.",
                             platform::MsgDlgType::Error, platform::MsgDlgButtons::Ok);
        SetFlag(wfQuitRequested);
        return;
    }
    GoRoom(*StartRoomID);
}

void TWorld::AddRoom(TRoom* Room) {
    Rooms.Append(Room);
}

TRoom* TWorld::FindRoom(std::string_view ID) const {
    // The result is null both for an unknown ID and for an entry that is not a room.
    return dynamic_cast<TRoom*>(Rooms.Find(ID));
}

// --- room changes ---

bool TWorld::GoRoom(const std::string& RoomID) {
    // The old room's timers are held before the change. Busy is cleared on every path, including
    // rethrown exceptions; a QemException leads to a quit prompt and a false result.
    if (CurrentRoom) CurrentRoom->HoldTimers();
    SetBusy(true);
    bool entered = false;
    try {
        try {
            entered = GoRoomStages(RoomID);
        } catch (const QemException& e) {
            QuitPrompt(e.Message());
        } catch (...) {
            ShowMessage("GoRoom: exception F caught");
            throw;
        }
    } catch (...) {
        SetBusy(false);
        throw;
    }
    SetBusy(false);
    return entered;
}

bool TWorld::GoRoomStages(const std::string& RoomID) {
    // Stage A: find the room, quiet the old one.
    TRoom* newRoom = nullptr;
    // The counter records the last step reached in stage A, and the error message reports it.
    int counter = 0;
    try {
        newRoom = FindRoom(RoomID);
        counter = 1;
        if (!newRoom) throw AdvException(LoadStr(kNilPointer));
        counter = 2;
        if (CurrentRoom) CurrentRoom->ClearTimers();
        counter = 3;
        Say("");
        counter = 4;
        ClearInfo();
        counter = 5;
        ProcessPendingMessages();
    } catch (...) {
        ShowMessage(FormatText("GoRoom: exception A%d caught", {std::to_string(counter)}));
        throw;
    }

    // Stage B: leave the old room; a visit to a utility room where no game is loaded pauses it.
    std::string prevID;
    try {
        if (CurrentRoom) {
            // The old room is paused only for a utility room that is not the disk-operations room.
            CurrentRoom->Pause(newRoom->HasFlag(rfUtility) &&
                               !dynamic_cast<TDiskOpsRoom*>(newRoom));
            CurrentRoom->Leave(newRoom->ID);
            // The room being left is pushed so that GoBack can return to it.
            RoomStack.Push(CurrentRoom);
            prevID = CurrentRoom->ID;
        }
    } catch (...) {
        // Failures while leaving are reported but not rethrown, so the new room is still entered.
        ShowMessage("GoRoom: exception B caught");
    }

    // Checked while CurrentRoom is still the old room. The flag stays set through entering and
    // drawing, and is cleared in stage E.
    if (CurrentRoom && CurrentRoom->HasFlag(rfUtility)) SetFlag(wfFromUtilityRoom);

    // Stage C: enter the new room.
    try {
        newRoom->Enter(prevID);
        if (newRoom->Resumes()) newRoom->ResumeTimers();
        newRoom->Pause(false);
        // CurrentRoom is still the old room here, so RoomEntered receives the old room as well as
        // the new one.
        RoomEntered(newRoom, CurrentRoom);
    } catch (const QemException& e) {
        QuitPrompt(e.Message());
    } catch (...) {
        ShowMessage("GoRoom: exception C caught");
        throw;
    }

    // Stage D: draw it.
    bool redrawPuzzle = false;
    try {
        newRoom->Display(WorkData);
        // The pack puzzle is redrawn only when the rfPuzzleInPack flag differs between the old
        // room and the new one.
        redrawPuzzle = (CurrentRoom && CurrentRoom->HasFlag(rfPuzzleInPack)) !=
                       newRoom->HasFlag(rfPuzzleInPack);
    } catch (const QemException& e) {
        redrawPuzzle = false;
        QuitPrompt(e.Message());
    } catch (...) {
        ShowMessage("GoRoom: exception D caught");
        throw;
    }

    // Stage E: make it current.
    bool entered = false;
    try {
        std::string title;
        newRoom->GetTitle(title);
        if (View && View->OwnerForm()) View->OwnerForm()->SetCaption(title);
        ClearFlag(wfFromUtilityRoom);
        // CurrentRoom changes only here, so a failure in an earlier stage leaves the old room
        // current and the result false.
        CurrentRoom = newRoom;
        entered = true;
        if (redrawPuzzle) RedrawPuzzleInPack();
        // Things set aside during the old room are dropped from the list at each room change.
        SetAsideList.Clear();
    } catch (...) {
        ShowMessage("GoRoom: exception E caught");
    }

    // The sack's wiggle restarts in the new room.
    if (HasFlag(wfSackFound) && Pack) {
        // The sack is looked up by ID; only one that is already wiggling is told to wiggle again.
        auto* sack = dynamic_cast<TInvThing*>(Pack->Find("SANTASACK"));
        if (sack && sack->IsWiggling()) sack->SetWiggle(true);
    }
    return entered;
}

void TWorld::GoBack() {
    TRoom* room = RoomStack.Pop();
    if (!room) return;
    // The room itself may be the current one: only the change tells whether it failed.
    if (GoRoom(room->ID))
        RoomStack.Pop();  // the room that GoRoom pushed: going back never grows the stack
    else
        RoomStack.Push(room);
}

void TWorld::PeekBack(std::string& ID) {
    ID.clear();
    // The stack has no peek, so the top is popped and pushed back unchanged.
    TRoom* room = RoomStack.Pop();
    if (!room) return;
    ID = room->ID;
    RoomStack.Push(room);
}

void TWorld::DiskButton() {
    if (IsBusy()) return;
    std::string top;
    PeekBack(top);
    // The disk button toggles: from the disk room, or when it is the previous room, it goes back.
    // With shift held and a DEBUG room present it opens the debug room; otherwise it opens the
    // disk room.
    if (top == "DISK" || (CurrentRoom && CurrentRoom->ID == "DISK")) {
        GoBack();
    } else if (HasFlag(wfShiftDown) && FindRoom("DEBUG")) {
        GoRoom("DEBUG");
    } else {
        GoRoom("DISK");
    }
}

void TWorld::RefreshCaption() {
    if (!CurrentRoom) return;
    std::string title;
    CurrentRoom->GetTitle(title);
    if (View && View->OwnerForm()) View->OwnerForm()->SetCaption(title);
}

bool TWorld::IsBusy() const {
    // With no current room, the world is busy, so input handlers never use a null room.
    return !CurrentRoom || HasFlag(wfBusy) || HasFlag(wfDiskBusy) || HasFlag(wfLetterShown);
}

void TWorld::SetBusy(bool On) {
    // Pending messages are processed on every call, even when the flag does not change.
    ProcessPendingMessages();
    if (On == HasFlag(wfBusy)) return;
    Flags.Assign(wfBusy, On);
    platform::Screen::SetCursor(On ? platform::crHourGlass : platform::crDefault);
}

// --- things and the pack ---

void TWorld::SetAside(TThing* Thing) {
    SetAsideList.Append(Thing);
}

bool TWorld::PackHas(std::string_view ID) const {
    return Pack && Pack->Find(ID);
}

void TWorld::RedrawPuzzleInPack() {
    if (!Pack || !Pack->WorkData) return;
    if (auto* puzzle = dynamic_cast<TThing*>(Pack->Find("PUZZLE"))) puzzle->Display(Pack->WorkData);
}

void TWorld::PackMoved() {
    if (!Pack || !packBox_) return;
    // After a move, the background is repainted, every thing is redrawn and the whole image is
    // marked damaged, so the full pack is blitted.
    Pack->PaintBackground(tile_, packBox_->BoundsRect());
    Pack->RedrawAll();
    if (Pack->WorkData) Pack->WorkData->AddDamage(Pack->WorkData->GetBounds());
    BlitPack();
}

void TWorld::BlitPack() {
    if (!Pack || !Pack->WorkData || !PackCanvas) return;
    PaletteGuard palette(*PackCanvas);
    Pack->WorkData->PaintDamage(*PackCanvas, TPoint{0, 0});
}

// --- view ---

platform::DeviceContext& TWorld::ViewCanvas() {
    return View->Canvas();
}

void TWorld::BlitView() {
    if (!WorkData || !View) return;
    PaletteGuard palette(View->Canvas());
    WorkData->PaintDamage(View->Canvas(), TPoint{0, 0});
}

void TWorld::ViewPaint() {
    if (!WorkData) return;
    // The exposed clip rectangle is marked as damage, so PaintDamage repaints it from the work
    // image.
    WorkData->AddDamage(View->Canvas().ClipRect());
    BlitView();
}

// --- clock and events ---

void TWorld::Tick(int32_t N) {
    // Guards against a nested Tick, for example one reached while a message dialog runs. The guard
    // is reset on every exit, including rethrown exceptions.
    if (inTick_) return;
    inTick_ = true;
    try {
        try {
            const bool shift = platform::ShiftKeyDown();
            if (shift != HasFlag(wfShiftDown)) Flags.Assign(wfShiftDown, shift);
            if (HasFlag(wfPackRelayout)) {
                ClearFlag(wfPackRelayout);
                if (Pack) Pack->Layout();
            }
            if (HasFlag(wfCursorRefresh)) {
                platform::Screen::RefreshCursor();
                ClearFlag(wfCursorRefresh);
            }
            if (!HasFlag(wfLetterShown)) {
                if (CurrentRoom) {
                    // A captured box is told how long it has been held, measured in clock units
                    // since the capture.
                    if (CapturedBox) CapturedBox->Hold(Clock - CaptureTime);
                    // Timers fire with the clock value before this tick's N is added.
                    if (CurrentRoom) CurrentRoom->FireTimers(Clock);
                    ClearFlag(wfIdle);
                }
                // The clock stands still while the letter is shown.
                Clock += N;
            }
            FollowHotSpotsUnderMouse();
            if (WorkData && WorkData->HasDamage()) BlitView();
            if (Pack && Pack->WorkData && Pack->WorkData->HasDamage()) BlitPack();
        } catch (const QemException& e) {
            QuitPrompt(e.Message());
        }
    } catch (...) {
        inTick_ = false;
        throw;
    }
    inTick_ = false;
}

bool TWorld::BallTossApplies(THitBox* Box) const {
    if (!HasFlag(wfBallTossMode)) return false;
    // This holds with no box under the mouse, or for a box whose two-character ID starts with 'F',
    // such as "F3".
    return !Box || (Box->ID.size() == 2 && Box->ID[0] == 'F');
}

int16_t TWorld::ViewCursor(THitBox* Box, int32_t X, int32_t Y) const {
    // Ball-toss mode outranks file mode, which outranks the box's own cursor.
    if (BallTossApplies(Box)) return crBall;
    if (HasFlag(wfFileMode)) return crFile;
    return Box ? Box->GetCursor(X, Y) : int16_t(crDefault);
}

void TWorld::FollowHotSpotsUnderMouse() {
    if (!View || IsBusy() || CapturedBox) return;
    const platform::Form* form = View->OwnerForm();
    if (!form || !form->MouseInside() || !View->Showing()) return;
    const TPoint origin = View->FormOrigin();
    // The form's last mouse position is turned into view coordinates; positions outside the view
    // are ignored.
    const int32_t x = form->LastMousePos().X - origin.X;
    const int32_t y = form->LastMousePos().Y - origin.Y;
    if (x < 0 || y < 0 || x >= View->Width() || y >= View->Height()) return;
    const int16_t cursor = ViewCursor(CurrentRoom->HitBoxes.BoxAt(x, y), x, y);
    if (cursor != View->GetCursor()) View->SetCursor(cursor);
}

void TWorld::ViewMouseDown(platform::MouseButton Button, platform::ShiftState Shift, int32_t X,
                           int32_t Y) {
    // A game being written or read takes no input, not even the click that closes the letter.
    if (HasFlag(wfDiskBusy)) return;
    // While the letter is shown, a click only closes it.
    if (HasFlag(wfLetterShown)) {
        ShowLetter(false);
        return;
    }
    if (IsBusy()) return;
    try {
        THitBox* box = CurrentRoom->HitBoxes.BoxAt(X, Y);
        // Any earlier capture is dropped before the new press is handled.
        CapturedBox = nullptr;
        if (BallTossApplies(box)) {
            // The script receives the box's ID, or "WORLD" when nothing was hit.
            CurrentRoom->RunScript("BALLTOSS", box ? box->ID : std::string("WORLD"));
            return;
        }
        if (HasFlag(wfFileMode)) {
            UseFileOn(box);
            return;
        }
        if (!box) return;
        if (!box->Captures) {
            box->Click();
        } else if (box->MouseDown(Button, Shift, X, Y)) {
            CapturedBox = box;
            CaptureTime = Clock;
            View->SetCursor(box->GetCursor(X, Y));
        }
        RequestCursorRefresh();
    } catch (const QemException& e) {
        QuitPrompt(e.Message());
    } catch (...) {
        ShowMessage("ViewMouseDown: exception caught");
        throw;
    }
}

void TWorld::ViewMouseMove(platform::ShiftState, int32_t X, int32_t Y) {
    if (IsBusy()) return;
    try {
        if (CapturedBox) {
            THitBox* box = CapturedBox;
            // A drag that returns false ends the capture, but the cursor is still updated from
            // that box.
            if (!box->MouseDrag(X, Y)) CapturedBox = nullptr;
            View->SetCursor(box->GetCursor(X, Y));
            return;
        }
        THitBox* box = CurrentRoom->HitBoxes.BoxAt(X, Y);
        // A hover box that accepts the hover is captured like a pressed box.
        if (box && box->Hover && box->MouseHover(X, Y)) CapturedBox = box;
        // Moving off the previously hovered box starts the countdown that hides the message.
        if (lastHoverBox_ && lastHoverBox_ != box) StartMessageTimeout();
        if (!HasFlag(wfBusy)) {
            platform::Screen::SetCursor(platform::crDefault);
            View->SetCursor(ViewCursor(box, X, Y));
        }
        lastHoverBox_ = box;
    } catch (const QemException& e) {
        QuitPrompt(e.Message());
    } catch (...) {
        ShowMessage("ViewMouseMove: exception caught");
        throw;
    }
}

void TWorld::ViewMouseUp(platform::MouseButton, platform::ShiftState, int32_t X, int32_t Y) {
    // The captured box is the button whose release is writing or reading the game: a second
    // release must not press it again.
    if (HasFlag(wfDiskBusy)) return;
    try {
        if (THitBox* box = CapturedBox) {
            // A release that returns false ends the capture.
            if (!box->MouseUp(X, Y)) CapturedBox = nullptr;
            View->SetCursor(box->GetCursor(X, Y));
        }
    } catch (const QemException& e) {
        QuitPrompt(e.Message());
    } catch (...) {
        ShowMessage("ViewMouseUp: exception caught");
        throw;
    }
}

void TWorld::LetGoOfHotSpots() {
    CapturedBox = nullptr;
    lastHoverBox_ = nullptr;
}

void TWorld::SoundFinished(int SoundNo) {
    if (CurrentRoom) CurrentRoom->RunScript("ENDOFSOUND", std::to_string(SoundNo));
}

void TWorld::EnableHintButton(bool On) {
    if (OnHintButtonEnabled) OnHintButtonEnabled(On);
}

// --- messages, letter, light and hints ---

void TWorld::QuitPrompt(const std::string& Message) {
    if (platform::MessageDlg("Quit game?\r\n\r\n" + Message, platform::MsgDlgType::Error,
                             platform::MsgDlgButtons::YesNo) == platform::ModalResult::Yes)
        SetFlag(wfQuitRequested);
}

bool TWorld::Say(const std::string& Text) {
    // An empty text or "#HIDE" hides the message. Hiding passes the last text, still unchanged, to
    // OnMessage.
    const bool visible = !Text.empty() && Text != "#HIDE";
    if (visible) {
        std::string s = Text;
        ExpandEscapes(s);
        MessageText = s;
        // Timer 2 is the one StartMessageTimeout starts, so a new message stops a pending hide.
        if (CurrentRoom) CurrentRoom->StopTimer(2);
    }
    MessageVisible = visible;
    if (OnMessage) OnMessage(MessageText, visible);
    Flags.Assign(wfMessageShown, visible);
    return visible;
}

void TWorld::Unsay(const std::string& Text) {
    if (!MessageVisible || Text.empty()) return;
    std::string shown = Text;
    ExpandEscapes(shown);
    // The message is hidden only while it still shows this text after escape expansion.
    if (MessageText == shown) Say("");
}

void TWorld::ShowInfo(const std::string& Text) {
    std::string s;
    for (size_t i = 0; i < Text.size(); ++i) {
        // A backslash followed by n becomes CR LF; a lone backslash is kept.
        if (Text[i] == '\\' && i + 1 < Text.size() && Text[i + 1] == 'n') {
            s += "\r\n";
            ++i;
        } else {
            s += Text[i];
        }
    }
    InfoText = s;
    if (OnInfo) OnInfo(InfoText);
}

void TWorld::StartMessageTimeout() {
    const int32_t len = int32_t(MessageText.size());
    // The delay grows with the square of the length. Example: 60 characters give 62 * 60 / 120 +
    // 40 = 71.
    const int32_t delay = (len + 2) * len / 120 + 40;
    // A countdown already running is not restarted.
    if (CurrentRoom && !CurrentRoom->FindTimer(2)) CurrentRoom->StartTimer(2, delay);
}

void TWorld::ShowLetter(bool On) {
    if (On) {
        SetFlag(wfLetterShown);
        if (View) View->SetCursor(crGlasses);
        if (WorkData) DrawLetter(GameLibrary(), *WorkData, Letter);
        return;
    }
    ClearFlag(wfLetterShown);
    RequestCursorRefresh();
    // Closing the letter redraws the current room over it.
    if (CurrentRoom) CurrentRoom->Display(WorkData);
}

void TWorld::SetLight(bool On) {
    // wfLanternUsed is set on every request to switch on, even one that changes nothing.
    if (On) SetFlag(wfLanternUsed);
    if (On == HasFlag(wfLightOn)) return;
    Flags.Assign(wfLightOn, On);
    // The LIGHT script runs only on a change, and only in a dark room.
    if (CurrentRoom && CurrentRoom->HasFlag(rfDark)) CurrentRoom->RunScript("LIGHT", "WORLD");
}

bool TWorld::CanSee() const {
    return HasFlag(wfLightOn) || !CurrentRoom || !CurrentRoom->HasFlag(rfDark);
}

bool TWorld::LanternLit() const {
    if (!Pack) return false;
    auto* lantern = dynamic_cast<TInvThing*>(Pack->Find("LANTERN"));
    return lantern && lantern->IsLit();
}

void TWorld::PutInSack(uint8_t ClassID) {
    if (!Pack) return;
    if (auto* sack = dynamic_cast<TInvThing*>(Pack->Find("SANTASACK"))) sack->PutIn(ClassID);
}

void TWorld::HintButton() {
    if (IsBusy() || !CurrentRoom) return;
    std::string text;
    HintText(CurrentRoom->HintNumber, text);
    Say(text);
}

void TWorld::HintText(int16_t N, std::string& Text) {
    if (N == 0) {
        Text = LoadStr(1359);
        return;
    }
    // Once every magic item is found, each non-negative hint number is replaced by -4.
    if (AllMagicItems() && N >= 0) N = -4;
    // Hints 1 to 31 are remembered as bits of HintsGiven; a hint given before does not count
    // again.
    const bool given = N > 0 && N <= 31 && (HintsGiven >> N) & 1;
    // When the special hints are used up, only a hint already given may be repeated.
    if (N > 0 && SpecialHintsUsed >= kSpecialHints && !given) {
        Text = FormatStr(1360, {"3"});
        return;
    }
    std::string prefix;
    if (N > 0 && !given) {
        ++SpecialHintsUsed;
        if (N <= 31) HintsGiven |= 1u << N;
        // Example: the first new hint N = 5 raises SpecialHintsUsed to 1, sets bit 5 and gets the
        // prefix built from string 1356. Asking for hint 5 again gives no prefix and counts
        // nothing.
        prefix = FormatStr(1355, {LoadStr(uint16_t(1355 + SpecialHintsUsed))});
    }
    Text = prefix + LoadStr(uint16_t(kHintTextBase + N));
}

void TWorld::PlayerName(std::string& S) const {
    S = Letter.empty() ? "" : Letter[0];
}

bool TWorld::AllMagicItems() const {
    return HasFlag(wfSackFound) && HasFlag(wfBootsFound) && HasFlag(wfBellFound) &&
           HasFlag(wfMidwaySolved);
}

// The toys are the curios, which the curio shop and the midway give the IDs "A" to "D".
bool TWorld::HasToy() const {
    return PackHas("A") || PackHas("B") || PackHas("C") || PackHas("D");
}

void TWorld::UseFileOn(THitBox* Box) {
    PlaySound(38);
    // The file works only once, only on the PADLOCK box and only in the CHEST room.
    if (HasFlag(wfPadlockFiled) || !Box || Box->ID != "PADLOCK" || !CurrentRoom ||
        CurrentRoom->ID != "CHEST") {
        Say("The file has no effect.");
    } else {
        SetFlag(wfPadlockFiled);
        // The padlock box is disabled, timer 17 is started and the FILE thing is used up from the
        // pack.
        Box->SetEnabled(false);
        CurrentRoom->StartTimer(17, 5);
        if (Pack)
            if (auto* file = dynamic_cast<TThing*>(Pack->Find("FILE"))) file->UseUp();
    }
    // File mode ends after any use, whether or not it worked.
    ClearFlag(wfFileMode);
}
