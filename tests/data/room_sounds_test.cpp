// Which sounds and songs the rooms' main actions play, area by area, as the wave and MIDI
// devices are asked for them; in the state each action leaves, the end of any sound changes
// nothing; and every kind of room that plays something is in the tables.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "content/castle/castle_gates.h"
#include "content/castle/great_halls.h"
#include "content/garden_fair/fish_room.h"
#include "content/garden_fair/midway_room.h"
#include "content/items.h"
#include "content/quiz_forest/quiz_question.h"
#include "content/quiz_forest/quiz_room.h"
#include "content/underground/translocation_device.h"
#include "engine/hit_box.h"
#include "engine/music.h"
#include "engine/sound_list.h"
#include "platform/random.h"
#include "seam_fixture.h"

namespace seams {
namespace {

class RoomSounds;

// A sound code that is asked for as a loop.
constexpr int Loop(int Code) {
    return Code + kLooped;
}

struct SoundCase {
    SoundCase(const char* Name, std::string Room, std::string From, std::vector<std::string> Clicks,
              int Ticks, std::vector<int> Codes, std::vector<int> Songs, bool FromEntry = false,
              std::function<void()> Prepare = nullptr,
              std::function<void(RoomSounds&)> Start = nullptr)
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
    std::vector<std::string> Clicks;  // hot spots clicked in turn, one tick apart ("" waits)
    int Ticks;                        // how long the room is listened to after the clicks
    std::vector<int> Codes;           // the sound codes heard, in order (Loop(n): as a loop)
    std::vector<int> Songs;           // the songs started, in order
    bool FromEntry;                   // listening begins before the room is entered
    std::function<void()> Prepare;    // the story state the action needs
    // What starts it beyond the clicks; it may listen, click and begin listening afresh.
    std::function<void(RoomSounds&)> Start;
};

void PrintTo(const SoundCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class RoomSounds : public SeamWorldTest, public ::testing::WithParamInterface<SoundCase> {
  public:
    // N ticks, in each of which the sound that plays comes to its end (a loop plays on until
    // it is broken).
    void Listen(int N) {
        for (int i = 0; i < N; ++i) {
            Ticks(1);
            NoteSounds();
            if (!PlayingLoop() || wave.LoopBroken()) wave.EndPlaying();
            while (wave.DeliverDone()) NoteSounds();
        }
    }
    void Click(const std::string& ID) {
        ClickBox(ID);
        NoteSounds();
        Listen(1);
    }
    // Listening begins afresh: what was heard so far is forgotten.
    void Afresh() {
        NoteSounds();
        midi.ClearCalls();
        slots_.clear();
        lastLoop_ = -1;
    }
    // A click of the left button on a point of the view that no hot spot covers.
    void ClickNowhere() {
        for (int y = 5; y < TWorld::kViewHeight; y += 10)
            for (int x = 5; x < TWorld::kViewWidth; x += 10) {
                bool covered = false;
                for (TQemNode* n = Current()->HitBoxes.Head; n && !covered; n = n->Next) {
                    const TRect& r = static_cast<THitBox*>(n)->Bounds;
                    covered = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                }
                if (covered) continue;
                ClickAt(x, y);
                NoteSounds();
                Listen(1);
                return;
            }
        FAIL() << "every point of " << RoomID() << " is covered";
    }
    // The song that plays reaches its end, as the MIDI device tells the main window.
    void EndTheSong() {
        ASSERT_TRUE(midi.EndSong());
        ASSERT_TRUE(midi.DeliverNotify());
        NoteSounds();
    }
    // A click with no tick after it.
    void Press(const std::string& ID) {
        ClickBox(ID);
        NoteSounds();
    }
    using SeamWorldTest::Current;
    using SeamWorldTest::EnabledBoxes;
    using SeamWorldTest::RoomID;
    using SeamWorldTest::SongsPlayed;
};

void Light() {
    World->SetLight(true);
}
void Ducats() {
    World->Pack->SetDucats(5);
}
// A thing given to the player: it goes into the pack.
template <class Thing>
Thing* Give(const char* ID, const char* Picture) {
    auto* thing = new Thing("", ID, Picture, TRect{0, 0, 40, 40});
    thing->Click();
    return thing;
}
// A thing of the pack used, as a click on it in the pack does.
void Use(const char* ID) {
    auto* thing = dynamic_cast<TThing*>(World->Pack->Find(ID));
    ASSERT_NE(thing, nullptr) << ID;
    thing->Click();
}

std::vector<SoundCase> CoversSounds() {
    return {
        {"TitleTune", "TITLE", "STORY", {}, 2, {}, {0}, true},
        {"TitleTuneRepeats",
         "TITLE",
         "STORY",
         {},
         2,
         {},
         {0, 0},
         true,
         nullptr,
         [](RoomSounds& T) { T.EndTheSong(); }},
    };
}

std::vector<SoundCase> HomeSounds() {
    return {
        {"FallingAsleep",
         "LIVINGROOM",
         "LIVINGROOM2",
         {"ARMCHAIR", "ARMCHAIR"},
         40,
         {Loop(15)},
         {1},
         true},
        {"SayBoxSpeaks", "LIVINGROOM", "LIVINGROOM2", {"SACK"}, 2, {11}, {}},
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
        {"BottomButtonOnceUnlocked",
         "BOTTOM",
         "CAVE",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3", "LOCKBTN4", "", "", "", "", "",
          "LOCKBTN2"},
         2,
         {18, 3},
         {4, 5, 6, 7, 8}},
        // The last tune's end opens the lock at once, before the buttons' timer does.
        {"BottomLastTuneEnds",
         "BOTTOM",
         "CAVE",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3"},
         0,
         {18},
         {4, 5, 6, 7, 8},
         false,
         nullptr,
         [](RoomSounds& T) {
             T.Press("LOCKBTN4");
             T.EndTheSong();
         }},
        {"CellarEntranceLastTuneEnds",
         "CELLAR_ENTRANCE",
         "LIVINGROOM2",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3"},
         0,
         {18},
         {9, 10, 11, 12, 13},
         false,
         nullptr,
         [](RoomSounds& T) {
             T.Press("LOCKBTN4");
             T.EndTheSong();
         }},
        {"CellarEntranceButtonTunes",
         "CELLAR_ENTRANCE",
         "LIVINGROOM2",
         {"LOCKBTN0", "LOCKBTN1", "LOCKBTN2", "LOCKBTN3", "LOCKBTN4"},
         10,
         {18},
         {9, 10, 11, 12, 13}},
    };
}

// The translocation device played from its start up to the stage where the bar is engaged.
void PlayDeviceToTheBar(RoomSounds& T) {
    auto* device = dynamic_cast<TTDILRoom*>(T.Current());
    ASSERT_NE(device, nullptr);
    auto touch = [&](int N, int Wait) {
        device->RunScript("TDIL", (N < 10 ? "T0" : "T") + std::to_string(N));
        T.Listen(Wait);
    };
    device->InstallBar();
    touch(1, 11);
    ASSERT_EQ(device->Stage, 2);
    while (device->Slider != device->TargetA[0]) touch(1 + device->TargetA[0], 1);
    T.Listen(11);
    ASSERT_EQ(device->Stage, 3);
    while (device->Dial != device->TargetA[1]) touch(6, 1);
    T.Listen(11);
    ASSERT_EQ(device->Stage, 4);
    touch(6 + device->TargetB[2], 11);
    ASSERT_EQ(device->Stage, 5);
    const uint8_t want[3] = {device->Slider, device->Dial, device->Selector};
    for (int c = 0; c < 3; ++c)
        while (device->CounterNext[c] != want[c]) touch(13 + c, 4);
    T.Listen(11);
    ASSERT_EQ(device->Stage, 7);
    T.Afresh();
    touch(17, 11);  // the bar engages: stage 8 and its sparks
    ASSERT_EQ(device->Stage, 8);
    T.Listen(26);  // powered: the hum
    ASSERT_EQ(device->Stage, 6);
    touch(16, 50);  // the translocate switch
}

std::vector<SoundCase> UndergroundSounds() {
    return {
        {"CarArrives", "CAVE_LOBBY", "CAVE", {"BUTTON"}, 40, {19}, {}},
        {"CarSelector", "ELEVATOR", "MACHINE_LOBBY", {"SELECTOR"}, 2, {20}, {}},
        {"CarRide", "ELEVATOR", "MACHINE_LOBBY", {"SELECTOR", "BUTTON"}, 80, {20, 19}, {}},
        {"DevicePowerSwitch", "TDIL1", "MACHINE_LOBBY", {"T01"}, 2, {23}, {}},
        {"DeviceSlider", "TDIL1", "MACHINE_LOBBY", {"T01", "T02"}, 2, {23, 28}, {}},
        {"DeviceStageLightsUp", "TDIL1", "MACHINE_LOBBY", {"T01"}, 12, {23, 25}, {}},
        // A sound asked for again while it plays is not heard twice.
        {"DeviceSliderTwiceAtOnce",
         "TDIL1",
         "MACHINE_LOBBY",
         {},
         2,
         {28},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             T.Press("T02");
             T.Press("T02");
         }},
        {"DeviceSwitchedOff", "TDIL1", "MACHINE_LOBBY", {"T01", "T01"}, 2, {23, 23, 27}, {}},
        // At stage 1 the dial and the selector do nothing more; a counter shuts down.
        {"DeviceControlsOutOfTurn",
         "TDIL1",
         "MACHINE_LOBBY",
         {"T06", "T07", "T13"},
         2,
         {29, 30, 31, 27},
         {}},
        // The bar engaged: sparks, then the hum; the switch: the translocation sound, and the
        // arrival in the other device room.
        {"DeviceTranslocates",
         "TDIL1",
         "MACHINE_LOBBY",
         {},
         2,
         {Loop(26), Loop(24), 23, 32, 33},
         {},
         false,
         nullptr,
         PlayDeviceToTheBar},
        {"RailPassTaken", "T66", "T76", {"RAILPASS"}, 2, {13}, {}, false, Light},
        {"TrapOpens",
         "T53",
         "T54",
         {"TRAP"},
         2,
         {21},
         {},
         false,
         [] {
             Light();
             Give<TKey>("KEY", "key");
         }},
        {"SackFound",
         "DEN53",
         "T48",
         {"MOVE", "MOVE", "MOVE", "MOVE", "MOVE", "MOVE"},
         2,
         {13},
         {},
         false,
         Light},
        {"SackGivesTheBar",
         "T48",
         "T49",
         {},
         2,
         {22},
         {},
         false,
         [] {
             Light();
             Give<TSantaSack>("SANTASACK", "sack_i");
             World->PutInSack(16);
         },
         [](RoomSounds&) { Use("SANTASACK"); }},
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
         [](RoomSounds&) { World->CurrentRoom->RunScript("RING_BELL", ""); }},
        // The bell's own ring; the street, which does not handle the bell, asks for the same
        // sound while it plays.
        {"BellUsedFromThePack",
         "MAINSTREET",
         "MUSEUM",
         {},
         2,
         {54},
         {},
         false,
         [] { Give<TBell>("BELL", "bell_i"); },
         [](RoomSounds&) { Use("BELL"); }},
        {"PadlockFiled",
         "CHEST",
         "MUSEUM",
         {},
         8,
         {38, 39},
         {},
         false,
         nullptr,
         [](RoomSounds&) {
             World->SetFlag(wfFileMode);
             World->UseFileOn(World->CurrentRoom->FindHitBox("PADLOCK"));
         }},
        {"FileWithoutEffect",
         "MUSEUM",
         "MAINSTREET",
         {},
         8,
         {38},
         {},
         false,
         nullptr,
         [](RoomSounds&) {
             World->SetFlag(wfFileMode);
             World->UseFileOn(nullptr);
         }},
        {"RatMazeLever", "RATMAZE", "HOLE_CU", {"AHEAD", "AHEAD", "AHEAD", "RLEVER"}, 2, {57}, {}},
    };
}

