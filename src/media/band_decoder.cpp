#include "media/band_decoder.h"

#include <algorithm>
#include <cstring>

#include "core/exceptions.h"
#include "media/xb7_image_segment.h"

namespace {

[[noreturn]] void SourceOverflow() {
    throw XB7Exception("Decode: source buffer overflow");
}
[[noreturn]] void InvalidLineCode() {
    throw XB7Exception("Decode: invalid line code");
}
[[noreturn]] void LineOverflow() {
    throw XB7Exception("Decode: output line overflow");
}

// Count bytes of Value from P on. Short runs are the common case: eight-byte stores start faster
// than the string instructions that an inlined memset may become.
inline void FillBytes(uint8_t* p, uint8_t value, uint32_t count) {
    if (count < 8) {
        for (uint32_t i = 0; i < count; ++i) p[i] = value;
        return;
    }
    const uint64_t word = 0x0101010101010101ull * value;
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) std::memcpy(p + i, &word, 8);
    std::memcpy(p + count - 8, &word, 8);
}

// The input of one band, read with bounds checks.
struct Input {
    const uint8_t* Bytes;
    size_t Size;
    size_t Pos = 0;

    uint8_t Next() {
        if (Pos >= Size) SourceOverflow();
        return Bytes[Pos++];
    }
    const uint8_t* Take(size_t Count) {
        if (Count > Size - Pos) SourceOverflow();
        const uint8_t* p = Bytes + Pos;
        Pos += Count;
        return p;
    }
};

// One row being produced: x bytes of Width done; Prev is the row below (nil in the first row).
struct Row {
    uint8_t* Out;
    const uint8_t* Prev;
    uint32_t Width;
    uint32_t X = 0;

    uint32_t Left() const { return Width - X; }
    void Fill(uint8_t Value, uint32_t Count) {
        if (Count > Left()) LineOverflow();
        FillBytes(Out + X, Value, Count);
        X += Count;
    }
    void Put(uint8_t Value) {
        if (X >= Width) LineOverflow();
        Out[X++] = Value;
    }
    void CopyIn(const uint8_t* From, uint32_t Count) {
        if (Count > Left()) LineOverflow();
        std::memcpy(Out + X, From, Count);
        X += Count;
    }
    void CopyPrev(uint32_t Count) {
        if (Prev == nullptr) InvalidLineCode();
        if (Count > Left()) LineOverflow();
        std::memcpy(Out + X, Prev + X, Count);
        X += Count;
    }
};

// The number of leading bytes of P (at most N) that are neither A nor B; eight at a time.
size_t LiteralRun(const uint8_t* p, size_t n, uint8_t a, uint8_t b) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    const uint64_t wordA = kOnes * a;
    const uint64_t wordB = kOnes * b;
    size_t i = 0;
    while (i + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        const uint64_t xa = word ^ wordA;
        const uint64_t xb = word ^ wordB;
        if ((((xa - kOnes) & ~xa) | ((xb - kOnes) & ~xb)) & kHighs) break;
        i += 8;
    }
    while (i < n && p[i] != a && p[i] != b) ++i;
    return i;
}

// Tokens until the row is complete.
void DecodeTokens(Input& in, Row& row, uint8_t markerA, uint8_t markerB) {
    while (row.X < row.Width) {
        // A stretch of literals is copied at once.
        const size_t avail = std::min<size_t>(row.Left(), in.Size - in.Pos);
        const size_t literals = LiteralRun(in.Bytes + in.Pos, avail, markerA, markerB);
        if (literals > 0) {
            std::memcpy(row.Out + row.X, in.Bytes + in.Pos, literals);
            row.X += static_cast<uint32_t>(literals);
            in.Pos += literals;
            continue;
        }
        const uint8_t c = in.Next();
        if (c == markerB) {
            const uint8_t d = in.Next();
            if (d == markerA) {
                row.Put(markerB);
            } else if (d == markerB) {
                row.Fill(markerB, 2);
            } else {
                row.Fill(d, 3);
            }
        } else if (c == markerA) {
            const uint8_t k = in.Next();
            if (k == 0) {
                row.Put(markerA);
            } else if (k == 1) {
                row.Fill(markerA, 2);
            } else if (k == 2) {
                if (row.Prev == nullptr) InvalidLineCode();
                const uint8_t n = in.Next();
                row.CopyPrev(n == 0 ? row.Left() : n);
            } else {
                row.Fill(in.Next(), k);
            }
        } else {
            row.Put(c);
        }
    }
}

