/*
 * Runs the save and load screen as a room. It offers game slots with thumbnails, a save button
 * that shows the current game's picture, music and sound-effect switches, quit and return buttons,
 * and a blinking overwrite banner with a cancel button. ControlEvent follows a button from press
 * to release and hands the release to RunScript. RunScript turns the box ID into a button number
 * through kButtonIDs and saves, loads, toggles or leaves. Display paints the whole view, while
 * Redraw repaints one button into the world's work picture. Shared state includes
 * PressedButton/Pressed for the highlight, OverwriteMode/BlinkPhase for the banner, GameSaved for
 * the abandon question, and Thumbnails/ThumbnailData, where index 0 holds the current game and
 * higher indices hold the slots.
 */
#include "engine/disk_ops_room.h"

#include <cstring>
#include <exception>

#include "core/util.h"
#include "engine/form_tlm.h"
#include "engine/hit_box.h"
#include "engine/music.h"
#include "engine/room_types.h"
#include "engine/save_game.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/wave_man.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "platform/files.h"
#include "platform/memory_stream.h"
#include "platform/message_box.h"

namespace {

// A character's position plus one is its button number: '1' to '8' give 1 to 8, 'S' 9, 'M' 10, 'F'
// 11, 'X' 12, 'R' 13 and 'C' 14, which index kButtonPlace and select cases in DrawButton and
// RunScript.
constexpr char kButtonIDs[] = "12345678SMFXRC";
constexpr uint16_t kQuitQuestion = 1348;
constexpr uint16_t kAbandonQuestion = 1352;

// Sprite kinds start at 1; DrawButtonSprite subtracts 1 to index kButtonUp and kButtonDown.
enum : int { kBig = 1, kSmall = 2, kCancel = 3 };

// Sprite sheet cells.
constexpr TRect kBannerStrip[3] = {{0, 0, 264, 16}, {0, 16, 264, 32}, {0, 32, 264, 48}};
// Up and down cells of one kind share a size: big 106 by 68, small 106 by 43, cancel 106 by 28.
constexpr TRect kButtonUp[3] = {{106, 48, 212, 116}, {106, 116, 212, 159}, {106, 159, 212, 187}};
constexpr TRect kButtonDown[3] = {{0, 48, 106, 116}, {0, 116, 106, 159}, {0, 159, 106, 187}};
constexpr TRect kMusicPicture{0, 187, 102, 251};
constexpr TRect kSoundPicture{102, 187, 204, 251};
constexpr TRect kQuitPicture{102, 251, 204, 290};
constexpr TRect kReturnPicture{0, 251, 102, 290};
constexpr TRect kMusicLabel[2] = {{0, 290, 76, 302}, {0, 302, 76, 314}};
constexpr TRect kSoundLabel[2] = {{76, 290, 154, 302}, {76, 302, 154, 314}};
constexpr TRect kSaveLabel{154, 290, 248, 306};

// Places in the view.
constexpr TPoint kButtonPlace[15] = {{0, 0},     {20, 42},   {142, 42},  {264, 42},  {386, 42},
                                     {20, 124},  {142, 124}, {264, 124}, {386, 124}, {20, 236},
                                     {142, 236}, {264, 236}, {386, 211}, {386, 261}, {386, 8}};
constexpr TPoint kBannerPlace{20, 20};
constexpr TPoint kSaveLabelPlace{20, 215};
constexpr TPoint kMusicLabelPlace{142, 215};
constexpr TPoint kSoundLabelPlace{264, 215};
// The cancel sprite's area at kButtonPlace[14]: 386 + 106 = 492, 8 + 28 = 36; it is blanked
// outside overwrite mode.
constexpr TRect kCancelArea{386, 8, 492, 36};

constexpr int Width(const TRect& R) {
    return R.Right - R.Left;
}
constexpr int Height(const TRect& R) {
    return R.Bottom - R.Top;
}

// For example, kBannerPlace (20, 20) with a 264 by 16 strip gives (20, 20, 284, 36).
TRect AreaAt(const TPoint& P, const TRect& Size) {
    return TRect{P.X, P.Y, P.X + Width(Size), P.Y + Height(Size)};
}

bool SoundEffectsOn() {
    // With no WaveMan, sound effects count as off.
    return WaveMan && WaveMan->Enabled;
}

bool Ask(uint16_t StringID) {
    return platform::MessageDlg(LoadStr(StringID), platform::MsgDlgType::Confirmation,
                                platform::MsgDlgButtons::YesNo) == platform::ModalResult::Yes;
}

void ShowError(const std::string& Text) {
    platform::MessageDlg(Text, platform::MsgDlgType::Error, platform::MsgDlgButtons::Ok);
}

}  // namespace