std::vector<SoundCase> ShopsSounds() {
    return {
        {"PostOfficeBell", "POSTOFFICE", "MAINSTREET", {"BELL"}, 2, {58}, {}},
        {"PostOfficeBellTwiceAtOnce",
         "POSTOFFICE",
         "MAINSTREET",
         {},
         2,
         {58, 58},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             T.Press("BELL");
             T.Press("BELL");
         }},
        {"StudyBoxLocked", "STUDY", "HOUSE", {"BOX"}, 2, {12}, {}},
        {"StudyBoxGivesTheCoupon",
         "STUDY",
         "HOUSE",
         {"BOX", "BOX"},
         2,
         {13},
         {},
         false,
         [] { Give<TBoxKey>("BOXKEY", "boxkey_i"); }},
        {"CurioTooDear", "CURIO", "MAINSTREET", {"ACASE", "BUY"}, 2, {41}, {}},
        // Bought, then sold back: the ducats paid in jingle.
        {"CurioBoughtAndSold",
         "CURIO",
         "MAINSTREET",
         {"ACASE", "BUY"},
         2,
         {40, 14},
         {},
         false,
         [] { World->Pack->SetDucats(50); },
         [](RoomSounds& T) {
             Use("A");
             T.Listen(1);
         }},
    };
}

