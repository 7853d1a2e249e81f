/*
 * Builds an image archive in memory and writes it out. AddImage copies the caller's pixels into
 * the surface of a new TXB7Image and keeps the image. SetPalette or SetPaletteData fill the 1024
 * palette bytes. SaveToStream writes a fixed 6-byte header, the palette and then each image's own
 * record in the order added. SaveToFile renders everything into a MemoryStream first and passes
 * the finished buffer to platform::ReplaceFile.
 */
#include "media/xb7_archive_writer.h"

#include <cstring>

#include "core/exceptions.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "platform/data_file.h"
#include "platform/memory_stream.h"

TXB7ArchiveWriter::TXB7ArchiveWriter() = default;

TXB7ArchiveWriter::~TXB7ArchiveWriter() = default;

void TXB7ArchiveWriter::SetPalette(const platform::Palette& Palette) {
    for (int i = 0; i < platform::Palette::kSize; ++i) {
        const platform::PaletteEntry& e = Palette.Entry(i);
        // Each entry takes four bytes, in the order blue, green, red, zero; for example, entry 3
        // starts at byte 12.
        uint8_t* p = &paletteData_[static_cast<size_t>(i) * 4];
        p[0] = e.Blue;
        p[1] = e.Green;
        p[2] = e.Red;
        p[3] = 0;
    }
}

void TXB7ArchiveWriter::AddImage(const std::string& Name, uint16_t Width, uint16_t Height,
                                 const uint8_t* Pixels, size_t RowPitch, uint8_t TransparentIndex,
                                 bool Transparent) {
    // Both checks run before any image is built, so an image that raises adds nothing to the
    // archive.
    if (Name.empty() || Name.size() > 8)
        throw XB7Exception("Archive writer: image name \"" + Name +
                           "\" must have 1 to 8 characters");
    // RowPitch must be at least Width, because each source row is read starting at y times
    // RowPitch.
    if (Pixels == nullptr || RowPitch < Width)
        throw XB7Exception("Archive writer: no pixels for image \"" + Name + "\"");
    auto image = std::make_unique<TXB7Image>();
    image->CreateNew(Name, Width, Height);
    image->Header.TransparentIndex = TransparentIndex;
    image->Header.Transparent = Transparent ? 1 : 0;
    std::unique_ptr<TXB7ImageData> surface = image->CreateImageData(nullptr);
    if (!surface) throw XB7Exception("Archive writer: cannot make image \"" + Name + "\"");
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* row = surface->StartLine(0, y);
        // For example, with Width 10 and RowPitch 12, row 2 is read from byte 24 of Pixels.
        std::memcpy(row, Pixels + static_cast<size_t>(y) * RowPitch, Width);
        // Pad bytes are stored as zeros.
        std::memset(row + Width, 0, surface->Stride - Width);
    }
    // The filled surface is handed back to the image before the image is kept.
    image->FreeImageData(std::move(surface));
    images_.push_back(std::move(image));
}

void TXB7ArchiveWriter::SaveToStream(platform::Stream& Stream) const {
    // The header is followed directly by the 1024 palette bytes and then the image records, with
    // nothing written between records.
    const uint8_t header[6] = {'X', 'B', 7, 0, 2, 0};
    Stream.WriteBuffer(header, sizeof header);
    Stream.WriteBuffer(paletteData_.data(), paletteData_.size());
    for (const auto& image : images_) image->SaveToStream(Stream);
}

void TXB7ArchiveWriter::SaveToFile(const std::string& FileName) const {
    // The archive is built whole in memory, so the file is only touched once, with complete
    // content.
    platform::MemoryStream archive;
    SaveToStream(archive);
    platform::ReplaceFile(FileName, archive.Memory(), static_cast<size_t>(archive.Size()));
}
