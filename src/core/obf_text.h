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

    // Loads FileName whole (a missing file gives an empty object) and unscrambles it. Raises
    // platform::FileException when the file exists but cannot be read.
    explicit TObfText(const std::string& FileName);
    // The same over content already in memory (scrambled, as stored in a file).
    explicit TObfText(std::vector<uint8_t> Content);

    // The next record's text; '' at the end. A length byte of 255 ends the data; a record that
    // runs past the end gives the bytes that are there. Every read ends.
    void ReadLine(std::string& S);
    // The read position has reached the end of the content.
    bool Eof();

    // Converts PlainFile line by line (ReadTextLine) into the scrambled line file ObfFile
    // (created or overwritten). Without a filter a line is trimmed of blanks (TrimSpaces) and
    // kept when not empty. A kept line longer than 254 characters is cut to 254. The first
    // exception while reading lines (normally the "EOF" at the end) ends the conversion after
    // the lines written so far. Errors opening, creating or writing the files raise
    // platform::FileException.
    static void MakeFile(const std::string& PlainFile, const std::string& ObfFile,
                         const TFilter& Filter = nullptr);

    // The freshness rule: whether PlainFile exists and ObfFile is missing or older than it
    // (equal ages: false).
    static bool NeedsMake(const std::string& PlainFile, const std::string& ObfFile);
    // MakeFile(PlainFile, ObfFile, Filter) when NeedsMake; returns whether it converted.
    static bool MakeFileIfNewer(const std::string& PlainFile, const std::string& ObfFile,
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
    platform::MemoryStream content_;
};
