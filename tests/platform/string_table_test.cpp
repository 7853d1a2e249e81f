// The compiled string table against its source, data/strings.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/string_table.h"

namespace {

std::map<uint16_t, std::string> SourceTable() {
    std::ifstream in(std::string(TLM_SOURCE_DIR) + "/data/strings.txt", std::ios::binary);
    std::map<uint16_t, std::string> table;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        table[static_cast<uint16_t>(std::stoi(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    return table;
}

TEST(StringTable, HoldsEveryTextOfTheSourceByteForByte) {
    std::map<uint16_t, std::string> source = SourceTable();
    ASSERT_FALSE(source.empty());
    for (const auto& [id, text] : source) {
        EXPECT_TRUE(platform::HasString(id)) << id;
        EXPECT_EQ(platform::LoadString(id), text) << id;
    }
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
