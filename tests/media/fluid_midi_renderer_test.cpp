// Renders a small stand-in song through FluidSynth into memory; no audio device is needed.
#include "platform/audio/fluid_midi_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

void Put32BE(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A format-0 Standard MIDI File, 480 ticks a quarter note at the default 120 beats a minute:
// a piano plays C, E and G for a quarter note each (1.5 seconds in all).
std::vector<uint8_t> TinySong() {
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00};  // program: piano
    for (uint8_t note : {60, 64, 67}) {
        track.insert(track.end(), {0x00, 0x90, note, 100});         // note on
        track.insert(track.end(), {0x83, 0x60, 0x80, note, 0x40});  // 480 ticks later: off
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});  // end of track
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    Put32BE(file, 6);
    file.insert(file.end(), {0x00, 0x00, 0x00, 0x01, 0x01, 0xE0});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Put32BE(file, static_cast<uint32_t>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

class FluidMidiRendererTest : public ::testing::Test {
  protected:
    std::vector<uint8_t> song_ = TinySong();
};

TEST_F(FluidMidiRendererTest, RendersASongThatIsNotSilentAndEnds) {
    platform::FluidMidiRenderer renderer;
    ASSERT_TRUE(renderer.SoundFontLoaded()) << platform::FluidMidiRenderer::DefaultSoundFont();
    ASSERT_TRUE(renderer.Start(song_));
    const int rate = renderer.SampleRate();
    std::vector<int16_t> block(2 * 1024);
    size_t total = 0;
    int peak = 0;
    double energy = 0;
    while (total < static_cast<size_t>(rate) * 10) {  // the song lasts 1.5 s: never 10
        size_t frames = renderer.Render(block.data(), 1024);
        for (size_t i = 0; i < 2 * frames; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(block[i])));
            energy += static_cast<double>(block[i]) * block[i];
        }
        total += frames;
        if (frames < 1024) break;
    }
    EXPECT_TRUE(renderer.Finished());
    double seconds = static_cast<double>(total) / rate;
    EXPECT_GT(seconds, 1.4);
    EXPECT_LT(seconds, 3.0);
    EXPECT_GT(peak, 1000);
    EXPECT_GT(energy / (2.0 * total), 1000.0);  // mean square well above silence
    EXPECT_EQ(renderer.Render(block.data(), 1024), 0u);
}

TEST_F(FluidMidiRendererTest, RefusesFilesThatAreNotMidi) {
    platform::FluidMidiRenderer renderer;
    const std::string text = "not a song";
    const std::vector<uint8_t> bad(text.begin(), text.end());
    EXPECT_FALSE(platform::FluidMidiRenderer::IsMidiSong(bad));
    EXPECT_FALSE(renderer.Start(bad));
    EXPECT_FALSE(renderer.Start({}));
    EXPECT_TRUE(renderer.Finished());
    EXPECT_TRUE(platform::FluidMidiRenderer::IsMidiSong(song_));
}

TEST_F(FluidMidiRendererTest, WithoutSoundFontNothingPlays) {
    platform::FluidMidiRenderer renderer("/nonexistent/font.sf2");
    EXPECT_FALSE(renderer.SoundFontLoaded());
    EXPECT_FALSE(renderer.Start(song_));
}

TEST_F(FluidMidiRendererTest, StopSilencesAtOnce) {
    platform::FluidMidiRenderer renderer;
    ASSERT_TRUE(renderer.Start(song_));
    std::vector<int16_t> block(2 * 256);
    renderer.Render(block.data(), 256);
    renderer.Stop();
    EXPECT_TRUE(renderer.Finished());
    EXPECT_EQ(renderer.Render(block.data(), 256), 0u);
}

}  // namespace
