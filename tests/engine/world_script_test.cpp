// The world script: compiling, keywords, every line kind, the messages and the freshness rule.
#include "engine/world_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/exceptions.h"
#include "core/obf_text.h"
#include "engine/room.h"
#include "engine/thing.h"
#include "engine_fixture.h"
#include "platform/exception.h"

using enginetest::EngineTest;
using enginetest::Log;

TEST(WorldScriptWords, AbbreviateAndExpand) {
    const std::pair<const char*, const char*> abbreviations[] = {
        {"hitbox", "HBX"},  {"InformOnEntry", "IOE"}, {"HITACTION", "HACT"}, {"hitcursor", "HCUR"},
        {"frameset", "FS"}, {"gobox", "GOBOX"},       {"HIT", "HIT"},        {"", ""},
        {"HBX", "HBX"}};
    // AbbreviateKeyword matches the long form in any case and returns the short form in upper
    // case; a word with no short form comes back upper-cased, so "gobox" gives "GOBOX"; a short
    // form or an empty word passes through unchanged.
    for (auto [word, want] : abbreviations) EXPECT_EQ(AbbreviateKeyword(word), want) << word;
    // ExpandKeyword works the other way and only on upper-case short forms: "hbx" is left as
    // written, and a full keyword is returned unchanged.
    const std::pair<const char*, const char*> expansions[] = {
        {"HBX", "HITBOX"},  {"IOE", "INFORMONENTRY"}, {"HACT", "HITACTION"}, {"HCUR", "HITCURSOR"},
        {"FS", "FRAMESET"}, {"hbx", "hbx"},           {"HITBOX", "HITBOX"},  {"", ""}};
    for (auto [word, want] : expansions) EXPECT_EQ(ExpandKeyword(word), want) << word;
}

// CompileWorldLine trims both ends, turns the first word into its upper-case short form and joins
// it to the rest with one space, but keeps the spacing inside the rest ("Hello  there"); a comment
// line passes unchanged.
TEST(WorldScriptWords, CompileLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"  hbx go DOOR1 10 20 30 40  ", "HBX go DOOR1 10 20 30 40"},
        {"hitbox say A 1 2 3 4", "HBX say A 1 2 3 4"},
        {"# a comment", "# a comment"},
        {"begin", "BEGIN"},
        {"ioe  Hello  there", "IOE Hello  there"}};
    for (const auto& [in, want] : cases) {
        std::string line = in;
        EXPECT_TRUE(CompileWorldLine(line));
        EXPECT_EQ(line, want);
    }
    // A line of spaces is the only case here where CompileWorldLine returns false.
    std::string blank = "    ";
    EXPECT_FALSE(CompileWorldLine(blank));
}

// StrToCursorCode matches in any case, and "none" gives -1; an unknown or empty keyword throws
// AdvException instead of returning a default code.
TEST(WorldScriptWords, CursorKeywords) {
    EXPECT_EQ(StrToCursorCode("none"), -1);
    EXPECT_EQ(StrToCursorCode("Glasses"), 22);
    EXPECT_EQ(StrToCursorCode("TURNSTILE"), 103);
    EXPECT_EQ(StrToCursorCode("qturncw"), 17);
    EXPECT_THROW(StrToCursorCode("FILE"), AdvException);
    EXPECT_THROW(StrToCursorCode(""), AdvException);
}

namespace {

// Parse feeds lines straight to ParseWorldLine with no script file, so the load-time checks of the
// whole world never run here.
class WorldScriptTest : public EngineTest {
  protected:
    // Parses the lines into a fresh world without a script file.
    TRoom* Parse(const std::vector<std::string>& lines) {
        // The world is made on the first Parse only, so later calls in a test add to the same
        // world and continue in the room the previous call ended in.
        if (!world) world = std::make_unique<TWorld>(panel.get());
        // ParseWorldLine returns the room that later lines apply to, which is a new room after a
        // room line, or the unchanged one after any other line or a failed room line.
        for (const std::string& line : lines) current = ParseWorldLine(*world, line, current);
        return current;
    }
    TRoom* current = nullptr;  // the room later lines apply to
    template <class T>
    T* Box(const std::string& room, const std::string& id) {
        // FindRoom must find the room, because its result is used at once; the cast yields null
        // when the hot spot exists but is of another class.
        return dynamic_cast<T*>(world->FindRoom(room)->FindHitBox(id));
    }
};

}  // namespace

