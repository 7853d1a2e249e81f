// Band geometry and the three band codings, with hand-written encoded bytes.
#include <gtest/gtest.h>

#include <vector>

#include "core/exceptions.h"
#include "media/band_decoder.h"
#include "media/xb7_image_segment.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kLineCodes = 8;
constexpr uint8_t kRawRows = 8 | 1;
constexpr uint8_t kPlainRle = 8 | 2;

// Decodes into rows of Width pixels (stride RowStride(Width)); gives the rows bottom-up,
// pads included.
Bytes Decode(const Bytes& input, uint8_t flags, uint32_t width, uint32_t rows, uint8_t a = 0xFE,
             uint8_t b = 0xFD) {
    const uint32_t stride = TXB7ImageSegment::RowStride(width);
    Bytes out(rows * stride, 0xCC);
    DecodeBand(input.data(), input.size(), a, b, flags, out.data(), width, rows, stride);
    return out;
}

std::string DecodeError(const Bytes& input, uint8_t flags, uint32_t width, uint32_t rows,
                        uint8_t a = 0xFE, uint8_t b = 0xFD) {
    try {
        Decode(input, flags, width, rows, a, b);
    } catch (const XB7Exception& e) {
        return e.what();
    }
    return "";
}

TEST(BandGeometry, ExamplesAndLimits) {
    struct Case {
        uint32_t w, h, count, rows0, rowsLast;
    };
    const Case cases[] = {
        {512, 320, 3, 107, 106}, {640, 480, 5, 96, 96}, {102, 64, 1, 64, 64},
        {1, 1, 1, 1, 1},         {65280, 3, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(TXB7ImageSegment::BandCount(c.w, c.h), c.count);
        EXPECT_EQ(TXB7ImageSegment::BandRows(c.w, c.h, 0), c.rows0);
        EXPECT_EQ(TXB7ImageSegment::BandRows(c.w, c.h, c.count - 1), c.rowsLast);
        EXPECT_LE(TXB7ImageSegment::BandBytes(c.w, c.h, 0), 65280u);
    }
    EXPECT_EQ(TXB7ImageSegment::RowStride(1), 4u);
    EXPECT_EQ(TXB7ImageSegment::RowStride(102), 104u);
    // Too wide for any band: no geometry.
    EXPECT_EQ(TXB7ImageSegment::BandCount(65281, 1), 0u);
}

TEST(BandGeometry, BandsCoverThePictureWithinTheLimit) {
    for (uint32_t w : {1u, 3u, 255u, 513u, 4096u, 30001u, 65280u})
        for (uint32_t h : {1u, 2u, 9u, 107u, 320u, 1000u}) {
            const uint32_t n = TXB7ImageSegment::BandCount(w, h);
            uint32_t total = 0;
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t rows = TXB7ImageSegment::BandRows(w, h, i);
                ASSERT_GT(rows, 0u) << w << "x" << h << " band " << i;
                ASSERT_LE(TXB7ImageSegment::BandBytes(w, h, i), 65280u);
                total += rows;
            }
            EXPECT_EQ(total, h) << w << "x" << h;
        }
}

TEST(BandDecoder, ExampleOfTwoRows) {
    // Code 6 fills the lowest row; code 1 reads a literal, A 2 2 copies two bytes from below,
    // then another literal.
    const Bytes out = Decode({0x06, 0x11, 0x01, 0x22, 0xFE, 0x02, 0x02, 0x33}, kLineCodes, 4, 2);
    EXPECT_EQ(out, (Bytes{0x11, 0x11, 0x11, 0x11, 0x22, 0x11, 0x11, 0x33}));
}

TEST(BandDecoder, Tokens) {
    // Markers A = 0x10 and B = 0x11; each row of 6 pixels starts with code 1.
    struct Case {
        Bytes tokens;
        Bytes row;
    };
    const Case cases[] = {
        {{0x11, 0x10}, {0x11}},
        {{0x11, 0x11}, {0x11, 0x11}},
        {{0x11, 0x05}, {0x05, 0x05, 0x05}},
        {{0x10, 0x00}, {0x10}},
        {{0x10, 0x01}, {0x10, 0x10}},
        {{0x10, 0x05, 0x07}, {0x07, 0x07, 0x07, 0x07, 0x07}},
        {{0x10, 0x03, 0x10}, {0x10, 0x10, 0x10}},
        {{0x42}, {0x42}},
    };
    for (const Case& c : cases) {
        Bytes input = {0x01};
        input.insert(input.end(), c.tokens.begin(), c.tokens.end());
        // Fill the rest of the row with literal 0x01 bytes.
        for (size_t i = c.row.size(); i < 6; ++i) input.push_back(0x01);
        Bytes expected = c.row;
        expected.resize(6, 0x01);
        expected.resize(8, 0x00);
        EXPECT_EQ(Decode(input, kLineCodes, 6, 1, 0x10, 0x11), expected);
    }
}

TEST(BandDecoder, EqualMarkersReadAsMarkerBWhateverTheRowWidth) {
    // A = B = 0x10: every marker byte is B first, in short rows and in rows long enough for
    // the word-at-a-time path alike.
    struct Case {
        Bytes tokens;
        Bytes row;
    };
    const Case cases[] = {
        {{0x10, 0x05, 0x07}, {0x05, 0x05, 0x05, 0x07}},
        {{0x10, 0x10}, {0x10}},
        {{0x42, 0x10, 0x04}, {0x42, 0x04, 0x04, 0x04}},
    };
    for (uint32_t width : {6u, 16u, 40u}) {
        for (const Case& c : cases) {
            Bytes input = {0x01};
            input.insert(input.end(), c.tokens.begin(), c.tokens.end());
            for (size_t i = c.row.size(); i < width; ++i) input.push_back(0x01);
            Bytes expected = c.row;
            expected.resize(width, 0x01);
            expected.resize(TXB7ImageSegment::RowStride(width), 0x00);
            EXPECT_EQ(Decode(input, kLineCodes, width, 1, 0x10, 0x10), expected) << width;
        }
    }
}

