// The texts of the shipped world as the running game has them: those the code makes (the
// default letter, the sounds' texts, the items' descriptions, the rooms' own titles and entry
// texts) hold no slip; and the entry text of each room whose state changes holds in every state
// the player can bring the room to, not only in the one it starts in.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/castle/castle_gates.h"
#include "content/garden_fair/midway_room.h"
#include "content/items.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/sound_list.h"
#include "engine/thing.h"
#include "seam_fixture.h"
#include "text_slips.h"

namespace seams {
namespace {

using gamedata::Lower;
using gamedata::Slips;

// Texts are checked against the rules in Slips. Each failing text is reported with where it came
// from, the slip found and the whole text, and the test then goes on to the next text.
class RoomTexts : public SeamWorldTest {
  protected:
    // The room list is walked again on every call, so the set holds each room's ID as the world
    // has it at that moment.
    static std::set<std::string> RoomIds() {
        std::set<std::string> ids;
        for (TQemNode* n = World->Rooms.Head; n; n = n->Next)
            ids.insert(static_cast<TRoom*>(n)->ID);
        return ids;
    }
    // Each slip is its own non-fatal failure, so one run shows every slip of every text.
    void Check(const std::string& Where, const std::string& Text) {
        for (const std::string& slip : Slips(Text, RoomIds()))
            ADD_FAILURE() << Where << ": " << slip << " in \"" << Text << "\"";
    }
};

TEST_F(RoomTexts, TextsMadeByTheCodeHoldNoSlip) {
    for (const std::string& line : World->Letter) Check("the default letter", line);
    // Sound codes 0 through 64 are checked, 65 texts in all.
    for (int code = 0; code <= 64; ++code)
        Check("the text of sound " + std::to_string(code), SoundText(code));

    const TRect r{0, 0, 10, 10};
    // Each item class is made once with the same empty first argument, ID "I", picture "p" and 10
    // by 10 rectangle. The vector owns the items and frees them when the test ends.
    std::vector<std::unique_ptr<TInvThing>> items;
    items.emplace_back(new TKey("", "I", "p", r));
    items.emplace_back(new TLantern("", "I", "p", r));
    items.emplace_back(new TRailPass("", "I", "p", r));
    items.emplace_back(new TSantaSack("", "I", "p", r));
    items.emplace_back(new TBar("", "I", "p", r));
    items.emplace_back(new TBugle("", "I", "p", r));
    items.emplace_back(new TCheese("", "I", "p", r));
    items.emplace_back(new TFuse("", "I", "p", r));
    items.emplace_back(new TBoots("", "I", "p", r));
    items.emplace_back(new TFile("", "I", "p", r));
    items.emplace_back(new TBoxKey("", "I", "p", r));
    items.emplace_back(new TCurio("", "I", "p", r));
    items.emplace_back(new TCastlePass("", "I", "p", r));
    items.emplace_back(new TPuzzle("", "I", "p", r));
    items.emplace_back(new TCoupon("", "I", "p", r));
    items.emplace_back(new TBell("", "I", "p", r));
    items.emplace_back(new TLetter("", "I", "p", r));
    items.emplace_back(new TShoehorn("", "I", "p", r));
    for (const auto& item : items) {
        std::string text;
        item->GetDescription(text);
        // The failure names the item by its Kind number, because all the items share one ID.
        Check("the description of the item of class " + std::to_string(item->Kind), text);
    }

    for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
        auto* room = static_cast<TRoom*>(n);
        std::string title, entry;
        room->GetTitle(title);
        room->GetEntryText(entry);
        Check(room->ID + "'s title", title);
        Check(room->ID + "'s entry text", entry);
        // A say box whose Text is null is skipped. The two casts are tested separately, so a box
        // that is both a say box and a thing is checked twice.
        for (TQemNode* b = room->HitBoxes.Head; b; b = b->Next) {
            if (auto* say = dynamic_cast<TSayBox*>(b); say && say->Text)
                Check(room->ID + "'s " + say->ID, *say->Text);
            if (auto* thing = dynamic_cast<TThing*>(b)) {
                std::string text;
                thing->GetDescription(text);
                Check(room->ID + "'s " + thing->ID, text);
            }
        }
    }
}

// The room states of the table below are brought about through these.
class RoomStates : public RoomTexts {
  public:
    // The game saved right after entering DISK is kept in start_, so every state of the table
    // begins from the same new game.
    void SetUp() override {
        RoomTexts::SetUp();
        World->GoRoom("DISK");
        start_ = SavedGame();
    }
    // An ASSERT fails and returns from Go alone. A caller learns of it only through
    // HasFatalFailure. The single tick after arriving lets the room's entry run before anything
    // else happens.
    void Go(const std::string& ID) {
        World->GoRoom(ID);
        ASSERT_EQ(RoomID(), ID);
        Ticks(1);
    }
    // One tick follows each click, so the click's effects are in place before the next step.
    void Click(const std::string& ID) {
        ClickBox(ID);
        Ticks(1);
    }
    void Wait(int N) { Ticks(N); }