TDiskOpsRoom::TDiskOpsRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "ldsv_gfx";
    SetFlag(rfUtility);
}

TDiskOpsRoom::~TDiskOpsRoom() {
    // Index 0 is the current game's thumbnail, so the loop includes kSaveGameSlots itself.
    for (int n = 0; n <= kSaveGameSlots; ++n) FreeThumbnail(n);
}

uint8_t TDiskOpsRoom::ButtonNumber(const std::string& ID) {
    if (ID.size() != 1) return 0;
    const char* at = std::strchr(kButtonIDs, ID[0]);
    // strchr also finds the terminating zero, which would give 15; the ID[0] test keeps that case
    // 0, as for any ID longer than one character.
    return at && ID[0] ? uint8_t(at - kButtonIDs + 1) : 0;
}

bool TDiskOpsRoom::IsOwnButton(const std::string& Script, const std::string& Sender) const {
    auto* box = dynamic_cast<TControlBox*>(FindHitBox(Sender));
    // A box of another class or with a different ID is not one of the room's buttons.
    if (!box || box->ID != Sender) return false;
    std::string script;
    box->GetScriptName(script);
    return script == Script;
}

void TDiskOpsRoom::FreeThumbnail(int N) {
    // Image data goes back through the image that made it when both exist; otherwise the resets
    // just drop it.
    if (Thumbnails[N] && ThumbnailData[N])
        Thumbnails[N]->FreeImageData(std::move(ThumbnailData[N]));
    ThumbnailData[N].reset();
    Thumbnails[N].reset();
}

void TDiskOpsRoom::NewThumbnail(int N) {
    FreeThumbnail(N);
    auto image = std::make_unique<TXB7Image>();
    // A blank image of thumbnail size, whose data later receives the shrunk or copied picture.
    image->CreateNew("", kThumbWidth, kThumbHeight);
    ThumbnailData[N] = image->CreateImageData(nullptr);
    Thumbnails[N] = std::move(image);
}

void TDiskOpsRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // Freeing first means that with no world picture slot 0 stays empty, and the save button draws
    // pressed.
    FreeThumbnail(0);
    if (World && World->WorkData) {
        NewThumbnail(0);
        // Slot 0 gets the current game's picture, which a save later copies into its slot.
        ThumbnailData[0]->ShrinkFrom(*World->WorkData, 5);
    }
    PressedButton = 0;
    OverwriteMode = false;
    BlinkPhase = false;
    Pressed = false;
    // Coming from the title room there is no game to lose, so loading asks nothing.
    GameSaved = FromRoomID == "TITLE";
    LoadThumbnails();
    UpdateButtons();
}

void TDiskOpsRoom::LoadThumbnails() {
    for (int n = 1; n <= kSaveGameSlots; ++n) {
        FreeThumbnail(n);
        std::string name;
        SaveGameFileName(char('0' + n), name);
        // A file that exists counts as used even if it holds no valid game, so the save button
        // never treats it as free.
        SlotUsed[n] = platform::PathExists(name);
        if (!SlotUsed[n]) continue;
        try {
            platform::MemoryStream file(ReadSaveGameFile(char('0' + n)));
            std::unique_ptr<TXB7Image> picture;
            // A failed header check or a header without a picture leaves the slot without a
            // thumbnail.
            if (!CheckSaveHeader(this, file, true, picture) || !picture) continue;
            std::unique_ptr<TXB7ImageData> data = picture->CreateImageData(nullptr);
            data->LockAll();
            Thumbnails[n] = std::move(picture);
            ThumbnailData[n] = std::move(data);
        } catch (const std::exception&) {
            // A read or decoding error empties just this slot; the other slots still load.
            FreeThumbnail(n);
        }
    }
}

