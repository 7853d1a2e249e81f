/*
 * Opens an image archive, checks its header, reads its palette and indexes every record by name
 * key and file offset, then loads images on demand. Loaded images live in Images as nodes counted
 * by UseCount: GetImage finds or loads a node and raises the count, and ReleaseImage lowers it and
 * deletes the node at zero. Each node's drawing surface has its own count, kept by GetImageData
 * and ReleaseImageData. Close, which the destructor and a failed Open also run, drops everything.
 */
#include "media/xb7_library.h"

#include <algorithm>
#include <cstring>

#include "core/exceptions.h"
#include "platform/exception.h"
#include "platform/file_stream.h"

namespace {

[[noreturn]] void InvalidFileHeader() {
    throw XB7Exception("ValidateXB7FileHeader: header invalid");
}

}  // namespace

TXB7Library::TXB7Library() = default;

TXB7Library::~TXB7Library() {
    Close();
}

void TXB7Library::Open(const std::string& NewFileName) {
    Close();
    FileName = NewFileName;
    try {
        Stream = std::make_unique<platform::FileStream>(NewFileName, platform::FileMode::OpenRead,
                                                        kMaxFileSize);
        uint8_t header[6];
        try {
            Stream->ReadBuffer(header, sizeof header);
        } catch (const platform::StreamException&) {
            InvalidFileHeader();
        }
        // Bytes 0, 1, 2, 4 and 5 must hold fixed values, and byte 3 is not checked; a short read
        // above is also reported as an invalid header.
        if (header[0] != 'X' || header[1] != 'B' || header[2] != 7 || header[4] != 2 ||
            header[5] != 0)
            InvalidFileHeader();
        auto palette = std::make_unique<std::array<uint8_t, kPaletteBytes>>();
        try {
            Stream->ReadBuffer(palette->data(), palette->size());
        } catch (const platform::StreamException&) {
            InvalidFileHeader();
        }
        PaletteData = std::move(palette);
        // Building the palette here also rewrites entries 0 and 255 of PaletteData.
        GetHPal();
        FileSize = Stream->Size();
        ReadDirectory();
    } catch (...) {
        // Any failure leaves the library closed before the exception goes on.
        Close();
        throw;
    }
}

void TXB7Library::ReadDirectory() {
    Directory.clear();
    int64_t position = kFirstRecord;
    while (position < FileSize) {
        Stream->SetPosition(position);
        const std::string name = TXB7Image::ReadName(*Stream);
        // Name and size are both read from the start of the record, so the position is reset
        // between them.
        Stream->SetPosition(position);
        const uint32_t size = TXB7Image::RecordSize(*Stream);
        // A record cut off by the end of the file: the archive was truncated.
        if (position + size > FileSize)
            throw XB7Exception("Image \"" + name + "\" runs past the end of the archive");
        // Keys come from TImageNode::LowerName, and ImageOffset uses the same function for lookup;
        // emplace keeps the first record when two names give the same key.
        Directory.emplace(TImageNode::LowerName(name), static_cast<uint32_t>(position));
        position += size;
    }
}

void TXB7Library::Close() {
    Images.Clear();
    Directory.clear();
    Stream.reset();
    Palette.reset();
    PaletteData.reset();
    FileName.clear();
    FileSize = 0;
}

TImageNode* TXB7Library::GetImage(const std::string& Name) {
    TImageNode* node = Images.Find(Name);
    if (node == nullptr) {
        const uint32_t offset = ImageOffset(Name);
        // Offset 0 means the name is not in the directory. The new node stays in a unique pointer
        // until loading and decoding succeed, so a failure frees it.
        if (offset == 0 || !Stream) throw XB7Exception("Image \"" + Name + "\" does not exist");
        auto fresh = std::make_unique<TImageNode>(Name);
        fresh->Image = std::make_unique<TXB7Image>();
        Stream->SetPosition(offset);
        fresh->Image->LoadFromStream(*Stream);
        fresh->Image->DecodeAll();
        node = fresh.release();
        Images.Append(node);
    }
    // Each successful call needs one matching ReleaseImage.
    ++node->UseCount;
    return node;
}

void TXB7Library::ReleaseImage(TImageNode* Node) {
    if (Node == nullptr) return;
    if (Node->UseCount > 0) --Node->UseCount;
    // A node whose count is already 0 is deleted on its first release; NewImage does not raise the
    // count.
    if (Node->UseCount != 0) return;
    if (Images.Contains(Node)) Images.Unlink(Node);
    std::unique_ptr<TImageNode> gone(Node);
}