// The quiz played with the player first: the player answers right (or, with PlayerWrong, the
// first answer wrong), the rival always wrong. Listening begins with the player's first answer,
// or with AtTheEnd with the answer that wins, and goes on to the prize.
void PlayTheQuiz(RoomSounds& T, bool PlayerWrong, bool AtTheEnd) {
    auto* quiz = dynamic_cast<TQuizRoom*>(T.Current());
    ASSERT_NE(quiz, nullptr);
    quiz->RunScript("", "DELAY");
    quiz->PlayerFirst = true;
    auto wrong = [quiz] {
        for (int s = 1; s <= 4; ++s)
            if (s != quiz->CurrentQuestion()->CorrectSlot && s != quiz->LastJudged) return s;
        return 0;
    };
    bool answered = false;
    for (int guard = 0; guard < 200 && quiz->PendingStep != 10; ++guard) {
        const uint8_t next = quiz->PendingStep;
        if ((next == 5 || next == 6) && quiz->Step != 9) {
            if (!AtTheEnd && !answered) T.Afresh();
            if (AtTheEnd && quiz->PlayerScore == TQuizRoom::kWinningScore - 1) T.Afresh();
            const bool right = !(PlayerWrong && !answered);
            quiz->RunScript("ANSWER",
                            std::to_string(right ? quiz->CurrentQuestion()->CorrectSlot : wrong()));
            T.Listen(1);
            if (!AtTheEnd && !answered) return;
            answered = true;
        } else {
            if (quiz->Step == 9) quiz->OpponentPick = uint8_t(wrong());
            quiz->RunScript("", "SPEECH");
            T.Listen(1);
        }
    }
    ASSERT_EQ(quiz->PendingStep, 10);
    quiz->RunScript("", "SPEECH");
}