// The bounds are given as left, top, width and height: 10 20 30 40 makes right 10 + 30 = 40 and
// bottom 20 + 40 = 60; a hitbox line carries no target, which only a HACT line supplies.
TEST_F(WorldScriptTest, CompiledHitBoxLineMakesAGoBox) {
    std::string line = "hbx go DOOR1 10 20 30 40";
    CompileWorldLine(line);
    Parse({"ROOM HALL", line});
    auto* door = Box<TGoBox>("HALL", "DOOR1");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Bounds, (TRect{10, 20, 40, 60}));
    EXPECT_EQ(door->Target, std::nullopt);
    EXPECT_TRUE(Messages().empty());
}

// The title is the rest of the line after the ID, with its inner spacing kept.
TEST_F(WorldScriptTest, RoomDeclarations) {
    TRoom* hall = Parse({"BEGIN hall", "ROOM hall The  Great Hall"});
    EXPECT_EQ(hall->ID, "HALL");
    EXPECT_EQ(typeid(*hall), typeid(TRoom));
    EXPECT_EQ(hall->Title, std::optional<std::string>("The  Great Hall"));
    EXPECT_EQ(world->StartRoomID, std::optional<std::string>("HALL"));
    // FOOROOM names no room class: the error is reported, no room is made, and the current room
    // stays the hall, which is why the PIC line still reaches it.
    TRoom* after = Parse({"FOOROOM attic", "PIC attic"});
    EXPECT_EQ(after, hall);
    EXPECT_EQ(hall->PicName, std::optional<std::string>("attic"));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Script Error:\r\n\r\nCan't create room \"ATTIC\""});
    // TESTROOM makes the test room class; its ID "waste2" gives script class 2, and the room count
    // of 2 shows that "attic" was never added.
    TRoom* waste = Parse({"TESTROOM waste2"});
    EXPECT_EQ(waste->ScriptClass, 2);
    EXPECT_EQ(world->Rooms.Count(), 2);
}

// Before the first room only BEGIN is taken; blank and comment lines are skipped without a
// message, and any other command is reported while reading goes on, so the later BEGIN still sets
// the start room.
TEST_F(WorldScriptTest, PrologueTakesOnlyBeginAndSkipsCommentsAndBlanks) {
    Parse({"", "   ", "# BEGIN nowhere", "PIC hall", "BEGIN start"});
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Script Error:\r\n\r\nUnknown command \"PIC\" in prologue"});
    EXPECT_EQ(world->StartRoomID, std::optional<std::string>("START"));
}

