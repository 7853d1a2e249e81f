// Counted texts.
#include "core/counted_text.h"

#include <cstring>

#include "core/load_save.h"
#include "platform/exception.h"

uint16_t TCountedText::Size() const {
    // Little-endian: byte 0 is the low byte, byte 1 the high byte, as NewCountedTextN and
    // ReadCountedText store them.
    return static_cast<uint16_t>(block_[0] | (block_[1] << 8));
}

PCountedText NewCountedText(std::string_view S) {
    std::string text(S);
    return NewCountedTextN(1, &text);
}

PCountedText NewCountedTextN(int Count, const std::string* Strings) {
    std::string text;
    for (int i = 0; i < Count; ++i) text += Strings[i];
    if (text.size() > TCountedText::kMaxLength) text.resize(TCountedText::kMaxLength);
    auto p = std::make_unique<TCountedText>();
    // Size counts two size bytes, the characters and the NUL. For example, "abc" gives 6, and the
    // block holds 7 bytes: 06 00 'a' 'b' 'c' 00 and then the hidden NUL.
    size_t size = text.size() + 3;
    p->block_.assign(size + 1, 0);
    p->block_[0] = static_cast<uint8_t>(size);
    p->block_[1] = static_cast<uint8_t>(size >> 8);
    if (!text.empty()) std::memcpy(p->block_.data() + 2, text.data(), text.size());
    return p;
}

void FreeCountedText(PCountedText& P) {
    P.reset();
}

void ReadCountedText(platform::Stream& Stream, PCountedText& P) {
    uint16_t size = 0;
    ReadWord(Stream, size);
    P.reset();
    // Size 0 is the nil form that WriteCountedText writes, so P stays empty and nothing more is
    // read.
    if (size == 0) return;
    if (size < 3) throw platform::StreamException("Counted text: invalid size");
    auto p = std::make_unique<TCountedText>();
    p->block_.assign(size_t{size} + 1, 0);
    p->block_[0] = static_cast<uint8_t>(size);
    p->block_[1] = static_cast<uint8_t>(size >> 8);
    // The Size - 2 bytes after the size field are read as they lie. They need not contain a NUL,
    // but the zero at index Size, beyond them, still ends Text() inside the block.
    Stream.ReadBuffer(p->block_.data() + 2, size - 2);
    P = std::move(p);
}

void WriteCountedText(platform::Stream& Stream, const PCountedText& P) {
    if (!P) {
        WriteWord(Stream, 0);
        return;
    }
    // The block begins with its own size field, so these Size bytes are exactly what
    // ReadCountedText reads back.
    Stream.WriteBuffer(P->Block(), P->Size());
}

PCountedText AppendCountedText(PCountedText P, const char* Buf) {
    if (!P || !Buf) return P;
    // Str() stops at the first NUL. NewCountedTextN cuts the joined text to kMaxLength. P was
    // taken by value, so the old block is released on return.
    std::string parts[2] = {P->Str(), Buf};
    return NewCountedTextN(2, parts);
}

PCountedText AppendCountedStr(PCountedText P, std::string_view S) {
    if (!P) return P;
    std::string text(S);
    // Through c_str(), S is taken only up to its first NUL byte.
    return AppendCountedText(std::move(P), text.c_str());
}