TImageNode* TXB7Library::NewImage(const std::string& Name, uint16_t Width, uint16_t Height) {
    auto node = std::make_unique<TImageNode>(Name);
    node->Image = std::make_unique<TXB7Image>();
    node->Image->CreateNew("", Width, Height);
    TImageNode* result = node.release();
    Images.Push(result);
    return result;
}

void TXB7Library::GetImageSize(const TImageNode* Node, uint16_t& Width, uint16_t& Height) const {
    Width = 0;
    Height = 0;
    if (Node != nullptr && Node->Image) Node->Image->GetSize(Width, Height);
}

bool TXB7Library::FindImageSize(const std::string& Name, uint16_t& Width, uint16_t& Height) const {
    if (const TImageNode* node = Images.Find(Name)) {
        GetImageSize(node, Width, Height);
        return true;
    }
    // When the image is not loaded, only its size is read from the archive record, without loading
    // the image.
    const uint32_t offset = ImageOffset(Name);
    if (offset == 0 || !Stream) return false;
    Stream->SetPosition(offset);
    TXB7Image::ReadSize(*Stream, Width, Height);
    return true;
}

TXB7ImageData* TXB7Library::GetImageData(TImageNode* Node) {
    if (Node == nullptr || !Node->Image) return nullptr;
    if (!Node->Surface) {
        // The surface keeps a pointer to this library's PalIndexBitmapInfo, so the library must
        // outlive it.
        Node->Surface = Node->Image->CreateImageData(&PalIndexBitmapInfo);
        if (!Node->Surface) return nullptr;
        Node->SurfaceUseCount = 0;
    }
    ++Node->SurfaceUseCount;
    return Node->Surface.get();
}

void TXB7Library::ReleaseImageData(TImageNode* Node) {
    if (Node == nullptr || !Node->Surface) return;
    if (Node->SurfaceUseCount > 0) --Node->SurfaceUseCount;
    // The surface goes back to the image only when its last user releases it.
    if (Node->SurfaceUseCount == 0) Node->Image->FreeImageData(std::move(Node->Surface));
}

void TXB7Library::DrawImage(platform::DeviceContext& DC, TImageNode* Node) {
    DrawImageAt(DC, TPoint{0, 0}, Node);
}

void TXB7Library::DrawImageAt(platform::DeviceContext& DC, const TPoint& Point, TImageNode* Node) {
    if (Node == nullptr || !Node->Image) return;
    // A local copy is passed, so nothing the image does to it changes the library's own info.
    TBitmapInfo info = PalIndexBitmapInfo;
    if (Point.X == 0 && Point.Y == 0)
        Node->Image->Draw(DC, info);
    else
        Node->Image->DrawAt(DC, Point, info);
}

uint32_t TXB7Library::ImageOffset(const std::string& Name) const {
    auto it = Directory.find(TImageNode::LowerName(Name));
    return it == Directory.end() ? 0 : it->second;
}

const platform::Palette* TXB7Library::GetHPal() {
    if (Palette) return Palette.get();
    if (!PaletteData) throw XB7Exception("GetHPal: global palette unavailable");
    // This display has no static system colours: one fixed colour at each end, black and white.
    std::array<uint8_t, kPaletteBytes>& data = *PaletteData;
    // Entry 0 becomes all zero and entry 255 white; PaletteData itself is changed, not only the
    // palette built from it.
    std::memset(&data[0], 0, 4);
    std::memset(&data[255 * 4], 0, 4);
    data[255 * 4 + 0] = data[255 * 4 + 1] = data[255 * 4 + 2] = 0xFF;
    auto palette = std::make_unique<platform::Palette>();
    for (int i = 0; i < platform::Palette::kSize; ++i) {
        const uint8_t* e = &data[static_cast<size_t>(i) * 4];
        const bool fixed = i == 0 || i == 255;
        // Each 4-byte entry is read third byte first; the two fixed ends get flag 0 and every
        // other entry gets kNoCollapse.
        palette->SetEntry(
            i, platform::PaletteEntry{e[2], e[1], e[0],
                                      fixed ? uint8_t{0} : platform::Palette::kNoCollapse});
    }
    Palette = std::move(palette);
    return Palette.get();
}

std::vector<std::pair<std::string, uint32_t>> TXB7Library::DirectoryInFileOrder() const {
    // Keys are the LowerName forms, and sorting by offset lists the records in the order they lie
    // in the file.
    std::vector<std::pair<std::string, uint32_t>> entries(Directory.begin(), Directory.end());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return entries;
}
