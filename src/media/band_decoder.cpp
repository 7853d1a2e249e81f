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

// Count bytes of Value from P on, where Room bytes from P may be written: when the count rounded
// up to sixteen fits, whole sixteen-byte stores are used and the few bytes past the run are left
// for the caller to overwrite.
inline void FillRun(uint8_t* p, uint8_t value, uint32_t count, uint32_t room) {
    if (((count + 15u) & ~15u) > room) {
        FillBytes(p, value, count);
        return;
    }
    uint8_t chunk[16];
    std::memset(chunk, value, sizeof chunk);
    // Most runs are short: where there is room, the first 64 bytes go without a loop.
    uint32_t i = 0;
    if (room >= 64) {
        for (; i < 64; i += 16) std::memcpy(p + i, chunk, 16);
    }
    for (; i < count; i += 16) std::memcpy(p + i, chunk, 16);
}

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The high bit of each byte of Word that equals the byte repeated in Pattern. Bits above the
// lowest set one may be wrong, the lowest one is exact.
inline uint64_t MatchBytes(uint64_t word, uint64_t pattern) {
    const uint64_t x = word ^ pattern;
    return (x - kOnes) & ~x & kHighs;
}

// The number of leading bytes of a little-endian word that precede its lowest matched byte.
inline uint32_t LeadingBytes(uint64_t mask) {
    return static_cast<uint32_t>(__builtin_ctzll(mask)) / 8;
}

inline uint64_t LoadWord(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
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
    const uint64_t wordA = kOnes * a;
    const uint64_t wordB = kOnes * b;
    size_t i = 0;
    while (i + 8 <= n) {
        const uint64_t word = LoadWord(p + i);
        const uint64_t mask = MatchBytes(word, wordA) | MatchBytes(word, wordB);
        if (mask != 0) return i + LeadingBytes(mask);
        i += 8;
    }
    while (i < n && p[i] != a && p[i] != b) ++i;
    return i;
}

// One token, or a stretch of literals, with every check.
void DecodeToken(Input& in, Row& row, uint8_t markerA, uint8_t markerB) {
    // A stretch of literals is copied at once.
    const size_t avail = std::min<size_t>(row.Left(), in.Size - in.Pos);
    const size_t literals = LiteralRun(in.Bytes + in.Pos, avail, markerA, markerB);
    if (literals > 0) {
        std::memcpy(row.Out + row.X, in.Bytes + in.Pos, literals);
        row.X += static_cast<uint32_t>(literals);
        in.Pos += literals;
        return;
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

// Tokens until the row is complete. While eight input bytes are at hand and eight pixels are
// left in the row, literals move a word at a time and runs that fit are filled directly; the
// bytes that a word store leaves past the literals lie inside the row and are overwritten by
// the tokens that follow, as the row must be completed. Everything else, and every error, goes
// through DecodeToken.
void DecodeTokens(Input& in, Row& row, uint8_t markerA, uint8_t markerB) {
    const uint64_t wordA = kOnes * markerA;
    const uint64_t wordB = kOnes * markerB;
    const uint8_t* bytes = in.Bytes;
    uint8_t* out = row.Out;
    const uint32_t width = row.Width;
    while (row.X < width) {
        // The positions live in locals here: the byte stores could otherwise alias them.
        size_t pos = in.Pos;
        uint32_t x = row.X;
        while (in.Size - pos >= 8 && width - x >= 8) {
            const uint8_t* p = bytes + pos;
            const uint64_t word = LoadWord(p);
            std::memcpy(out + x, &word, 8);
            const uint64_t mask = MatchBytes(word, wordA) | MatchBytes(word, wordB);
            if (mask == 0) {
                pos += 8;
                x += 8;
                continue;
            }
            const uint32_t n = LeadingBytes(mask);
            pos += n;
            x += n;
            // A run token A k v (k >= 3) that fits in the row. B is tested first, also when
            // the two markers are equal.
            if (p[n] == markerB || n > 5) break;
            const uint8_t k = p[n + 1];
            if (k < 3 || k > width - x) break;
            FillRun(out + x, p[n + 2], k, width - x);
            pos += 3;
            x += k;
        }
        in.Pos = pos;
        row.X = x;
        if (x < width) DecodeToken(in, row, markerA, markerB);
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
    const uint64_t wordA = kOnes * MarkerA;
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
            // Eight input bytes at hand and eight pixels left in the row: literals a word at a
            // time, a run that fits in the row filled directly (see DecodeTokens).
            if (Size - pos >= 8 && Width - x >= 8) {
                const uint8_t* p = Input + pos;
                const uint64_t word = LoadWord(p);
                std::memcpy(out + x, &word, 8);
                const uint64_t mask = MatchBytes(word, wordA);
                if (mask == 0) {
                    pos += 8;
                    x += 8;
                    continue;
                }
                const uint32_t n = LeadingBytes(mask);
                pos += n;
                x += n;
                if (n <= 5) {
                    const uint8_t k = p[n + 1];
                    if (k >= 2 && k <= Width - x) {
                        FillRun(out + x, p[n + 2], k, Width - x);
                        pos += 3;
                        x += k;
                        continue;
                    }
                }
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
