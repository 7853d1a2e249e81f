// Scrambled line files.
#include "core/obf_text.h"

#include <algorithm>

#include "core/qem_lib.h"
#include "platform/data_file.h"
#include "platform/exception.h"
#include "platform/files.h"

namespace {

// This is the largest block that BlockCount allows. For example, a content of up to 4 x 65280
// bytes keeps four blocks.
constexpr size_t kMaxBlock = 65280;

// Whether Size bytes of unscrambled content are records that end exactly in zero padding.
bool RecordsEndInPadding(const uint8_t* Data, size_t Size) {
    size_t at = 0;
    bool padded = false;
    while (at < Size) {
        const uint8_t length = Data[at];
        // A length of 255 or a record running past the end makes the content not whole. Size - at
        // - 1 cannot wrap because at < Size. For example, Size 8, at 6 and length 2 fails, since 2
        // > 1.
        if (length == 255 || length > Size - at - 1) return false;
        // Each zero byte parses as an empty record, so padded is true only when the last record
        // read is empty.
        padded = length == 0;
        at += 1 + length;
    }
    return padded;
}

}  // namespace

TObfText::TObfText(const std::string& FileName)
    : TObfText(platform::ReadDataFileIfPresent(FileName, kMaxFileSize)) {}

TObfText::TObfText(std::vector<uint8_t> Content) : content_(std::move(Content)) {
    const size_t size = static_cast<size_t>(content_.Size());
    // The content is unscrambled before it is checked. Empty content passes the modulo test, since
    // 0 % 4 == 0, but RecordsEndInPadding gives false for it.
    Unscramble(content_.Memory(), size);
    whole_ = size % BlockCount(size) == 0 && RecordsEndInPadding(content_.Memory(), size);
}

TObfText::TObfText(std::vector<uint8_t> Content, const std::string& FileName)
    : TObfText(std::move(Content)) {
    // This is reached only through Open for a file that exists, so a damaged file is reported by
    // name instead of being read as garbage lines.
    if (!whole_) throw platform::FileException("The file \"" + FileName + "\" is damaged.");
}

void TObfText::ReadLine(std::string& S) {
    S.clear();
    uint8_t length = 0;
    // At the end of the content S stays empty, which is why padding and the end both read as ''.
    if (content_.Read(&length, 1) != 1) return;
    if (length == 255) {
        // Never the start of a record: the data ends here.
        content_.Seek(0, platform::SeekOrigin::End);
        return;
    }
    S.resize(length);
    // A short read shrinks S to the bytes that were actually there.
    S.resize(content_.Read(S.data(), length));
}

bool TObfText::Eof() {
    return content_.Position() >= content_.Size();
}

std::vector<uint8_t> TObfText::Convert(const std::string& PlainFile, const TFilter& Filter) {
    platform::MemoryStream plain(platform::ReadDataFile(PlainFile, kMaxFileSize));
    platform::MemoryStream records;
    std::string line;
    while (ReadNextTextLine(plain, line)) {
        bool kept;
        if (Filter) {
            kept = Filter(line);
        } else {
            line = TrimSpaces(line);
            kept = !line.empty();
        }
        if (!kept) continue;
        // Cutting to 254 keeps the length byte below 255, which readers take as the end of the
        // data.
        if (line.size() > kMaxLine) line.resize(kMaxLine);
        uint8_t length = static_cast<uint8_t>(line.size());
        records.WriteBuffer(&length, 1);
        records.WriteBuffer(line.data(), line.size());
    }
    size_t size = static_cast<size_t>(records.Size());
    // PaddedSize adds at least one byte, so the records end in the empty record that
    // RecordsEndInPadding requires.
    records.SetSize(static_cast<int64_t>(PaddedSize(size)));
    Scramble(records.Memory(), static_cast<size_t>(records.Size()));
    return records.Bytes();
}

void TObfText::MakeFile(const std::string& PlainFile, const std::string& ObfFile,
                        const TFilter& Filter) {
    const std::vector<uint8_t> content = Convert(PlainFile, Filter);
    platform::ReplaceFile(ObfFile, content.data(), content.size());
}

bool TObfText::NeedsMake(const std::string& PlainFile, const std::string& ObfFile) {
    return platform::FileIsNewer(PlainFile, ObfFile);
}

TObfText TObfText::Open(const std::string& PlainFile, const std::string& ObfFile,
                        const TFilter& Filter) {
    if (!NeedsMake(PlainFile, ObfFile)) {
        // A missing file gives an empty object through the public constructor, which raises
        // nothing even though it is not Whole.
        if (!platform::PathExists(ObfFile)) return TObfText(std::vector<uint8_t>());
        // The private constructor raises when the file read is not Whole.
        return TObfText(platform::ReadDataFile(ObfFile, kMaxFileSize), ObfFile);
    }
    std::vector<uint8_t> content = Convert(PlainFile, Filter);
    try {
        platform::ReplaceFile(ObfFile, content.data(), content.size());
    } catch (const platform::FileException&) {
        // A folder that cannot be written: the lines are read from memory all the same.
    }
    return TObfText(std::move(content));
}

size_t TObfText::BlockCount(size_t Size) {
    // The least N from 4 up with Size / N <= 65280.
    return std::max<size_t>(4, Size / (kMaxBlock + 1) + 1);
}

size_t TObfText::PaddedSize(size_t Size) {
    // For example, records of 10 bytes start at 11, which is not a multiple of 4, so they end at
    // 12 bytes.
    size_t padded = Size + 1;
    while (padded % BlockCount(padded) != 0) ++padded;
    return padded;
}

void TObfText::Scramble(uint8_t* Data, size_t Size) {
    // With n = 4 blocks: B0 ^= B1, B1 ^= B2 and B2 ^= B3, each using a still-unchanged next block,
    // and then B3 ^= the new B0. When Size < 4, b is 0 and nothing changes.
    size_t n = BlockCount(Size);
    size_t b = Size / n;
    if (b == 0) return;
    for (size_t j = 1; j < n; ++j) {
        uint8_t* dst = Data + (j - 1) * b;
        const uint8_t* src = Data + j * b;
        for (size_t i = 0; i < b; ++i) dst[i] ^= src[i];
    }
    uint8_t* last = Data + (n - 1) * b;
    for (size_t i = 0; i < b; ++i) last[i] ^= Data[i];
}

void TObfText::Unscramble(uint8_t* Data, size_t Size) {
    size_t n = BlockCount(Size);
    // Scramble only ever produces sizes that are multiples of n, so any other size is left as it
    // was.
    if (Size == 0 || Size % n != 0) return;
    size_t b = Size / n;
    uint8_t* last = Data + (n - 1) * b;
    // This undoes the last step first. The new B0 equals B0 ^ B1, so B3 ^= B0 restores B3. The
    // loop then runs from n - 2 down to 0, restoring each block from the already-restored block
    // after it.
    for (size_t i = 0; i < b; ++i) last[i] ^= Data[i];
    for (size_t j = n - 1; j-- > 0;) {
        uint8_t* dst = Data + j * b;
        const uint8_t* src = Data + (j + 1) * b;
        for (size_t i = 0; i < b; ++i) dst[i] ^= src[i];
    }
}
