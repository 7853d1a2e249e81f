/*
 * Builds and runs the game's main window. The constructor makes the fixed controls and a stopped
 * tick timer; FormCreate then builds the settings store, sound switches, image library, buttons,
 * text areas, cursors, MIDI and wave players and the world, and finally starts the timer and the
 * world. Each tick advances the world and, once no disk operation or message box holds things up,
 * carries out a pending close. FormDestroy runs once and saves the sound switches from the players
 * before freeing everything. The globals FormTLM, MidiPlayer, WaveMan and ImageLibrary point into
 * this window's objects only while those objects live.
 */
#include "engine/form_tlm.h"

#include <algorithm>
#include <cctype>

#include "core/util.h"
#include "engine/image_access.h"
#include "engine/locate_data_files.h"
#include "engine/music.h"
#include "engine/sound_list.h"
#include "engine/world.h"
#include "media/hot_image.h"
#include "media/midi_player.h"
#include "media/text_area.h"
#include "media/tile_bg.h"
#include "media/wave_man.h"
#include "media/xb7_button.h"
#include "media/xb7_font.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/application.h"
#include "platform/bevel.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/key_state.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/paint_box.h"
#include "platform/panel.h"
#include "platform/screen.h"
#include "platform/settings_store.h"
#include "platform/tick_count.h"

bool SoundOn = true;
bool MusicOn = true;
// Set by FormCreate once the players exist and cleared by FormDestroy before the players are
// freed, so code using them must test for nil.
TMidiPlayer* MidiPlayer = nullptr;
TWaveMan* WaveMan = nullptr;
// Set by the constructor and cleared by the destructor only if it still points at this window.
TFormTLM* FormTLM = nullptr;

