// The texts a player reads (room titles and entry texts, things said, story and book pages,
// the string table, the quiz and the hint pages) hold no picture name (nor its source's name)
// and no room ID: a word replaced by an identifier in the sources must not reach the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "game_data.h"
#include "text_slips.h"

namespace {

namespace fs = std::filesystem;
using gamedata::SourcePath;
using gamedata::SourceTextFiles;
using gamedata::TextLines;
using gamedata::Words;

struct VisibleText {
    std::string Where;
    std::string Text;
};

std::string Rest(std::istringstream& Words) {
    std::string rest;
    std::getline(Words, rest);
    return rest;
}

bool IsRoomKeyword(const std::string& Keyword) {
    return Keyword.size() >= 4 && Keyword.compare(Keyword.size() - 4, 4, "ROOM") == 0;
}

struct SourceData {
    std::set<std::string> RoomIds;
    std::set<std::string> Pictures;
    std::vector<VisibleText> Texts;
};

void ReadWorld(SourceData& Data) {
    for (const auto& file : SourceTextFiles("data/world")) {
        int number = 0;
        for (const auto& line : TextLines(file)) {
            ++number;
            std::istringstream words(line);
            std::string keyword, id;
            if (!(words >> keyword) || keyword[0] == '#') continue;
            const std::string where =
                fs::path(file).filename().string() + ":" + std::to_string(number);
            if (IsRoomKeyword(keyword) && words >> id) {
                Data.RoomIds.insert(id);
                Data.Texts.push_back({where, Rest(words)});
            } else if (keyword == "IOE" || keyword == "STORYPAGE" || keyword == "NEWBOOK" ||
                       keyword == "BOOKPAGE" || keyword == "BOOKPAGEADD") {
                Data.Texts.push_back({where, Rest(words)});
            } else if (keyword == "SAYBOX") {
                const auto open = line.find('"'), close = line.rfind('"');
                if (open != std::string::npos && close > open)
                    Data.Texts.push_back({where, line.substr(open + 1, close - open - 1)});
            }
        }
    }
}

void ReadPictures(SourceData& Data) {
    std::vector<std::string> manifests = SourceTextFiles("data/art/areas");
    manifests.push_back(SourcePath("data/art/game.txt"));
    manifests.push_back(SourcePath("data/art/start.txt"));
    for (const auto& file : manifests)
        for (const auto& line : TextLines(file)) {
            std::istringstream words(line);
            std::string keyword, name;
            if (!(words >> keyword >> name) || (keyword != "image" && keyword != "font")) continue;
            Data.Pictures.insert(name);
        }
}

// Strings the code uses as names (the archive's file name, the sky rooms' ID patterns) and the
// engine's error messages, which are worded for whoever mends the data.
bool IsNameOrErrorString(const std::string& Id) {
    static const std::set<std::string> ids = {"1027", "1345", "1346", "1350", "1354",
                                              "2167", "2168", "2169", "2170", "2171"};
    return ids.count(Id) > 0;
}

void ReadStrings(SourceData& Data) {
    std::vector<std::string> files = SourceTextFiles("data/strings");
    files.push_back(SourcePath("data/strings.txt"));
    for (const auto& file : files)
        for (const auto& line : TextLines(file)) {
            const auto tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            if (IsNameOrErrorString(line.substr(0, tab))) continue;
            Data.Texts.push_back({fs::path(file).filename().string() + " " + line.substr(0, tab),
                                  line.substr(tab + 1)});
        }
}

void ReadQuiz(SourceData& Data) {
    int number = 0;
    for (const auto& line : TextLines(SourcePath("data/quiz.txt"))) {
        ++number;
        if (!line.empty() && line[0] != '#')
            Data.Texts.push_back({"quiz.txt:" + std::to_string(number), line});
    }
}

// Label lines ("L", after their X=... settings) and the answers of option lists ("ID: text").
void ReadHints(SourceData& Data) {
    int number = 0;
    bool inOptions = false;
    for (const auto& line : TextLines(SourcePath("data/wizard.txt"))) {
        ++number;
        const std::string where = "wizard.txt:" + std::to_string(number);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '@' || line[0] == '#') {
            inOptions = false;
            continue;
        }
        if (line.rfind("R", 0) == 0 && (line.size() == 1 || line[1] == ' ')) {
            inOptions = true;
            continue;
        }
        if (line.rfind("L ", 0) == 0) {
            std::istringstream words(line.substr(2));
            std::string text, word;
            while (words >> word) {
                if (text.empty() && word.size() > 2 && word[1] == '=') continue;
                text += (text.empty() ? "" : " ") + word;
            }
            Data.Texts.push_back({where, text});
        } else if (inOptions) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) Data.Texts.push_back({where, line.substr(colon + 1)});
        }
    }
}

