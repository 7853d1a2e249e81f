// The hint browser's pages as the shipped hint file holds them, for the walks that do what a page
// tells the player.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace e2e {

// The text of the page named Name in data/wizard.txt: its lines from the "#" line to the "@" that
// ends it, each followed by a newline; empty when there is no such page.
inline std::string HintPage(const std::string& Name) {
    std::ifstream file(std::string(TLM_SOURCE_DIR) + "/data/wizard.txt", std::ios::binary);
    std::string line, page;
    bool in = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!in) {
            in = line == "#" + Name || line.rfind("#" + Name + " ", 0) == 0;
        } else if (line.rfind('@', 0) == 0) {
            return page;
        }
        if (in) page += line + "\n";
    }
    return page;
}

// Whether the page named Name says Words, word for word.
inline ::testing::AssertionResult PageSays(const std::string& Name, const std::string& Words) {
    const std::string page = HintPage(Name);
    if (page.empty()) return ::testing::AssertionFailure() << "no page " << Name;
    if (page.find(Words) == std::string::npos)
        return ::testing::AssertionFailure()
               << "page " << Name << " does not say \"" << Words << "\":\n"
               << page;
    return ::testing::AssertionSuccess();
}

}  // namespace e2e
