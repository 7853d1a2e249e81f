// A small castle world for the castle rooms' tests: the engine's headless world, an archive
// with plain stand-ins of the castle's pictures and a script of the castle's rooms.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/castle/castle_gates.h"
#include "content/castle/great_halls.h"
#include "content/castle/twelve_days.h"
#include "content/content_fixture.h"
#include "core/exceptions.h"
#include "media/hot_image.h"
#include "platform/tick_count.h"

namespace castletest {

using contenttest::FakeTicks;
using contenttest::NowMs;

// Colour indices of the stand-in pictures.
enum : uint8_t {
    // Fills the room picture; tests expect it wherever nothing else is drawn over the room.
    kRoomColour = 10,
    kBackColour = 60,
    kPortcullisColour = 61,
    kFrontColour = 62,
    // The birds sheet's transparent index, so the parts of a cell outside the bird let the
    // background show.
    kBirdKey = 182,
    // The default colour of every Sheet, and so also of the upper, half-lowered bridge.
    kSheetColour = 70,
    kDoorOpenColour = 71,
    // Fills the lower half of the bridge sheet, the bridge when it is down.
    kBridgeDownColour = 72,
};

// A one-colour picture of the given name and size, built by enginetest::Solid.
inline enginetest::TImageSpec Sheet(const std::string& Name, uint16_t W, uint16_t H,
                                    uint8_t Colour = kSheetColour) {
    return enginetest::Solid(Name, W, H, Colour);
}

// A script world with the castle room classes registered, a fake clock, and the castle pictures.
// Derived fixtures start the world themselves with StartWorld(CastleScript()).
class CastleTest : public contenttest::ScriptWorldTest {
  protected:
    void SetUp() override {
        // The classes are registered before any derived fixture calls StartWorld, so that the
        // script's castle rooms can be built.
        EngineTest::SetUp();
        RegisterCastleGatesClasses();
        RegisterGreatHallsClasses();
        RegisterTwelveDaysClasses();
        // The fake clock starts at 5000 ms. FakeTicks reports NowMs(), and tests move the clock by
        // writing to it.
        NowMs() = 5000;
        platform::SetTickCountSource(&FakeTicks);
    }
    void TearDown() override {
        // Takes the fake clock out again, so later tests do not read it.
        platform::SetTickCountSource(nullptr);
        EngineTest::TearDown();
    }

    std::vector<enginetest::TImageSpec> Images() override {
        std::vector<enginetest::TImageSpec> images = EngineTest::Images();
        images.push_back(Sheet("croom", 512, 320, kRoomColour));
        // Outer gate: back, portcullis and front side by side, each 197 wide.
        enginetest::TImageSpec out = Sheet("outgtgfx", 591, 283, kBackColour);
        // Columns 0..196 stay back, 197..393 become portcullis and 394..590 become front; for
        // example, x = 400 is front.
        for (int y = 0; y < 283; ++y)
            for (int x = 197; x < 591; ++x)
                out.Pixels[size_t(y) * 591 + x] = x < 394 ? kPortcullisColour : kFrontColour;
        // The front is an arch: its middle is see-through.
        for (int y = 40; y < 283; ++y)
            for (int x = 394 + 40; x < 591 - 40; ++x) out.Pixels[size_t(y) * 591 + x] = 0;
        // Index 0 is the arch's opening here and the gaps between the bars below, so both are
        // drawn see-through.
        out.TransparentIndex = 0;
        out.Transparent = true;
        images.push_back(out);
        // Inner gate: the back, then the portcullis' bars (every twentieth column, 4 wide).
        enginetest::TImageSpec in = Sheet("ingtgfx", 436, 276, kBackColour);
        for (int y = 0; y < 276; ++y)
            for (int x = 218; x < 436; ++x)
                in.Pixels[size_t(y) * 436 + x] = (x - 218) % 20 < 4 ? kPortcullisColour : 0;
        in.TransparentIndex = 0;
        in.Transparent = true;
        images.push_back(in);
        // Six cells 48 wide in two rows 40 high. A bird takes columns 14..33 of its cell; the top
        // row is pose 0 in colour 90 + cell, and rows 50..69 are pose 1 in colour 100 + cell. For
        // example, x = 62 lies in cell 1 at offset 14, so it is colour 91.
        enginetest::TImageSpec birds = Sheet("birds", 288, 80, kBirdKey);
        for (int y = 10; y < 30; ++y)  // a small bird in the middle of every cell, colour 90 + i
            for (int x = 0; x < 288; ++x)
                if (x % 48 >= 14 && x % 48 < 34) {
                    birds.Pixels[size_t(y) * 288 + x] = uint8_t(90 + x / 48);
                    birds.Pixels[size_t(y + 40) * 288 + x] = uint8_t(100 + x / 48);
                }
        birds.TransparentIndex = kBirdKey;
        birds.Transparent = true;
        images.push_back(birds);
        // Nine wide, with three frames of 64 rows, matching the script's FRAMESET lines for the
        // levers.
        images.push_back(Sheet("lever", 9, 192, 80));
        // The bridge half lowered above, down below.
        enginetest::TImageSpec bridge = Sheet("brdg_gfx", 365, 534);
        // From row 267, half of the 534 rows, the sheet shows the bridge down.
        std::fill(bridge.Pixels.begin() + 267 * 365, bridge.Pixels.end(), kBridgeDownColour);
        images.push_back(bridge);
        images.push_back(Sheet("cdooropn", 20, 20, kDoorOpenColour));
        images.push_back(Sheet("gh1_gfx", 250, 471));
        images.push_back(Sheet("gh2_gfx", 161, 564));
        images.push_back(Sheet("musi_gfx", 208, 328));
        images.push_back(Sheet("letters", 40, 320, 75));
        images.push_back(Sheet("crank", 20, 40, 76));
        images.push_back(Sheet("desk", 40, 80, 77));
        // Every twelve-days sheet shares one size and colour.
        for (const char* name : {"12dsdfrm", "12dsqfrm", "12dsdpic", "12dsqpic", "12dsides",
                                 "12dends", "12feet", "12exit1", "12exit2"})
            images.push_back(Sheet(name, 404, 462));
        return images;
    }

