// The compiled string table against its sources, data/strings.txt and data/strings/*.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/string_table.h"

namespace {

// Builds the expected table from the text sources and checks that the compiled table holds each id
// with exactly that text, that every other id from 0 to 65535 is absent and loads as empty, and
// that three texts sit at known ids.
void ReadSource(const std::filesystem::path& path, std::map<uint16_t, std::string>& table) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Drops a trailing carriage return so files with CRLF endings compare equal to the
        // compiled texts.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        // A line is id, tab, text; the id is cut to 16 bits, and a later line with the same id
        // replaces the earlier one.
        table[static_cast<uint16_t>(std::stoi(line.substr(0, tab)))] = line.substr(tab + 1);
    }
}

std::map<uint16_t, std::string> SourceTable() {
    const std::filesystem::path data = std::filesystem::path(TLM_SOURCE_DIR) / "data";
    std::map<uint16_t, std::string> table;
    // strings.txt is read first and the strings folder after it, so an id repeated in a folder
    // file wins over strings.txt.
    ReadSource(data / "strings.txt", table);
    if (std::filesystem::is_directory(data / "strings"))
        for (const auto& entry : std::filesystem::directory_iterator(data / "strings"))
            if (entry.path().extension() == ".txt") ReadSource(entry.path(), table);
    return table;
}

TEST(StringTable, HoldsEveryTextOfTheSourceByteForByte) {
    std::map<uint16_t, std::string> source = SourceTable();
    ASSERT_FALSE(source.empty());
    for (const auto& [id, text] : source) {
        EXPECT_TRUE(platform::HasString(id)) << id;
        EXPECT_EQ(platform::LoadString(id), text) << id;
    }
    // The counter is uint32_t because a uint16_t counter would wrap after 0xFFFF and never end the
    // loop.
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        if (source.count(static_cast<uint16_t>(id))) continue;
        ASSERT_FALSE(platform::HasString(static_cast<uint16_t>(id))) << id;
        ASSERT_EQ(platform::LoadString(static_cast<uint16_t>(id)), "") << id;
    }
}

TEST(StringTable, QuotedTextsAreThere) {
    EXPECT_EQ(platform::LoadString(1350), "NIL pointer detected");
    EXPECT_EQ(platform::LoadString(1349), "Sorry! We cannot find the needed file \"%s\".");
    EXPECT_EQ(platform::LoadString(1346),
              "Caught an attempt to run an unknown script called \"%s\" (sender=\"%s\")");
}

}  // namespace