// Box lines carry an ID, four bounds numbers, the kind's argument and an optional cursor keyword.
// A cursor keyword that is not known is reported, and the box keeps its default cursor.
TEST_F(WorldScriptTest, BoxLinesArgumentsAndCursors) {
    Parse({"ROOM r", "GOBOX d 0 0 10 10 hall", "ACCESSBOX a 0 0 10 10 kitchen UP",
           "ROOMSCRIPTBOX s 0 0 10 10 ring_bell", "SCRIPTBOX q 0 0 10 10 EXITGAME",
           "CONTROLBOX c 0 0 10 10 knob", "RETURNBOX b 0 0 10 10 out",
           "SAYBOX t 0 0 10 10 \"Hello \"there\" PAY", "GOBOX n 0 0 10 10 HALL NOPE",
           "SAYBOX u 0 0 10 10 \"no end"});
    EXPECT_EQ(Box<TGoBox>("R", "D")->Target, std::optional<std::string>("HALL"));
    EXPECT_EQ(Box<TGoBox>("R", "D")->Cursor, crGo);
    EXPECT_EQ(Box<TAccessBox>("R", "A")->Cursor, crUp);
    EXPECT_EQ(Box<TRoomScriptBox>("R", "S")->ScriptName, std::optional<std::string>("RING_BELL"));
    EXPECT_EQ(Box<TScriptBox>("R", "Q")->Script, 1);
    EXPECT_TRUE(Box<TControlBox>("R", "C")->Captures);
    EXPECT_EQ(Box<TReturnBox>("R", "B")->Cursor, crOut);
    // Quoted text ends at the next quote, so "Hello " is the text and the remainder is read as the
    // cursor keyword and rejected.
    EXPECT_EQ(Box<TSayBox>("R", "T")->Text, std::optional<std::string>("Hello "));
    ASSERT_NE(Box<TGoBox>("R", "N"), nullptr);
    EXPECT_EQ(Box<TGoBox>("R", "N")->Cursor, crGo);
    // With no closing quote, no text is set and the whole quoted remainder is reported as the
    // cursor keyword.
    EXPECT_EQ(Box<TSayBox>("R", "U")->Text, std::nullopt);
    const std::vector<std::string> want = {
        "Script Error:\r\n\r\nInvalid cursor keyword \"there\" PAY\"",
        "Script Error:\r\n\r\nInvalid cursor keyword \"NOPE\"",
        "Script Error:\r\n\r\nInvalid cursor keyword \"\"no end\""};
    EXPECT_EQ(Messages(), want);
    // The box declared later wins the hit test.
    EXPECT_EQ(world->FindRoom("R")->HitBoxes.BoxAt(5, 5)->ID, "U");
}

// On HITBOX lines the kind comes before the ID. HACT and HITACTION give the kind's argument, and
// on a return box the argument is accepted without a message. An unknown kind makes no box, and
// each line naming an unknown ID is reported on its own.
TEST_F(WorldScriptTest, HitBoxActionDisableAndCursorLines) {
    Parse({"ROOM r", "HBX go g 0 0 5 5", "HITBOX say s 0 0 5 5", "HITBOX ROOMSCRIPT rs 0 0 5 5",
           "HITBOX return b 0 0 5 5", "HITBOX door x 0 0 5 5", "HACT g kitchen",
           "HITACTION s Hello, you!", "HITACTION rs push me", "HITACTION b anything",
           "HITACTION zz x", "HITDISABLE s", "HITDISABLE zz", "HCUR g take", "HITCURSOR g bogus",
           "HITCURSOR zz take"});
    EXPECT_EQ(Box<TGoBox>("R", "G")->Target, std::optional<std::string>("KITCHEN"));
    // The rejected "bogus" cursor leaves the cursor that the earlier HCUR line set.
    EXPECT_EQ(Box<TGoBox>("R", "G")->Cursor, crTake);
    EXPECT_EQ(Box<TSayBox>("R", "S")->Text, std::optional<std::string>("Hello, you!"));
    EXPECT_TRUE(Box<TSayBox>("R", "S")->Disabled);
    EXPECT_EQ(Box<TRoomScriptBox>("R", "RS")->ScriptName, std::optional<std::string>("PUSH ME"));
    EXPECT_EQ(world->FindRoom("R")->FindHitBox("X"), nullptr);
    const std::vector<std::string> want = {
        "Script Error:\r\n\r\nInvalid hitbox type \"DOOR\" (ID=\"X\")",
        "Script Error:\r\n\r\nInvalid hitbox ID \"ZZ\"",
        "Script Error:\r\n\r\nInvalid hitbox ID \"ZZ\"",
        "Script Error:\r\n\r\nInvalid cursor keyword \"bogus\"",
        "Script Error:\r\n\r\nInvalid hitbox ID \"ZZ\""};
    EXPECT_EQ(Messages(), want);
}

