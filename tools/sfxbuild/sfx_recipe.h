// Sound recipes: voices of tones, sweeps and noise with envelopes, mixed into 16-bit PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TSfxWave { Sine, Square, Triangle, Saw, Noise };

// One voice of a recipe: a wave that sweeps from F0 to F1 Hz and fades from V0 to V1 over its
// duration, starting StartMs after the sound begins; AttackMs and ReleaseMs soften its edges.
struct TSfxVoice {
    TSfxWave Wave = TSfxWave::Sine;
    double StartMs = 0;
    double DurationMs = 0;
    double F0 = 440;
    double F1 = 440;
    double V0 = 1;
    double V1 = 1;
    double AttackMs = 4;
    double ReleaseMs = 8;
};

struct TSfxRecipe {
    int Rate = 22050;
    double Gain = 0.8;
    std::vector<TSfxVoice> Voices;
};

// Reads a recipe text; throws std::runtime_error naming the line on a bad line.
TSfxRecipe ParseSfxRecipe(const std::string& text);

// Mixes the voices into mono samples (clipped to 16 bits); the length is the end of the last voice.
std::vector<int16_t> RenderSfx(const TSfxRecipe& recipe);

// A RIFF/WAVE file of 16-bit mono PCM samples at Rate.
std::vector<uint8_t> MakeWaveFile(const std::vector<int16_t>& samples, int rate);