namespace {

// String-table IDs read through LoadStr: the image archive's file name, which is appended to
// BaseDir, and the text of the quit confirmation.
constexpr uint16_t kArchiveName = 1027;
constexpr uint16_t kQuitQuestion = 1348;
// Value names stored under the program key of the settings store.
constexpr const char* kSoundValue = "Enable sound";
constexpr const char* kMusicValue = "Enable music";

// The cast to unsigned char keeps std::toupper defined for bytes above 127; only ASCII letters
// change.
std::string UpperAscii(std::string S) {
    std::transform(S.begin(), S.end(), S.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return S;
}

// "mid" gives BaseDir + "mid" if that folder exists, else BaseDir itself; no separator is inserted
// between the two parts.
std::string FolderOrBase(const std::string& Name) {
    return platform::DirectoryExists(BaseDir + Name) ? BaseDir + Name : BaseDir;
}

// Selects the library palette into a device context for a paint and puts the old one back.
class SelectedPalette {
  public:
    // Only an open library's palette is selected, and the destructor restores the old palette only
    // in that case, so with no library the device context is left untouched.
    SelectedPalette(platform::DeviceContext& Dc, TXB7Library* Library) : dc_(Dc) {
        if (Library && Library->IsOpen()) {
            old_ = dc_.SelectPalette(Library->GetHPal());
            selected_ = true;
        }
    }
    ~SelectedPalette() {
        if (selected_) dc_.SelectPalette(old_);
    }
    SelectedPalette(const SelectedPalette&) = delete;
    SelectedPalette& operator=(const SelectedPalette&) = delete;

  private:
    platform::DeviceContext& dc_;
    const platform::Palette* old_ = nullptr;
    bool selected_ = false;
};

}  // namespace

TFormTLM::TFormTLM(platform::WaveDevice& WaveDevice, platform::MidiDevice& MidiDevice,
                   std::vector<std::string> Params)
    : Params(std::move(Params)), waveDevice_(WaveDevice), midiDevice_(MidiDevice) {
    // Set first so that anything reached during construction can already find the window.
    FormTLM = this;
    SetCaption("Santa's Tillowmere");
    SetClientSize(kClientWidth, kClientHeight);
    // Smaller, the window would cut off the pack, the buttons or the info area.
    SetMinClientSize(kPlayAreaWidth, kPlayAreaHeight);

    pnlFrame = std::make_unique<platform::Panel>(this);
    pnlFrame->SetName("pnlFrame");
    pnlFrame->SetBounds(0, 0, 528, 336);
    pnlFrame->SetBevelInner(platform::BevelCut::Lowered);
    pnlFrame->SetBevelWidth(2);
    pnlFrame->SetBorderWidth(4);
    pnlFrame->SetColor(platform::clTeal);

    pbxPack = std::make_unique<platform::PaintBox>(this);
    pbxPack->SetName("pbxPack");
    pbxPack->SetBounds(532, 0, 105, 377);
    pbxPack->OnPaint = [this](platform::PaintBox&) { pbxPackPaint(); };
    pbxPack->OnMouseDown = [this](platform::Control&, platform::MouseButton Button,
                                  platform::ShiftState Shift, int X, int Y) {
        // Before FormCreate builds the world, pack mouse events are dropped; the pack returns the
        // cursor shape for the move.
        if (GameWorld && GameWorld->Pack) GameWorld->Pack->PackMouseDown(Button, Shift, X, Y);
    };
    pbxPack->OnMouseMove = [this](platform::Control&, platform::ShiftState Shift, int X, int Y) {
        if (GameWorld && GameWorld->Pack)
            pbxPack->SetCursor(GameWorld->Pack->PackMouseMove(Shift, X, Y));
    };

    pbxPig = std::make_unique<platform::PaintBox>(this);
    pbxPig->SetName("pbxPig");
    pbxPig->SetBounds(535, 387, 89, 50);
    pbxPig->OnPaint = [this](platform::PaintBox&) { pbxPigPaint(); };

    lblDucats = std::make_unique<platform::Label>(this);
    lblDucats->SetName("lblDucats");
    lblDucats->SetBounds(552, 435, 75, 15);
    lblDucats->SetCaption("0 ducats");
    lblDucats->SetAlignment(platform::Alignment::Center);
    lblDucats->SetTransparent(true);
    lblDucats->SetFont(platform::FontSpec{"Arial", 15, platform::clBlack, false});

    // A character height of 11 pixels is a cell of about 13.
    lblVersion = std::make_unique<platform::Label>(this);
    lblVersion->SetName("lblVersion");
    lblVersion->SetBounds(11, 337, 30, 13);
    lblVersion->SetCaption("V1.0");
    lblVersion->SetTransparent(true);
    lblVersion->SetFont(platform::FontSpec{"Arial", 13, platform::clBlack, false});
    lblVersion->Hide();

    lblDebugMonitor = std::make_unique<platform::Label>(this);
    lblDebugMonitor->SetName("lblDebugMonitor");
    lblDebugMonitor->SetBounds(4, 416, 409, 39);
    lblDebugMonitor->Hide();

    bvlBorder = std::make_unique<platform::Bevel>(this);
    bvlBorder->SetName("bvlBorder");
    bvlBorder->SetStyle(platform::BevelCut::Raised);
    bvlBorder->SendToBack();  // a frame behind the controls it surrounds, not over them

    // Stays stopped until FormCreate has built the world, so no tick reaches a world that does not
    // exist yet.
    tmrTick.SetInterval(int(TTickCounter::kInterval));
    tmrTick.SetEnabled(false);
    tmrTick.OnTimer = [this](platform::Timer&) { tmrTickTimer(); };
}

TFormTLM::~TFormTLM() {
    // FormDestroy guards itself with destroyed_, so an earlier explicit call makes this one a
    // no-op.
    FormDestroy();
    if (FormTLM == this) FormTLM = nullptr;
}

void TFormTLM::FormCreate() {
    // 1. The settings store and the application's events.
    Registry = std::make_unique<platform::SettingsStore>();
    // Both handlers are removed again in FormDestroy before the objects they use are freed.
    platform::SetActivateHandler([this] { RealizePalette(); });
    platform::SetIdleHandler([] {
        if (World) World->SetFlag(wfIdle);
    });

    // 2, 3. The sound switches.
    LoadSoundSettings();
    for (const std::string& param : Params) {
        const std::string p = UpperAscii(param);
        if (p == "NOMIDI") MusicOn = false;
        if (p == "NOWAVE") SoundOn = false;
        if (p == "NOSOUND") SoundOn = MusicOn = false;
    }

    // 4. The built-in font metrics.
    RegisterBuiltInFontMetrics();

    // 5. The shared image library.
    Library = std::make_unique<TXB7Library>();
    // ImageLibrary and the hot-image library only borrow this pointer; FormDestroy clears both
    // before freeing the library.
    Library->Open(BaseDir + LoadStr(kArchiveName));
    ImageLibrary = Library.get();
    SetHotImageLibrary(Library.get());

    // 6. The tiled background and the two buttons.
    Tile = std::make_unique<TTileBG>(this, Library.get(), "xtile7");
    // Only the ring button has a disabled picture; the world switches it through
    // OnHintButtonEnabled.
    btnRing = TXB7Button::CreateWithDisabled(this, TPoint{8, 352}, Library.get(), "ring_up",
                                             "ring_dn", "ring_dis",
                                             [this](platform::Control&) { HintButtonClick(); });
    btnDisk = TXB7Button::CreateWith(this, TPoint{8, 400}, Library.get(), "disk_up", "disk_dn",
                                     [this](platform::Control&) { DiskButtonClick(); });
    btnRing->SetTile(Tile.get());
    btnDisk->SetTile(Tile.get());

    // 7. The info and message areas.
    taI = std::make_unique<TTextArea>(this, "02mb15wr", "taI", Library.get());
    taE = std::make_unique<TTextArea>(this, "02mb15bb", "taE", Library.get());
    for (TTextArea* area : {taI.get(), taE.get()}) {
        area->SetCharSpacing(1);
        area->SetBorderWidth(2);
        area->SetBevelWidth(1);
        area->SetAutoSize(false, false);
    }
    taI->SetBounds(56, 336, 473, 117);
    taI->SetColor(platform::clMaroon);
    // The message area lies 7 pixels inside the info area on every side (63 - 56 = 7, 529 - 522 =
    // 7, 453 - 446 = 7), so showing it covers the info text; it stays hidden until OnMessage shows
    // it.
    taE->SetBounds(63, 343, 459, 103);
    taE->SetColor(platform::clNavy);
    taE->Hide();

    // 8.
    platform::ProcessMessages();
    LoadCursors();

    // 9. Music and sound effects.
    Midi = std::make_unique<TMidiPlayer>(midiDevice_, MusicOn);
    MidiPlayer = Midi.get();
    Midi->SetFolder(FolderOrBase("mid"));
    Midi->SetOnNotify([this] { MusicNotify(); });
    Waves = std::make_unique<TWaveMan>(
        waveDevice_, [this](const platform::WaveDoneMessage& Message) { WMWomDone(Message); },
        SoundOn);
    WaveMan = Waves.get();
    Waves->SetSoundDir(FolderOrBase("wav"));

    // 10. The sound list.
    LoadSoundList();

    // 11. The window fills the screen (FormResize lays it out).
    Maximize();

    // 12. The world.
    GameWorld = std::make_unique<TWorld>(pnlFrame.get(), pbxPack.get(), Tile.get());
    GameWorld->OnHintButtonEnabled = [this](bool On) { SetHintButtonEnabled(On); };
    GameWorld->OnMessage = [this](const std::string& Text, bool Visible) {
        if (!taE) return;
        // When hidden, the area keeps its old text, because new text is set only when Visible is
        // true.
        if (Visible) taE->SetText(Text);
        taE->SetVisible(Visible);
    };
    GameWorld->OnInfo = [this](const std::string& Text) {
        if (taI) taI->SetText(Text);
    };
    platform::ProcessMessages();
    GameWorld->Initialize();

    // 13, 14.
    tmrTick.SetEnabled(true);
    GameWorld->Start();
}

void TFormTLM::FormDestroy() {
    // The destroyed_ flag makes a second call, whether from the destructor or elsewhere, return at
    // once.
    if (destroyed_) return;
    destroyed_ = true;
    tmrTick.SetEnabled(false);
    // The application handlers are detached before anything is freed, so they cannot call into a
    // half-destroyed window.
    platform::SetActivateHandler(nullptr);
    platform::SetIdleHandler(nullptr);
    // The switches are saved from the players' state: only once the players were made, so a
    // start that failed early does not turn the sound off for the next one.
    if (Registry && Midi && Waves) SaveSoundSettings();
    Registry.reset();
    // The world is freed before the controls, players and library it was built on; each global is
    // cleared before its owner is reset, and the library goes last because the pig image and the
    // tile draw from it.
    GameWorld.reset();
    btnRing.reset();
    btnDisk.reset();
    taI.reset();
    taE.reset();
    ReleasePigImage();
    Tile.reset();
    MidiPlayer = nullptr;
    Midi.reset();
    WaveMan = nullptr;
    Waves.reset();
    SetHotImageLibrary(nullptr);
    // ImageLibrary is cleared only if it still points at this window's library.
    if (ImageLibrary == Library.get()) ImageLibrary = nullptr;
    Library.reset();
}

bool TFormTLM::CloseQuery() {
    bool canClose = true;
    FormCloseQuery(canClose);
    return canClose;
}

// While a game is written or read, or while a message box is up, a close waits: the world is in
// the middle of something and the player has not read the box yet.
bool TFormTLM::CloseMustWait() const {
    return GameWorld && (GameWorld->HasFlag(wfDiskBusy) || platform::MessageBoxShown());
}

void TFormTLM::FormCloseQuery(bool& CanClose) {
    // Without a world, CanClose is left as the caller set it, which is true when called from
    // CloseQuery.
    if (!GameWorld) return;
    // The window stays; the first tick after asks as usual.
    if (CloseMustWait()) {
        CanClose = false;
        closeWaiting_ = true;
        return;
    }
    closeWaiting_ = false;
    // A quit the world itself requested closes without asking; otherwise the player must answer
    // Yes.
    if (!GameWorld->HasFlag(wfQuitRequested))
        CanClose =
            platform::MessageDlg(LoadStr(kQuitQuestion), platform::MsgDlgType::Confirmation,
                                 platform::MsgDlgButtons::YesNo) == platform::ModalResult::Yes;
    // The pack is freed as soon as the close is certain, ahead of the rest of the world.
    if (CanClose) GameWorld->Pack.reset();
}

void TFormTLM::tmrTickTimer() {
    if (!GameWorld) return;
    // The version label is visible only while Caps Lock is on.
    lblVersion->SetVisible(platform::CapsLockOn());
    // n is the tick count the counter derives from the system tick count, passed on so the world
    // can catch up on late timer events.
    const int32_t n = TickCounter.Advance(platform::GetTickCount());
    GameWorld->Tick(n);
    // GameWorld is tested again after Tick. A deferred close then goes through Close and
    // CloseQuery once more, and that call asks the question unless the world requested the quit.
    if (!GameWorld || CloseMustWait()) return;
    if (closeWaiting_ || GameWorld->HasFlag(wfQuitRequested)) Close();
}

void TFormTLM::Resize() {
    Form::Resize();
    FormResize();
}

void TFormTLM::FormResize() {
    if (!pnlFrame || !pbxPack) return;
    // Before FormCreate there is no info area, so the block then being centred is just the frame
    // and the pack.
    const int textHeight = taI ? taI->Height() : 0;
    // The frame, the pack and the info area are centred as one block, and every control is shifted
    // by the same dx and dy. Example at 638 x 459: (638 - (528 + 105)) / 2 = 2, so dx = 2 - 0 = 2;
    // (459 - (336 + 117)) / 2 = 3, so dy = 3.
    const int dx = (ClientWidth() - (pnlFrame->Width() + pbxPack->Width())) / 2 - pnlFrame->Left();
    const int newTop = (ClientHeight() - (pnlFrame->Height() + textHeight)) / 2;
    const int dy = newTop - pnlFrame->Top();
    pnlFrame->SetBounds(pnlFrame->Left() + dx, newTop, pnlFrame->Width(), pnlFrame->Height());
    auto move = [dx, dy](platform::Control* c) {
        if (c) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    };
    move(pbxPack.get());
    move(taI.get());
    move(taE.get());
    move(lblDucats.get());
    move(pbxPig.get());
    move(btnRing.get());
    move(btnDisk.get());
    move(lblVersion.get());
    // The bevel is not shifted like the others but rebuilt as a frame 32 pixels wider than the
    // block on each side.
    bvlBorder->SetBounds(pnlFrame->Left() - 32, pnlFrame->Top() - 32,
                         pnlFrame->Width() + pbxPack->Width() + 64,
                         pnlFrame->Height() + textHeight + 64);
    // The pig image is tiled against the paint box's form origin, which has just moved, so it is
    // dropped and rebuilt on the next paint.
    ReleasePigImage();
    pbxPig->Invalidate();
    if (GameWorld) GameWorld->PackMoved();
}

void TFormTLM::ReleasePigImage() {
    if (PigImage && Library) Library->ReleaseImage(PigImage);
    PigImage = nullptr;
}

void TFormTLM::Paint() {
    Form::Paint();
    RealizePalette();
}

void TFormTLM::Activate() {
    Form::Activate();
    RealizePalette();
}

void TFormTLM::RealizePalette() {
    if (Library && Library->IsOpen()) RealizeLibraryPalette(*this, Library.get());
}

void TFormTLM::pbxPigPaint() {
    if (!Library || !Library->IsOpen() || !Tile) return;
    // Built lazily on first paint, and again after each resize has released it.
    if (!PigImage) PigImage = MakeTiledImage(Library.get(), *Tile, "pigicon", pbxPig->FormOrigin());
    SelectedPalette palette(pbxPig->Canvas(), Library.get());
    Library->DrawImage(pbxPig->Canvas(), PigImage);
}

void TFormTLM::pbxPackPaint() {
    if (!GameWorld || !GameWorld->Pack || !GameWorld->Pack->WorkData) return;
    // The clipped area is marked as damaged on the pack's work surface, so BlitPack copies at
    // least the part the system asked to repaint.
    GameWorld->Pack->WorkData->AddDamage(pbxPack->Canvas().ClipRect());
    GameWorld->BlitPack();
}

void TFormTLM::HintButtonClick() {
    if (GameWorld) GameWorld->HintButton();
}

void TFormTLM::DiskButtonClick() {
    if (GameWorld) GameWorld->DiskButton();
}

void TFormTLM::SetHintButtonEnabled(bool On) {
    if (btnRing) btnRing->SetEnabled(On);
}

void TFormTLM::MusicNotify() {
    // Only song numbers from 0 to kSongCount - 1 are reported as finished.
    if (MidiPlayer && MidiPlayer->CurrentSong >= 0 && MidiPlayer->CurrentSong < kSongCount)
        MusicFinished(MidiPlayer->CurrentSong);
    platform::ProcessMessages();
}

void TFormTLM::WMWomDone(const platform::WaveDoneMessage& Message) {
    if (!Waves) return;
    // Every slot's end reaches the room, slot 0 too; an event of no listed sound ends none.
    const bool listed = Waves->FindDone(Message) != nullptr;
    // FindDone is asked before WaveDone handles the message, and the world hears only of listed
    // sounds.
    const uint16_t id = Waves->WaveDone(Message);
    if (listed && GameWorld) GameWorld->SoundFinished(id);
}

void TFormTLM::LoadCursors() {
    // Cursor n loads resource 2999 + n (1 gives 3000, 22 gives 3021), except that 3 and 4 swap to
    // 3003 and 3002. The first resource that fails to load stops the loop.
    for (int n = 1; n <= 22; ++n) {
        int resource = 2999 + n;
        if (n == 3) resource = 3003;
        if (n == 4) resource = 3002;
        const platform::CursorHandle handle = platform::LoadCursorResource(resource);
        if (!handle) return;  // the remaining cursors are skipped
        platform::Screen::SetCursorShape(platform::Cursor(n), handle);
    }
}

void TFormTLM::LoadSoundSettings() {
    // Both switches default to on when there is no store, the key cannot be opened or the read
    // fails.
    SoundOn = true;
    MusicOn = true;
    if (!Registry) return;
    try {
        if (Registry->OpenKey(platform::SettingsStore::kProgramKey, true)) {
            // If the sound value is read and the music value then throws, the sound value is kept
            // and music stays on.
            SoundOn = Registry->ReadBool(kSoundValue);
            MusicOn = Registry->ReadBool(kMusicValue);
        }
    } catch (const platform::Exception&) {
        // A value that cannot be read leaves it and the rest as they are.
    }
    // CloseKey runs even when OpenKey failed or threw.
    Registry->CloseKey();
}

void TFormTLM::SaveSoundSettings() {
    // The switches are first taken from the players, so they hold the players' state even when
    // nothing can be written.
    MusicOn = Midi && Midi->Enabled;
    SoundOn = Waves && Waves->Enabled;
    if (!Registry) return;
    try {
        if (Registry->OpenKey(platform::SettingsStore::kProgramKey, true)) {
            Registry->WriteBool(kSoundValue, SoundOn);
            Registry->WriteBool(kMusicValue, MusicOn);
        }
    } catch (const platform::Exception&) {
        // Settings that cannot be written are left as they were.
    }
    Registry->CloseKey();
}
