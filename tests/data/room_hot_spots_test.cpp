// The hot spots and frame sets of the story's rooms in a saved game: every name a room's code
// looks up is one the world check asks for, and a room's hot spots are the ones the world made,
// with the values the world made them with where no code of the game changes them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/quiz_forest/forest_room.h"
#include "engine/cursor_codes.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/hot_spot_reference.h"
#include "engine/room.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "saved_values_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Appends the lists in the order given, keeping duplicates, so a room's fixed names and its
// numbered runs form one list of lookups.
Names Join(std::initializer_list<Names> Lists) {
    Names all;
    for (const Names& list : Lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// Builds the numbered names with the world check's own helper, so the names tried here are spelled
// exactly as the check spells them.
Names Numbered(const char* Format, int From, int To) {
    return TWorldCheck::Numbered(Format, From, To);
}

// Each test starts from one saved story state in which both castle gate rooms have been visited
// and the player stands in the DISK room.
class RoomHotSpotsTest : public gamedata::SavedValuesFixture {
  protected:
    void SetUp() override {
        SavedValuesFixture::SetUp();
        // The castle gates make their lever boxes on the first visit; the player walks on
        // through the outer gate opened.
        gamedata::FoundTheRailPass();
        // The outer gate is entered before the state that puts the player inside the castle, so
        // its lever boxes already exist when the inner gate is visited.
        Go("CASTLEGATE");
        gamedata::InsideTheCastle();
        Go("INNERGATE");
        // Ending in DISK leaves no room's timers or scripts running while the tests edit hot spots
        // and save or load.
        Go("DISK");
    }

    // Whether one line of Faults names the room and What.
    static bool Names(const std::string& Faults, const std::string& Room, const std::string& What) {
        // Walks Faults one newline-ended line at a time; the room must appear in quotes and What
        // must appear somewhere on that same line, so a match cannot be split across two faults.
        size_t at = 0;
        while (at < Faults.size()) {
            // On the last line find returns npos, and substr with a length of npos minus at simply
            // takes the rest of the text.
            const size_t end = Faults.find('\n', at);
            const std::string line = Faults.substr(at, end - at);
            if (line.find("\"" + Room + "\"") != std::string::npos &&
                line.find(What) != std::string::npos)
                return true;
            // Without a further newline the scan jumps to the end, which stops the loop after the
            // final line.
            at = end == std::string::npos ? Faults.size() : end + 1;
        }
        // A miss records a non-fatal failure that shows the whole fault text, so the calling
        // EXPECT_TRUE reports what the check did say; an empty Faults string always lands here.
        ADD_FAILURE() << "no fault of \"" << Room << "\" names " << What << " in:\n" << Faults;
        return false;
    }
    // Joins every fault from CheckWorld, each ending in a newline; an empty result means the check
    // found nothing.
    std::string Faults() {
        std::string faults;
        for (const std::string& fault : CheckWorld(*world)) faults += fault + "\n";
        return faults;
    }
    // What the world check says of a world script that made the world as it now stands.
    std::string ScriptFaults() {
        // The reference is kept, retaken from the world as it now stands, checked, and then put
        // back; without the restore, later saved-game checks would compare against the edited
        // world and not the one the world made.
        const THotSpotReference kept = world->HotSpotReference;
        world->HotSpotReference.Take(*world);
        const std::string faults = Faults();
        world->HotSpotReference = kept;
        return faults;
    }
};

// What the code of each room kind looks up by name, in one room of that kind.
struct TLookups {
    const char* Room;
    Names Boxes;
    Names FrameSets;
};

TEST_F(RoomHotSpotsTest, EveryNameARoomsCodeLooksUpIsNeededByTheWorldAndTheSavedGame) {
    const std::vector<TLookups> rooms = {
        {"LIVINGROOM",
         {"ARMCHAIR", "ARMCHAIR2", "SLEEPING", "PICTURE", "SACK", "BELL", "BOOTS"},
         {"FIRE"}},
        {"PORTRAIT", {}, {"SCRAWL"}},
        {"HOUSE", {"STUDY"}, {}},
        {"CAVE", {"COIN", "KEY", "MAT"}, {}},
        {"BOTTOM", Join({{"DOOR", "COIN"}, Numbered("LOCKBTN%d", 0, 4)}), {"DOOR", "COIN"}},
        {"CELLAR_ENTRANCE", Join({{"DOOR"}, Numbered("LOCKBTN%d", 0, 4)}), {"DOOR"}},
        {"CELLAR", {"LAMP"}, {"LAMP"}},
        {"CAVE_LOBBY", {"ELEVATOR", "BUTTON"}, {"BUTTON", "INDICATOR", "ELEVATOR"}},
        {"ELEVATOR", {"DOOR", "SELECTOR", "BUTTON"}, {"BUTTON", "DOOR", "INDICATOR", "SELECTOR"}},
        {"DEN53", {"MOVE", "REPLACE", "OBBO", "LADDER"}, {}},
        {"TDIL1",
         Join({{"DOOR1", "DOOR2"}, Numbered("T%.2d", 1, 17)}),
         {"SWITCH1", "SWITCH2", "LBALL", "RBALL", "BAR", "SCREEN", "ZAP"}},
        {"T48", {"LEFT", "MIDDLE", "RIGHT", "BACK", "TRAP"}, {}},
        {"LOOKOUT", {"COINBOX"}, {"LENS"}},
        {"SCOPE", {"LEFT", "RIGHT"}, {}},
        {"F30", {"BACK", "GO"}, {}},
        {"F31", {"BACK", "LEFT", "RIGHT"}, {}},
        {"HALL", Join({{"SPEECH"}, Numbered("ANS%d", 1, 4)}), {"OPPONENT", "MC"}},
        {"OFFICE", {"SPEECH"}, {"MANAGER"}},
        {"MUSEUM",
         Join({{"BOOTS", "CHEST", "CHALT"}, Numbered("WT%d", 1, 3), Numbered("WT%dA", 1, 3)}),
         {"BOOTS"}},
        {"CHEST", {}, {"CHEST", "LOCK"}},
        {"RATMAZE",
         Join({{"LLEVER", "RLEVER", "BACK", "LEFT", "AHEAD", "RIGHT"}, Numbered("%dCHEESE", 1, 3)}),
         {}},
        {"HOME", {"SPEECH", "JUMPIN"}, {"DOOR", "SLED"}},
        {"MOUNTAIN", {"GATE", "REINDEER", "SLEIGH"}, {}},
        {"PUZZLE", {"PUZZLE", "SOLVE"}, {"SOLVE"}},
        {"CURIO", {"LABEL", "BUY", "CLERK", "SPEECH"}, {"A", "B", "C", "D"}},
        {"CABSTAND", {"CAB", "DRIVER", "SPEECH"}, {}},
        {"BOOK", {"NEXTPAGE", "PREVPAGE"}, {}},
        {"STUDY", Join({{"BOX"}, Numbered("%d", 1, 8)}), {"BOX"}},
        {"POSTOFFICE", {"LETTER", "LADY", "SPEECH"}, {"LADY"}},
        {"LIBRARY", Join({{"OPENBOOK"}, Numbered("BOOK%d", 1, 6)}), {"OPENBOOK"}},
        {"GAP", {"KEY"}, {}},
        {"STORY", {"GAME", "PREV", "NEXT"}, {}},
        {"12DAYS", {"AHEAD", "T90L", "T180L", "T90R", "T180R", "EXIT"}, {}},
        {"CASTLEGATE", Join({{"GATE"}, Numbered("L%d", 1, 6)}), Numbered("L%d", 1, 6)},
        {"INNERGATE", Join({{"GATE"}, Numbered("L%d", 1, 6)}), Numbered("L%d", 1, 6)},
        {"DRAWBRIDGE", {"BRIDGE"}, {}},
        {"GREAT_HALL1", {"DOOR"}, {}},
        {"GREAT_HALL2", {"DOOR"}, {}},
        {"YULETREE", {}, {"1", "2", "3", "4"}},
        {"MUSIC", {"DOOR", "DESK"}, {"CRANK", "DESK"}},
        {"FAIR", {"BELL", "SPEECH", "NUTS", "VENDOR"}, {"BELL", "VENDOR", "NUTS"}},
        {"MIDWAY",
         Join({Numbered("S%d", 1, 6), Numbered("N%d", 1, 5), Numbered("P%d", 1, 4)}),
         {"CLOCK"}},
        {"FISH",
         Join({Numbered("P%.2d", 1, 10), Numbered("B%d", 1, 3), Numbered("W%d", 1, 5),
               Numbered("F%d", 1, 9)}),
         {}},
        {"JIGSAW", Numbered("B%d", 1, 6), {}},
        {"GARDEN", {"PUZZLE"}, {"PUZZLE"}},
        {"SHED", {"FILE"}, {"FILE"}},
        {"UTILITY", {}, {"FUSE"}},
    };
    // The untouched world must check clean first; otherwise a fault matched below could be one
    // that was there before the edit.
    ASSERT_EQ(Faults(), "");
    for (const TLookups& lookups : rooms) {
        TRoom* room = world->FindRoom(lookups.Room);
        ASSERT_NE(room, nullptr) << lookups.Room;
        // A load makes the room's hot spots anew; its frame sets stay.
        auto rename = [room](const std::string& From, const std::string& To) {
            return [room, From, To] { room->HitBoxes.GetBox(From)->ID = To; };
        };
        std::vector<TEdit> edits;
        for (const std::string& id : lookups.Boxes) {
            SCOPED_TRACE(std::string(lookups.Room) + " " + id);
            // The rename shows that the room's code asks for the name even when the reference is
            // taken from this very world: the check must report the missing ID.
            rename(id, id + "X")();
            EXPECT_TRUE(Names(ScriptFaults(), lookups.Room, "no hot spot \"" + id + "\""));
            // The box is renamed back before the next ID, so each fault comes from one rename
            // alone.
            rename(id + "X", id)();
            // A saved game with the box renamed must be refused; the edit carries its own rename
            // back to the ID.
            edits.push_back({"a hot spot renamed", rename(id, id + "X"), Refused, nullptr,
                             rename(id + "X", id)});
        }
        for (const std::string& id : lookups.FrameSets) {
            SCOPED_TRACE(std::string(lookups.Room) + " " + id);
            // Frame sets outlive a load, so unlike hot spots this one is found once and its
            // pointer is held by the edit's closures.
            auto* frameSet = dynamic_cast<TFrameSet*>(room->FrameSets.Find(id));
            ASSERT_NE(frameSet, nullptr);
            frameSet->ID = id + "X";
            EXPECT_TRUE(Names(ScriptFaults(), lookups.Room, "no frame set \"" + id + "\""));
            frameSet->ID = id;
            edits.push_back({"a frame set renamed", [frameSet, id] { frameSet->ID = id + "X"; },
                             Refused, nullptr, [frameSet, id] { frameSet->ID = id; }});
        }
        SCOPED_TRACE(lookups.Room);
        // Every rename for this room is checked as a saved game, one edit at a time.
        Check(edits);
    }
}

TEST_F(RoomHotSpotsTest, AGameWhoseHotSpotsAreNotAsTheWorldMadeThemIsRefused) {
    // A load makes the rooms' hot spots anew: each edit looks its box up.
    auto box = [this](const char* Room, const char* ID) -> THitBox& {
        return *world->FindRoom(Room)->HitBoxes.GetBox(ID);
    };
    // The static cast relies on HOMEOUT's CAVE box being a TGoBox.
    auto cave = [&box]() -> TGoBox& { return static_cast<TGoBox&>(box("HOMEOUT", "CAVE")); };
    auto add = [this](const char* Room, THitBox* Box) { world->FindRoom(Room)->HitBoxes.Add(Box); };
    // The bounds are read once, before any edit, so the swapped rectangle and the replacement
    // boxes below use the world's own values.
    const TRect bounds = cave().Bounds;
    Check({
        {"the way into the cave disabled", [&] { cave().SetEnabled(false); }, Refused,
         "Room \"HOMEOUT\": the hot spot \"CAVE\" has another enabled state than play gives it"},
        {"the way into the cave moved off the view",
         [&] {
             cave().Bounds = {600, 0, 700, 100};
         },
         Refused, "\"CAVE\" has another bounds"},
        {"the way into the cave turned inside out",
         [&] {
             // Swapping the corners makes Left greater than Right and Top greater than Bottom;
             // only the refusal is required, not any particular fault text.
             cave().Bounds = {bounds.Right, bounds.Bottom, bounds.Left, bounds.Top};
         },
         Refused},
        {"the way into the cave with another cursor", [&] { cave().SetCursor(crTake); }, Refused},
        {"the way into the cave leading home", [&] { cave().SetTarget("LIVINGROOM"); }, Refused,
         "\"CAVE\" has another action"},
        {"the way into the cave of another kind",
         [&] {
             // The unique_ptr takes ownership of the old box so that it is deleted once it is
             // unlinked; unlinking it before adding the new box leaves one CAVE that differs only
             // in kind.
             std::unique_ptr<THitBox> old(&cave());
             world->FindRoom("HOMEOUT")->HitBoxes.Unlink(old.get());
             auto* access = new TAccessBox("CAVE", bounds);
             access->SetTarget("CAVE");
             add("HOMEOUT", access);
         },
         Refused, "\"CAVE\" is of another kind"},
        {"the way into the house twice", [&] { add("HOMEOUT", new TGoBox("HOUSE", bounds)); },
         Refused, "two hot spots are called \"HOUSE\""},
        {"a thing named as the way into the cave",
         [&] {
             // A thing counts as a hot spot of the room, so its ID clashes with the box of the
             // same name.
             add("HOMEOUT", new TThing("HOMEOUT", "CAVE", "coin", {0, 0, 10, 10}));
         },
         Refused, "two hot spots are called \"CAVE\""},
        {"a box the world does not make", [&] { add("HOMEOUT", new TSayBox("EXTRA", bounds)); },
         Refused, "the hot spot \"EXTRA\" is not one the room has"},
        {"Santa's balloon renamed", [&] { box("HOME", "SPEECH").ID = "SPEECX"; }, Refused,
         "the hot spot \"SPEECH\" is gone"},
        {"the padlock's text changed",
         [&] { static_cast<TSayBox&>(box("CHEST", "PADLOCK")).SetText("?"); }, Refused},
        // What the room's code changes loads; the box's other fields stay as the world made them.
        {"the sleigh ready to board", [&] { box("HOME", "JUMPIN").SetEnabled(true); }, Loads},
        {"the sleigh's box running another script",
         [&] {
             // Enabling alone loads, as the case before shows; changing the script as well must be
             // refused, because the script name is not a field the room's code changes.
             auto& jump = static_cast<TRoomScriptBox&>(box("HOME", "JUMPIN"));
             jump.SetEnabled(true);
             jump.SetScriptName("ANIM");
         },
         Refused, "\"JUMPIN\" has another action"},
        // A box the room's code makes keeps what it was made with.
        {"a lever box out of use", [&] { box("CASTLEGATE", "L1").SetEnabled(false); }, Refused},
        {"a lever box off its lever",
         [&] {
             // A box made by the room's code is held to the bounds it was made with, just like the
             // boxes the world makes.
             box("CASTLEGATE", "L1").Bounds = {0, 0, 10, 10};
         },
         Refused, "Room \"CASTLEGATE\": the hot spot \"L1\" has another bounds"},
    });
}

// Writes the Target field directly, so std::nullopt can stand for a way that leads nowhere; the
// box must be a TGoBox.
std::function<void(THitBox&)> Target(std::optional<std::string> Target) {
    return [Target](THitBox& Box) { static_cast<TGoBox&>(Box).Target = Target; };
}
std::function<void(THitBox&)> Cursor(int16_t Code) {
    return [Code](THitBox& Box) { Box.SetCursor(Code); };
}
std::function<void(THitBox&)> Bounds(TRect Rect) {
    return [Rect](THitBox& Box) { Box.Bounds = Rect; };
}

TEST_F(RoomHotSpotsTest, AFieldARoomsCodeChangesHoldsOnlyAValueThatCodeGivesIt) {
    // One field of a hot spot that its room's code changes, set to a value: the game loads when
    // the code can give the field that value, else the world check names the field.
    struct TField {
        const char* Room;
        const char* Box;
        std::function<void(THitBox&)> Set;
        std::string Fault;  // empty: the game loads
    };
    // These three words are shorthands that are widened into the full fault text below; any other
    // Fault string is matched as it stands.
    const std::string action = "action";
    const std::string cursor = "cursor";
    const std::string bounds = "bounds";
    const std::string loads;
    // Left 50 is greater than Right 10 and Top 50 is greater than Bottom 10, so this rectangle is
    // inside out in both directions.
    const TRect inverted{50, 50, 10, 10};
    const std::vector<TField> fields = {
        // The forest's ways lead to the room's exits, or nowhere before the first visit.
        {"F34", "RIGHT", Target(""), action},
        {"F34", "RIGHT", Target("HOME"), action},
        {"F34", "BACK", Target("END"), action},
        {"F35", "BACK", Target("SKY1"), action},
        {"F35", "BACK", Target("F30"), action},
        {"F34", "RIGHT", Target("F36"), loads},
        {"F35", "BACK", Target("CASTLEGATE"), loads},
        {"F35", "GO", Target(std::nullopt), loads},
        // A path's way on stands where the view of one of its ways in shows it.
        {"F30", "GO", Bounds({219, 73, 302, 174}), bounds},
        {"F32", "GO", Bounds({219, 73, 302, 174}), loads},
        // A tunnel cell's ways lead to its exits, and none that is open leads nowhere.
        {"T48", "LEFT", Target("HOME"), action},
        {"T48", "LEFT", Target(""), "the way LEFT is open but leads nowhere"},
        {"T48", "LEFT", Target("T38"), loads},
        {"T48", "TRAP", Cursor(crGo), cursor},
        {"T48", "TRAP", Cursor(crDown), loads},
        {"SCOPE", "LEFT", Cursor(crGo), cursor},
        {"SCOPE", "LEFT", Cursor(crDefault), loads},
        {"MUSEUM", "CHEST", Cursor(crGo), cursor},
        {"CABSTAND", "CAB", Cursor(crTake), cursor},
        {"STUDY", "BOX", Cursor(crGo), cursor},
        {"STUDY", "BOX", Cursor(crTake), loads},
        {"LIBRARY", "BOOK1", Cursor(crGo), cursor},
        {"BOTTOM", "DOOR", Cursor(crTake), cursor},
        {"LIVINGROOM", "ARMCHAIR", Cursor(crGo), cursor},
        {"DRAWBRIDGE", "BRIDGE", Cursor(crTake), cursor},
        {"GREAT_HALL1", "DOOR", Cursor(crRight), cursor},
        {"GREAT_HALL2", "DOOR", Cursor(crRight), loads},
        {"MUSIC", "DESK", Cursor(crGo), cursor},
        {"DEN53", "MOVE", Bounds({0, 0, 10, 10}), bounds},
        {"DEN53", "REPLACE", Bounds({0, 0, 10, 10}), bounds},
        {"CAVE", "MAT", Bounds({110, 215, 196, 244}), bounds},
        {"CAVE", "MAT", Bounds({191, 215, 277, 244}), loads},
        {"STORY", "PREV", Bounds({340, 284, 461, 316}), bounds},
        {"STORY", "PREV", Bounds({340, 284, 382, 316}), loads},
        {"FISH", "W2", Bounds({61, 263, 83, 301}), bounds},
        {"FISH", "W2", Bounds({102, 263, 124, 301}), loads},
        // A balloon lays out its body and options from its text, but never inside out.
        {"HALL", "ANS1", Bounds(inverted), bounds},
        {"HALL", "SPEECH", Bounds(inverted), bounds},
        {"HOME", "SPEECH", Bounds(inverted), bounds},
        {"HOME", "SPEECH", Bounds({10, 10, 50, 50}), loads},
    };
    for (const TField& field : fields) {
        SCOPED_TRACE(std::string(field.Room) + " " + field.Box);
        // The box is looked up when the closure runs, so the same setter works before a load and
        // after one.
        auto set = [this, &field] {
            field.Set(*world->FindRoom(field.Room)->HitBoxes.GetBox(field.Box));
        };
        if (field.Fault.empty()) {
            Check({{"a value the code gives", set, Loads}});
        } else {
            // For example, {"F34", "RIGHT", Target("HOME"), action} expects the fault text
            // "\"RIGHT\" has another action than play gives it".
            const std::string fault =
                field.Fault == action || field.Fault == cursor || field.Fault == bounds
                    ? "\"" + std::string(field.Box) + "\" has another " + field.Fault +
                          " than play gives it"
                    : field.Fault;
            // The good bytes are saved before the edit; loading them back undoes the change in the
            // live world, so that Check can apply the same setter again and expect a refusal.
            const Bytes good = Saved();
            set();
            EXPECT_TRUE(Names(Faults(), field.Room, fault));
            ASSERT_EQ(Load(good), Loads);
            Check({{"a value the code never gives", set, Refused}});
        }
        // A fatal failure inside a helper only returns from that helper, so the loop stops here
        // instead of piling up failures from later rows.
        if (HasFatalFailure()) return;
    }
}

TEST_F(RoomHotSpotsTest, APathsViewsOfItsWaysInAreTheWorlds) {
    auto& path = Room<TForestRoom>("F30");
    // A view number the path's ways in do not have must be refused; the edit then writes 1 back.
    Check({{"a view no way in has", [&] { path.ExitView[1] = 5; }, Refused, nullptr,
            [&] { path.ExitView[1] = 1; }}});
}

TEST_F(RoomHotSpotsTest, AFlightSceneKeepsTheBoxesItMakes) {
    // Flying to SKY1 makes that scene's boxes; going on to DISK leaves the scene so that its boxes
    // can be edited and the game saved.
    gamedata::FoundTheMagicItems(true);
    Go("SKY1");
    Go("DISK");
    auto ahead = [this]() -> TGoBox& {
        // The P box is fetched as a TGoBox; each edit looks it up anew, because a load rebuilds
        // it.
        return *world->FindRoom("SKY1")->HitBoxes.GetBoxAs<TGoBox>("P");
    };
    Check({
        {"the way north leading elsewhere", [&] { ahead().SetTarget("SKY3"); }, Refused},
        {"the way north out of use", [&] { ahead().SetEnabled(false); }, Refused},
    });
}

}  // namespace
