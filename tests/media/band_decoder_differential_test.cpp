// The band decoder against its former byte-oriented form on random streams: valid ones must give
// the same pixels, damaged ones the same error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "media/band_decoder.h"
#include "media/xb7_image_segment.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The former decoder, kept as the reference.

[[noreturn]] void SourceOverflow() {
    // The differential test compares these texts with DecodeBand's messages exactly, so each must
    // match word for word.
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
    // Eight-byte stores use the value copied into every byte of a word by multiplying it with
    // 0x0101…01. The full-word loop stops short of the tail, and one last store ending exactly at
    // count covers it, overlapping bytes already written. For count 13, stores start at 0 and 5.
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
        // Comparing Count with Size - Pos cannot wrap, because Pos never passes Size. Pos + Count
        // could wrap for a huge Count.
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

    // X never exceeds Width: every writer below checks the room left before writing and throws a
    // line overflow instead.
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
        // With no previous row the line-code error comes before any overflow check, so the first
        // row always reports an invalid line code.
        if (Prev == nullptr) InvalidLineCode();
        if (Count > Left()) LineOverflow();
        std::memcpy(Out + X, Prev + X, Count);
        X += Count;
    }
};

// The number of leading bytes of P (at most N) that are neither A nor B; eight at a time.
size_t LiteralRun(const uint8_t* p, size_t n, uint8_t a, uint8_t b) {
    // A byte equal to a makes the matching byte of word ^ wordA zero. The expression (x - ones) &
    // ~x & highs is nonzero exactly when x holds a zero byte. Any hit only stops the word loop,
    // and the byte loop then finds the exact position. For a = 0xFE with 0xFE in byte 3, xa's byte
    // 3 is 0 and the word loop stops there.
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
        // markerB is tested before markerA, which decides the meaning when both markers are equal.
        // B A gives one B, B B two B, and B d three copies of d. A 0 gives one A and A 1 two A. A
        // 2 n copies n pixels from the previous row, where n = 0 means the rest of the row. Any
        // other A k v gives k copies of v.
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
                // The previous row is checked before n is read, so on the first row a stream
                // ending here reports an invalid line code, not a source overflow.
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

// Each row is built from one or more line codes until it is full. A code that fills only part of
// the row, such as a count of 8 or more, is followed by another code for the rest.
void DecodeLineCodes(Input& in, uint8_t markerA, uint8_t markerB, bool rawRows, uint8_t* output,
                     uint32_t width, uint32_t rows, uint32_t stride) {
    for (uint32_t y = 0; y < rows; ++y) {
        Row row{output + size_t{y} * stride, y > 0 ? output + size_t{y - 1} * stride : nullptr,
                width};
        do {
            // The input is checked even in raw-row mode, so an exhausted stream reports a source
            // overflow before anything is copied.
            if (in.Pos >= in.Size) SourceOverflow();
            const uint8_t code = rawRows ? 0 : in.Bytes[in.Pos++];
            // Code 2 and codes from 7 up read the row above, so they are refused on the first row.
            if (y == 0 && (code == 2 || code >= 7)) InvalidLineCode();
            switch (code) {
                // Code 0 copies the rest of the row raw. Codes 1, 3, 4 and 5 decode tokens. Code 2
                // decodes tokens and then XORs with the row above. Code 6 fills the rest with one
                // byte, and code 7 copies the rest from above. Code 8 or more copies that many
                // pixels from above.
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
                    // The XOR covers the whole width, including pixels written by earlier codes of
                    // the same row.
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
        // The bytes between width and stride are zeroed so whole buffers, padding included, can be
        // compared.
        std::memset(row.Out + width, 0, stride - width);
    }
}

// A single marker codes this form, and a run may continue across rows. pending carries the copies
// still owed, and they fill the next row before anything else is read. A 0 gives one A, A 1 gives
// two A, and A k v gives k copies of v.
void ReferencePlainRunLength(const uint8_t* Input, size_t Size, uint8_t MarkerA, uint8_t* Output,
                             uint32_t Rows, uint32_t Width, uint32_t Stride) {
    size_t pos = 0;
    uint32_t pending = 0;
    uint8_t value = 0;
    for (uint32_t y = 0; y < Rows; ++y) {
        uint8_t* out = Output + size_t{y} * Stride;
        uint32_t x = 0;
        while (x < Width) {
            if (pending > 0) {
                // The run is clipped to the room in the row. Example: with width 5 and x = 3, A 10
                // v writes v at 3, leaving pending 9. The loop fills x = 4, leaving 8, which fills
                // the next row's 5 pixels and leaves 3.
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
            // A run of zero means either a marker at pos or no input left. This check turns the
            // second case into a source overflow.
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

// This has the same signature as DecodeBand, so DecodeWith can call either. The plain run-length
// flag ignores MarkerB. ::Input names the struct, because the parameter called Input hides it
// here.
void ReferenceDecodeBand(const uint8_t* Input, size_t Size, uint8_t MarkerA, uint8_t MarkerB,
                         uint8_t Flags, uint8_t* Output, uint32_t Width, uint32_t Rows,
                         uint32_t Stride) {
    if (Flags & TXB7ImageSegment::kFlagPlainRle) {
        ReferencePlainRunLength(Input, Size, MarkerA, Output, Rows, Width, Stride);
        return;
    }
    ::Input in{Input, Size};
    DecodeLineCodes(in, MarkerA, MarkerB, (Flags & TXB7ImageSegment::kFlagRawRows) != 0, Output,
                    Width, Rows, Stride);
}

// A random valid stream for Rows rows of Width pixels in the coding of Flags.
class StreamMaker {
  public:
    StreamMaker(std::mt19937& random, uint8_t a, uint8_t b) : Random(random), A(a), B(b) {}

    // In plain run-length mode, left counts pixels over the whole band rather than per row. About
    // 2 in 10 picks are runs of 2 to 255, 1 in 10 is A 0 or A 1, and the rest are literals. A run
    // may reach past the band's last pixel, so left is clamped at zero.
    Bytes Make(uint8_t flags, uint32_t width, uint32_t rows) {
        Bytes out;
        if (flags & TXB7ImageSegment::kFlagPlainRle) {
            uint64_t left = uint64_t{width} * rows;
            while (left > 0) {
                const uint32_t pick = Below(10);
                if (pick < 2) {
                    const uint8_t k = static_cast<uint8_t>(2 + Below(254));
                    out.insert(out.end(), {A, k, Value()});
                    left -= std::min<uint64_t>(left, k);
                } else if (pick == 2) {
                    out.insert(out.end(), {A, static_cast<uint8_t>(Below(2))});
                    // out.back() is the 0 or 1 just pushed, so the token covers 1 or 2 pixels.
                    left -= std::min<uint64_t>(left, out.back() + 1u);
                } else {
                    for (uint32_t n = 1 + Below(20); n > 0 && left > 0; --n, --left)
                        out.push_back(Literal(A, A));
                }
            }
            return out;
        }
        for (uint32_t y = 0; y < rows; ++y) {
            // Raw rows carry no line code, just width values each.
            if (flags & TXB7ImageSegment::kFlagRawRows) {
                for (uint32_t x = 0; x < width; ++x) out.push_back(Value());
                continue;
            }
            uint32_t x = 0;
            while (x < width) {
                // The first row draws only from codes valid there: raw, fill, and tokens with code
                // 1, 3 or 5. Later rows may also use code 2, code 7 and counted copies.
                const uint32_t pick = Below(y == 0 ? 3 : 6);
                if (pick == 0) {
                    out.push_back(0);
                    for (; x < width; ++x) out.push_back(Value());
                } else if (pick == 1) {
                    out.insert(out.end(), {6, Value()});
                    x = width;
                } else if (pick == 2 || pick == 3) {
                    out.push_back(pick == 2 ? static_cast<uint8_t>(1 + 2 * Below(3))
                                            : static_cast<uint8_t>(2));
                    Tokens(out, width - x, y > 0);
                    x = width;
                } else if (pick == 4) {
                    out.push_back(7);
                    x = width;
                } else if (width - x >= 8) {
                    const uint32_t n = 8 + Below(std::min<uint32_t>(width - x, 248) - 7);
                    out.push_back(static_cast<uint8_t>(n));
                    x += n;
                }
            }
        }
        return out;
    }

  private:
    uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(Random); }
    // Mostly a few colours, so that markers turn up often.
    uint8_t Value() { return static_cast<uint8_t>(Below(4) == 0 ? Below(256) : A - 2 + Below(5)); }
    uint8_t Literal(uint8_t notA, uint8_t notB) {
        for (;;) {
            const uint8_t v = Value();
            if (v != notA && v != notB) return v;
        }
    }

    // Tokens for Left pixels of a row.
    void Tokens(Bytes& out, uint32_t left, bool rowBelow) {
        while (left > 0) {
            const uint32_t pick = Below(rowBelow ? 9 : 8);
            if (pick < 3) {
                for (uint32_t n = 1 + Below(24); n > 0 && left > 0; --n, --left)
                    out.push_back(Literal(A, B));
            } else if (pick == 3) {
                out.insert(out.end(), {B, A});
                left -= 1;
            } else if (pick == 4 && left >= 2) {
                out.insert(out.end(), {B, B});
                left -= 2;
            } else if (pick == 5 && left >= 3) {
                // The byte after B must be neither marker, or it would be read as B A or B B.
                out.insert(out.end(), {B, Literal(A, B)});
                left -= 3;
            } else if (pick == 6) {
                out.insert(out.end(), {A, 0});
                left -= 1;
            } else if (pick == 7 && left >= 3) {
                // k is 3 to min(left, 255). For left 3, Below(1) is 0, so k is 3.
                const uint8_t k =
                    static_cast<uint8_t>(3 + Below(std::min<uint32_t>(left, 255) - 2));
                out.insert(out.end(), {A, k, Value()});
                left -= k;
            } else if (pick == 8) {
                // n is 0 to min(left, 255), and n = 0 copies the rest of the row, so left drops to
                // zero.
                const uint32_t n = Below(std::min<uint32_t>(left, 255) + 1);
                out.insert(out.end(), {A, 2, static_cast<uint8_t>(n)});
                left -= n == 0 ? left : n;
            } else if (left >= 2) {
                out.insert(out.end(), {A, 1});
                left -= 2;
            }
        }
    }

    std::mt19937& Random;
    uint8_t A, B;
};

// The pixels, or the error, of one decoder.
template <class Decoder>
std::string DecodeWith(Decoder decode, const Bytes& input, uint8_t a, uint8_t b, uint8_t flags,
                       uint32_t width, uint32_t rows, Bytes& out) {
    const uint32_t stride = TXB7ImageSegment::RowStride(width);
    // Both outputs start filled with 0xCC, so a byte written by one decoder and left alone by the
    // other shows up as a difference.
    out.assign(size_t{rows} * stride, 0xCC);
    try {
        decode(input.data(), input.size(), a, b, flags, out.data(), width, rows, stride);
    } catch (const XB7Exception& e) {
        return e.what();
    }
    return "";
}

// Three thousand rounds cycle through the three codings. The widths sit on both sides of 8 and 16
// so the eight-byte paths of FillBytes and LiteralRun meet every tail length.
TEST(BandDecoderDifferential, AgreesWithTheFormerDecoder) {
    // A fixed seed makes every failing round reproducible.
    std::mt19937 random(20261215);
    const uint8_t codings[] = {8, 8 | 1, 8 | 2};
    const uint32_t widths[] = {1, 3, 7, 8, 9, 15, 16, 17, 31, 64, 65, 100, 255, 300, 513};
    int valid = 0;
    for (int round = 0; round < 3000; ++round) {
        const uint8_t flags = codings[round % 3];
        const uint32_t width = widths[random() % std::size(widths)];
        const uint32_t rows = 1 + random() % 6;
        // Half the time each marker takes a fixed value, otherwise a random one. A and B are made
        // to differ except in rounds chosen to have them equal.
        const uint8_t a = static_cast<uint8_t>(random() % 2 ? 0xFE : random());
        uint8_t b = static_cast<uint8_t>(random() % 2 ? 0xFD : random());
        // Equal markers now and then: B is tested first on every path.
        if (round % 8 == 5)
            b = a;
        else if (b == a)
            b = static_cast<uint8_t>(a + 1);
        StreamMaker maker(random, a, b);
        Bytes input = maker.Make(flags, width, rows);
        // Every fourth stream is damaged: cut short, or a byte changed.
        if (round % 4 == 3 && !input.empty()) {
            // A stream is either cut to a random shorter length, possibly empty, or has one byte
            // replaced by a random value. The replacement may leave the stream valid.
            if (random() % 2)
                input.resize(random() % input.size());
            else
                input[random() % input.size()] = static_cast<uint8_t>(random());
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", width " + std::to_string(width));
        Bytes expected, actual;
        const std::string expectedError =
            DecodeWith(ReferenceDecodeBand, input, a, b, flags, width, rows, expected);
        const std::string actualError =
            DecodeWith(DecodeBand, input, a, b, flags, width, rows, actual);
        // The errors must agree exactly, including which of the three messages is raised.
        ASSERT_EQ(actualError, expectedError);
        // After an error the band's buffer is dropped, so only the message counts.
        if (expectedError.empty()) {
            // For valid streams the buffers must agree byte for byte, padding included.
            ASSERT_EQ(actual, expected);
            ++valid;
        }
    }
    // Most streams must have been valid for the comparison to mean anything.
    EXPECT_GT(valid, 2000);
}

}  // namespace
