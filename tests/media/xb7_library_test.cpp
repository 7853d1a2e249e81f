// The image archive: opening, directory, cache and use counts, surfaces and the palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/exceptions.h"
#include "media/xb7_archive_writer.h"
#include "media/xb7_library.h"
#include "platform/device_context.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "xb7_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;
using xb7test::Band;
using xb7test::Header;
using xb7test::Record;
using xb7test::TempFile;

// A 4 x 2 plain record whose every pixel is Value.
Bytes Solid(const std::string& name, uint8_t value) {
    Header h;
    h.Name = name;
    // Default header fields plus one band of eight bytes give the 4 x 2 record, one byte per
    // pixel, all set to Value.
    return Record(h, {Band{0, 0, 0, Bytes(8, value)}});
}

// Returns the message of the XB7Exception that Open throws, or an empty string when Open succeeds;
// on a failure it also checks that the library was left closed, with no file name and an empty
// directory. Other exception types pass through to the test.
std::string OpenError(const Bytes& file) {
    TempFile temp(file);
    TXB7Library library;
    try {
        library.Open(temp.Path());
    } catch (const XB7Exception& e) {
        EXPECT_FALSE(library.IsOpen());
        EXPECT_EQ(library.FileName, "");
        EXPECT_TRUE(library.Directory.empty());
        return e.what();
    }
    return "";
}

TEST(XB7Library, OpenChecksTheFileHeaderAndRecords) {
    const std::string header = "ValidateXB7FileHeader: header invalid";
    EXPECT_EQ(OpenError(xb7test::Archive({Solid("a", 1)})), "");
    // ArchiveHeader(7, 0xA5) opens while ArchiveHeader(6) does not, so Open checks the first
    // argument and ignores the byte that the second one fills.
    Bytes anyFreeByte = xb7test::ArchiveHeader(7, 0xA5);
    EXPECT_EQ(OpenError(anyFreeByte), "");
    EXPECT_EQ(OpenError(xb7test::ArchiveHeader(6)), header);
    Bytes badMagic = xb7test::ArchiveHeader();
    // The good header starts 'X', 'B', 7 (see the cut header below), so byte 1 turns 'B' into 'C'
    // and spoils the magic.
    badMagic[1] = 'C';
    EXPECT_EQ(OpenError(badMagic), header);
    Bytes badValue = xb7test::ArchiveHeader();
    badValue[4] = 3;
    EXPECT_EQ(OpenError(badValue), header);
    EXPECT_EQ(OpenError(Bytes{'X', 'B', 7}), header);  // cut in the header
    Bytes cutPalette = xb7test::ArchiveHeader();
    // 500 bytes hold the whole header but only part of the palette after it, so a short palette is
    // reported as a bad header too.
    cutPalette.resize(500);
    EXPECT_EQ(OpenError(cutPalette), header);  // cut in the palette

    Header bad;
    // The first record is valid, yet a bad format in the second record fails the whole Open, so
    // every record is checked when the archive is opened.
    bad.Format = 2;
    EXPECT_EQ(OpenError(xb7test::Archive({Solid("a", 1), Record(bad, {Band{}})})),
              "Invalid XB7 image header");
    // A record whose size would not advance the scan.
    Bytes zero = Solid("z", 1);
    // Zeroing the four bytes at offsets 18 to 21 of the record gives it a size of zero, and Open
    // rejects that with its own message.
    zero[18] = zero[19] = zero[20] = zero[21] = 0;
    EXPECT_EQ(OpenError(xb7test::Archive({zero})), "Invalid XB7 image record size");
}

// A missing file, a folder, or an archive far larger than any (a sparse file) is not read.
TEST(XB7Library, AFileThatCannotBeReadRaisesTheFileError) {
    TempFile large(xb7test::Archive({Solid("a", 1)}));
    // The file is made sparse at one byte over kMaxFileSize, so Open must refuse it by size before
    // it reads anything.
    std::filesystem::resize_file(large.Path(), TXB7Library::kMaxFileSize + 1);
    // The folder that holds the temporary file is the second case: it exists but is not a file.
    const std::string folder = std::filesystem::path(large.Path()).parent_path().string();
    for (const std::string& name :
         {std::string("/nonexistent/folder/game.xb7"), folder, large.Path()}) {
        TXB7Library library;
        // All three cases raise the platform FileException, not XB7Exception.
        EXPECT_THROW(library.Open(name), platform::FileException) << name;
        EXPECT_FALSE(library.IsOpen());
    }
}

