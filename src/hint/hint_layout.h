// Line conditions, layout tokens and number conversion of the hint file's page lines.
#pragma once

#include <string>
#include <vector>

#include "platform/exception.h"

// A layout value that is not an integer.
class THintConvertError : public platform::Exception {
  public:
    using platform::Exception::Exception;
};

// The integer conversion the hint file uses: leading blanks skipped, an optional sign, then
// decimal digits or "$" and hexadecimal digits; anything else raises THintConvertError.
int HintStrToInt(const std::string& text);

// Tests the condition prefix (">d", "<d", ">R", "<R" and the rest) of Line against Level.
// Skip is true when the line is not shown; Result is the line without its prefix, trimmed,
// when shown, else Line unchanged.
void ApplyLineCondition(const std::string& line, int level, bool& skip, std::string& result);

// Reads layout tokens (letter "=" integer, letters of Template) from the front of Text into
// Values by the position of their letter in Template; Values keeps its defaults for letters not
// given. Rest is what follows the tokens, trimmed.
void ParseLayout(const std::string& templ, const std::string& text, std::string& rest,
                 std::vector<int>& values);

// True when the line has the form of a radio option: its first blank directly follows a ":"
// that is not the line's first character.
bool IsOptionLine(const std::string& line);