void TDiskOpsRoom::UpdateButtons() {
    auto enable = [this](const char* ID, bool On) {
        if (THitBox* box = FindHitBox(ID)) box->SetEnabled(On);
    };
    for (int n = 1; n <= kSaveGameSlots; ++n) {
        const char id[2] = {char('0' + n), 0};
        // A slot whose file is not a game shows empty but can only be overwritten.
        enable(id, Thumbnails[n] != nullptr || (OverwriteMode && SlotUsed[n]));
    }
    // C is enabled only in overwrite mode and S only outside it, so only one of them can act at a
    // time.
    enable("C", OverwriteMode);
    enable("S", !OverwriteMode);
    enable("M", MusicDeviceAvailable());
    enable("F", WaveMan && WaveMan->DeviceAvailable());
}

void TDiskOpsRoom::ReleaseGraphics(bool Destroying) {
    for (int n = 0; n <= kSaveGameSlots; ++n) FreeThumbnail(n);
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

// --- drawing ---

void TDiskOpsRoom::Display(TXB7ImageData* Target) {
    if (!Target) return;
    // The full fill happens only here; Redraw repaints single buttons without it.
    Target->FillRect(Target->GetBounds(), kBackground);
    DrawOverlay(Target);
}

void TDiskOpsRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (!Target) return;
    DrawBanner(Target);
    DrawSlots(Target);
    DrawSaveButton(Target);
    DrawMusicSwitch(Target);
    DrawSoundSwitch(Target);
    DrawQuitReturn(Target);
}

void TDiskOpsRoom::DrawButtonSprite(TXB7ImageData* Target, const TPoint& Point, bool Down,
                                    int Kind) {
    if (!Target || !GfxData || Kind < kBig || Kind > kCancel) return;
    // A kind outside 1 to 3 or a missing sprite sheet draws nothing.
    Target->CopyRect(Point, *GfxData, Down ? kButtonDown[Kind - 1] : kButtonUp[Kind - 1]);
}

void TDiskOpsRoom::DrawBanner(TXB7ImageData* Target) {
    Target->FillRect(AreaAt(kBannerPlace, kBannerStrip[0]), kBackground);
    if (OverwriteMode) {
        // Strip 0 is the plain banner; in overwrite mode strips 1 and 2 alternate as each FLASH
        // tick flips BlinkPhase.
        if (GfxData) Target->CopyRect(kBannerPlace, *GfxData, kBannerStrip[BlinkPhase ? 2 : 1]);
        DrawButtonSprite(Target, kButtonPlace[14], ButtonDown(14), kCancel);
    } else {
        if (GfxData) Target->CopyRect(kBannerPlace, *GfxData, kBannerStrip[0]);
        // Outside overwrite mode the cancel button is erased instead of drawn.
        Target->FillRect(kCancelArea, kBackground);
    }
}

void TDiskOpsRoom::DrawSlots(TXB7ImageData* Target) {
    for (int n = 1; n <= kSaveGameSlots; ++n) DrawSlot(Target, n);
}

void TDiskOpsRoom::DrawSlot(TXB7ImageData* Target, int N) {
    const TPoint place = kButtonPlace[N];
    // A slot with no thumbnail always draws pressed, like a slot being held.
    DrawButtonSprite(Target, place, !Thumbnails[N] || ButtonDown(N), kBig);
    if (ThumbnailData[N])
        Target->CopyRect(ThumbnailPoint(place), *ThumbnailData[N], ThumbnailData[N]->GetBounds());
}

void TDiskOpsRoom::DrawSaveButton(TXB7ImageData* Target) {
    if (GfxData) Target->CopyRect(kSaveLabelPlace, *GfxData, kSaveLabel);
    const TPoint place = kButtonPlace[9];
    DrawButtonSprite(Target, place, !Thumbnails[0] || ButtonDown(9), kBig);
    if (ThumbnailData[0])
        Target->CopyRect(ThumbnailPoint(place), *ThumbnailData[0], ThumbnailData[0]->GetBounds());
}

void TDiskOpsRoom::DrawMusicSwitch(TXB7ImageData* Target) {
    const bool on = MusicEnabled();
    Target->FillRect(AreaAt(kMusicLabelPlace, kMusicLabel[0]), kBackground);
    if (GfxData) Target->CopyRect(kMusicLabelPlace, *GfxData, kMusicLabel[on ? 1 : 0]);
    // Down is on XOR held: a switch that is on looks pressed, and holding it shows the opposite
    // state.
    DrawButtonSprite(Target, kButtonPlace[10], on != ButtonDown(10), kBig);
    if (GfxData) Target->CopyRect(ThumbnailPoint(kButtonPlace[10]), *GfxData, kMusicPicture);
}