TEST(XB7Library, DirectoryAndCache) {
    // "XTILE7" and "xTile7" are one name when case is ignored, so the three records give only two
    // directory entries.
    TempFile temp(xb7test::Archive({Solid("XTILE7", 1), Solid("other", 2), Solid("xTile7", 3)}));
    TXB7Library library;
    library.Open(temp.Path());
    EXPECT_EQ(library.Directory.size(), 2u);
    // The first record starts at offset 1030, after the archive header and palette, so the first
    // of the two spellings is the one the directory keeps.
    EXPECT_EQ(library.ImageOffset("xtile7"), 1030u);
    EXPECT_TRUE(library.ImageExists("OTHER"));
    EXPECT_FALSE(library.ImageExists("none"));
    // An unknown name gives offset 0 rather than an exception.
    EXPECT_EQ(library.ImageOffset("none"), 0u);

    TImageNode* a = library.GetImage("XTILE7");
    TImageNode* b = library.GetImage("xtile7");
    // GetImage caches by the lower-cased name: both spellings return one node, and each call adds
    // one to UseCount.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->UseCount, 2);
    EXPECT_EQ(a->Name, "xtile7");
    TXB7ImageData* data = library.GetImageData(a);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPixel({0, 0}), 1);  // the first record of a name wins

    // The first release brings the count from 2 to 1 and the node stays in Images; the second
    // release removes it.
    library.ReleaseImage(a);
    EXPECT_EQ(library.Images.Count(), 1);
    library.ReleaseImage(a);
    EXPECT_TRUE(library.Images.IsEmpty());

    try {
        // A missing name throws, and the failed lookup leaves no node in the cache.
        library.GetImage("NoSuch");
        ADD_FAILURE();
    } catch (const XB7Exception& e) {
        EXPECT_STREQ(e.what(), "Image \"NoSuch\" does not exist");
    }
    EXPECT_TRUE(library.Images.IsEmpty());
}

TEST(XB7Library, NewImagesComeFirstAndGoWithTheirFirstRelease) {
    TempFile temp(xb7test::Archive({Solid("work", 1)}));
    TXB7Library library;
    library.Open(temp.Path());
    // "WORK" also names a record in the archive, but GetImage("work") returns the node made in
    // memory, so images made with NewImage are looked up before the archive.
    TImageNode* made = library.NewImage("WORK", 512, 320);
    EXPECT_EQ(made->UseCount, 0);
    // The image made in memory has no name of its own, unlike a loaded image, which keeps the name
    // stored in its record.
    EXPECT_EQ(made->Image->Name(), "");
    EXPECT_EQ(made->Image->Bands.size(), 3u);
    EXPECT_EQ(library.GetImage("work"), made);
    EXPECT_EQ(made->UseCount, 1);
    // UseCount went from 0 to 1 with GetImage, so this single release frees the node.
    library.ReleaseImage(made);
    EXPECT_TRUE(library.Images.IsEmpty());

    TImageNode* other = library.NewImage("blank", 8, 8);
    library.ReleaseImage(other);  // a count of 0 frees it
    EXPECT_TRUE(library.Images.IsEmpty());
    // Releasing a null node is allowed and does nothing.
    library.ReleaseImage(nullptr);
}

TEST(XB7Library, SurfaceUseCounts) {
    TXB7Library library;  // without an archive, images made in memory still work
    TImageNode* node = library.NewImage("s", 10, 10);
    TXB7ImageData* first = library.GetImageData(node);
    ASSERT_NE(first, nullptr);
    // A second GetImageData returns the same surface and raises SurfaceUseCount to 2.
    EXPECT_EQ(library.GetImageData(node), first);
    EXPECT_EQ(node->SurfaceUseCount, 2);
    // The surface points at the shared PalIndexBitmapInfo and has no copy of its own.
    EXPECT_EQ(first->BitmapInfo, &PalIndexBitmapInfo);
    // Only the release that brings SurfaceUseCount to 0 frees the surface and clears
    // node->Surface.
    library.ReleaseImageData(node);
    EXPECT_NE(node->Surface, nullptr);
    library.ReleaseImageData(node);
    EXPECT_EQ(node->Surface, nullptr);
    library.ReleaseImageData(node);  // nothing left to release
    EXPECT_EQ(node->SurfaceUseCount, 0);
    library.ReleaseImage(node);
}

TEST(XB7Library, ADecodingErrorLeavesNothingInTheCache) {
    Header h;
    h.Name = "broken";
    h.State = 1;
    // With State set to 1 the two bytes of the band are decoded when GetImage loads the image, and
    // decoding runs past them.
    TempFile temp(xb7test::Archive({Record(h, {Band{0xFE, 0xFD, 8, {0x06, 0x01}}})}));
    TXB7Library library;
    library.Open(temp.Path());
    try {
        library.GetImage("broken");
        ADD_FAILURE();
    } catch (const XB7Exception& e) {
        EXPECT_STREQ(e.what(), "Decode: source buffer overflow");
    }
    // The image that failed to decode is not left in the cache, so a later GetImage tries again
    // from the start.
    EXPECT_TRUE(library.Images.IsEmpty());
}

