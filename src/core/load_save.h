// Stream routines for every saved value kind: little-endian, no padding, no type tags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/stream.h"

// A reader calls the reading routines in the order in which the writer called the writing ones.
// A read past the end of the stream raises platform::StreamException.

void ReadByte(platform::Stream& Stream, uint8_t& Value);
void WriteByte(platform::Stream& Stream, uint8_t Value);
void ReadChar(platform::Stream& Stream, char& Value);
void WriteChar(platform::Stream& Stream, char Value);
// 0 false, anything else true.
void ReadBool(platform::Stream& Stream, bool& Value);
// 1 for true, 0 for false.
void WriteBool(platform::Stream& Stream, bool Value);
void ReadSmallInt(platform::Stream& Stream, int16_t& Value);
void WriteSmallInt(platform::Stream& Stream, int16_t Value);
void ReadWord(platform::Stream& Stream, uint16_t& Value);
void WriteWord(platform::Stream& Stream, uint16_t Value);
void ReadInt16(platform::Stream& Stream, int16_t& Value);
void WriteInt16(platform::Stream& Stream, int16_t Value);
// X then Y, signed 32-bit each.
void ReadPoint(platform::Stream& Stream, TPoint& Value);
void WritePoint(platform::Stream& Stream, const TPoint& Value);
// Left, Top, Right, Bottom, signed 32-bit each.
void ReadRect(platform::Stream& Stream, TRect& Value);
void WriteRect(platform::Stream& Stream, const TRect& Value);

// The bounds of saved positions and sizes of the view, the pack and pictures, far beyond any
// real one: a point or a rectangle's top-left lies within +-kMaxSavedCoord, and a rectangle is
// at most kMaxSavedSize wide and high (either way round). What the game makes of such values (a
// rectangle moved to a saved point, a size of 16 bits scaled) stays within them, and sums and
// differences of a few never overflow.
constexpr int32_t kMaxSavedCoord = 1 << 20;
constexpr int32_t kMaxSavedSize = 0xFFFF;
// ReadPoint and ReadRect for positions and sizes: a value beyond those bounds raises
// platform::StreamException.
void ReadCoordPoint(platform::Stream& Stream, TPoint& Value);
void ReadCoordRect(platform::Stream& Stream, TRect& Value);
// Raises platform::StreamException unless Valid: a value read that no writer writes.
void CheckStreamValue(bool Valid);

// Length byte n, then n characters.
void ReadShortStr(platform::Stream& Stream, std::string& S);
// The length of S (at most 255) as one byte, then that many leading characters of S: a longer
// string is cut to 255.
void WriteShortStr(platform::Stream& Stream, const std::string& S);

// Optional strings tell nil (no value) from empty: a non-empty string as a short string
// (1 to 255 characters), the empty string as 00 01, nil as 00 00.
void ReadPStr(platform::Stream& Stream, std::optional<std::string>& P);
// A string of 256 characters or more is cut to 255, so that its length byte is never 0.
void WritePStr(platform::Stream& Stream, const std::optional<std::string>& P);

// C texts: a 16-bit count n that includes the terminating NUL (0 for nil), then n bytes.
// The text read is the bytes before the first NUL of those n.
void ReadPChar(platform::Stream& Stream, std::optional<std::string>& P);
// A text of more than 65534 characters is cut to 65534.
void WritePChar(platform::Stream& Stream, const std::optional<std::string>& P);
