// Image records: header checks, band tables, lazy reading, saving, decoding and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/exceptions.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "platform/device_context.h"
#include "platform/memory_stream.h"
#include "xb7_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;
using xb7test::Band;
using xb7test::Header;
using xb7test::Record;

// Loads one record from memory and returns the XB7Exception message, or an empty string. On
// failure it also checks that the image was left empty: state 0 and no bands.
std::string LoadError(const Bytes& record) {
    platform::MemoryStream stream(record);
    TXB7Image image;
    try {
        image.LoadFromStream(stream);
    } catch (const XB7Exception& e) {
        EXPECT_EQ(image.State(), 0);
        EXPECT_TRUE(image.Bands.empty());
        return e.what();
    }
    return "";
}

// A 4 x 2 plain band whose rows are 1 2 3 4 (top) and 5 6 7 8 (bottom).
Band Plain4x2() {
    // The rows are stored bottom-up, so the bottom row 5 6 7 8 comes first.
    return Band{0, 0, 0, {5, 6, 7, 8, 1, 2, 3, 4}};
}

TEST(XB7Image, HeaderChecks) {
    const std::string header = "Invalid XB7 image header";
    auto with = [](auto change) {
        Header h;
        change(h);
        // Builds a one-band 4 x 2 record from the default header with a single field changed.
        return Record(h, {Plain4x2()});
    };
    EXPECT_EQ(LoadError(with([](Header&) {})), "");
    EXPECT_EQ(LoadError(with([](Header& h) { h.State = 0; })), header);
    EXPECT_EQ(LoadError(with([](Header& h) { h.State = 3; })), header);
    EXPECT_EQ(LoadError(with([](Header& h) { h.Format = 2; })), header);
    EXPECT_EQ(LoadError(with([](Header& h) { h.Width = 0; })), header);
    EXPECT_EQ(LoadError(with([](Header& h) { h.Height = 0; })), header);
    EXPECT_EQ(LoadError(with([](Header& h) { h.BandCount = 0; })), header);
    // A band count that the geometry does not give.
    EXPECT_EQ(LoadError(with([](Header& h) { h.BandCount = 2; })), header);
    // Rows wider than any band can hold.
    EXPECT_EQ(LoadError(with([](Header& h) { h.Width = 65281; })), header);
    // A record cut inside its header.
    Bytes cut = with([](Header&) {});
    // Ten bytes end inside the 18-byte header (8 name bytes, then 10 bytes of fields).
    cut.resize(10);
    EXPECT_EQ(LoadError(cut), header);
}

TEST(XB7Image, BandTablesThatDisagreeWithTheGeometryAreRefused) {
    const std::string table = "Invalid XB7 band table";
    Band shortBand = Plain4x2();
    shortBand.Bytes.pop_back();
    EXPECT_EQ(LoadError(Record(Header{}, {shortBand})), table);
    Band longBand = Plain4x2();
    longBand.Bytes.push_back(0);
    EXPECT_EQ(LoadError(Record(Header{}, {longBand})), table);
    // An encoded band in a plain record.
    EXPECT_EQ(LoadError(Record(Header{}, {Band{0, 0, 8, {0x06, 1, 0x07}}})), table);
    // A table entry that ends before the band's own header.
    Bytes bad = Record(Header{}, {Plain4x2()});
    // The first table entry's end offset becomes 20, before the 18 + 4 + 3 = 25 bytes where the
    // band's own header ends.
    bad[18] = 20;
    bad[19] = 0;
    EXPECT_EQ(LoadError(bad), table);
}