TEST(BandDecoder, LineCodesReferringToTheRowBelow) {
    // Row 0: code 0 with 9 bytes. Row 1: code 8 (eight bytes from below), then code 0 for one.
    Bytes input = {0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x08, 0x00, 0x77};
    Bytes out = Decode(input, kLineCodes, 9, 2);
    EXPECT_EQ(Bytes(out.begin() + 12, out.begin() + 21), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0x77}));
    EXPECT_EQ(Bytes(out.begin() + 9, out.begin() + 12), (Bytes{0, 0, 0}));  // pad bytes

    // Code 7 copies the rest from below; code 2 XORs the whole row with the row below.
    input = {0x06, 0x0F, 0x07, 0x02, 0x01, 0x02, 0x03, 0x04};
    out = Decode(input, kLineCodes, 4, 3);
    EXPECT_EQ(out, (Bytes{0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0E, 0x0D, 0x0C, 0x0B}));

    // Token A 2 0 copies the rest of the row; A 2 n copies n bytes.
    input = {0x00, 9, 8, 7, 6, 0x01, 0x55, 0xFE, 0x02, 0x00};
    out = Decode(input, kLineCodes, 4, 2);
    EXPECT_EQ(Bytes(out.begin() + 4, out.end()), (Bytes{0x55, 8, 7, 6}));
}

TEST(BandDecoder, OnePixelWide) {
    // Code 0 copies one byte, code 6 fills one, code 2 with one literal XORs it with below.
    const Bytes out = Decode({0x00, 0x21, 0x06, 0x03, 0x02, 0x05}, kLineCodes, 1, 3);
    EXPECT_EQ(out, (Bytes{0x21, 0, 0, 0, 0x03, 0, 0, 0, 0x06, 0, 0, 0}));
}

TEST(BandDecoder, RawRowsArePaddedWithZeros) {
    const Bytes out = Decode({1, 2, 3, 4, 5, 6}, kRawRows, 3, 2);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST(BandDecoder, PlainRunLength) {
    // A run of 6 starting two pixels before a row's end continues on the next row.
    Bytes out = Decode({0x01, 0x02, 0xFE, 0x06, 0x09, 0x03, 0x04, 0x05, 0x06}, kPlainRle, 4, 3);
    EXPECT_EQ(out, (Bytes{1, 2, 9, 9, 9, 9, 9, 9, 3, 4, 5, 6}));
    // The escaped marker alone (A 0), and A 1 leaving one more A for the next row; the run
    // at the band's end is dropped.
    out = Decode({0xFE, 0x00, 0xFE, 0x01, 0xFE, 0x05, 0x07}, kPlainRle, 3, 2);
    EXPECT_EQ(out, (Bytes{0xFE, 0xFE, 0xFE, 0, 0x07, 0x07, 0x07, 0}));
}

TEST(BandDecoder, Errors) {
    const std::string source = "Decode: source buffer overflow";
    const std::string code = "Decode: invalid line code";
    const std::string line = "Decode: output line overflow";
    struct Case {
        Bytes input;
        uint8_t flags;
        uint32_t width, rows;
        std::string message;
    };
    const Case cases[] = {
        {{0x06}, kLineCodes, 4, 1, source},                              // fill value missing
        {{0x06, 0x01}, kLineCodes, 4, 2, source},                        // second row missing
        {{0x00, 1, 2}, kLineCodes, 4, 1, source},                        // row cut short
        {{0x01, 0xFE, 0x05}, kLineCodes, 4, 1, source},                  // run value missing
        {{1, 2, 3}, kRawRows, 2, 2, source},                             // raw rows cut short
        {{0xFE, 0x03}, kPlainRle, 4, 1, source},                         // plain run value missing
        {{0x07}, kLineCodes, 4, 1, code},                                // code 7 in the first row
        {{0x02, 1, 2, 3, 4}, kLineCodes, 4, 1, code},                    // code 2 in the first row
        {{0x08}, kLineCodes, 8, 1, code},                                // copy in the first row
        {{0x01, 0x01, 0x01, 0xFE, 0x02, 0x01}, kLineCodes, 4, 1, code},  // A 2 n in row 0
        {{0x06, 1, 0x01, 0xFE, 0x05, 0x07}, kLineCodes, 3, 2, line},     // run of 5 in 3
        {{0x06, 1, 0x09}, kLineCodes, 4, 2, line},                       // copy of 9 in 4
        {{0x01, 0xFD, 0x05, 0xFD, 0x06}, kLineCodes, 4, 1, line},        // B v past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        EXPECT_EQ(DecodeError(c.input, c.flags, c.width, c.rows), c.message);
    }
}

TEST(BandDecoder, CodesSixAndZeroAreValidInTheFirstRow) {
    EXPECT_EQ(Decode({0x06, 0x05}, kLineCodes, 2, 1), (Bytes{5, 5, 0, 0}));
    EXPECT_EQ(Decode({0x00, 0x05, 0x06}, kLineCodes, 2, 1), (Bytes{5, 6, 0, 0}));
}

}  // namespace