std::vector<SoundCase> ForestSounds() {
    return {
        {"TelescopeCoin", "LOOKOUT", "FOREST", {"COINBOX"}, 2, {14}, {}, false, Ducats},
        {"TelescopeTurns",
         "LOOKOUT",
         "FOREST",
         {"COINBOX", "SCOPE", "RIGHT"},
         2,
         {14, Loop(59), 61},
         {},
         false,
         Ducats},
        // Unpaid, the telescope turns too; at its last direction it does not turn on.
        {"TelescopeTurnsUnpaid",
         "SCOPE",
         "LOOKOUT",
         {"RIGHT", "RIGHT", "RIGHT", "RIGHT"},
         2,
         {61, 61, 61},
         {}},
        {"TelescopeTurnsTwiceAtOnce",
         "SCOPE",
         "LOOKOUT",
         {},
         2,
         {61, 61},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             T.Press("RIGHT");
             T.Press("RIGHT");
         }},
        // Thirty seconds of viewing, then the time is up.
        {"TelescopeTimeUp",
         "LOOKOUT",
         "FOREST",
         {"COINBOX", "SCOPE"},
         560,
         {14, Loop(59), 60},
         {},
         false,
         Ducats},
        {"QuizRightAnswer",
         "HALL",
         "STUDIO",
         {},
         2,
         {42},
         {},
         false,
         nullptr,
         [](RoomSounds& T) { PlayTheQuiz(T, false, false); }},
        {"QuizWrongAnswer",
         "HALL",
         "STUDIO",
         {},
         2,
         {43},
         {},
         false,
         nullptr,
         [](RoomSounds& T) { PlayTheQuiz(T, true, false); }},
        // The winning answer; the score report and the prize each sound the winner's call.
        {"QuizWon",
         "HALL",
         "STUDIO",
         {},
         2,
         {42, 44, 44},
         {},
         false,
         nullptr,
         [](RoomSounds& T) { PlayTheQuiz(T, false, true); }},
    };
}

