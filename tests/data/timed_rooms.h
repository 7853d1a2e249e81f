// The timed sequences of the shipped world: every room that runs timers, frame-set animations or
// a step machine, with the way the player starts each of its sequences.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/pack.h"
#include "engine/room.h"
#include "engine/world.h"
#include "platform/random.h"
#include "story_state.h"

namespace seams {

struct TimedSequence {
    TimedSequence(const char* Name, std::string Room, std::string From,
                  std::vector<std::string> Clicks = {}, int Ticks = 300, bool Endless = false,
                  std::function<void()> Prepare = nullptr, std::function<void()> Start = nullptr,
                  bool LeavingEndsIt = false, bool Random = false, bool Overlaps = false)
        : Name(Name),
          Room(std::move(Room)),
          From(std::move(From)),
          Clicks(std::move(Clicks)),
          Ticks(Ticks),
          Endless(Endless),
          Prepare(std::move(Prepare)),
          Start(std::move(Start)),
          LeavingEndsIt(LeavingEndsIt),
          Random(Random),
          Overlaps(Overlaps) {}

    const char* Name;                 // names the test case
    std::string Room;                 // the room that runs it
    std::string From;                 // the room the player comes from
    std::vector<std::string> Clicks;  // hot spots clicked in turn, one tick apart, after entering
    int Ticks;                        // how long the sequence is watched after the clicks
    bool Endless;                     // it never comes to rest (an idle animation runs on)
    std::function<void()> Prepare;    // the story state it needs, set before the room is entered
    std::function<void()> Start;      // what starts it beyond the clicks
    bool LeavingEndsIt;               // the room ends the sequence when the player leaves
    bool Random;  // the picture or the hot spots follow chance (the sky's stars, the fish)
    // A frame that steps covers part of a frame set drawn after it until the next full redraw
    // (the device's right ball and the bar's end).
    bool Overlaps;
    // The saved game does not hold how far it has come: a load in the middle puts the room back
    // where its start left it, so its visits save without loading (the drawbridge's bugle, the
    // gramophone's tune).
    bool LoadRestartsIt = false;
};

// The story state a sequence's room is entered in: the rail pass found, as play comes to the
// rooms beyond the turnstiles, and what the sequence itself needs.
inline void PrepareStory(const TimedSequence& Sequence) {
    gamedata::FoundTheRailPass();
    if (Sequence.Prepare) Sequence.Prepare();
}

inline TimedSequence LoadRestartsIt(TimedSequence Sequence) {
    Sequence.LoadRestartsIt = true;
    return Sequence;
}

inline void PrintTo(const TimedSequence& Sequence, std::ostream* Out) {
    *Out << Sequence.Name;
}

// Seeds chance from a room's saved state: a room that follows chance takes the same way from the
// same state.
inline void SeedFromState(const std::vector<uint8_t>& State) {
    uint32_t hash = 2166136261u;
    for (uint8_t b : State) hash = (hash ^ b) * 16777619u;
    platform::SetRandSeed(hash);
}

inline void GiveDucats(int16_t N) {
    World->Pack->SetDucats(N);
}

// The table. A room of the world that runs timers or has frame sets must be in it.
inline std::vector<TimedSequence> TimedSequences() {
    std::vector<TimedSequence> t;
    auto add = [&t](TimedSequence s) { t.push_back(std::move(s)); };
    add({"TitlePage", "TITLE", "STORY", {}, 300, true});
    add({"LivingRoomFire", "LIVINGROOM", "LIVINGROOM2", {}, 200, true});
    add({"Portrait", "PORTRAIT", "LIVINGROOM2"});
    add({"BottomButtonRun",
         "BOTTOM",
         "CAVE",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3", "LOCKBTN4", "DOOR"}});
    add({"CellarEntranceButtonRun",
         "CELLAR_ENTRANCE",
         "LIVINGROOM2",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3", "LOCKBTN4", "DOOR"}});
    add({"CellarLamp", "CELLAR", "CELLAR_ENTRANCE", {"LAMP"}});
    add({"CaveLobbyCallsTheCar", "CAVE_LOBBY", "CAVE", {"BUTTON"}});
    add({"CellarLobbyCallsTheCar", "CELLAR_LOBBY", "CELLAR", {"BUTTON"}});
    add({"MachineLobby", "MACHINE_LOBBY", "TDIL1"});
    add({"ElevatorRide", "ELEVATOR", "MACHINE_LOBBY", {"SELECTOR", "BUTTON"}});
    add({"DeviceRun",
         "TDIL1",
         "MACHINE_LOBBY",
         {"T01", "T02", "T06", "T07", "T13", "T16"},
         300,
         true,
         nullptr,
         nullptr,
         false,
         false,
         true});
    add({"DeviceShutdown",
         "TDIL2",
         "TUNNELS_NT",
         {"T01", "T03"},
         200,
         true,
         nullptr,
         nullptr,
         false,
         false,
         true});
    for (const char* cell : {"T49", "T38", "T27", "T66", "T54", "T45"})
        add({cell, cell, "T48", {}, 150, true, gamedata::CarryLantern});
    add({"OfficeManager", "OFFICE", "MAINSTREET", {}, 300, true});
    add({"Museum", "MUSEUM", "MAINSTREET"});
    const auto file = [] {
        gamedata::TakenFrom("SHED", "FILE");
        (new TFile("", "FILE", "file_i", TRect{0, 0, 42, 47}))->Click();
    };
    add({"ChestOpens", "CHEST", "MUSEUM", {}, 100, false, file, [] {
             World->SetFlag(wfFileMode);
             World->UseFileOn(World->CurrentRoom->FindHitBox("PADLOCK"));
         }});
    const auto boots = [] { gamedata::FoundTheBoots(true); };
    add({"RatMazeLevers", "RATMAZE", "HOLE_CU", {"RLEVER", "LLEVER"}, 400, true, boots});
    add({"LibraryBook", "LIBRARY", "MAINSTREET", {"BOOK1"}});
    add({"CurioCase", "CURIO", "MAINSTREET", {"ACASE"}, 200, false, [] { GiveDucats(50); }});
    add({"Hole", "HOLE", "MAINSTREET", {}, 200, true});
    add({"HoleCloseUp", "HOLE_CU", "HOLE", {}, 200, true, boots});
    add({"StudyCode", "STUDY", "HOUSE", {"1", "2", "BOX"}});
    add({"PostOfficeBell", "POSTOFFICE", "MAINSTREET", {"BELL"}});
    add({"LookoutCoin", "LOOKOUT", "FOREST", {"COINBOX"}, 100, false, [] { GiveDucats(3); }});
    add({"TelescopeTurns", "SCOPE", "LOOKOUT", {"RIGHT", "RIGHT", "LEFT"}});
    // Watched by its hot spots alone: a question whose three answer draws were all 0 is dealt
    // anew when the room comes back from the load/save room (a code of 0 reads as none).
    add({"QuizShow", "HALL", "STUDIO", {}, 400, true});
    // The levers set to the outer gate's code: the gate rises three ticks after the last pull.
    add({"CastleGate", "CASTLEGATE", "F35", {"L2", "L6", "L3", "L3", "L5", "L5"}});
    // Past the gates the player comes back from further in: the way in shuts the gate behind.
    const auto castle = gamedata::InsideTheCastle;
    add({"InnerGateBirds", "INNERGATE", "DRAWBRIDGE", {}, 200, true, castle});
    add(LoadRestartsIt(
        {"DrawbridgeLowers", "DRAWBRIDGE", "GREAT_HALL1", {}, 200, false, castle, [] {
             World->CurrentRoom->RunScript("LOWER_DRAWBRIDGE", "");
         }}));
    add({"GreatHallSwitch", "GREAT_HALL1", "DRAWBRIDGE", {"SWITCH"}, 300, false, castle});
    add({"UtilityRoom", "UTILITY", "GREAT_HALL1", {}, 300, false, castle});
    add({"YuleTreeLights", "YULETREE", "GREAT_HALL2", {"1", "2", "3", "4"}, 300, false, castle});
    add(LoadRestartsIt(
        {"GramophonePlays", "MUSIC", "GREAT_HALL1", {"CRANK", "BUTTON"}, 300, false, castle}));
    add({"TwelveDaysExitInView", "12DAYS", "MUSIC", {"T180L"}, 300, false, castle});
    add({"JigsawTray", "JIGSAW", "MUSIC", {"B1", "D1"}, 300, false, castle});
    add({"GardenBirds", "GARDEN", "12DAYS", {"PUZZLE"}, 200, true, castle});
    add({"ShedFile", "SHED", "GARDEN", {"FILE"}, 300, false, castle});
    add({"FairVendor", "FAIR", "FAIR_STATION", {}, 300, true});
    add({"FairCouponRedeemed", "FAIR", "FAIR_STATION", {}, 100, false, nullptr, [] {
             World->CurrentRoom->RunScript("USE_COUPON", "");
         }});
    add({"MidwayWords", "MIDWAY", "FAIR", {"S1", "N1"}});
    add({"FishingBooth",
         "FISH",
         "FAIR",
         {"B1"},
         200,
         true,
         [] { GiveDucats(3); },
         nullptr,
         false,
         true});
    const auto pastGate = [] { gamedata::FoundTheMagicItems(true); };
    add({"HansomRide", "HANSOM", "CABSTAND", {}, 600, false, [] {
             gamedata::FoundTheMagicItems(false);
         }});
    add({"MountainGate", "MOUNTAIN", "RUNWAY", {"GATE"}, 300, false, [] {
             gamedata::FoundTheMagicItems(false);
             GiveDucats(3);
         }});
    for (const char* takeoff : {"TAKEOFF0", "TAKEOFF1", "TAKEOFF2", "TAKEOFF3"})
        add({takeoff, takeoff, "RUNWAY", {}, 60, false, pastGate, nullptr, false, true});
    add({"SantasCabin", "HOME", "SNOWFIELD1", {}, 400, true, pastGate});
    add({"EndCredits", "END", "SNOWFIELD1", {}, 300, true, pastGate, nullptr, false, true});
    add({"NorthSnack", "NT_STN", "TUNNELS_NT", {"S1"}, 200, false, [] { GiveDucats(3); }});
    add({"MainSnack", "MAIN_STN", "MAINSTREET", {"S2"}, 200, false, [] { GiveDucats(3); }});
    for (const char* pfm :
         {"FOREST_PFM", "NT_PFM_E", "NT_PFM_W", "MAIN_PFM_E", "MAIN_PFM_W", "FAIR_PFM"})
        add({pfm, pfm, "FOREST_STN", {}, 600, true});
    add({"TrainRide", "TRAIN", "FOREST_PFM", {}, 900, true, [] {
             World->TrainDestination = "FAIR_PFM";
             World->TrainDirection = 1;
         }});
    add({"PuzzleSolves",
         "PUZZLE",
         "GARDEN",
         {"SOLVE"},
         300,
         false,
         [] {
             gamedata::InsideTheCastle();
             gamedata::TakenFrom("GARDEN", "PUZZLE");
             (new TPuzzle("", "PUZZLE", "", TRect{0, 0, 96, 96}))->Click();
         },
         nullptr,
         true});
    return t;
}

}  // namespace seams
