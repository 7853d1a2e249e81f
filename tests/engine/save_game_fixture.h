// A world with a load/save room, run in its own folder so the slot files stay in the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file_size_limit.h"
#include "engine/disk_ops_room.h"
#include "engine/save_game.h"
#include "engine_fixture.h"
#include "platform/files.h"
#include "platform/memory_stream.h"

namespace enginetest {

class SaveGameTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterDiskOpsRoom();
        oldDir = platform::CurrentDir();
        platform::SetCurrentDir(dir);
    }
    void TearDown() override {
        platform::SetCurrentDir(oldDir);
        EngineTest::TearDown();
    }
    std::vector<TImageSpec> Images() override {
        std::vector<TImageSpec> images = EngineTest::Images();
        // The sheet: the pressed cells (left column) 60, the raised ones 70, pictures 80.
        TImageSpec sheet = Solid("ldsv_gfx", 264, 314, 80);
        for (int y = 48; y < 187; ++y)
            for (int x = 0; x < 212; ++x) sheet.Pixels[size_t(y) * 264 + x] = x < 106 ? 60 : 70;
        images.push_back(sheet);
        return images;
    }

    static std::vector<std::string> Script() {
        std::vector<std::string> lines = ThreeRooms();
        lines.insert(lines.begin() + 4, "FRAMESET door door 10 2 300 200");
        lines.insert(lines.begin() + 4, "THING PROP lamp prop 40 40 8 8");
        for (const char* line :
             {"DISKOPSROOM DISK Load and Save", "CONTROLBOX 1 20 42 106 68 BUTTON",
              "CONTROLBOX 2 142 42 106 68 BUTTON", "CONTROLBOX 3 264 42 106 68 BUTTON",
              "CONTROLBOX 4 386 42 106 68 BUTTON", "CONTROLBOX 5 20 124 106 68 BUTTON",
              "CONTROLBOX 6 142 124 106 68 BUTTON", "CONTROLBOX 7 264 124 106 68 BUTTON",
              "CONTROLBOX 8 386 124 106 68 BUTTON", "CONTROLBOX S 20 236 106 68 BUTTON",
              "CONTROLBOX M 142 236 106 68 BUTTON", "CONTROLBOX F 264 236 106 68 BUTTON",
              "CONTROLBOX X 386 211 106 43 BUTTON", "CONTROLBOX R 386 261 106 43 BUTTON",
              "CONTROLBOX C 386 8 106 28 BUTTON"})
            lines.push_back(line);
        // Where the tests' trains go.
        lines.push_back("ROOM north");
        lines.push_back("ROOM south");
        return lines;
    }

    TDiskOpsRoom* Disk() { return dynamic_cast<TDiskOpsRoom*>(world->FindRoom("DISK")); }

    // Everything a saved game holds, as the writer writes it (header left out).
    std::vector<uint8_t> GameState() {
        platform::MemoryStream stream;
        world->SaveGame(stream);
        std::vector<uint8_t> bytes = stream.Bytes();
        platform::MemoryStream header;
        WriteSaveHeader(world->FindRoom("DISK"), header);
        bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(header.Bytes().size()));
        return bytes;
    }

    // The files in the folder whose names begin with Name's, other than Name itself: what a
    // save left beside the slot's file.
    static std::vector<std::string> FilesBeside(const std::string& Name) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            const std::string file = entry.path().filename().string();
            if (file != Name && file.rfind(Name, 0) == 0) names.push_back(file);
        }
        return names;
    }

    static std::vector<uint8_t> ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::string oldDir;
};

}  // namespace enginetest
