// Blank trimming, integer, random and rectangle helpers, the plain-text line reader.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "platform/random.h"
#include "platform/stream.h"

// Random(N): 0 to N - 1 (the platform's generator).
using platform::Random;

// Only the blank (32) counts; tabs and other characters stay.
std::string TrimLeadingSpaces(const std::string& S);
std::string TrimTrailingSpaces(const std::string& S);
std::string TrimSpaces(const std::string& S);

int32_t IntMin(int32_t A, int32_t B);
int32_t IntMax(int32_t A, int32_t B);
// A < B: A + Random(B - A + 1); otherwise A (without drawing a number).
int32_t RandomBetween(int32_t A, int32_t B);

// (R.Left + P.X, R.Top + P.Y).
TPoint RectPoint(const TRect& R, const TPoint& P);
// R moved by (P.X, P.Y).
TRect RectOffsetBy(const TRect& R, const TPoint& P);
// R's width and height with its top-left corner at P.
TRect RectAt(const TRect& R, const TPoint& P);
int32_t RectWidth(const TRect& R);
int32_t RectHeight(const TRect& R);
void OffsetRectBy(TRect& R, int32_t DX, int32_t DY);
void MoveRectTo(TRect& R, int32_t X, int32_t Y);

// Reads one line of a plain text file, one byte at a time: a line feed ends it; a tab becomes
// a blank; bytes 32 to 126 and 160 to 255 are kept, all others dropped; at most 255 characters
// are kept (the rest of a longer line is dropped). At the end of the stream raises
// platform::Exception "EOF" (characters collected for this line are lost).
void ReadTextLine(platform::Stream& Stream, std::string& S);
// The same line for a reader of whole files: false at the end of the stream, and a last line
// without a line feed is given (true) instead of being lost.
bool ReadNextTextLine(platform::Stream& Stream, std::string& S);

// The string-table text ID (as LoadStr).
std::string LoadResText(uint16_t ID);
