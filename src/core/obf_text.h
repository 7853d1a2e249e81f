// Scrambled line files: converting a plain text file into one, and reading its lines back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory_stream.h"

// A scrambled line file is a sequence of records (a length byte n from 0 to 254, then n
// characters) padded with zero bytes to a multiple of its block count, with its blocks combined
// by exclusive-or. A TObfText holds a whole file unscrambled in memory and hands out its lines.
//
// Reading pattern: create on X.dat, then ReadLine until Eof. The first ReadLine happens even on
// an empty file and gives '', and the padding gives empty lines at the end.
class TObfText {
  public:
    // Changes the line in place and returns whether it is kept.
    using TFilter = std::function<bool(std::string& S)>;

    static constexpr int kMaxLine = 254;
    // The largest plain or scrambled file that is read: far above any data of the game.
    static constexpr uint64_t kMaxFileSize = 16u << 20;

    // Loads FileName whole (a missing file gives an empty object) and unscrambles it. Raises
    // platform::FileException when the file is there but cannot be read: a folder, or a file
    // larger than kMaxFileSize.
    explicit TObfText(const std::string& FileName);
    // The same over content already in memory (scrambled, as stored in a file).
    explicit TObfText(std::vector<uint8_t> Content);

    // The next record's text; '' at the end. A length byte of 255 ends the data; a record that
    // runs past the end gives the bytes that are there. Every read ends.
    void ReadLine(std::string& S);
    // The read position has reached the end of the content.
    bool Eof();
    // The content is as MakeFile writes it: its size is a multiple of its block count, and its
    // records, none with a length byte of 255, run exactly to its end and end in zero padding.
    // An empty, cut or garbled file is not whole.
    bool Whole() const { return whole_; }

    // The scrambled form of PlainFile, converted line by line (ReadNextTextLine, so a last
    // line without a line feed is kept). Without a filter a line is trimmed of blanks
    // (TrimSpaces) and kept when not empty. A kept line longer than 254 characters is cut to
    // 254. Only the end of the file ends the conversion: any error (a file that cannot be read,
    // an exception of the filter) passes on.
    static std::vector<uint8_t> Convert(const std::string& PlainFile, const TFilter& Filter);
    // Convert, written over ObfFile through a file beside it: a failure leaves ObfFile as it
    // was. Errors raise platform::FileException.
    static void MakeFile(const std::string& PlainFile, const std::string& ObfFile,
                         const TFilter& Filter = nullptr);

    // The freshness rule: whether PlainFile exists and ObfFile is missing or older than it
    // (equal ages: false).
    static bool NeedsMake(const std::string& PlainFile, const std::string& ObfFile);
    // The reading of every user: when NeedsMake, PlainFile is converted and written into
    // ObfFile, and read from memory (so a folder that cannot be written still gives the
    // lines); otherwise ObfFile is read. A missing ObfFile reads as empty; one that is there
    // but not Whole raises platform::FileException naming it as damaged.
    static TObfText Open(const std::string& PlainFile, const std::string& ObfFile,
                         const TFilter& Filter = nullptr);

    // The block count of a content of Size bytes: 4, raised while Size / N > 65280.
    static size_t BlockCount(size_t Size);
    // The size that records of Size bytes are padded to: the least size above Size that is a
    // multiple of its own block count.
    static size_t PaddedSize(size_t Size);
    // The exclusive-or combination of the blocks, in place (bytes beyond N x B stay).
    static void Scramble(uint8_t* Data, size_t Size);
    // Undoes Scramble, in place; a size of 0 or one that is not a multiple of its block count
    // is left as it is.
    static void Unscramble(uint8_t* Data, size_t Size);

  private:
    // The content of the file FileName, which must be Whole: raises platform::FileException
    // naming it as damaged otherwise.
    TObfText(std::vector<uint8_t> Content, const std::string& FileName);

    platform::MemoryStream content_;
    bool whole_ = false;
};
