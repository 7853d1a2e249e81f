/*
 * Parses sound recipes, renders them to 16-bit mono samples and wraps the samples in a WAVE file.
 * ParseSfxRecipe goes through ForEachDataLine, so comments and blank lines are gone before the
 * keyword is read. Rate and gain lines set recipe-wide values; any other keyword must name a wave
 * and adds a voice. RenderSfx sizes one mix buffer by the latest voice end, adds each voice's
 * swept, enveloped wave into it, then applies Gain and clips. MakeWaveFile writes the 44-byte RIFF
 * header followed by the little-endian samples.
 */
#include "sfx_recipe.h"

#include "common/data_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace {

TSfxWave WaveByName(const std::string& name, int lineNo) {
    if (name == "sine") return TSfxWave::Sine;
    if (name == "square") return TSfxWave::Square;
    if (name == "triangle") return TSfxWave::Triangle;
    if (name == "saw") return TSfxWave::Saw;
    if (name == "noise") return TSfxWave::Noise;
    throw std::runtime_error("line " + std::to_string(lineNo) + ": unknown wave \"" + name + "\"");
}

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // Least significant byte first, as RIFF fields require.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

TSfxRecipe ParseSfxRecipe(const std::string& text) {
    TSfxRecipe recipe;
    std::istringstream in(text);
    ForEachDataLine(in, [&](int lineNo, std::istringstream& words) {
        std::string keyword;
        words >> keyword;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error("line " + std::to_string(lineNo) + ": " + what);
        };
        if (keyword == "rate") {
            // The rate is only used at render time, so a rate line anywhere in the recipe applies
            // to every voice.
            if (!(words >> recipe.Rate) || recipe.Rate < 8000 || recipe.Rate > 48000)
                fail("rate must be 8000 to 48000");
        } else if (keyword == "gain") {
            if (!(words >> recipe.Gain) || recipe.Gain <= 0 || recipe.Gain > 4) fail("bad gain");
        } else {
            // <wave> start_ms duration_ms f0 f1 v0 v1 [attack_ms [release_ms]]
            TSfxVoice voice;
            // Any keyword other than rate or gain must be a wave name; an unknown one throws with
            // its line number.
            voice.Wave = WaveByName(keyword, lineNo);
            if (!(words >> voice.StartMs >> voice.DurationMs >> voice.F0 >> voice.F1 >> voice.V0 >>
                  voice.V1))
                fail("a voice needs start, duration, f0, f1, v0 and v1");
            // Attack and release are optional, and release is read only after an attack. Missing
            // values keep the defaults of 4 and 8 ms.
            if (words >> voice.AttackMs) words >> voice.ReleaseMs;
            if (voice.StartMs < 0 || voice.DurationMs <= 0 || voice.DurationMs > 20000)
                fail("start must be 0 or more and duration 1 to 20000 ms");
            if (voice.F0 <= 0 || voice.F1 <= 0) fail("frequencies must be above 0");
            recipe.Voices.push_back(voice);
        }
    });
    if (recipe.Voices.empty()) throw std::runtime_error("the recipe has no voice");
    return recipe;
}