TEST(XB7Image, LoadLeavesTheStreamAtTheRecordsEndAndReadsBandsLazily) {
    // A picture of several bands.
    const uint16_t w = 300, h = 600;
    const uint32_t n = TXB7ImageSegment::BandCount(w, h);
    ASSERT_GT(n, 1u);
    Bytes pixels(w * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / w);
    std::vector<Band> bands;
    // Bands are built bottom-up: band 0 holds the lowest rows and each later band sits above it.
    uint32_t bottom = h;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t rows = TXB7ImageSegment::BandRows(w, h, i);
        bottom -= rows;
        bands.push_back(Band{0, 0, 0, xb7test::PlainRows(pixels, w, bottom, rows)});
    }
    Header hd;
    hd.Width = w;
    hd.Height = h;
    // Two leading bytes and one trailing byte around the record show that loading reads exactly
    // the record, no more and no less.
    Bytes stream = {0xAA, 0xBB};
    const Bytes record = Record(hd, bands);
    stream.insert(stream.end(), record.begin(), record.end());
    stream.push_back(0xCC);
    platform::MemoryStream ms(stream);
    ms.SetPosition(2);
    TXB7Image image;
    image.LoadFromStream(ms);
    EXPECT_EQ(ms.Position(), static_cast<int64_t>(2 + record.size()));
    EXPECT_EQ(image.Bands.size(), n);
    // Right after loading, every band is still unread.
    for (auto& band : image.Bands) EXPECT_TRUE(band->IsPlaceholder());

    std::unique_ptr<TXB7ImageData> data = image.CreateImageData(nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPixel({5, 0}), pixels[5]);
    // Reading row 0 loads only the band that holds the top rows.
    EXPECT_FALSE(image.Bands[n - 1]->IsPlaceholder());  // the top rows are in the last band
    EXPECT_TRUE(image.Bands[0]->IsPlaceholder());
    for (int y : {0, 1, 107, 108, 299, 300, 599})
        for (int x : {0, 1, 298, 299})
            ASSERT_EQ(data->GetPixel({x, y}), pixels[y * w + x]) << x << "," << y;
    image.FreeImageData(std::move(data));
}

TEST(XB7Image, SaveOfADecodedImageLoadsBackAsAPlainRecord) {
    // Two rows with line codes, transparent index 9 with the flag set.
    Header hd;
    hd.Name = "abcdefgh";
    hd.State = 1;
    hd.TransparentIndex = 9;
    hd.Transparent = 1;
    platform::MemoryStream in(
        Record(hd, {Band{0xFE, 0xFD, 8, {0x06, 0x11, 0x01, 0x22, 0xFE, 0x02, 0x02, 0x33}}}));
    TXB7Image image;
    image.LoadFromStream(in);
    EXPECT_EQ(image.State(), 1);
    image.DecodeAll();
    EXPECT_EQ(image.State(), 2);
    EXPECT_EQ(image.Name(), "abcdefgh");

    platform::MemoryStream out;
    image.SaveToStream(out);
    Header plain = hd;
    plain.State = 2;
    // The saved record is plain (flags 0, state 2) and keeps the markers, name and transparency
    // fields. Stored bottom-up, the top row 22 11 11 33 comes second.
    EXPECT_EQ(
        out.Bytes(),
        Record(plain, {Band{0xFE, 0xFD, 0, {0x11, 0x11, 0x11, 0x11, 0x22, 0x11, 0x11, 0x33}}}));
    out.SetPosition(0);
    TXB7Image again;
    again.LoadFromStream(out);
    EXPECT_EQ(again.State(), 2);
    EXPECT_EQ(again.Header.TransparentIndex, 9);
    EXPECT_EQ(again.Header.Transparent, 1);
    auto data = again.CreateImageData(nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPixel({0, 0}), 0x22);
    EXPECT_EQ(data->GetPixel({3, 1}), 0x11);
    again.FreeImageData(std::move(data));
}

TEST(XB7Image, ThumbnailRecordIs6681Bytes) {
    TXB7Image image;
    image.CreateNew("", 102, 64);
    platform::MemoryStream out;
    image.SaveToStream(out);
    // The stride of 102 is rounded up to 104, and 104 x 64 = 6656 pixel bytes, plus 18 header, 4
    // table and 3 band-header bytes, makes 6681. The band table's end offset, bytes 0x19 0x1A, is
    // that same 6681.
    ASSERT_EQ(out.Size(), 6681);
    const Bytes& b = out.Bytes();
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 22),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 102, 0, 64, 0, 1, 2, 0, 0, 3, 0, 0x19, 0x1A, 0, 0}));
}