SourceData ReadSources() {
    SourceData data;
    ReadWorld(data);
    ReadPictures(data);
    ReadStrings(data);
    ReadQuiz(data);
    ReadHints(data);
    return data;
}

// Pictures named by an ordinary word of the texts ("the cave", "a lantern").
const std::set<std::string> kPlainWordPictures = {
    "bar",    "bear_i",   "birds", "bottom",   "bugle",    "cab",      "cabin",   "cave",
    "cellar", "credits",  "den",   "elevator", "envelope", "garden",   "hall",    "hansom",
    "key",    "lantern",  "lobby", "mountain", "platform", "portrait", "present", "puzzle_i",
    "shed",   "shoehorn", "sky",   "sleigh",   "speech",   "station",  "train",   "tunnel"};

// Room IDs that are also words of the texts, written in capitals only as the ID is.
bool IsCapitalWordOfText(const std::string& Word) {
    return Word.size() <= 1 || Word == "OK";
}

TEST(DataVisibleTexts, HoldNoPictureNameOrRoomId) {
    const SourceData data = ReadSources();
    ASSERT_GT(data.RoomIds.size(), 100u);
    ASSERT_GT(data.Pictures.size(), 200u);
    ASSERT_GT(data.Texts.size(), 1000u);
    for (const auto& text : data.Texts)
        for (const auto& word : Words(text.Text)) {
            EXPECT_FALSE(data.Pictures.count(word) && !kPlainWordPictures.count(word))
                << text.Where << ": picture name \"" << word << "\" in \"" << text.Text << "\"";
            EXPECT_FALSE(data.RoomIds.count(word) && !IsCapitalWordOfText(word))
                << text.Where << ": room ID \"" << word << "\" in \"" << text.Text << "\"";
        }
}

}  // namespace

namespace {

// No text holds a slip of the pen, an internal code in capitals or "the Tillowmere".
TEST(DataVisibleTexts, HoldNoMisspeltWordInternalCodeOrStrayArticle) {
    const SourceData data = ReadSources();
    for (const auto& text : data.Texts)
        for (const std::string& slip : gamedata::Slips(text.Text, data.RoomIds))
            ADD_FAILURE() << text.Where << ": " << slip << " in \"" << text.Text << "\"";
}

// The check finds each kind of slip, and lets the capitals of a sign and a name of a thing of
// Tillowmere pass.
TEST(DataVisibleTexts, SlipsAreFoundWhereTheyAre) {
    const std::set<std::string> rooms = {"HALL", "T48"};
    struct Case {
        const char* text;
        size_t slips;
    } cases[] = {
        {"Ladies and genlement!", 1},
        {"The Main Street branch of the TLMPO.", 1},
        {"Happy adventuring in the Tillowmere.", 1},
        {"The Tillowmere is a land.", 1},
        {"You are in T48.", 1},
        {"A free pass on the Tillowmere Railroad Line.", 0},
        {"The sign says NORTH TERMINUS. You're SO tired! OK?", 0},
        {"Tillowmere is a land of snowy hills. The great hall.", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(gamedata::Slips(c.text, rooms).size(), c.slips) << c.text;
}

}  // namespace