// FS takes a name, a picture, the frame height, the frame count, a position and an optional
// starting frame; the set's name is upper-cased and its picture lower-cased. A thing's picture
// keeps its case as written.
TEST_F(WorldScriptTest, RoomSettingsFrameSetsThingsAndCustomSteps) {
    Parse({"TESTROOM r",
           "PIC Hall",
           "IOE Hello\\nthere",
           "ROOMFLAG 2",
           "ROOMFLAG 3",
           "ROOMFLAG 4",
           "ROOMFLAG 7",
           "HINT -3",
           "FS Door DOOR 10 2 5 6",
           "FS lamp^ lamp 4 3 1 2 2",
           "THING PROP cup Cup 1 2 3 4",
           "THINGPOS cup 30 40",
           "THINGDESC cup A blue cup.",
           "HIDE cup",
           "THING BIG pot pot 1 2 3 4",
           "THINGPOS pot 1 1",
           "THINGDESC pot x",
           "INVIMAGE cup cupinv 0 0 5 5",
           "CUSTOM 1 some text",
           "TRAP whatever",
           "ZAP 1 2"});
    TRoom* r = world->FindRoom("R");
    EXPECT_EQ(r->PicName, std::optional<std::string>("Hall"));
    EXPECT_EQ(r->EntryText, std::optional<std::string>("Hello\\nthere"));
    // The four ROOMFLAG lines together give 0x000F.
    EXPECT_EQ(r->Flags, 0x000F);
    EXPECT_EQ(r->HintNumber, -3);
    TFrameSet* door = r->FrameSets.FindOrRaise("DOOR");
    EXPECT_EQ(door->PicName, "door");
    EXPECT_EQ(door->FrameHeight, 10);
    EXPECT_EQ(door->FrameCount, 2);
    EXPECT_EQ(door->Pos, (TPoint{5, 6}));
    EXPECT_EQ(door->CurrentFrame, 0);
    EXPECT_EQ(r->FrameSets.FindOrRaise("LAMP^")->CurrentFrame, 2);
    EXPECT_EQ(r->FrameSets.Head, door);  // frame sets keep their order
    auto* cup = dynamic_cast<TThing*>(r->FindHitBox("CUP"));
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->PicName, std::optional<std::string>("Cup"));
    EXPECT_EQ(cup->HomeRoomID, std::optional<std::string>("R"));
    EXPECT_EQ(cup->Location, std::optional<std::string>("R"));
    EXPECT_EQ(cup->Position, (TPoint{30, 40}));
    // THINGPOS moves the thing but keeps its size from the THING line, 3 wide and 4 high: 30,40
    // gives 33,44.
    EXPECT_EQ(cup->Bounds, (TRect{30, 40, 33, 44}));
    EXPECT_EQ(cup->Description, std::optional<std::string>("A blue cup."));
    EXPECT_TRUE(cup->Hidden());
    EXPECT_EQ(cup->Owner, &r->HitBoxes);
    // CUSTOM 1 hands its text to the room's customization hook, which the test room logs.
    EXPECT_EQ(Log(), std::vector<std::string>{"R custom some text"});
    // The BIG thing cannot be made in this room, so every later line that names "POT" fails. TRAP
    // and ZAP add no message.
    const std::vector<std::string> want = {
        "Script Error:\r\n\r\nCan't create BIG-thing \"POT\"",
        "Script Error:\r\n\r\nInvalid hitbox ID \"POT\"",
        "Script Error:\r\n\r\nInvalid hitbox ID \"POT\"",
        "Script Error:\r\n\r\nInvalid hitbox ID \"CUP\""};  // a prop is not a carried thing
    EXPECT_EQ(Messages(), want);
}