  protected:
    std::vector<uint8_t> start_;  // a new game
};

// One state of a room, the words that its shown entry text must not hold in it, and those it must
// hold there (what the picture shows then).
struct RoomState {
    // Bring must end with this room shown, which the test asserts before reading the entry text.
    const char* Room;
    const char* State;
    std::function<void(RoomStates&)> Bring;  // brings the room, shown, into the state
    // The words are matched against the lowered text, so a word holding a capital letter could
    // never be found. Contradicting words are sought in both the info text and the entry text.
    std::vector<std::string> Contradicting;
    // Mentioned words are sought only in the entry text.
    std::vector<std::string> Mentioned = {};
};

// The fuse flag is set directly rather than reached by play, and then the switch is clicked in
// GREAT_HALL1.
void SwitchTheHallLightOn(RoomStates& T) {
    World->SetFlag(wfFuseInstalled);
    T.Go("GREAT_HALL1");
    T.Click("SWITCH");
}

// Must be called while the current room is a TPCRoom. Lever i is compared at index i - 1; for
// example, lever 2 is compared by Lever[1] against Code[1]. Each lever gets at most four clicks,
// and the final assert catches any lever still off its code.
void PullToTheCode(RoomStates& T) {
    auto* gate = dynamic_cast<TPCRoom*>(World->CurrentRoom);
    ASSERT_NE(gate, nullptr);
    for (int i = 1; i <= TPCRoom::kLevers; ++i)
        for (int pulls = 0; pulls < 4 && gate->Lever[i - 1] != gate->Code[i - 1]; ++pulls)
            T.Click("L" + std::to_string(i));
    ASSERT_TRUE(gate->LeversMatch());
}

std::vector<RoomState> States() {
    return {
        {"LIVINGROOM2",
         "entered again after waking up",
         [](RoomStates& T) {
             T.Go("LIVINGROOM2");
             T.Go("HOMEOUT");
             T.Go("LIVINGROOM2");
         },
         {"wake", "woke"}},
        {"PORTRAIT",
         "the thieves' note pinned below it while the elf slept",
         [](RoomStates& T) {
             // Two clicks on the armchair, then 40 ticks of waiting, bring the state the portrait
             // shows. The assert checks that SCRAWL's frame is 1 when the portrait room is
             // entered.
             T.Go("LIVINGROOM");
             T.Click("ARMCHAIR");
             T.Click("ARMCHAIR");
             T.Wait(40);
             T.Go("PORTRAIT");
             ASSERT_EQ(World->CurrentRoom->FrameSets.FindOrRaise("SCRAWL")->CurrentFrame, 1);
         },
         {},
         {"note"}},
        // The player may come to the device by the station before the one in the machine lobby.
        {"TDIL2",
         "met before the other device",
         [](RoomStates& T) {
             T.Go("TUNNELS_NT");
             T.Go("TDIL2");
         },
         {"other", "again", "like the"}},
        {"GREAT_HALL1", "its light switched on", SwitchTheHallLightOn, {"gloomy", "dark"}},
        {"GREAT_HALL1",
         "entered with its light on",
         [](RoomStates& T) {
             SwitchTheHallLightOn(T);
             T.Go("GREAT_HALL2");
             T.Go("GREAT_HALL1");
         },
         {"gloomy", "dark"}},
        {"GREAT_HALL2",
         "its light switched on",
         [](RoomStates& T) {
             World->SetFlag(wfFuseInstalled);
             T.Go("GREAT_HALL2");
             T.Click("SWITCH");
         },
         {"gloomy", "dark"}},
        {"HOUSE",
         "its door open once the study was reached from inside",
         [](RoomStates& T) {
             T.Go("STUDY");
             T.Go("HOUSE");
         },
         {"shut", "locked"}},
        {"MOUNTAIN",
         "the ducat paid, the reindeer and the sleigh there",
         [](RoomStates& T) {
             // Exactly one ducat is put in the pack before the gate is clicked.
             World->Pack->SetDucats(1);
             T.Go("MOUNTAIN");
             T.Click("GATE");
             T.Wait(10);
         },
         {"bars", "shut"}},
        {"CASTLEGATE",
         "the portcullis raised",
         [](RoomStates& T) {
             T.Go("CASTLEGATE");
             PullToTheCode(T);
             T.Wait(30);
             ASSERT_FALSE(World->CurrentRoom->FindHitBox("GATE")->Disabled);
         },
         {"bars", "shut"}},
        {"FAIR",
         "the vendor gone home, his chestnuts given away",
         [](RoomStates& T) {
             T.Go("FAIR");
             // Both scripts are run straight on the room instead of through clicks. The vendor's
             // box must be disabled after the player leaves and comes back.
             World->CurrentRoom->RunScript("USE_COUPON", "");
             T.Wait(5);
             World->CurrentRoom->RunScript("SPEECH", "SPEECH");
             T.Go("FAIR_STATION");
             T.Go("FAIR");
             ASSERT_TRUE(World->CurrentRoom->FindHitBox("VENDOR")->Disabled);
         },
         {"chestnut"}},
        {"DEN53",
         "every crate moved aside and the sack taken",
         [](RoomStates& T) {
             World->SetLight(true);
             T.Go("DEN53");
             // MOVE is clicked six times, and the sack must then be in the pack.
             for (int i = 0; i < 6; ++i) T.Click("MOVE");
             ASSERT_TRUE(World->PackHas("SANTASACK"));
         },
         {"piled"}},
        {"MIDWAY",
         "solved and left before the booth closed",
         [](RoomStates& T) {
             T.Go("MIDWAY");
             auto* midway = static_cast<TMidwayRoom*>(World->CurrentRoom);
             // The two words are set directly, so the single click on N5 is what makes the assert
             // on Solved pass.
             midway->LeftWord = "SILENT";
             midway->RightWord = "NIGTH";
             T.Click("N5");
             ASSERT_TRUE(midway->Solved());
             T.Go("FAIR");
             T.Go("MIDWAY");
         },
         {"swap", "win"}},
    };
}

TEST_F(RoomStates, EntryTextsHoldInEveryStateOfTheirRoom) {
    for (const RoomState& state : States()) {
        // The trace names the room and state on any failure that follows.
        SCOPED_TRACE(std::string(state.Room) + ", " + state.State);
        World->GoRoom("DISK");
        // Every state is restored from start_ by loading it in DISK, and Bring is started from
        // TITLE.
        LoadGame(start_);
        World->GoRoom("TITLE");
        state.Bring(*this);
        // This return ends the whole test, so the states after one whose Bring failed an assert
        // are not tried.
        if (HasFatalFailure()) return;
        ASSERT_EQ(RoomID(), state.Room);
        std::string entry;
        Current()->GetEntryText(entry);
        // The info text is checked alongside the entry text only for the contradicting words.
        for (const std::string& text : {World->InfoText, entry})
            for (const std::string& word : state.Contradicting)
                EXPECT_EQ(Lower(text).find(word), std::string::npos)
                    << "\"" << text << "\" holds \"" << word << "\"";
        for (const std::string& word : state.Mentioned)
            EXPECT_NE(Lower(entry).find(word), std::string::npos)
                << "\"" << entry << "\" does not mention \"" << word << "\"";
    }
}

}  // namespace
}  // namespace seams
