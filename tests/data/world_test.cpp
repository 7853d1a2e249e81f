// The starter world script: every picture it names is in game.xb7 at its size, and every hint
// it names has its text (the rooms, hot spots and frame sets the code looks up: world_check_test).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "game_data.h"
#include "media/image_node.h"
#include "media/xb7_library.h"
#include "platform/string_table.h"

namespace {

struct WorldScript {
    std::vector<std::string> RoomPictures;
    std::vector<std::string> ThingPictures;
    std::vector<int> Hints;
};

WorldScript ReadWorld() {
    WorldScript world;
    for (const auto& line : gamedata::DatLines(gamedata::GamePath("dat/init.dat"))) {
        std::istringstream words(line);
        std::string keyword, a, b;
        if (!(words >> keyword) || keyword[0] == '#') continue;
        if (keyword == "PIC" && words >> a) world.RoomPictures.push_back(a);
        if (keyword == "THING" && words >> a >> b && words >> a) world.ThingPictures.push_back(a);
        if (keyword == "HINT") {
            int n = 0;
            if (words >> n) world.Hints.push_back(n);
        }
    }
    return world;
}

TEST(DataWorld, PicturesExistAtTheirSizes) {
    const WorldScript world = ReadWorld();
    TXB7Library library;
    library.Open(gamedata::GamePath("game.xb7"));
    auto size = [&](const std::string& name) {
        uint16_t w = 0, h = 0;
        if (!library.ImageExists(name)) return std::make_pair(0, 0);
        TImageNode* node = library.GetImage(name);
        library.GetImageSize(node, w, h);
        library.ReleaseImage(node);
        return std::make_pair(int(w), int(h));
    };
    EXPECT_FALSE(world.RoomPictures.empty());
    for (const auto& pic : world.RoomPictures)
        EXPECT_EQ(size(pic), std::make_pair(512, 320)) << "room picture " << pic;
    for (const auto& pic : world.ThingPictures)
        EXPECT_GT(size(pic).first, 0) << "thing picture " << pic;
}

TEST(DataWorld, EveryHintNumberHasItsText) {
    for (int n : ReadWorld().Hints) {
        if (n == 0) continue;
        EXPECT_TRUE(platform::HasString(static_cast<uint16_t>(1450 + n))) << n;
    }
}

}  // namespace

namespace {

// The scrambled script holds every line of the source, whole: none cut at 254 characters and
// the last one not lost.
TEST(DataWorld, ScrambledScriptHoldsEverySourceLineWhole) {
    // The sources: data/init.txt, then the areas of data/world/ in name order.
    std::vector<std::string> parts = gamedata::SourceTextFiles("data/world");
    parts.insert(parts.begin(), gamedata::SourcePath("data/init.txt"));
    std::vector<std::string> source;
    for (const auto& part : parts) {
        for (const std::string& line : gamedata::TextLines(part)) {
            const auto first = line.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            source.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
        }
    }
    EXPECT_EQ(gamedata::DatLines(gamedata::GamePath("dat/init.dat")), source);
}

}  // namespace