// Unlike the errors above, these throw out of ParseWorldLine and end the loading rather than being
// reported while reading goes on; a negative width is refused like a non-number.
TEST_F(WorldScriptTest, LinesThatEndTheLoading) {
    const std::pair<std::string, std::string> cases[] = {
        {"GOBOX d 1 2 x 4 HALL", "ExtractBounds: invalid rectangle"},
        {"SAYBOX d 1 2 -3 4", "ExtractBounds: invalid rectangle"},
        {"THING PROP t p 1 2 3", "ExtractBounds: invalid rectangle"},
        {"ROOMFLAG two", "'two' is not a valid integer value"},
        {"HINT", "'' is not a valid integer value"},
        {"FS f pic 10 x 0 0", "'x' is not a valid integer value"},
        {"THINGPOS cup 1 y", "'y' is not a valid integer value"},
        {"CUSTOM 9 text", "Invalid customization step 9."},
        {"HIDE nothing", "NIL pointer detected"},
    };
    // The prepared cup lets the THINGPOS line get as far as its bad second number.
    TRoom* room = Parse({"TESTROOM r", "THING PROP cup p 0 0 1 1"});
    for (const auto& [line, message] : cases) {
        try {
            ParseWorldLine(*world, line, room);
            ADD_FAILURE() << line;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), message) << line;
        }
    }
    // A leading $ reads the number as hexadecimal: $1F is 31.
    EXPECT_EQ(Parse({"HINT $1F"}), room);
    EXPECT_EQ(room->HintNumber, 31);
    // Hexadecimal numbers cover all 32 bits, as everywhere else in the game.
    EXPECT_EQ(Parse({"HINT $FFFFFFFF"}), room);
    // $FFFFFFFF fills all 32 bits and reads as the signed value -1.
    EXPECT_EQ(room->HintNumber, -1);
}

// MakeWorld writes init.txt and leaves a scrambled init.dat; Initialize reads init.dat and
// compiles the text again only if the text file is newer.
TEST_F(WorldScriptTest, LoadingCompilesOnlyWhenTheTextIsNewer) {
    MakeWorld({"BEGIN a", "room a", "hbx go d 1 2 3 4"});
    EXPECT_NE(world->FindRoom("A"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir + "init.dat"));
    // An older text than the scrambled file is not compiled again.
    std::ofstream(dir + "init.txt") << "BEGIN b\r\nROOM b\r\nROOM disk\r\n";
    const auto datTime = std::filesystem::last_write_time(dir + "init.dat");
    // Dating the text 10 seconds before init.dat keeps the old world, so room B stays absent.
    std::filesystem::last_write_time(dir + "init.txt", datTime - std::chrono::seconds(10));
    world.reset();
    world = std::make_unique<TWorld>(panel.get());
    world->Initialize();
    EXPECT_NE(world->FindRoom("A"), nullptr);
    EXPECT_EQ(world->FindRoom("B"), nullptr);
    // A newer one is.
    std::filesystem::last_write_time(dir + "init.txt", datTime + std::chrono::seconds(10));
    world.reset();
    world = std::make_unique<TWorld>(panel.get());
    world->Initialize();
    EXPECT_NE(world->FindRoom("B"), nullptr);
}

TEST_F(WorldScriptTest, MissingStartRoomIsReportedAndEndsTheGame) {
    // Both a script without BEGIN and one whose BEGIN names an absent room are refused at load
    // time, each with its own message.
    for (const auto& begin : {std::vector<std::string>{}, std::vector<std::string>{"BEGIN b"}}) {
        std::vector<std::string> lines = begin;
        lines.push_back("ROOM a");
        try {
            MakeWorld(lines);
            ADD_FAILURE() << "a world without its start room loads";
        } catch (const AdvException& e) {
            EXPECT_NE(
                e.Message().find(begin.empty() ? "the world names no start room"
                                               : "the start room is \"B\", which names no room"),
                std::string::npos)
                << e.Message();
        }
    }
    // Started all the same, the game says so and ends.
    world.reset();
    world = std::make_unique<TWorld>(panel.get());
    // Parse skips the load-time check, so Start meets the missing start room itself: it shows one
    // message, requests quitting and enters no room.
    Parse({"ROOM a"});
    world->Start();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(world->HasFlag(wfQuitRequested));
    EXPECT_EQ(world->CurrentRoom, nullptr);
}
