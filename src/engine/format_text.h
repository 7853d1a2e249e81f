// Filling the %s and %d placeholders of game texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Each "%s" or "%d" of Format, in order, gets the next argument; "%%" gives "%".
std::string FormatText(const std::string& Format, std::initializer_list<std::string> Args);
// FormatText of the string-table text ID.
std::string FormatStr(uint16_t ID, std::initializer_list<std::string> Args);