void TDiskOpsRoom::DrawSoundSwitch(TXB7ImageData* Target) {
    const bool on = SoundEffectsOn();
    Target->FillRect(AreaAt(kSoundLabelPlace, kSoundLabel[0]), kBackground);
    if (GfxData) Target->CopyRect(kSoundLabelPlace, *GfxData, kSoundLabel[on ? 1 : 0]);
    DrawButtonSprite(Target, kButtonPlace[11], on != ButtonDown(11), kBig);
    if (GfxData) Target->CopyRect(ThumbnailPoint(kButtonPlace[11]), *GfxData, kSoundPicture);
}

void TDiskOpsRoom::DrawQuitReturn(TXB7ImageData* Target) {
    DrawButtonSprite(Target, kButtonPlace[12], ButtonDown(12), kSmall);
    if (GfxData) Target->CopyRect(ThumbnailPoint(kButtonPlace[12]), *GfxData, kQuitPicture);
    DrawButtonSprite(Target, kButtonPlace[13], ButtonDown(13), kSmall);
    if (GfxData) Target->CopyRect(ThumbnailPoint(kButtonPlace[13]), *GfxData, kReturnPicture);
}

void TDiskOpsRoom::DrawButton(TXB7ImageData* Target, int N) {
    if (!Target) return;
    // Numbers 12 and 13 redraw both quit and return; numbers outside 1 to 14 draw nothing.
    if (N >= 1 && N <= kSaveGameSlots) DrawSlot(Target, N);
    if (N == 9) DrawSaveButton(Target);
    if (N == 10) DrawMusicSwitch(Target);
    if (N == 11) DrawSoundSwitch(Target);
    if (N == 12 || N == 13) DrawQuitReturn(Target);
    if (N == 14) DrawBanner(Target);
}

void TDiskOpsRoom::Redraw(int N) {
    // Draws into the world's work picture; with no world nothing is drawn.
    if (World) DrawButton(World->WorkData, N);
}

// --- buttons ---

void TDiskOpsRoom::ReleaseHighlight() {
    // The number is kept before clearing, so the button that looked pressed is redrawn raised.
    const int button = PressedButton;
    PressedButton = 0;
    if (Pressed) {
        Pressed = false;
        Redraw(button);
    }
}

// Event 0 starts a highlight, 1 follows the pointer in and out, 2 ends it and may run the script;
// any other event only returns false.
bool TDiskOpsRoom::ControlEvent(THitBox* Box, uint8_t Event) {
    if (!Box) return false;
    auto* control = dynamic_cast<TControlBox*>(Box);
    bool result = false;
    switch (Event) {
        case 0:
            ReleaseHighlight();
            // A box whose ID is not in kButtonIDs leaves PressedButton 0 and the result false.
            PressedButton = ButtonNumber(Box->ID);
            if (PressedButton != 0) {
                result = true;
                Pressed = true;
                Redraw(PressedButton);
            }
            break;
        case 1: {
            result = true;
            const bool inside = control && control->LocalInside();
            // Redraws only when the inside state changes, not on every move.
            if (inside != Pressed) {
                Pressed = inside;
                Redraw(PressedButton);
            }
            break;
        }
        case 2:
            ReleaseHighlight();
            // The script runs only on a release inside the control, so sliding off before release
            // does nothing.
            if (control && control->LocalInside()) {
                std::string script;
                control->GetScriptName(script);
                RunScript(script, Box->ID);
            }
            break;
        default:
            break;
    }
    // Enabled states are refreshed after every event except 3, so a slot filled by a save becomes
    // clickable.
    if (Event != 3) UpdateButtons();
    return result;
}

void TDiskOpsRoom::SaveInto(int Slot) {
    try {
        // The slot is passed as its digit character, '1' for slot 1.
        World->SaveGameSlot(char('0' + Slot));
    } catch (const std::exception& e) {
        // On failure nothing changes: GameSaved, SlotUsed and the thumbnails stay as they were.
        ShowError(LoadStr(kSaveFailed) + "\r\n\r\n" + e.what());
        return;
    }
    GameSaved = true;
    SlotUsed[Slot] = true;
    // With no current-game picture the slot keeps its old thumbnail, or none.
    if (!ThumbnailData[0]) return;
    if (!ThumbnailData[Slot]) NewThumbnail(Slot);
    ThumbnailData[Slot]->CopyRect(TPoint{0, 0}, *ThumbnailData[0], ThumbnailData[0]->GetBounds());
    ThumbnailData[Slot]->ClearDamage();
    Redraw(Slot);
}

