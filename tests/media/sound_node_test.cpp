/*
 * Loads TSoundNode from RIFF WAVE bytes built with the wave_test helpers, from memory streams and
 * from real files, and plays them on a headless wave device that logs its calls. Every load
 * failure, whether malformed bytes, a missing file, an oversize file or a pipe, surfaces as
 * SoundLoadAbort. The playback tests check how the node opens the device with the file's format,
 * writes once and then resets and closes on Stop. They also check that the done message reaches
 * the callback only when the device delivers it.
 */
#include "media/sound_node.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/temp_dir.h"
#include "media/wave_file_builder.h"
#include "platform/headless_wave_device.h"
#include "platform/memory_stream.h"

using namespace wave_test;

namespace {

// Every node built here gets ID 7 and sfAutoFree, which the first test checks.
std::unique_ptr<TSoundNode> FromBytes(const std::vector<uint8_t>& bytes) {
    platform::MemoryStream stream(bytes);
    return std::make_unique<TSoundNode>(stream, 7, sfAutoFree);
}

// With 22050 Hz, stereo, 16 bits, blockAlign is 2 x 2 = 4 bytes, and avgBytesPerSec is 22050 x 4 =
// 88200.
TEST(SoundNode, LoadsPcmFormatAndSamples) {
    auto bytes = Riff({Chunk("fmt ", FormatBody(1, 2, 22050, 16)), Chunk("data", Samples(40, 3))});
    auto node = FromBytes(bytes);
    EXPECT_EQ(node->ID, 7);
    EXPECT_EQ(node->Flags, sfAutoFree);
    EXPECT_EQ(node->Format.formatTag, 1);
    EXPECT_EQ(node->Format.channels, 2);
    EXPECT_EQ(node->Format.samplesPerSec, 22050u);
    EXPECT_EQ(node->Format.avgBytesPerSec, 22050u * 4);
    EXPECT_EQ(node->Format.blockAlign, 4);
    EXPECT_EQ(node->Format.bitsPerSample, 16);
    ASSERT_EQ(node->Header.length, 40u);
    // Samples(40, 3) gives consecutive byte values starting at 3, so the last of 40 is 42.
    EXPECT_EQ(node->Header.data[0], 3);
    EXPECT_EQ(node->Header.data[39], 42);
    // The header's user field points back at its node, and it starts flagged done, so a new node
    // reports that it is not playing.
    EXPECT_EQ(node->Header.user, node.get());
    EXPECT_EQ(node->Header.flags, platform::kWaveHeaderDone);
    EXPECT_FALSE(node->IsPlaying());
    EXPECT_FALSE(node->IsLooping());
}

TEST(SoundNode, SkipsOtherChunksAndPadBytes) {
    // An odd-sized chunk (with its pad byte) before the format, a longer format chunk (the
    // extra bytes are ignored), a list chunk between format and data, and a leading chunk
    // before the RIFF form.
    std::vector<uint8_t> fmt = FormatBody();
    fmt.insert(fmt.end(), {0, 0, 9, 9});
    auto form = Riff({Chunk("junk", {1, 2, 3}), Chunk("fmt ", fmt), Chunk("LIST", {5, 5}),
                      Chunk("data", Samples(5))});
    auto bytes = Chunk("abcd", {1});
    bytes.insert(bytes.end(), form.begin(), form.end());
    auto node = FromBytes(bytes);
    // Only the data chunk's five bytes are read; Samples(5) counts 0 to 4.
    EXPECT_EQ(node->Header.length, 5u);
    EXPECT_EQ(node->Header.data[4], 4);
}

struct BadWave {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Each case starts from valid pieces and breaks one rule. The third argument of Chunk overrides
// the declared size: 4000 and 0xFFFFFFF0 claim more than the bytes present.
std::vector<BadWave> BadWaves() {
    auto fmt = Chunk("fmt ", FormatBody());
    auto data = Chunk("data", Samples(16));
    std::vector<uint8_t> truncated = PcmWave(16);
    // Dropping the last three bytes leaves the data chunk shorter than its declared size.
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> shortFmt = FormatBody();
    // A 14-byte format body ends before the bits-per-sample field.
    shortFmt.resize(14);
    return {
        {"empty file", {}},
        {"not RIFF", Chunk("RIFX", {'W', 'A', 'V', 'E'})},
        {"RIFF of another form", Riff({fmt, data}, "AVI ")},
        {"RIFF too short for a form type", Chunk("RIFF", {'W', 'A'})},
        {"no format chunk", Riff({data})},
        {"no data chunk", Riff({fmt})},
        {"data before format", Riff({data, fmt})},
        {"compressed format", Riff({Chunk("fmt ", FormatBody(2)), data})},
        {"format chunk too short", Riff({Chunk("fmt ", shortFmt), data})},
        {"format chunk longer than the file", Riff({Chunk("fmt ", FormatBody(), 4000), data})},
        {"empty data chunk", Riff({fmt, Chunk("data", {})})},
        {"data shorter than its size", truncated},
        {"data size beyond any file", Riff({fmt, Chunk("data", Samples(8), 0xFFFFFFF0u)})},
        {"chunk header cut off", Riff({fmt, {'d', 'a', 't'}})},
    };
}

TEST(SoundNode, MalformedFilesAbortSilently) {
    for (const BadWave& bad : BadWaves()) {
        // The case name is streamed so that a failing case identifies itself.
        EXPECT_THROW(FromBytes(bad.bytes), SoundLoadAbort) << bad.name;
    }
}

TEST(SoundNode, MissingFileAborts) {
    EXPECT_THROW(TSoundNode("/nonexistent/folder/none.wav", 1, 0), SoundLoadAbort);
}

TEST(SoundNode, LoadsFromFile) {
    TempDir dir;
    const std::string path = dir.File("tlm_sound_node_test.wav");
    WriteFile(path, PcmWave(10));
    TSoundNode node(path, 3, 0);
    EXPECT_EQ(node.Header.length, 10u);
}

// A sound whose data chunk claims more than any sound effect holds (in a sparse file, so it is
// really that large) is not read into memory, and a pipe is not waited on: both are silent.
TEST(SoundNode, AFileTooLargeOrNotAFileIsSilent) {
    TempDir dir;
    const std::string large = dir.File("large.wav");
    // The data chunk declares kMaxWaveFileSize bytes, so the resized file is header.size() bytes
    // over the limit.
    const std::vector<uint8_t> header =
        Riff({Chunk("fmt ", FormatBody()), Chunk("data", {}, kMaxWaveFileSize)});
    WriteFile(large, header);
    std::filesystem::resize_file(large, header.size() + kMaxWaveFileSize);
    EXPECT_THROW(TSoundNode(large, 1, 0), SoundLoadAbort);
    const std::string pipe = dir.File("pipe.wav");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(TSoundNode(pipe, 1, 0), SoundLoadAbort);
    // The largest sound that may be loaded is.
    const std::vector<uint8_t> largest =
        Riff({Chunk("fmt ", FormatBody()),
              Chunk("data", {}, kMaxWaveFileSize - int64_t(header.size()))});
    WriteFile(large, largest);
    std::filesystem::resize_file(large, kMaxWaveFileSize);
    EXPECT_EQ(TSoundNode(large, 1, 0).Header.length, kMaxWaveFileSize - header.size());
}

TEST(SoundNode, SetLoops) {
    auto node = FromBytes(PcmWave());
    node->SetLoops(1000);
    EXPECT_TRUE(node->IsLooping());
    // A count of 1000 is stored as 10000000, while 3 is stored as given.
    EXPECT_EQ(node->Header.loops, 10000000u);
    node->SetLoops(3);
    EXPECT_EQ(node->Header.loops, 3u);
    node->SetLoops(1);
    EXPECT_FALSE(node->IsLooping());
    // A count of 1 is stored as 0, meaning the sound plays once with no looping. The header flags
    // are untouched.
    EXPECT_EQ(node->Header.loops, 0u);
    EXPECT_EQ(node->Header.flags, platform::kWaveHeaderDone);
}

TEST(SoundNode, StartOpensWithTheFileFormatAndStopResetsAndCloses) {
    platform::HeadlessWaveDevice device;
    int done = 0;
    auto node =
        FromBytes(Riff({Chunk("fmt ", FormatBody(1, 2, 8000, 16)), Chunk("data", Samples(8))}));
    ASSERT_TRUE(node->Start(device, [&](const platform::WaveDoneMessage& m) {
        EXPECT_EQ(m.user, node.get());
        ++done;
    }));
    EXPECT_TRUE(node->IsPlaying());
    EXPECT_EQ(device.PlayingUser(), node.get());
    // The two calls are the open, carrying the file's format, and a single write.
    ASSERT_EQ(device.Calls().size(), 2u);
    EXPECT_EQ(device.Calls()[0].format.samplesPerSec, 8000u);
    EXPECT_EQ(device.Calls()[0].format.channels, 2);
    EXPECT_EQ(device.Calls()[0].format.bitsPerSample, 16);
    node->Stop();
    EXPECT_EQ(device.CallText(), "open write(loops=1) reset close");
    EXPECT_EQ(done, 0);  // the done event comes later, from the event loop
    EXPECT_TRUE(device.DeliverDone());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(node->IsPlaying());  // cleared only by the manager's WaveDone
    EXPECT_TRUE(node->Header.flags & platform::kWaveHeaderDone);
}

TEST(SoundNode, FailedStartLeavesTheNodeIdle) {
    platform::HeadlessWaveDevice device;
    auto node = FromBytes(PcmWave());
    // sfPending is set beforehand so the test can see that a failed start clears it.
    node->Flags |= sfPending;
    device.failOpen = true;
    EXPECT_FALSE(node->Start(device, {}));
    EXPECT_FALSE(node->IsPlaying());
    EXPECT_EQ(node->Flags & sfPending, 0);
    device.failOpen = false;
    device.failWrite = true;
    EXPECT_FALSE(node->Start(device, {}));
    EXPECT_FALSE(node->IsPlaying());
    // A failed write still resets and closes the output it opened, so no output is left open.
    EXPECT_EQ(device.OpenOutputs(), 0);
    EXPECT_EQ(device.CallText(), "open open write(loops=1) reset close");
}

}  // namespace