// Pulls the levers of the current gate room until they show its code.
void PullToTheCode(RoomSounds& T) {
    auto* gate = dynamic_cast<TPCRoom*>(T.Current());
    ASSERT_NE(gate, nullptr);
    for (int i = 1; i <= TPCRoom::kLevers; ++i)
        for (int pulls = 0; pulls < 4 && gate->Lever[i - 1] != gate->Code[i - 1]; ++pulls) {
            gate->RunScript("PCLEVER", "L" + std::to_string(i));
            T.Listen(1);
        }
    ASSERT_TRUE(gate->LeversMatch());
}

std::vector<SoundCase> CastleSounds() {
    return {
        {"GateLever", "CASTLEGATE", "F35", {"L1"}, 2, {46}, {}},
        // The lever's sound cuts itself off: two pulls at once are heard twice.
        {"GateLeverTwiceAtOnce",
         "CASTLEGATE",
         "F35",
         {},
         2,
         {46, 46},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             T.Press("L1");
             T.Press("L1");
         }},
        // The outer code takes six pulls; the portcullis rises, and it sounds as the player
        // passes through.
        {"GateOpensAndIsPassed",
         "CASTLEGATE",
         "F35",
         {},
         2,
         {46, 46, 46, 46, 46, 46, Loop(45), 45},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             PullToTheCode(T);
             T.Listen(30);
             T.Click("GATE");
         }},
        {"GateClosesAgain",
         "CASTLEGATE",
         "F35",
         {},
         2,
         {46, Loop(45)},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             PullToTheCode(T);
             T.Listen(30);
             T.Afresh();
             T.Click("L1");
             T.Listen(5);
         }},
        // To the load/save room through the disk button, the open gate makes no sound.
        {"OpenGateLeftForTheDisk",
         "CASTLEGATE",
         "F35",
         {},
         2,
         {},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             PullToTheCode(T);
             T.Listen(30);
             ASSERT_FALSE(T.Current()->FindHitBox("GATE")->Disabled);
             T.Afresh();
             World->DiskButton();
             ASSERT_EQ(T.RoomID(), "DISK");
         }},
        // The first bird call comes 4 to 23 ticks after the entry, the next 20 ticks or more
        // after it.
        {"InnerGateBirdCall", "INNERGATE", "CASTLEGATE", {}, 22, {47}, {}, true},
        {"BugleTwiceAtOnce",
         "INNERGATE",
         "CASTLEGATE",
         {},
         2,
         {37, 37},
         {},
         false,
         [] { Give<TBugle>("BUGLE", "bugle"); },
         [](RoomSounds&) {
             Use("BUGLE");
             Use("BUGLE");
         }},
        {"BugleLowersTheBridge",
         "DRAWBRIDGE",
         "INNERGATE",
         {},
         2,
         {37},
         {},
         false,
         [] { Give<TBugle>("BUGLE", "bugle"); },
         [](RoomSounds&) { Use("BUGLE"); }},
        {"HallSwitchWithoutFuse", "GREAT_HALL1", "DRAWBRIDGE", {"SWITCH"}, 2, {49}, {}},
        {"HallSwitchWithTheFuse",
         "GREAT_HALL1",
         "DRAWBRIDGE",
         {"SWITCH"},
         2,
         {49},
         {},
         false,
         [] { World->SetFlag(wfFuseInstalled); }},
        {"SecondHallSwitch", "GREAT_HALL2", "GREAT_HALL1", {"SWITCH"}, 2, {49}, {}},
        {"HallDoorOpens",
         "GREAT_HALL1",
         "DRAWBRIDGE",
         {"DOOR"},
         2,
         {50},
         {},
         false,
         [] { World->SetFlag(wfYuleSpelled); }},
        {"YuleLight", "YULETREE", "GREAT_HALL2", {"1"}, 2, {52}, {}},
        {"YuleWordSpelled",
         "YULETREE",
         "GREAT_HALL2",
         {},
         2,
         {51},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             auto* tree = dynamic_cast<TYuleRoom*>(T.Current());
             ASSERT_NE(tree, nullptr);
             const std::string yule = "YULE";
             for (int g = 0; g < 4; ++g) {
                 const std::string id(1, char('1' + g));
                 for (int k = 0; k < 8 && tree->Word != yule; ++k) {
                     if (tree->Word.size() > size_t(g) && tree->Word[g] == yule[g]) break;
                     T.Afresh();
                     T.Click(id);
                 }
             }
             ASSERT_EQ(tree->Word, yule);
         }},
        {"Gramophone", "MUSIC", "GREAT_HALL1", {"CRANK", "BUTTON"}, 20, {53, 17}, {2}},
        {"TwelveDaysTune", "12DAYS", "MUSIC", {}, 2, {}, {2}, true},
        {"TwelveDaysExit", "12DAYS", "MUSIC", {"T180L"}, 2, {17}, {}},
    };
}

