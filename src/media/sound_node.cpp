/*
 * Loads a PCM wave sound from a file or a stream and plays it on a wave output. Load walks the
 * RIFF chunks: it finds the WAVE form among the top-level chunks, reads the PCM fields of its fmt
 * chunk, then reads the data chunk that follows into a memory block that stays locked, and points
 * Header at those bytes. Start opens an output with Format and writes Header; Stop resets and
 * drops the output, and the destructor stops before unlocking the samples. Every load failure ends
 * as SoundLoadAbort.
 */
#include "media/sound_node.h"

#include <cstring>
#include <new>

#include "platform/file_stream.h"

namespace {

// Packs the four characters little-endian, the order in which Get32 reads file bytes, so "RIFF"
// compares equal to a chunk id read from the file.
constexpr uint32_t FourCC(const char (&s)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

constexpr size_t kPcmFormatSize = 16;  // the fields of a PCM format chunk

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A chunk's header: its id and size; its data begins at Start.
struct Chunk {
    uint32_t Id = 0;
    uint32_t Size = 0;
    int64_t Start = 0;
    // Odd sizes carry one pad byte: Start 20 and Size 5 give End 26.
    int64_t End() const { return Start + Size + (Size & 1); }  // with its pad byte
};

// Reads exactly Count bytes or aborts.
void ReadExact(platform::Stream& S, void* Buffer, size_t Count) {
    if (S.Read(Buffer, Count) != Count) throw SoundLoadAbort();
}

// Looks for a chunk with the given id from the current position up to Limit (the end of the
// parent chunk), skipping the others; when found, the position is at its data.
bool FindChunk(platform::Stream& S, int64_t Limit, uint32_t Id, Chunk& Found) {
    int64_t pos = S.Position();
    // Each header needs 8 bytes before Limit; End is always past pos, so the walk moves forward
    // and ends.
    while (pos + 8 <= Limit) {
        uint8_t header[8];
        S.SetPosition(pos);
        ReadExact(S, header, sizeof header);
        Chunk chunk{Get32(header), Get32(header + 4), pos + 8};
        if (chunk.Id == Id) {
            Found = chunk;
            return true;
        }
        pos = chunk.End();
    }
    return false;
}

// Looks for the RIFF form of type "WAVE" among the top-level chunks.
bool FindWaveForm(platform::Stream& S, int64_t FileSize, Chunk& Form) {
    int64_t pos = 0;
    while (pos + 12 <= FileSize) {
        S.SetPosition(pos);
        Chunk chunk;
        if (!FindChunk(S, FileSize, FourCC("RIFF"), chunk)) return false;
        uint8_t type[4];
        // A RIFF chunk too small to hold a form type is passed over, as is one whose form type is
        // not WAVE.
        if (chunk.Size >= 4) {
            ReadExact(S, type, sizeof type);
            if (Get32(type) == FourCC("WAVE")) {
                Form = chunk;
                return true;
            }
        }
        pos = chunk.End();
    }
    return false;
}

}  // namespace

TSoundNode::TSoundNode(const std::string& FileName, uint16_t ID, uint8_t Flags) {
    std::unique_ptr<platform::FileStream> file;
    try {
        file = std::make_unique<platform::FileStream>(FileName, platform::FileMode::OpenRead);
    } catch (const std::exception&) {
        // An open failure becomes SoundLoadAbort like every other load error; ID and Flags are set
        // only after Load succeeds.
        throw SoundLoadAbort();
    }
    Load(*file);
    this->ID = ID;
    this->Flags = Flags;
}

TSoundNode::TSoundNode(platform::Stream& Source, uint16_t ID, uint8_t Flags) {
    Load(Source);
    this->ID = ID;
    this->Flags = Flags;
}

void TSoundNode::Load(platform::Stream& S) {
    try {
        int64_t fileSize = S.Size();
        // Checked before anything is read: the data chunk lies inside the file.
        if (fileSize > kMaxWaveFileSize) throw SoundLoadAbort();
        Chunk form;
        if (!FindWaveForm(S, fileSize, form)) throw SoundLoadAbort();
        int64_t formEnd = form.Start + form.Size;
        // A form that claims more bytes than the file holds is searched only within the bytes
        // present.
        if (formEnd > fileSize) formEnd = fileSize;

        Chunk fmt;
        if (!FindChunk(S, formEnd, FourCC("fmt "), fmt)) throw SoundLoadAbort();
        // The whole format chunk must be there; only its PCM fields are kept.
        if (fmt.Size < kPcmFormatSize || fmt.Start + fmt.Size > fileSize) throw SoundLoadAbort();
        uint8_t bytes[kPcmFormatSize];
        ReadExact(S, bytes, sizeof bytes);
        Format.formatTag = Get16(bytes);
        Format.channels = Get16(bytes + 2);
        Format.samplesPerSec = Get32(bytes + 4);
        Format.avgBytesPerSec = Get32(bytes + 8);
        Format.blockAlign = Get16(bytes + 12);
        Format.bitsPerSample = Get16(bytes + 14);
        if (Format.formatTag != platform::kWaveFormatPcm) throw SoundLoadAbort();

        // Skips any format bytes past the 16 that were read (an 18-byte fmt chunk ends at Start +
        // 18), and only a data chunk after fmt is looked for.
        S.SetPosition(fmt.End());
        Chunk data;
        if (!FindChunk(S, formEnd, FourCC("data"), data)) throw SoundLoadAbort();
        if (data.Size == 0 || data.Start + data.Size > fileSize) throw SoundLoadAbort();

        Memory = platform::MemoryBlock::Allocate(data.Size,
                                                 platform::kMemMoveable | platform::kMemShare);
        if (!Memory) throw SoundLoadAbort();
        // The block stays locked for the node's life; Header.data keeps this pointer, and the
        // destructor unlocks it.
        uint8_t* samples = Memory->Lock();
        if (!samples) throw SoundLoadAbort();
        ReadExact(S, samples, data.Size);

        Header = platform::WaveHeader{};
        Header.data = samples;
        Header.length = data.Size;
        Header.user = this;
        Header.flags = platform::kWaveHeaderDone;
    } catch (const SoundLoadAbort&) {
        // Memory is dropped before rethrowing; other std::exceptions are turned into
        // SoundLoadAbort below.
        Memory.reset();
        throw;
    } catch (const std::exception&) {  // a stream error or no memory
        Memory.reset();
        throw SoundLoadAbort();
    }
}

TSoundNode::~TSoundNode() {
    Stop();
    if (Memory) Memory->Unlock();
}

bool TSoundNode::Start(platform::WaveDevice& Device, const platform::WaveDoneCallback& Window) {
    // sfPending is cleared even when the start fails.
    Flags &= static_cast<uint8_t>(~sfPending);
    if (this->Device) return false;  // still owned by an output
    this->Device = Device.Open(Format, Window);
    if (!this->Device) return false;
    // When the output refuses the header, it is closed again, leaving Device nil for a later
    // Start.
    if (!this->Device->Write(Header)) {
        Stop();
        return false;
    }
    Playing = true;
    return true;
}

void TSoundNode::Stop() {
    if (!Device) return;
    Device->Reset();
    Device.reset();
}

void TSoundNode::SetLoops(uint32_t Count) {
    constexpr uint32_t loopFlags = platform::kWaveHeaderBeginLoop | platform::kWaveHeaderEndLoop;
    // Count 3 sets loops to 3 and both loop flags; a Count of 0 or 1 clears them for a single
    // play.
    if (Count == kSoundLoopForever) Count = kSoundLoopForeverCount;
    if (Count > 1) {
        Header.loops = Count;
        Header.flags |= loopFlags;
    } else {
        Header.loops = 0;
        Header.flags &= ~loopFlags;
    }
}

void TSoundNode::BreakLoop() {
    if (Device) Device->BreakLoop();
}

bool TSoundNode::IsLooping() const {
    constexpr uint32_t loopFlags = platform::kWaveHeaderBeginLoop | platform::kWaveHeaderEndLoop;
    // Both flags must be set; SetLoops sets and clears them together.
    return (Header.flags & loopFlags) == loopFlags;
}
