// Text escapes, word splitting, integer and rectangle parsing and string-table lookup of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/geometry.h"

// Each "\n" becomes CR LF (13, 10) in place, then each "\f" is deleted.
void ExpandEscapes(std::string& S);
// Word := the characters before the first blank of Rest, Rest := at most 255 characters after
// it without their leading blanks; no blank: Word := Rest, Rest := ''.
void SplitWord(std::string& Rest, std::string& Word);
// S read as an integer the way the platform converts text: leading blanks, an optional sign,
// then decimal digits (within 32 bits, signed) or "$" and hexadecimal digits (all 32 bits:
// "$FFFFFFFF" is -1); nothing else. Nothing when S is not such a number.
std::optional<int32_t> TryTextToInt(const std::string& S);
// TryTextToInt, raising platform::Exception "'S' is not a valid integer value" for no number.
int32_t TextToInt(const std::string& S);
// Four integers left, top, width, height from the front of S into R.Left, R.Top, R.Right,
// R.Bottom (decimal with an optional sign, or "$" and hex digits). A word that is not a number,
// a missing word, or a negative width or height raises AdvException
// "ExtractBounds: invalid rectangle". S keeps what follows the fourth number.
void ExtractBounds(std::string& S, TRect& R);
// ExtractBounds, then R.Right := R.Left + width and R.Bottom := R.Top + height.
void ExtractRect(std::string& S, TRect& R);
// The string-table text ID, at most 255 characters; empty when there is none.
std::string LoadStr(uint16_t ID);
// LoadStr(Base + Random(Count)), the sum taken as a 16-bit id.
std::string LoadRandomStr(uint16_t Base, int32_t Count);
