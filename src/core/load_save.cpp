// Stream routines for every saved value kind, little-endian.
#include "core/load_save.h"

#include <algorithm>
#include <cstring>

#include "platform/exception.h"

namespace {
// The bytes are combined from the last one down, so the first byte ends lowest. For example, FE FF
// read as int16_t gives 0xFFFE, which is -2.
template <class T>
T ReadLE(platform::Stream& Stream) {
    uint8_t bytes[sizeof(T)];
    Stream.ReadBuffer(bytes, sizeof bytes);
    std::make_unsigned_t<T> value = 0;
    for (size_t i = sizeof(T); i-- > 0;)
        value = static_cast<decltype(value)>((value << 8) | bytes[i]);
    return static_cast<T>(value);
}

// Each value is written low byte first through its unsigned form. For example, 0x1234 is written
// as 34 12.
template <class T>
void WriteLE(platform::Stream& Stream, T Value) {
    auto value = static_cast<std::make_unsigned_t<T>>(Value);
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    Stream.WriteBuffer(bytes, sizeof bytes);
}

// A Count of 0 reads nothing and returns an empty string.
std::string ReadChars(platform::Stream& Stream, size_t Count) {
    std::string s(Count, '\0');
    Stream.ReadBuffer(s.data(), Count);
    return s;
}
}  // namespace

void ReadByte(platform::Stream& Stream, uint8_t& Value) {
    Value = ReadLE<uint8_t>(Stream);
}
void WriteByte(platform::Stream& Stream, uint8_t Value) {
    WriteLE(Stream, Value);
}
void ReadChar(platform::Stream& Stream, char& Value) {
    Value = static_cast<char>(ReadLE<uint8_t>(Stream));
}
void WriteChar(platform::Stream& Stream, char Value) {
    WriteLE(Stream, static_cast<uint8_t>(Value));
}
void ReadBool(platform::Stream& Stream, bool& Value) {
    // Any nonzero byte reads as true, so bytes that WriteBool never writes are still accepted.
    Value = ReadLE<uint8_t>(Stream) != 0;
}
void WriteBool(platform::Stream& Stream, bool Value) {
    WriteLE(Stream, static_cast<uint8_t>(Value ? 1 : 0));
}
void ReadSmallInt(platform::Stream& Stream, int16_t& Value) {
    Value = ReadLE<int16_t>(Stream);
}
void WriteSmallInt(platform::Stream& Stream, int16_t Value) {
    WriteLE(Stream, Value);
}
void ReadWord(platform::Stream& Stream, uint16_t& Value) {
    Value = ReadLE<uint16_t>(Stream);
}
void WriteWord(platform::Stream& Stream, uint16_t Value) {
    WriteLE(Stream, Value);
}
void ReadInt16(platform::Stream& Stream, int16_t& Value) {
    Value = ReadLE<int16_t>(Stream);
}
void WriteInt16(platform::Stream& Stream, int16_t Value) {
    WriteLE(Stream, Value);
}

void ReadPoint(platform::Stream& Stream, TPoint& Value) {
    Value.X = ReadLE<int32_t>(Stream);
    Value.Y = ReadLE<int32_t>(Stream);
}

void WritePoint(platform::Stream& Stream, const TPoint& Value) {
    WriteLE(Stream, Value.X);
    WriteLE(Stream, Value.Y);
}

void ReadRect(platform::Stream& Stream, TRect& Value) {
    Value.Left = ReadLE<int32_t>(Stream);
    Value.Top = ReadLE<int32_t>(Stream);
    Value.Right = ReadLE<int32_t>(Stream);
    Value.Bottom = ReadLE<int32_t>(Stream);
}

void WriteRect(platform::Stream& Stream, const TRect& Value) {
    WriteLE(Stream, Value.Left);
    WriteLE(Stream, Value.Top);
    WriteLE(Stream, Value.Right);
    WriteLE(Stream, Value.Bottom);
}

void CheckStreamValue(bool Valid) {
    // Callers pass a range check on a value already read, so the stream has moved past it by the
    // time this raises.
    if (!Valid) throw platform::StreamException("A saved value is out of range");
}