// The clicks on the midway's letters that spell its two words, found by a search over the
// swaps, and the sounds they make: a swap each, and the prize at the last.
std::vector<std::string> MidwayClicks(std::string Word, const std::string& Goal, char Letter) {
    std::map<std::string, std::pair<std::string, int>> from = {{Word, {"", 0}}};
    std::deque<std::string> open = {Word};
    while (!open.empty() && !from.count(Goal)) {
        const std::string w = open.front();
        open.pop_front();
        for (int n = 1; n <= int(w.size()); ++n) {
            std::string next = w;
            TMidwayRoom::SwapLetter(next, n);
            if (from.emplace(next, std::make_pair(w, n)).second) open.push_back(next);
        }
    }
    std::vector<std::string> clicks;
    for (std::string w = Goal; w != Word; w = from.at(w).first)
        clicks.insert(clicks.begin(), std::string(1, Letter) + std::to_string(from.at(w).second));
    return clicks;
}
SoundCase MidwaySolved() {
    std::vector<std::string> clicks = MidwayClicks("TINSEL", "SILENT", 'S');
    for (const std::string& c : MidwayClicks("THING", "NIGHT", 'N')) clicks.push_back(c);
    std::vector<int> codes(clicks.size() - 1, 55);
    codes.push_back(56);
    return {"MidwaySolved", "MIDWAY", "FAIR", clicks, 2, codes, {}};
}

// Three balls at the fish: the first misses, then three hits win the prizes.
void TossTheBalls(RoomSounds& T) {
    auto* booth = dynamic_cast<TFishRoom*>(T.Current());
    ASSERT_NE(booth, nullptr);
    T.Click("B1");
    T.ClickNowhere();
    for (const char* ball : {"B1", "B2", "B3"}) {
        T.Click(ball);
        std::string leaping;
        for (int wait = 0; wait < 200 && leaping.empty(); ++wait) {
            for (const std::string& id : T.EnabledBoxes(*booth))
                if (id.size() == 2 && id[0] == 'F') leaping = id;
            if (leaping.empty()) T.Listen(1);
        }
        ASSERT_FALSE(leaping.empty()) << "no fish leaps";
        T.Click(leaping);
    }
}