TEST(XB7Image, EmptyImagesAndBadSizes) {
    TXB7Image image;
    platform::MemoryStream out;
    try {
        image.SaveToStream(out);
        ADD_FAILURE();
    } catch (const XB7Exception& e) {
        EXPECT_STREQ(e.what(), "Failure on save: image has no data");
    }
    platform::DeviceContext dc(4, 4, 7);
    // An image without data draws nothing, so the context keeps 7.
    image.Draw(dc, PalIndexBitmapInfo);  // draws nothing, raises nothing
    EXPECT_EQ(dc.Pixel(0, 0), 7);
    EXPECT_THROW(image.CreateNew("x", 65281, 1), XB7Exception);
    EXPECT_THROW(image.CreateNew("x", 0, 1), XB7Exception);
    // At this width 2 rows give 2 bands, so 300 rows would need more bands than the one-byte count
    // holds. Each failed CreateNew leaves state 0.
    EXPECT_THROW(image.CreateNew("x", 65280, 300), XB7Exception);  // more than 255 bands
    EXPECT_EQ(image.State(), 0);
    image.CreateNew("x", 65280, 2);
    EXPECT_EQ(image.Bands.size(), 2u);
}

TEST(XB7Image, ADecodingErrorClearsTheImage) {
    Header hd;
    hd.State = 1;
    platform::MemoryStream in(Record(hd, {Band{0xFE, 0xFD, 8, {0x07}}}));
    TXB7Image image;
    image.LoadFromStream(in);
    // The truncated band data makes DecodeAll throw and leaves the image empty, so no surface can
    // be made from it.
    EXPECT_THROW(image.DecodeAll(), XB7Exception);
    EXPECT_EQ(image.State(), 0);
    EXPECT_EQ(image.CreateImageData(nullptr), nullptr);
}

TEST(XB7Image, SavingAnUndecodedImageKeepsItDecodable) {
    Header hd;
    hd.State = 1;
    const Bytes record = Record(hd, {Band{0xFE, 0xFD, 8, {0x06, 0x11, 0x06, 0x22}}});
    platform::MemoryStream in(record);
    TXB7Image image;
    image.LoadFromStream(in);
    platform::MemoryStream out;
    image.SaveToStream(out);
    // An undecoded image saves its stored record byte for byte and can still be decoded
    // afterwards.
    EXPECT_EQ(out.Bytes(), record);
    image.DecodeAll();
    auto data = image.CreateImageData(nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPixel({0, 0}), 0x22);
    EXPECT_EQ(data->GetPixel({0, 1}), 0x11);
    image.FreeImageData(std::move(data));
}

TEST(XB7Image, DrawPutsTheTopRowsAtTheTop) {
    TXB7Image image;
    image.CreateNew("d", 700, 200);
    ASSERT_GT(image.Bands.size(), 1u);
    auto data = image.CreateImageData(nullptr);
    // Each row y is filled with the value y, so a drawn pixel's value shows which image row it
    // came from.
    for (int y = 0; y < 200; ++y) data->FillRect({0, y, 700, y + 1}, static_cast<uint8_t>(y));
    image.FreeImageData(std::move(data));
    platform::DeviceContext dc(720, 220, 0xEE);
    TBitmapInfo info = PalIndexBitmapInfo;
    image.DrawAt(dc, {10, 5}, info);
    EXPECT_EQ(dc.Pixel(9, 5), 0xEE);
    EXPECT_EQ(dc.Pixel(10, 4), 0xEE);
    // Image row y appears at context row 5 + y even though the bands store rows bottom-up. Pixels
    // left of, above and below the image keep 0xEE.
    for (int y : {0, 1, 93, 94, 95, 199}) EXPECT_EQ(dc.Pixel(10 + 699, 5 + y), y) << y;
    EXPECT_EQ(dc.Pixel(10, 205), 0xEE);
}

}  // namespace