void TDiskOpsRoom::LoadFrom(int Slot) {
    // The player's consent counts only once the other game is in play: a load that fails keeps
    // the game in progress, which is then as unsaved as before.
    if (!GameSaved && !Ask(kAbandonQuestion)) return;
    try {
        World->LoadGameSlot(char('0' + Slot));
    } catch (const std::exception&) {
        ShowError(LoadStr(kLoadFailed));
        return;
    }
    GameSaved = true;
    // The old game's music stops only once the load has succeeded.
    StopMusic();
    // The save button now shows the loaded slot's picture.
    if (ThumbnailData[0] && ThumbnailData[Slot]) {
        ThumbnailData[0]->CopyRect(TPoint{0, 0}, *ThumbnailData[Slot],
                                   ThumbnailData[Slot]->GetBounds());
        ThumbnailData[0]->ClearDamage();
        Redraw(9);
    }
}

void TDiskOpsRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "FLASH") {
        BlinkPhase = !BlinkPhase;
        Redraw(14);
        // Restarting the timer on each tick keeps the banner blinking until a slot or cancel stops
        // it.
        StartTimer(kFlashTimer, kFlashDelay);
        return;
    }
    // The sack in the pack wiggles here as in any room: its timer goes to the base room.
    if (Sender == "WIGGLE") {
        TAuxGfxRoom::RunScript(Script, Sender);
        return;
    }
    // Only the release of one of the room's own buttons acts (not the end of a sound).
    if (!World || !IsOwnButton(Script, Sender)) return;
    const int n = ButtonNumber(Sender);
    if (n >= 1 && n <= kSaveGameSlots) {
        // Overwrite mode ends before the save, so the banner is plain again even if the save
        // fails.
        if (OverwriteMode) {
            OverwriteMode = false;
            StopTimer(kFlashTimer);
            Redraw(14);
            SaveInto(n);
        } else {
            LoadFrom(n);
        }
        return;
    }
    switch (n) {
        case 9: {
            int free = 0;
            // The first slot with neither thumbnail nor file wins; with slots 1 and 2 used and 3
            // free, the game goes into 3, and with none free overwrite mode starts.
            for (int slot = 1; slot <= kSaveGameSlots && !free; ++slot)
                if (!Thumbnails[slot] && !SlotUsed[slot]) free = slot;
            if (free) {
                SaveInto(free);
            } else {
                OverwriteMode = true;
                StartTimer(kFlashTimer, kFlashDelay);
                Redraw(14);
            }
            break;
        }
        case 10:
            if (MusicEnabled()) {
                // Switching off stops the song but keeps it current, so that switching on
                // again plays it.
                SetMusicEnabled(false);
            } else {
                SetMusicEnabled(true);
                ResumeMusic();
            }
            Redraw(10);
            break;
        case 11:
            if (SoundEffectsOn()) {
                // The playing effect is stopped before effects are switched off.
                StopSound();
                WaveMan->SetEnabled(false);
            } else if (WaveMan) {
                WaveMan->SetEnabled(true);
            }
            Redraw(11);
            break;
        case 12:
            // Only a world flag is set; leaving the game is left to whatever reads it.
            if (Ask(kQuitQuestion)) World->SetFlag(wfQuitRequested);
            break;
        case 13:
            World->GoBack();
            break;
        case 14:
            // Cancel leaves overwrite mode without saving.
            StopTimer(kFlashTimer);
            OverwriteMode = false;
            Redraw(14);
            break;
        default:
            break;
    }
}

void RegisterDiskOpsRoom() {
    // Rooms of type "DISKOPS" are built as this class.
    RegisterRoomType("DISKOPS",
                     [](const std::string& ID) { return std::make_unique<TDiskOpsRoom>(ID); });
}

void TDiskOpsRoom::Needs(TWorldCheck& Check) const {
    // The world check requires a TControlBox for every character of kButtonIDs, named by that one
    // character.
    for (const char* id = kButtonIDs; *id; ++id) {
        const std::string_view button(id, 1);
        Check.Box<TControlBox>(button).Changes({button});
    }
}