namespace {
bool IsSavedCoord(int32_t Value) {
    // The bound is symmetric. For example, 1048576 passes and 1048577 fails.
    return Value >= -kMaxSavedCoord && Value <= kMaxSavedCoord;
}
bool IsSavedSize(int32_t From, int32_t To) {
    // The difference is taken in 64 bits because Right and Bottom are unchecked before this, and
    // int32_t extremes would overflow. For example, Left 0 with Right -65535 passes, and Right
    // 65536 fails.
    const int64_t size = int64_t{To} - From;
    return size >= -kMaxSavedSize && size <= kMaxSavedSize;
}
}  // namespace

void ReadCoordPoint(platform::Stream& Stream, TPoint& Value) {
    ReadPoint(Stream, Value);
    CheckStreamValue(IsSavedCoord(Value.X) && IsSavedCoord(Value.Y));
}

void ReadCoordRect(platform::Stream& Stream, TRect& Value) {
    ReadRect(Stream, Value);
    // Right and Bottom are bounded only through the size, so they may lie up to kMaxSavedCoord +
    // kMaxSavedSize from the origin.
    CheckStreamValue(IsSavedCoord(Value.Left) && IsSavedCoord(Value.Top) &&
                     IsSavedSize(Value.Left, Value.Right) && IsSavedSize(Value.Top, Value.Bottom));
}

void ReadShortStr(platform::Stream& Stream, std::string& S) {
    uint8_t length = ReadLE<uint8_t>(Stream);
    S = ReadChars(Stream, length);
}

void WriteShortStr(platform::Stream& Stream, const std::string& S) {
    // A longer string is cut, never wrapped around to a short or empty one.
    const uint8_t length = static_cast<uint8_t>(std::min<size_t>(S.size(), 255));
    WriteByte(Stream, length);
    Stream.WriteBuffer(S.data(), length);
}

// Traced by case: 03 'a' 'b' 'c' gives "abc", 00 00 gives nil, and 00 followed by any nonzero byte
// gives the empty string. The second byte is read only when the length is 0.
void ReadPStr(platform::Stream& Stream, std::optional<std::string>& P) {
    uint8_t length = ReadLE<uint8_t>(Stream);
    P.reset();
    if (length > 0) {
        P = ReadChars(Stream, length);
    } else if (ReadLE<uint8_t>(Stream) != 0) {
        P = std::string();
    }
}

void WritePStr(platform::Stream& Stream, const std::optional<std::string>& P) {
    if (!P) {
        // WriteWord(0) puts out the two zero bytes 00 00 that ReadPStr reads as nil.
        WriteWord(Stream, 0);
    } else if (P->empty()) {
        WriteByte(Stream, 0);
        WriteByte(Stream, 1);
    } else {
        // A non-empty string has a length byte from 1 to 255, so it can never be mistaken for the
        // nil or empty forms.
        WriteShortStr(Stream, *P);
    }
}

void ReadPChar(platform::Stream& Stream, std::optional<std::string>& P) {
    uint16_t count = ReadLE<uint16_t>(Stream);
    if (count == 0) {
        P.reset();
        return;
    }
    std::string bytes = ReadChars(Stream, count);
    // find returns npos when there is no NUL, and npos is larger than size(), so then all count
    // bytes are kept. For example, 04 00 'a' 'b' 'c' 00 gives "abc".
    P = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

void WritePChar(platform::Stream& Stream, const std::optional<std::string>& P) {
    if (!P) {
        WriteWord(Stream, 0);
        return;
    }
    // strlen stops at the first embedded NUL. The cut to 65534 keeps length + 1 within 16 bits, at
    // most 65535. For example, "abc" is written as 04 00 61 62 63 00.
    size_t length = std::min(std::strlen(P->c_str()), size_t{65534});
    WriteWord(Stream, static_cast<uint16_t>(length + 1));
    Stream.WriteBuffer(P->data(), length);
    WriteByte(Stream, 0);
}