std::vector<int16_t> RenderSfx(const TSfxRecipe& recipe) {
    double endMs = 0;
    for (const auto& v : recipe.Voices) endMs = std::max(endMs, v.StartMs + v.DurationMs);
    // One extra sample covers the end point. For example, a voice ending at 100 ms at 22050 Hz
    // gives 2205 + 1 = 2206 samples.
    const size_t total = static_cast<size_t>(endMs * recipe.Rate / 1000.0) + 1;
    std::vector<double> mix(total, 0.0);
    // A fixed seed makes the noise, and so the whole output, the same on every build; the seed
    // carries on from voice to voice.
    uint32_t seed = 0x2545F491u;
    for (const auto& v : recipe.Voices) {
        const size_t first = static_cast<size_t>(v.StartMs * recipe.Rate / 1000.0);
        const size_t count = static_cast<size_t>(v.DurationMs * recipe.Rate / 1000.0);
        // Attack and release are converted to samples, with at least 1 so the divisions below
        // never divide by zero. For example, the 4 ms default at 22050 Hz is 88.2 samples.
        const double attack = std::max(1.0, v.AttackMs * recipe.Rate / 1000.0);
        const double release = std::max(1.0, v.ReleaseMs * recipe.Rate / 1000.0);
        double phase = 0;
        double held = 0;
        for (size_t i = 0; i < count && first + i < total; ++i) {
            // t runs from 0 to 1 across the voice, and a one-sample voice uses t = 0. For example,
            // a sweep from 200 to 800 Hz is at 400 Hz when t = 0.5.
            const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
            // Exponential sweep sounds even to the ear; equal ends give a steady tone.
            const double freq = v.F0 * std::pow(v.F1 / v.F0, t);
            // The phase before this step is kept so the noise case can tell when a cycle wraps
            // around.
            const double prev = phase;
            phase += freq / recipe.Rate;
            // The phase stays in [0, 1) as a fraction of one cycle.
            phase -= std::floor(phase);
            double s = 0;
            switch (v.Wave) {
                case TSfxWave::Sine:
                    s = std::sin(2 * std::numbers::pi * phase);
                    break;
                case TSfxWave::Square:
                    // Peak levels differ by wave: square ±0.6, saw ±0.7, sine and triangle ±1.
                    s = phase < 0.5 ? 0.6 : -0.6;
                    break;
                case TSfxWave::Triangle:
                    s = 4 * std::abs(phase - 0.5) - 1;
                    break;
                case TSfxWave::Saw:
                    s = 0.7 * (2 * phase - 1);
                    break;
                case TSfxWave::Noise:
                    // Sample-and-hold noise: a new value each cycle, so the pitch colours it.
                    if (phase < prev || i == 0) {
                        // Xorshift with shifts 13, 17 and 5. The low 16 bits then map onto -1 to
                        // 1: 0 gives -1 and 65535 gives 1.
                        seed ^= seed << 13;
                        seed ^= seed >> 17;
                        seed ^= seed << 5;
                        held = (seed & 0xFFFF) / 32767.5 - 1.0;
                    }
                    s = held;
                    break;
            }
            // The level fades linearly from V0 to V1. The attack ramp scales it up from the first
            // sample, and the release ramp scales it down toward the last; for example, halfway
            // through an 88.2-sample attack the factor is 0.5.
            double env = v.V0 + (v.V1 - v.V0) * t;
            env *= std::min(1.0, i / attack);
            env *= std::min(1.0, (count - i) / release);
            mix[first + i] += s * env;
        }
    }
    std::vector<int16_t> samples(total);
    for (size_t i = 0; i < total; ++i) {
        // Gain applies to the sum of all voices; clamping makes loud overlaps clip instead of
        // wrapping around in 16 bits.
        const double s = std::clamp(mix[i] * recipe.Gain, -1.0, 1.0);
        // Full scale 1.0 becomes 32767 and -1.0 becomes -32767.
        samples[i] = static_cast<int16_t>(std::lround(s * 32767));
    }
    return samples;
}

std::vector<uint8_t> MakeWaveFile(const std::vector<int16_t>& samples, int rate) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts everything after its first 8 bytes: 36 header bytes plus the data.
    PutLE(out, 36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, static_cast<uint32_t>(rate), 4);
    // Byte rate is rate * 2 for one channel of 2-byte samples; block align 2 and 16 bits follow.
    PutLE(out, static_cast<uint32_t>(rate) * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    tag("data");
    PutLE(out, dataSize, 4);
    // The cast to uint16_t keeps the two's-complement bit pattern of negative samples.
    for (int16_t s : samples) PutLE(out, static_cast<uint16_t>(s), 2);
    return out;
}