    // The room script the castle tests run: each room's keyword line, then its picture, boxes,
    // frame sets and hints.
    static std::vector<std::string> CastleScript() {
        std::vector<std::string> lines = {
            "BEGIN outer",
            "TESTROOM outside Outside",
            "PIC hall",
            "OUTGATEROOM outer The Outer Gate",
            "PIC croom",
            "GOBOX GATE 150 40 120 240 inner GO",
            "RETURNBOX BACK 0 300 512 20",
        };
        // The outer gate's six levers at y 200 and x = 330 + 25i: lever 1 at 355, lever 6 at 480.
        for (int i = 1; i <= 6; ++i)
            lines.push_back("FRAMESET L" + std::to_string(i) + " lever 64 3 " +
                            std::to_string(330 + 25 * i) + " 200 0");
        lines.insert(lines.end(),
                     {"INGATEROOM inner The Inner Gate", "PIC croom",
                      "GOBOX GATE 200 40 180 230 drawbridge GO", "RETURNBOX BACK 0 300 512 20"});
        // The inner gate's levers at y 100, x 45 to 170.
        for (int i = 1; i <= 6; ++i)
            lines.push_back("FRAMESET L" + std::to_string(i) + " lever 64 3 " +
                            std::to_string(20 + 25 * i) + " 100 0");
        lines.insert(lines.end(),
                     {"BRIDGEROOM drawbridge The Drawbridge", "PIC croom",
                      "ROOMSCRIPTBOX BRIDGE 250 30 120 230 BRIDGE GO",
                      "RETURNBOX BACK 0 300 512 20", "GREATHALL1ROOM great_hall1 Great Hall",
                      "PIC croom", "ROOMSCRIPTBOX SWITCH 20 100 20 30 SWITCH ACTION",
                      "ROOMSCRIPTBOX DOOR 101 12 125 223 DOOR EXAMINE",
                      "GOBOX HALL2 450 100 60 100 great_hall2 RIGHT",
                      "GREATHALL2ROOM great_hall2 Great Hall", "PIC croom",
                      "ROOMSCRIPTBOX SWITCH 20 100 20 30 SWITCH ACTION",
                      "ROOMSCRIPTBOX DOOR 336 24 79 276 DOOR EXAMINE",
                      "RETURNBOX BACK 0 300 512 20", "YULEROOM yuletree The Yule Tree", "PIC croom",
                      "HINT 7", "RETURNBOX BACK 0 300 512 20"});
        // Four LOCK boxes at x 150, 240, 330 and 420, each with a letters frame set of eight
        // 40-row frames. Their starting frames are 5, 6, 7 and 0; the tree tests read these as
        // ELFY.
        for (int i = 1; i <= 4; ++i) {
            const std::string n = std::to_string(i);
            const std::string x = std::to_string(60 + 90 * i);
            lines.push_back("ROOMSCRIPTBOX " + n + " " + x + " 100 40 40 LOCK ACTION");
            lines.push_back("FRAMESET " + n + " letters 40 8 " + x + " 100 " +
                            std::to_string(i == 4 ? 0 : i + 4));
        }
        lines.insert(lines.end(), {"MUSICROOM music The Music Room",
                                   "PIC croom",
                                   "HINT -5",
                                   "ROOMSCRIPTBOX CRANK 260 150 20 40 CRANK ACTION",
                                   "ROOMSCRIPTBOX BUTTON 160 230 20 20 BUTTON ACTION",
                                   "ROOMSCRIPTBOX DOOR 400 40 80 220 DOOR GO",
                                   "ROOMSCRIPTBOX DESK 20 150 100 100 DESK ACTION",
                                   "ROOMSCRIPTBOX HALL 0 300 512 20 HALL DOWN",
                                   "FRAMESET CRANK crank 20 2 260 150",
                                   "FRAMESET DESK desk 40 2 20 150",
                                   "TESTROOM jigsaw The Jigsaw",
                                   "PIC hall",
                                   "RETURNBOX BACK 0 300 512 20",
                                   "DAYSROOM 12days The Twelve Days",
                                   "PIC croom",
                                   "ROOMSCRIPTBOX AHEAD 180 60 150 200 GO UP",
                                   "ROOMSCRIPTBOX T90L 0 0 60 300 GO LEFT",
                                   "ROOMSCRIPTBOX T180L 0 0 60 300 GO TURN",
                                   "ROOMSCRIPTBOX T90R 452 0 60 300 GO RIGHT",
                                   "ROOMSCRIPTBOX T180R 452 0 60 300 GO TURNCW",
                                   "ROOMSCRIPTBOX EXIT 202 101 108 154 GO GO",
                                   "TESTROOM garden The Garden",
                                   "PIC hall"});
        return lines;
    }

    // Null when the room is missing or of another class; callers assert on it. Tests pass the
    // upper-case form of the script's names, which is what RoomID reports.
    template <class T>
    T* CastleRoom(const std::string& ID) {
        return dynamic_cast<T*>(world->FindRoom(ID));
    }
};

}  // namespace castletest
