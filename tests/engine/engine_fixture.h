// A small world for engine tests: a headless window, an archive of plain pictures, a test room
// class and helpers to build a world from script lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/id_list.h"
#include "engine/disk_ops_room.h"
#include "engine/engine_classes.h"
#include "engine/image_access.h"
#include "engine/room.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_script.h"
#include "media/xb7_archive_writer.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/form.h"
#include "platform/headless/headless_backend.h"
#include "platform/paint_box.h"
#include "platform/panel.h"

namespace enginetest {

// Everything the test rooms were told, in order.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A room that logs its hooks and scripts and handles the scripts named in Handled.
class TTestRoom : public TRoom {
  public:
    explicit TTestRoom(std::string_view ID) : TRoom(ID) {}
    void RunScript(const std::string& Script, const std::string& Sender) override {
        Log().push_back(ID + " script " + Script + "/" + Sender);
        if (OnScript && OnScript(Script, Sender)) return;
        if (Script == "T" || Script == "ANIM" || Script == "BALLTOSS" || Sender == "TICK") return;
        TRoom::RunScript(Script, Sender);
    }
    bool ControlEvent(THitBox* Box, uint8_t Event) override {
        Log().push_back(ID + " control " + Box->ID + " " + std::to_string(Event));
        return ControlResult;
    }
    void Enter(const std::string& From) override {
        const bool fromUtility = World && World->HasFlag(wfFromUtilityRoom);
        Log().push_back(ID + " enter " + From + (fromUtility ? " (from utility)" : ""));
        TRoom::Enter(From);
    }
    void Leave(const std::string& To) override {
        Log().push_back(ID + " leave " + To);
        TRoom::Leave(To);
    }
    void Customize(int16_t Step, const std::string& Text) override {
        if (Step == 1) {
            Log().push_back(ID + " custom " + Text);
            return;
        }
        TRoom::Customize(Step, Text);
    }
    std::function<bool(const std::string&, const std::string&)> OnScript;
    bool ControlResult = true;
};

// The load/save room as the rooms see it (where a game may be loaded, left for a visit that pauses
// nothing), without its pictures and slots: room type QUIETDISK.
class TQuietDiskRoom : public TDiskOpsRoom {
  public:
    using TDiskOpsRoom::TDiskOpsRoom;
    void Enter(const std::string& From) override { TRoom::Enter(From); }
    void Display(TXB7ImageData*) override {}
};

struct TImageSpec {
    std::string Name;
    uint16_t Width, Height;
    std::vector<uint8_t> Pixels;
    uint8_t TransparentIndex = 0;
    bool Transparent = false;
};

inline TImageSpec Solid(const std::string& name, uint16_t w, uint16_t h, uint8_t color) {
    return TImageSpec{name, w, h, std::vector<uint8_t>(size_t(w) * h, color)};
}

inline std::string TempDir() {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("tlm_engine_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log().clear();
        backend = &platform::headless::Install();
        RegisterEngineClasses();
        RegisterRoomType("TEST",
                         [](const std::string& ID) { return std::make_unique<TTestRoom>(ID); });
        RegisterRoomType("QUIETDISK", [](const std::string& ID) {
            return std::make_unique<TQuietDiskRoom>(ID);
        });
        dir = TempDir();
        WriteArchive();
        library.Open(dir + "game.xb7");
        ImageLibrary = &library;
        form = std::make_unique<platform::Form>();
        form->SetClientSize(640, 480);
        panel = std::make_unique<platform::Panel>(form.get());
        panel->SetBevelWidth(2);
        panel->SetBorderWidth(4);
        form->Show();
    }
    void TearDown() override {
        world.reset();
        panel.reset();
        form.reset();
        library.Close();
        ImageLibrary = nullptr;
        std::filesystem::remove_all(dir);
    }

    // The pictures of the test archive; tests may add their own before SetUp's end.
    virtual std::vector<TImageSpec> Images() {
        std::vector<TImageSpec> images = {Solid("hall", 512, 320, 10),
                                          Solid("kitchen", 512, 320, 20),
                                          Solid("cellar", 512, 320, 25)};
        TImageSpec door = Solid("door", 10, 20, 30);  // frame 0 rows 0-9: 30, frame 1: 31
        for (size_t i = 100; i < 200; ++i) door.Pixels[i] = 31;
        images.push_back(door);
        TImageSpec arrow = Solid("arrow", 4, 2, 50);  // columns 0-1: 50, columns 2-3: 51
        for (int y = 0; y < 2; ++y) arrow.Pixels[y * 4 + 2] = arrow.Pixels[y * 4 + 3] = 51;
        images.push_back(arrow);
        TImageSpec prop = Solid("prop", 8, 8, 40);  // transparent 0 in its top-left pixel
        prop.Pixels[0] = 0;
        prop.Transparent = true;
        images.push_back(prop);
        return images;
    }

    void WriteArchive() {
        TXB7ArchiveWriter writer;
        std::array<uint8_t, 1024> palette{};
        for (int i = 0; i < 256; ++i) palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = i;
        writer.SetPaletteData(palette);
        for (const TImageSpec& image : Images())
            writer.AddImage(image.Name, image.Width, image.Height, image.Pixels.data(), image.Width,
                            image.TransparentIndex, image.Transparent);
        writer.SaveToFile(dir + "game.xb7");
    }

    // A world made from the script lines (written as init.txt), initialised, not started. A
    // world needs the room the disk button goes to: one showing the hall's picture is added
    // after the lines unless they declare it.
    TWorld& MakeWorld(std::vector<std::string> lines) {
        bool hasDisk = false;
        for (const std::string& line : lines) {
            std::istringstream words(UpperCaseAscii(line));
            std::string keyword, id;
            words >> keyword >> id;
            hasDisk = hasDisk || (keyword.ends_with("ROOM") && id == "DISK");
        }
        if (!hasDisk) lines.insert(lines.end(), {"ROOM DISK", "PIC hall"});
        return MakeWorldAsWritten(lines);
    }
    // The same with the lines as they are.
    TWorld& MakeWorldAsWritten(const std::vector<std::string>& lines) {
        // The scrambled copy of an earlier world made in the same test could count as newer
        // than these lines when both are written within one tick of the file clock.
        std::filesystem::remove(dir + "init.dat");
        std::ofstream out(dir + "init.txt", std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
        out.close();
        DataDir = dir;
        world.reset();
        world = std::make_unique<TWorld>(panel.get());
        world->OnlySomeRooms = onlySomeRooms;
        world->Initialize();
        return *world;
    }
    TWorld& StartWorld(const std::vector<std::string>& lines) {
        MakeWorld(lines).Start();
        return *world;
    }

    TTestRoom* Room(const std::string& id) { return dynamic_cast<TTestRoom*>(world->FindRoom(id)); }
    void Click(int x, int y) {
        backend->MouseDownOn(*world->View, x, y);
        backend->MouseUpOn(*world->View, x, y);
    }
    uint8_t WorkPixel(int x, int y) { return world->WorkData->GetPixel(TPoint{x, y}); }
    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& m : backend->Messages()) texts.push_back(m.Request.Text);
        return texts;
    }
    std::string RoomID() { return world->CurrentRoom ? world->CurrentRoom->ID : "(none)"; }

    platform::headless::HeadlessBackend* backend = nullptr;
    // The worlds made hold only some of the story's rooms and are not checked whole.
    bool onlySomeRooms = false;
    std::string dir;
    TXB7Library library;
    std::unique_ptr<platform::Form> form;
    std::unique_ptr<platform::Panel> panel;
    std::unique_ptr<TWorld> world;
};

// The standard three-room world: HALL (a go box to KITCHEN), KITCHEN (a return box), CELLAR.
inline std::vector<std::string> ThreeRooms() {
    return {"BEGIN hall",
            "TESTROOM hall The Hall",
            "PIC hall",
            "GOBOX tokitchen 100 100 50 50 kitchen",
            "TESTROOM kitchen The Kitchen",
            "PIC kitchen",
            "RETURNBOX back 0 0 20 20",
            "TESTROOM cellar The Cellar",
            "PIC cellar"};
}

}  // namespace enginetest