std::vector<SoundCase> FairSounds() {
    return {
        {"VendorRingsHisBell", "FAIR", "FAIR_STATION", {}, 140, {54}, {}, true},
        // The first bird call comes 10 to 59 ticks after the entry.
        {"GardenBirdCalls", "GARDEN", "12DAYS", {}, 60, {48, 48}, {}, true},
        {"MidwaySwap", "MIDWAY", "FAIR", {"S2"}, 2, {55}, {}},
        MidwaySolved(),
        {"FishingBooth",
         "FISH",
         "FAIR",
         {},
         2,
         {63, 62, 62, 62, 64},
         {},
         false,
         nullptr,
         TossTheBalls},
    };
}

std::vector<SoundCase> JourneySounds() {
    return {
        {"TakeOff", "TAKEOFF0", "RUNWAY", {}, 8, {54}, {3}, true},
        {"BellOnTheRunway",
         "RUNWAY",
         "MOUNTAIN",
         {},
         8,
         {54, 54},
         {},
         false,
         [] { Give<TBell>("BELL", "bell_i"); },
         [](RoomSounds&) { Use("BELL"); }},
        {"SleighSongRepeats",
         "RUNWAY",
         "MOUNTAIN",
         {},
         2,
         {},
         {3, 3},
         true,
         nullptr,
         [](RoomSounds& T) { T.EndTheSong(); }},
        // At Santa's home the sleigh song ends for good.
        {"SleighSongEndsAtHome",
         "HOME",
         "SNOWFIELD1",
         {},
         2,
         {},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             PlayMusic(3);
             T.Afresh();
             T.EndTheSong();
         }},
        {"SantasCabin",
         "HOME",
         "SNOWFIELD1",
         {},
         2,
         {54, 54},
         {0},
         true,
         nullptr,
         [](RoomSounds& T) {
             for (int tick = 0; tick < 600 && T.SongsPlayed().empty(); ++tick) {
                 const std::vector<std::string> hot = T.EnabledBoxes(*T.Current());
                 for (const char* id : {"SPEECH", "JUMPIN"})
                     if (std::find(hot.begin(), hot.end(), id) != hot.end()) T.Click(id);
                 T.Listen(1);
             }
         }},
        {"EndBell", "END", "SNOWFIELD1", {}, 100, {54}, {}, true},
    };
}

std::vector<SoundCase> RailwaySounds() {
    return {
        {"TrainRuns",
         "TRAIN",
         "FOREST_PFM",
         {},
         2,
         {Loop(35)},
         {},
         true,
         [] {
             World->TrainDestination = "FAIR_PFM";
             World->TrainDirection = 1;
         }},
        {"SnackBought", "NT_STN", "TUNNELS_NT", {"S2"}, 2, {34}, {}, false, Ducats},
        {"PlatformTrainComesIn", "FOREST_PFM", "FOREST_STN", {}, 200, {36, Loop(35)}, {}, true},
        // It stands at the platform, then leaves.
        {"PlatformTrainLeaves",
         "FOREST_PFM",
         "FOREST_STN",
         {},
         180,
         {Loop(35), 36},
         {},
         false,
         nullptr,
         [](RoomSounds& T) {
             T.Listen(240);
             T.Afresh();
         }},
    };
}

std::vector<SoundCase> PuzzleSounds() {
    return {
        {"PuzzleSolvesInSilence", "PUZZLE", "GARDEN", {"SOLVE"}, 300, {}, {}},
    };
}

