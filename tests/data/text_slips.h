// What must not reach the player in a text: a word of a small list of slips, a word in capitals
// that is an internal code rather than a word of the text, a room ID, and Tillowmere named with
// an article as if it were a region of somewhere else.
#pragma once

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace gamedata {

// The words of a text: runs of letters, digits and underscores.
inline std::vector<std::string> Words(const std::string& Text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : Text + " ") {
        if (isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

inline std::string Lower(std::string S) {
    for (char& c : S) c = char(tolower(static_cast<unsigned char>(c)));
    return S;
}

// Slips seen in the texts, and a few that are as easy to make.
inline const std::set<std::string>& MisspeltWords() {
    static const std::set<std::string> words = {
        "genlement", "confgratulations", "congradulations", "chnstmas",
        "recieve",   "seperate",         "untill",          "wich",
        "thier",     "beleive",          "definately",      "occured"};
    return words;
}

// Words that the texts write in capitals: shouted, or as they stand on a sign, a button or the
// tree of lights.
inline const std::set<std::string>& CapitalWords() {
    static const std::set<std::string> words = {
        "OK",     "SO",    "YOU",    "GO",    "STOP",  "YULE",     "YOURSELF",
        "SILENT", "NIGHT", "TINSEL", "THING", "NORTH", "TERMINUS", "STREET",
        "CAB",    "STAND", "DUCATS", "BUY",   "SOLVE", "EXIT",     "ELFY"};
    return words;
}

inline bool AllCapitals(const std::string& Word) {
    bool letter = false;
    for (char c : Word) {
        if (islower(static_cast<unsigned char>(c))) return false;
        letter = letter || isupper(static_cast<unsigned char>(c));
    }
    return letter;
}

// What is wrong with Text, one line a slip; RoomIds are the rooms of the world.
inline std::vector<std::string> Slips(const std::string& Text,
                                      const std::set<std::string>& RoomIds) {
    std::vector<std::string> slips;
    for (const std::string& word : Words(Text)) {
        if (MisspeltWords().count(Lower(word))) slips.push_back("misspelt \"" + word + "\"");
        if (RoomIds.count(word) && word.size() > 1 && word != "OK")
            slips.push_back("room ID \"" + word + "\"");
        else if (word.size() > 1 && AllCapitals(word) && !CapitalWords().count(word))
            slips.push_back("internal code \"" + word + "\"");
    }
    // "the Tillowmere Post Office" names a thing of Tillowmere; "in the Tillowmere" is a slip.
    const std::string lower = Lower(Text);
    for (size_t at = lower.find("the tillowmere"); at != std::string::npos;
         at = lower.find("the tillowmere", at + 1)) {
        const size_t next = at + 15;
        if (next >= Text.size() || Text[at + 14] != ' ' ||
            !isupper(static_cast<unsigned char>(Text[next])))
            slips.push_back("\"the Tillowmere\"");
    }
    return slips;
}

}  // namespace gamedata
