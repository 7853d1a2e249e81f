// Which sounds and songs the rooms' main actions play, area by area, as the wave and MIDI
// devices are asked for them.
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/music.h"
#include "engine/sound_list.h"
#include "seam_fixture.h"

namespace seams {
namespace {

struct SoundCase {
    SoundCase(const char* Name, std::string Room, std::string From, std::vector<std::string> Clicks,
              int Ticks, std::vector<int> Codes, std::vector<int> Songs, bool FromEntry = false,
              std::function<void()> Prepare = nullptr, std::function<void()> Start = nullptr)
        : Name(Name),
          Room(std::move(Room)),
          From(std::move(From)),
          Clicks(std::move(Clicks)),
          Ticks(Ticks),
          Codes(std::move(Codes)),
          Songs(std::move(Songs)),
          FromEntry(FromEntry),
          Prepare(std::move(Prepare)),
          Start(std::move(Start)) {}

    const char* Name;
    std::string Room;
    std::string From;                 // the room the player comes from
    std::vector<std::string> Clicks;  // hot spots clicked in turn, one tick apart
    int Ticks;                        // how long the room is listened to after the clicks
    std::vector<int> Codes;           // the sound codes heard, in order
    std::vector<int> Songs;           // the songs started, in order
    bool FromEntry;                   // listening begins before the room is entered
    std::function<void()> Prepare;    // the story state the action needs
    std::function<void()> Start;      // what starts it beyond the clicks
};

void PrintTo(const SoundCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

void Light() {
    World->SetLight(true);
}
void Ducats() {
    World->Pack->SetDucats(5);
}

std::vector<SoundCase> CoversSounds() {
    return {{"TitleTune", "TITLE", "STORY", {}, 2, {}, {0}, true}};
}

std::vector<SoundCase> HomeSounds() {
    return {
        {"FallingAsleep",
         "LIVINGROOM",
         "LIVINGROOM2",
         {"ARMCHAIR", "ARMCHAIR"},
         40,
         {15},
         {1},
         true},
        {"CaveKey", "CAVE", "HOMEOUT", {"MAT", "KEY"}, 2, {13}, {}, false, Light},
        {"CellarLamp", "CELLAR", "CELLAR_ENTRANCE", {"LAMP"}, 2, {13}, {}},
        {"BottomButtonTunes",
         "BOTTOM",
         "CAVE",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3", "LOCKBTN4"},
         10,
         {18},
         {4, 5, 6, 7, 8}},
        {"BottomDoorOpens",
         "BOTTOM",
         "CAVE",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3", "LOCKBTN4", "", "", "", "", "", "DOOR"},
         2,
         {18, 17},
         {4, 5, 6, 7, 8}},
        {"CellarEntranceButtonTunes",
         "CELLAR_ENTRANCE",
         "LIVINGROOM2",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3", "LOCKBTN4"},
         10,
         {18},
         {9, 10, 11, 12, 13}},
    };
}

std::vector<SoundCase> UndergroundSounds() {
    return {
        {"CarArrives", "CAVE_LOBBY", "CAVE", {"BUTTON"}, 40, {19}, {}},
        {"CarSelector", "ELEVATOR", "MACHINE_LOBBY", {"SELECTOR"}, 2, {20}, {}},
        {"DevicePowerSwitch", "TDIL1", "MACHINE_LOBBY", {"T01"}, 2, {23}, {}},
        {"DeviceSlider", "TDIL1", "MACHINE_LOBBY", {"T01", "T02"}, 2, {23, 28}, {}},
        {"RailPassTaken", "T66", "T76", {"RAILPASS"}, 2, {13}, {}, false, Light},
        {"SackFound",
         "DEN53",
         "T48",
         {"MOVE", "MOVE", "MOVE", "MOVE", "MOVE", "MOVE"},
         2,
         {13},
         {},
         false,
         Light},
    };
}

std::vector<SoundCase> TownSounds() {
    return {
        {"BellRungInTheStreet",
         "MAINSTREET",
         "MUSEUM",
         {},
         2,
         {54},
         {},
         false,
         nullptr,
         [] { World->CurrentRoom->RunScript("RING_BELL", ""); }},
        {"PadlockFiled",
         "CHEST",
         "MUSEUM",
         {},
         8,
         {38, 39},
         {},
         false,
         nullptr,
         [] {
             World->SetFlag(wfFileMode);
             World->UseFileOn(World->CurrentRoom->FindHitBox("PADLOCK"));
         }},
    };
}

std::vector<SoundCase> ShopsSounds() {
    return {
        {"PostOfficeBell", "POSTOFFICE", "MAINSTREET", {"BELL"}, 2, {58}, {}},
        {"StudyBoxLocked", "STUDY", "HOUSE", {"BOX"}, 2, {12}, {}},
        {"CurioTooDear", "CURIO", "MAINSTREET", {"ACASE", "BUY"}, 2, {41}, {}},
    };
}

std::vector<SoundCase> ForestSounds() {
    return {
        {"TelescopeCoin", "LOOKOUT", "FOREST", {"COINBOX"}, 2, {14}, {}, false, Ducats},
        {"TelescopeTurns",
         "LOOKOUT",
         "FOREST",
         {"COINBOX", "SCOPE", "RIGHT"},
         2,
         {14, 59, 61},
         {},
         false,
         Ducats},
    };
}

std::vector<SoundCase> CastleSounds() {
    return {
        {"GateLever", "CASTLEGATE", "F35", {"L1"}, 2, {46}, {}},
        {"HallSwitchWithoutFuse", "GREAT_HALL1", "DRAWBRIDGE", {"SWITCH"}, 2, {49}, {}},
        {"YuleLight", "YULETREE", "GREAT_HALL2", {"1"}, 2, {52}, {}},
        {"Gramophone", "MUSIC", "GREAT_HALL1", {"CRANK", "BUTTON"}, 20, {53, 17}, {2}},
        {"TwelveDaysExit", "12DAYS", "MUSIC", {"T180L"}, 2, {17}, {}},
    };
}

std::vector<SoundCase> FairSounds() {
    return {
        {"VendorRingsHisBell", "FAIR", "FAIR_STATION", {}, 140, {54}, {}, true},
    };
}

std::vector<SoundCase> JourneySounds() {
    return {
        {"TakeOff", "TAKEOFF0", "RUNWAY", {}, 8, {54}, {3}, true},
    };
}

std::vector<SoundCase> RailwaySounds() {
    return {
        {"TrainRuns",
         "TRAIN",
         "FOREST_PFM",
         {},
         2,
         {35},
         {},
         true,
         [] {
             World->TrainDestination = "FAIR_PFM";
             World->TrainDirection = 1;
         }},
    };
}

class RoomSounds : public SeamWorldTest, public ::testing::WithParamInterface<SoundCase> {
  protected:
    // N ticks, in each of which the sound that plays comes to its end.
    void Listen(int N) {
        for (int i = 0; i < N; ++i) {
            Ticks(1);
            NoteSounds();
            if (wave.EndPlaying()) wave.DeliverDone();
        }
    }
};

TEST_P(RoomSounds, PlayWhatTheRoomAsksFor) {
    const SoundCase& c = GetParam();
    if (c.Prepare) c.Prepare();
    World->GoRoom(c.From);
    Ticks(1);
    StopMusic();
    if (c.FromEntry) ForgetSounds();
    World->GoRoom(c.Room);
    ASSERT_EQ(RoomID(), c.Room);
    Listen(1);
    if (!c.FromEntry) ForgetSounds();
    for (const std::string& box : c.Clicks) {
        if (!box.empty()) ClickBox(box);
        NoteSounds();
        Listen(1);
    }
    if (c.Start) c.Start();
    NoteSounds();
    Listen(c.Ticks);
    std::vector<int> slots;
    for (int code : c.Codes) slots.push_back(MapSound(code));
    EXPECT_EQ(SlotsPlayed(), slots);
    EXPECT_EQ(SongsPlayed(), c.Songs);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

auto CaseName = [](const auto& info) { return std::string(info.param.Name); };
INSTANTIATE_TEST_SUITE_P(Covers, RoomSounds, ::testing::ValuesIn(CoversSounds()), CaseName);
INSTANTIATE_TEST_SUITE_P(Home, RoomSounds, ::testing::ValuesIn(HomeSounds()), CaseName);
INSTANTIATE_TEST_SUITE_P(Underground, RoomSounds, ::testing::ValuesIn(UndergroundSounds()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Town, RoomSounds, ::testing::ValuesIn(TownSounds()), CaseName);
INSTANTIATE_TEST_SUITE_P(Shops, RoomSounds, ::testing::ValuesIn(ShopsSounds()), CaseName);
INSTANTIATE_TEST_SUITE_P(QuizForest, RoomSounds, ::testing::ValuesIn(ForestSounds()), CaseName);
INSTANTIATE_TEST_SUITE_P(Castle, RoomSounds, ::testing::ValuesIn(CastleSounds()), CaseName);
INSTANTIATE_TEST_SUITE_P(GardenFair, RoomSounds, ::testing::ValuesIn(FairSounds()), CaseName);
INSTANTIATE_TEST_SUITE_P(Journey, RoomSounds, ::testing::ValuesIn(JourneySounds()), CaseName);
INSTANTIATE_TEST_SUITE_P(Railway, RoomSounds, ::testing::ValuesIn(RailwaySounds()), CaseName);

}  // namespace
}  // namespace seams
