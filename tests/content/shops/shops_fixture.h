// A world without a window or pictures for the rooms of the shops and the library: the rooms'
// rules run on their state, the pack keeps things and money.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content_classes.h"
#include "content/content_fixture.h"
#include "core/util.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/world.h"
#include "media/xb7_archive_writer.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/memory_stream.h"

namespace shopstest {

class ShopsTest : public contenttest::ContentWorldTest {
  protected:
    void BeforeWorld() override {
        RegisterContentClasses();
        OpenLibrary();
    }
    void TearDown() override {
        ContentWorldTest::TearDown();
        library.Close();
        ImageLibrary = nullptr;
        std::filesystem::remove_all(dir);
    }

    // The rooms' sprite sheets as plain pictures, in an archive of their own.
    void OpenLibrary() {
        static std::atomic<int> n{0};
        dir = (std::filesystem::temp_directory_path() /
               ("tlm_shops_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
                  .string();
        std::filesystem::create_directories(dir);
        TXB7ArchiveWriter writer;
        std::array<uint8_t, 1024> palette{};
        writer.SetPaletteData(palette);
        // Sheets in plain colours; the study's lit panes (80 rows down) in a colour of their own.
        const struct {
            const char* Name;
            uint16_t Width, Height;
            uint8_t Color;
        } sheets[] = {{"stdy_gfx", 132, 152, kDarkPane}, {"cab_gfx", 56, 56, 40},
                      {"sixbooks", 175, 48, 40},         {"boxkey", 56, 24, kKey},
                      {"shelf_l", 215, 320, kShelfLeft}, {"shelf_r", 215, 320, kShelfRight},
                      {"room", 512, 320, kRoom}};
        for (const auto& sheet : sheets) {
            std::vector<uint8_t> pixels(size_t(sheet.Width) * sheet.Height, sheet.Color);
            if (std::string(sheet.Name) == "stdy_gfx")
                std::fill(pixels.begin() + 80 * sheet.Width, pixels.end(), kLitPane);
            writer.AddImage(sheet.Name, sheet.Width, sheet.Height, pixels.data(), sheet.Width, 0,
                            false);
        }
        writer.SaveToFile(dir + "/game.xb7");
        library.Open(dir + "/game.xb7");
        ImageLibrary = &library;
    }

    // The world's "WORK" picture, so that rooms draw into it.
    TXB7ImageData* MakeWork() {
        world->WorkNode = library.NewImage("WORK", 512, 320);
        world->WorkData = library.GetImageData(world->WorkNode);
        return world->WorkData;
    }
    uint8_t WorkPixel(int X, int Y) const { return world->WorkData->GetPixel(TPoint{X, Y}); }

    static constexpr uint8_t kRoom = 10;
    static constexpr uint8_t kDarkPane = 41;
    static constexpr uint8_t kLitPane = 42;
    static constexpr uint8_t kKey = 43;
    static constexpr uint8_t kShelfLeft = 44;
    static constexpr uint8_t kShelfRight = 45;

    // Adds a room to the world (which owns it) and returns it.
    template <class T>
    T* AddRoom(const std::string& ID) {
        auto* room = new T(ID);
        world->AddRoom(room);
        return room;
    }
    static THitBox* AddBox(TRoom* Room, const std::string& ID, const TRect& Rect = {0, 0, 10, 10},
                           const std::string& Script = "") {
        auto* box = new TRoomScriptBox(ID, Rect);
        box->SetScriptName(Script.empty() ? ID : Script);
        Room->HitBoxes.Add(box);
        return box;
    }
    static TFrameSet* AddFrames(TRoom* Room, const std::string& ID, uint16_t Frame = 0) {
        auto* frames = new TFrameSet(ID, nullptr, "none", 10, 3, TPoint{0, 0});
        frames->CurrentFrame = Frame;
        Room->AddFrameSet(frames);
        return frames;
    }
    int16_t Money() const { return world->Pack->Ducats; }
    void SetMoney(int16_t N) { world->Pack->SetDucats(N); }
    bool Carries(const std::string& ID) const { return world->PackHas(ID); }
    // A carried thing as the pack holds it.
    template <class T>
    T* Carried(const std::string& ID) const {
        return dynamic_cast<T*>(world->Pack->Find(ID));
    }
    // SaveState of From read back by LoadState of To.
    static void CopyState(TRoom& From, TRoom& To) {
        platform::MemoryStream s;
        From.SaveState(s);
        s.Seek(0, platform::SeekOrigin::Begin);
        To.LoadState(s);
        EXPECT_EQ(s.Position(), s.Size());
    }

    std::string dir;
    TXB7Library library;
};

}  // namespace shopstest
