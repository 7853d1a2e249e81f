// The pages of the hint browser's file as its source holds them, for the walks that do what a
// page tells the player.
#pragma once

#include <fstream>
#include <string>

namespace e2e {

// The text of page Name in data/wizard.txt: its lines from its "#" line up to the "@" that ends
// it, one line each; empty when the file has no such page.
inline std::string HintPage(const std::string& Name) {
    std::ifstream file(std::string(TLM_SOURCE_DIR) + "/data/wizard.txt");
    std::string line, text;
    bool inPage = false;
    while (std::getline(file, line)) {
        if (!inPage) {
            const std::string head = "#" + Name;
            inPage = line.compare(0, head.size(), head) == 0 &&
                     (line.size() == head.size() || line[head.size()] == ' ');
        } else if (line.rfind('@', 0) == 0) {
            break;
        }
        if (inPage) text += line + "\n";
    }
    return text;
}

// Whether page Name says Words.
inline bool HintPageSays(const std::string& Name, const std::string& Words) {
    return HintPage(Name).find(Words) != std::string::npos;
}

}  // namespace e2e
