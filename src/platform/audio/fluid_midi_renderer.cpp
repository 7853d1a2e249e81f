#include "platform/audio/fluid_midi_renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// FluidSynth reports problems of the files it reads on stderr; a missing or damaged song is
// silently not played here, so its messages are dropped.
void QuietFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

constexpr double kTailSeconds = 0.5;
constexpr double kGain = 0.5;  // the synthesiser's default (0.2) is too quiet for one tune

// The song's last event has passed. FluidSynth's player reports itself done only seconds later.
bool SongOver(fluid_player_t* player) {
    if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) return true;
    int total = fluid_player_get_total_ticks(player);
    return total > 0 && fluid_player_get_current_tick(player) >= total;
}

}  // namespace

std::string FluidMidiRenderer::DefaultSoundFont() {
    return TLM_SOUNDFONT;
}

FluidMidiRenderer::FluidMidiRenderer(const std::string& soundFont, int sampleRate)
    : sampleRate_(sampleRate) {
    QuietFluidSynth();
    settings_ = new_fluid_settings();
    if (!settings_) return;
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    // The player advances with the samples rendered, not with the wall clock.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid_settings_setnum(settings_, "synth.gain", kGain);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return;
    if (fluid_is_soundfont(soundFont.c_str())) {
        int id = fluid_synth_sfload(synth_, soundFont.c_str(), 1);
        if (id != FLUID_FAILED) soundFont_ = id;
    }
}

FluidMidiRenderer::~FluidMidiRenderer() {
    Stop();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

bool FluidMidiRenderer::IsMidiSong(const std::vector<uint8_t>& song) {
    static constexpr uint8_t kHeader[] = {'M', 'T', 'h', 'd'};
    return song.size() >= sizeof kHeader && std::equal(kHeader, kHeader + 4, song.begin());
}

bool FluidMidiRenderer::Start(const std::vector<uint8_t>& song) {
    Stop();
    if (!synth_ || !SoundFontLoaded() || !IsMidiSong(song)) return false;
    player_ = new_fluid_player(synth_);
    if (!player_) return false;
    // The player keeps a copy of the bytes.
    if (fluid_player_add_mem(player_, song.data(), song.size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK) {
        Stop();
        return false;
    }
    tailLeft_ = static_cast<size_t>(kTailSeconds * sampleRate_);
    return true;
}

void FluidMidiRenderer::Stop() {
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    if (synth_) {
        fluid_synth_all_sounds_off(synth_, -1);
        fluid_synth_system_reset(synth_);
    }
    tailLeft_ = 0;
}

size_t FluidMidiRenderer::Render(int16_t* out, size_t frames) {
    if (!player_ || tailLeft_ == 0) return 0;
    size_t done = 0;
    constexpr size_t kBlock = 64;
    while (done < frames) {
        size_t block = frames - done < kBlock ? frames - done : kBlock;
        if (SongOver(player_)) {
            if (tailLeft_ == 0) break;
            if (block > tailLeft_) block = tailLeft_;
            tailLeft_ -= block;
        }
        int16_t* at = out + 2 * done;
        if (fluid_synth_write_s16(synth_, static_cast<int>(block), at, 0, 2, at, 1, 2) !=
            FLUID_OK) {
            tailLeft_ = 0;
            break;
        }
        done += block;
    }
    return done;
}

}  // namespace platform