void DecodeLineCodes(Input& in, uint8_t markerA, uint8_t markerB, bool rawRows, uint8_t* output,
                     uint32_t width, uint32_t rows, uint32_t stride) {
    for (uint32_t y = 0; y < rows; ++y) {
        Row row{output + size_t{y} * stride, y > 0 ? output + size_t{y - 1} * stride : nullptr,
                width};
        do {
            if (in.Pos >= in.Size) SourceOverflow();
            const uint8_t code = rawRows ? 0 : in.Bytes[in.Pos++];
            if (y == 0 && (code == 2 || code >= 7)) InvalidLineCode();
            switch (code) {
                case 0:
                    row.CopyIn(in.Take(row.Left()), row.Left());
                    break;
                case 1:
                case 3:
                case 4:
                case 5:
                    DecodeTokens(in, row, markerA, markerB);
                    break;
                case 2:
                    DecodeTokens(in, row, markerA, markerB);
                    for (uint32_t x = 0; x < width; ++x) row.Out[x] ^= row.Prev[x];
                    break;
                case 6:
                    row.Fill(in.Next(), row.Left());
                    break;
                case 7:
                    row.CopyPrev(row.Left());
                    break;
                default:
                    row.CopyPrev(code);
                    break;
            }
        } while (row.X < width);
        if (row.X != width) LineOverflow();
        std::memset(row.Out + width, 0, stride - width);
    }
}

}  // namespace

void DecodePlainRunLength(const uint8_t* Input, size_t Size, uint8_t MarkerA, uint8_t* Output,
                          uint32_t Rows, uint32_t Width, uint32_t Stride) {
    size_t pos = 0;
    uint32_t pending = 0;
    uint8_t value = 0;
    for (uint32_t y = 0; y < Rows; ++y) {
        uint8_t* out = Output + size_t{y} * Stride;
        uint32_t x = 0;
        while (x < Width) {
            if (pending > 0) {
                const uint32_t n = pending < Width - x ? pending : Width - x;
                FillBytes(out + x, value, n);
                x += n;
                pending -= n;
                continue;
            }
            // A stretch of literals up to the next marker.
            const uint8_t* p = Input + pos;
            uint32_t room = Width - x;
            size_t avail = Size - pos;
            size_t limit = avail < room ? avail : room;
            const void* marker = limit > 0 ? std::memchr(p, MarkerA, limit) : nullptr;
            const size_t run =
                marker ? static_cast<size_t>(static_cast<const uint8_t*>(marker) - p) : limit;
            if (run > 0) {
                std::memcpy(out + x, p, run);
                x += static_cast<uint32_t>(run);
                pos += run;
                continue;
            }
            if (pos >= Size) SourceOverflow();
            ++pos;  // the marker
            if (pos >= Size) SourceOverflow();
            const uint8_t k = Input[pos++];
            if (k == 0) {
                out[x++] = MarkerA;
            } else if (k == 1) {
                out[x++] = MarkerA;
                value = MarkerA;
                pending = 1;
            } else {
                if (pos >= Size) SourceOverflow();
                value = Input[pos++];
                out[x++] = value;
                pending = k - 1u;
            }
        }
        std::memset(out + Width, 0, Stride - Width);
    }
}

void DecodeBand(const uint8_t* Input, size_t Size, uint8_t MarkerA, uint8_t MarkerB, uint8_t Flags,
                uint8_t* Output, uint32_t Width, uint32_t Rows, uint32_t Stride) {
    if (Flags & TXB7ImageSegment::kFlagPlainRle) {
        DecodePlainRunLength(Input, Size, MarkerA, Output, Rows, Width, Stride);
        return;
    }
    ::Input in{Input, Size};
    DecodeLineCodes(in, MarkerA, MarkerB, (Flags & TXB7ImageSegment::kFlagRawRows) != 0, Output,
                    Width, Rows, Stride);
}
