// The game's main window: room view, pack, piggy bank, hint and disk buttons, the two text areas,
// the 55 ms tick, the palette, the cursors and the sound settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tick_counter.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "platform/wave_device.h"

namespace platform {
class Bevel;
class Label;
class MidiDevice;
class PaintBox;
class Panel;
class SettingsStore;
class WaveDevice;
}  // namespace platform

class TImageNode;
class TMidiPlayer;
class TTextArea;
class TTileBG;
class TWaveMan;
class TWorld;
class TXB7Button;
class TXB7Library;

// The two sound switches: on by default, then the settings store, then the command line.
extern bool SoundOn;
extern bool MusicOn;
// The MIDI player and the wave-sound manager of the main window; nil before and after it.
extern TMidiPlayer* MidiPlayer;
extern TWaveMan* WaveMan;

class TFormTLM : public platform::Form {
  public:
    static constexpr int kClientWidth = 638;
    static constexpr int kClientHeight = 459;
    // The least client size that holds the whole layout FormResize centres: it centres the
    // frame and the pack as if they touched, but the pack stands 4 pixels right of the frame,
    // so the pack's last column needs a width of 640; the height of the client area holds the
    // frame and the info area with a margin above and below.
    static constexpr int kPlayAreaWidth = 640;
    static constexpr int kPlayAreaHeight = kClientHeight;

    // The window and its fixed controls, hidden; nothing of the game yet. Params are the
    // command-line parameters after the program name.
    TFormTLM(platform::WaveDevice& WaveDevice, platform::MidiDevice& MidiDevice,
             std::vector<std::string> Params);
    // FormDestroy.
    ~TFormTLM() override;

    // Builds the game (settings, switches, fonts, library, buttons, text areas, cursors, sound,
    // world) and starts it. Errors pass on (the library, the world script).
    void FormCreate();
    // Saves the sound settings and frees the world and the controls made by FormCreate.
    void FormDestroy();
    // Asks before the game ends; while a game is written or read, and while a message box is
    // up, the close waits for the first tick after them.
    void FormCloseQuery(bool& CanClose);
    // One event of the 55 ms timer.
    void tmrTickTimer();
    void FormResize();
    void HintButtonClick();
    void DiskButtonClick();
    void SetHintButtonEnabled(bool On);
    void MusicNotify();
    void WMWomDone(const platform::WaveDoneMessage& Message);
    void LoadCursors();
    void LoadSoundSettings();
    void SaveSoundSettings();
    void RealizePalette();

    // The fixed controls.
    std::unique_ptr<platform::Panel> pnlFrame;
    std::unique_ptr<platform::PaintBox> pbxPack;
    std::unique_ptr<platform::PaintBox> pbxPig;
    std::unique_ptr<platform::Label> lblDucats;
    std::unique_ptr<platform::Label> lblVersion;
    std::unique_ptr<platform::Label> lblDebugMonitor;
    std::unique_ptr<platform::Bevel> bvlBorder;
    platform::Timer tmrTick;

    // Made by FormCreate.
    std::unique_ptr<TXB7Library> Library;
    std::unique_ptr<TTileBG> Tile;
    std::unique_ptr<TXB7Button> btnRing;
    std::unique_ptr<TXB7Button> btnDisk;
    std::unique_ptr<TTextArea> taI;
    std::unique_ptr<TTextArea> taE;
    TImageNode* PigImage = nullptr;
    std::unique_ptr<platform::SettingsStore> Registry;
    std::unique_ptr<TMidiPlayer> Midi;
    std::unique_ptr<TWaveMan> Waves;
    std::unique_ptr<TWorld> GameWorld;
    TTickCounter TickCounter;
    std::vector<std::string> Params;

  protected:
    void Paint() override;
    void Resize() override;
    void Activate() override;
    bool CloseQuery() override;

  private:
    void pbxPigPaint();
    void pbxPackPaint();
    void ReleasePigImage();
    bool CloseMustWait() const;

    platform::WaveDevice& waveDevice_;
    platform::MidiDevice& midiDevice_;
    bool destroyed_ = false;
    // A close was asked for while a game was written or read.
    bool closeWaiting_ = false;
};

// The one main window while it exists.
extern TFormTLM* FormTLM;
