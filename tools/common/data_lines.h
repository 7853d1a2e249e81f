// Line reading shared by the data builders: '#' starts a comment, lines without content are
// skipped.
#pragma once

#include <istream>
#include <sstream>
#include <string>

// Calls Fn(LineNo, Words) for every line of In that holds more than a comment; Words reads the
// line without its comment, LineNo counts from 1.
template <typename Fn>
void ForEachDataLine(std::istream& In, Fn&& Func) {
    std::string line;
    int lineNo = 0;
    while (std::getline(In, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r\v\f") == std::string::npos) continue;
        std::istringstream words(line);
        Func(lineNo, words);
    }
}