// The slots a code may play: codes 47 and 48 pick one of four at random.
std::set<int> SlotsOf(int Code) {
    const int looped = Code >= kLooped ? kLooped : 0;
    Code -= looped;
    if (Code == 47) return {38 + looped, 39 + looped, 40 + looped, 41 + looped};
    if (Code == 48) return {41 + looped, 42 + looped, 43 + looped, 44 + looped};
    return {MapSound(Code) + looped};
}

TEST_P(RoomSounds, PlayWhatTheRoomAsksFor) {
    const SoundCase& c = GetParam();
    platform::SetRandSeed(20261216);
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
    if (c.Start) c.Start(*this);
    ASSERT_FALSE(HasFailure());
    NoteSounds();
    Listen(c.Ticks);
    const std::vector<int> slots = SlotsPlayed();
    bool same = slots.size() == c.Codes.size();
    for (size_t i = 0; same && i < slots.size(); ++i) same = SlotsOf(c.Codes[i]).count(slots[i]);
    EXPECT_TRUE(same) << "slots played: " << ::testing::PrintToString(slots) << ", for the codes "
                      << ::testing::PrintToString(c.Codes) << " (a loop is its slot + " << kLooped
                      << ")";
    EXPECT_EQ(SongsPlayed(), c.Songs);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // In the state the action leaves, the end of any sound changes nothing.
    const RoomShot after = Shot();
    for (int slot = 0; slot <= 50; ++slot) {
        World->SoundFinished(slot);
        ASSERT_TRUE(Shot() == after) << RoomID() << ", end of sound " << slot;
    }
}

// Every table above, as one list.
std::vector<SoundCase> AllSoundCases() {
    std::vector<SoundCase> all;
    for (auto table :
         {CoversSounds, HomeSounds, UndergroundSounds, TownSounds, ShopsSounds, ForestSounds,
          CastleSounds, FairSounds, JourneySounds, RailwaySounds, PuzzleSounds})
        for (SoundCase& c : table()) all.push_back(std::move(c));
    return all;
}

class SoundTable : public RoomSounds {};

// A room of the world that plays a sound or starts a song once it is entered, or once one of
// its hot spots is clicked (each click on a fresh entry), is in the tables, or a room of the
// same class is. A say box's words (code 11) are the say box's own, in one row above.
TEST_F(SoundTable, HoldsEveryKindOfRoomThatPlays) {
    std::set<std::string> listed;
    for (const SoundCase& c : AllSoundCases())
        if (TRoom* room = World->FindRoom(c.Room)) listed.insert(typeid(*room).name());
    World->GoRoom("DISK");
    const std::vector<uint8_t> start = SavedGame();
    for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
        auto* room = static_cast<TRoom*>(n);
        if (room->ID == "DISK" || listed.count(typeid(*room).name())) continue;
        std::vector<std::string> boxes = {""};
        for (TQemNode* b = room->HitBoxes.Head; b; b = b->Next)
            boxes.push_back(static_cast<THitBox*>(b)->ID);
        for (const std::string& id : boxes) {
            if (RoomID() != "DISK") World->GoRoom("DISK");
            LoadGame(start);
            ForgetSounds();
            World->GoRoom(room->ID);
            Listen(2);
            THitBox* box = id.empty() ? nullptr : room->FindHitBox(id);
            if (!id.empty() && (!box || box->Disabled || Current() != room)) continue;
            if (box) {
                ClickBox(id);
                Listen(2);
            }
            if (Current() != room) continue;
            std::vector<int> slots = SlotsPlayed();
            if (dynamic_cast<TSayBox*>(box)) std::erase(slots, int(MapSound(11)));
            EXPECT_TRUE(slots.empty() && SongsPlayed().empty())
                << room->ID << " plays " << ::testing::PrintToString(slots) << " and songs "
                << ::testing::PrintToString(SongsPlayed())
                << (id.empty() ? " on entry" : " after " + id) << ", but no room of its class "
                << "is in the tables";
        }
    }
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
INSTANTIATE_TEST_SUITE_P(Puzzle, RoomSounds, ::testing::ValuesIn(PuzzleSounds()), CaseName);

}  // namespace
}  // namespace seams
