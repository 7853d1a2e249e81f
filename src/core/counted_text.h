// Counted texts: a block of a 16-bit Size, the characters and a NUL; nil stands for no text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"

// One counted text. Size counts the whole block (2 + length + 1); texts hold at most 65532
// characters. The stream form is the block as it lies in memory, or 00 00 for nil.
class TCountedText {
  public:
    static constexpr size_t kMaxLength = 65532;

    // The block's Size field.
    uint16_t Size() const;
    // The text as a NUL-terminated C text.
    const char* Text() const { return reinterpret_cast<const char*>(block_.data() + 2); }
    // The characters before the first NUL.
    std::string Str() const { return std::string(Text()); }
    // The whole block (Size bytes).
    const uint8_t* Block() const { return block_.data(); }

  private:
    friend std::unique_ptr<TCountedText> NewCountedTextN(int Count, const std::string* Strings);
    friend void ReadCountedText(platform::Stream& Stream, std::unique_ptr<TCountedText>& P);
    // Size bytes, then one hidden NUL so that Text() always ends inside the block.
    std::vector<uint8_t> block_;
};

using PCountedText = std::unique_ptr<TCountedText>;

// A new counted text holding S (cut to 65532 characters).
PCountedText NewCountedText(std::string_view S);
// A new counted text holding the first Count strings joined with nothing between them
// (Count at least 1; the whole cut to 65532 characters).
PCountedText NewCountedTextN(int Count, const std::string* Strings);
// Releases P; nil is ignored.
void FreeCountedText(PCountedText& P);
// Reads a 16-bit Size; 0 gives nil; otherwise Size - 2 more bytes. A Size of 1 or 2 is damaged
// data and raises platform::StreamException; so does a read past the end.
void ReadCountedText(platform::Stream& Stream, PCountedText& P);
// Nil: the 16-bit value 0; otherwise the whole block (Size bytes).
void WriteCountedText(platform::Stream& Stream, const PCountedText& P);
// Nil P or Buf: P unchanged. Otherwise a new text of P's text followed by Buf (the old block
// released).
PCountedText AppendCountedText(PCountedText P, const char* Buf);
// AppendCountedText with the characters of S; a nil P stays nil.
PCountedText AppendCountedStr(PCountedText P, std::string_view S);