TEST(XB7Library, PaletteHasBlackAndWhiteAtTheEnds) {
    TXB7Library library;
    try {
        // Before Open there is no palette, so GetHPal throws instead of returning null.
        library.GetHPal();
        ADD_FAILURE();
    } catch (const XB7Exception& e) {
        EXPECT_STREQ(e.what(), "GetHPal: global palette unavailable");
    }
    // An archive with no records still has a palette.
    TempFile temp(xb7test::Archive({}));
    library.Open(temp.Path());
    const platform::Palette* palette = library.GetHPal();
    ASSERT_NE(palette, nullptr);
    // A second call returns the same palette object, so the palette is built once per Open.
    EXPECT_EQ(library.GetHPal(), palette);
    EXPECT_EQ(palette->Entry(0), (platform::PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(palette->Entry(255), (platform::PaletteEntry{255, 255, 255, 0}));
    // Between the fixed ends each entry follows the fixture's pattern with the kNoCollapse flag;
    // for example, entry 10 is {10, 245, 5, kNoCollapse}.
    for (int i = 1; i < 255; ++i)
        ASSERT_EQ(
            palette->Entry(i),
            (platform::PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                    static_cast<uint8_t>(i / 2), platform::Palette::kNoCollapse}))
            << i;
    // Close drops the palette and the directory, so both lookups throw again.
    library.Close();
    EXPECT_THROW(library.GetHPal(), XB7Exception);
    EXPECT_THROW(library.GetImage("a"), XB7Exception);
}

TEST(XB7Library, DrawImageThroughTheLibrary) {
    TempFile temp(xb7test::Archive({Solid("a", 0x42)}));
    TXB7Library library;
    library.Open(temp.Path());
    TImageNode* node = library.GetImage("a");
    platform::DeviceContext dc(8, 8, 0);
    // The 4 x 2 image drawn at (2, 3) covers x 2 to 5 and y 3 to 4, so (5, 4) is its last pixel
    // and (6, 4) and (2, 5) lie just outside it.
    library.DrawImageAt(dc, {2, 3}, node);
    EXPECT_EQ(dc.Pixel(2, 3), 0x42);
    EXPECT_EQ(dc.Pixel(5, 4), 0x42);
    EXPECT_EQ(dc.Pixel(6, 4), 0);
    EXPECT_EQ(dc.Pixel(2, 5), 0);
    library.ReleaseImage(node);
}

TEST(XB7ArchiveWriter, WrittenArchivesOpenWithTheirPicturesAndPalette) {
    TXB7ArchiveWriter writer;
    platform::Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetEntry(i, {static_cast<uint8_t>(i), 3, static_cast<uint8_t>(255 - i), 0});
    writer.SetPalette(palette);
    // A picture of 700 x 100 (two bands) with distinct rows and columns.
    const uint16_t w = 700, h = 100;
    Bytes pixels(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * w + x] = static_cast<uint8_t>(x + 3 * y);
    writer.AddImage("Big", w, h, pixels.data(), w, 17, true);
    writer.AddImage("dot", 1, 1, pixels.data(), 1, 0, false);
    // Names of up to eight characters are accepted ("Big", "dot"); a nine-character name, an empty
    // name and a width of 65281 throw.
    EXPECT_THROW(writer.AddImage("ninechars", 1, 1, pixels.data(), 1, 0, false), XB7Exception);
    EXPECT_THROW(writer.AddImage("", 1, 1, pixels.data(), 1, 0, false), XB7Exception);
    EXPECT_THROW(writer.AddImage("wide", 65281, 1, pixels.data(), 65281, 0, false), XB7Exception);
    // The temporary file starts empty, and SaveToFile writes over it.
    TempFile temp({});
    writer.SaveToFile(temp.Path());

    TXB7Library library;
    library.Open(temp.Path());
    // The directory lists lower-cased names in file order, with the first record at offset 1030
    // after the header and palette.
    EXPECT_EQ(library.DirectoryInFileOrder(),
              (std::vector<std::pair<std::string, uint32_t>>{{"big", 1030},
                                                             {"dot", library.ImageOffset("dot")}}));
    EXPECT_EQ(library.GetHPal()->Entry(10), (platform::PaletteEntry{10, 3, 245, 4}));
    TImageNode* node = library.GetImage("BIG");
    // The image keeps the stored spelling "Big", while the directory key and lookups use lower
    // case.
    EXPECT_EQ(node->Image->Name(), "Big");
    EXPECT_EQ(node->Image->Bands.size(), 2u);
    TXB7ImageData* data = library.GetImageData(node);
    EXPECT_TRUE(data->Transparent);
    EXPECT_EQ(data->TransparentIndex, 17);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 13) ASSERT_EQ(data->GetPixel({x, y}), pixels[y * w + x]);
    library.ReleaseImage(node);
}

}  // namespace
