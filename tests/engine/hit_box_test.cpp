// Hot spots: hit test, cursors, the control box's local point and the stream bodies.
#include "engine/hit_box.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/exceptions.h"
#include "core/load_save.h"
#include "core/recreate.h"
#include "engine/engine_classes.h"
#include "engine/frame_set.h"
#include "engine/pack.h"
#include "engine/room_stack.h"
#include "engine/thing.h"
#include "engine/world_flag.h"
#include "engine_fixture.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"

using enginetest::EngineTest;

namespace {

// Saves a box and rebuilds it from the stream. Registration is needed first so RecreateNode can
// build nodes by kind. The stream must be read to its end. The node is released only when the cast
// succeeds; otherwise its unique_ptr deletes it and nullptr is returned.
template <class T>
std::unique_ptr<T> RoundTrip(THitBox& box) {
    RegisterEngineClasses();
    platform::MemoryStream stream;
    box.Save(stream);
    stream.SetPosition(0);
    std::unique_ptr<TQemNode> node = RecreateNode(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    auto* typed = dynamic_cast<T*>(node.get());
    EXPECT_NE(typed, nullptr);
    if (typed) node.release();
    return std::unique_ptr<T>(typed);
}

}  // namespace

// Bounds are left, top, right, bottom. {10, 20, 40, 60} holds (39, 59) but not x 40 or y 60, and a
// disabled box contains no point.
TEST(HitBox, ContainsIncludesLeftAndTopAndExcludesRightAndBottom) {
    THitBox box("b", TRect{10, 20, 40, 60});
    EXPECT_TRUE(box.Contains(10, 20));
    EXPECT_TRUE(box.Contains(39, 59));
    EXPECT_FALSE(box.Contains(40, 30));
    EXPECT_FALSE(box.Contains(20, 60));
    EXPECT_FALSE(box.Contains(9, 30));
    box.SetEnabled(false);
    EXPECT_FALSE(box.Contains(20, 30));
}

// Each box class fixes its kind, default cursor and capture. The ID "a" is stored as "A".
TEST(HitBox, KindsSetClassIdDefaultCursorAndCapture) {
    struct Case {
        std::unique_ptr<THitBox> box;
        uint8_t kind;
        int16_t cursor;
        bool captures;
    };
    const TRect r{0, 0, 5, 5};
    Case cases[] = {
        {std::make_unique<THitBox>("a", r), 2, 0, false},
        {std::make_unique<TGoBox>("a", r), 3, 3, false},
        {std::make_unique<TAccessBox>("a", r), 4, 3, false},
        {std::make_unique<TSayBox>("a", r), 5, 2, false},
        {std::make_unique<TReturnBox>("a", r), 6, 11, false},
        {std::make_unique<TScriptBox>("a", r), 7, 1, false},
        {std::make_unique<TRoomScriptBox>("a", r), 8, 1, false},
        {std::make_unique<TControlBox>("a", r), 9, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->Kind, c.kind);
        EXPECT_EQ(c.box->Cursor, c.cursor) << int(c.kind);
        EXPECT_EQ(c.box->Captures, c.captures) << int(c.kind);
        EXPECT_EQ(c.box->ID, "A");
    }
}

// Add puts a box ahead of earlier ones, so the later one wins where they overlap. Append puts a
// box behind all others, so tail is found only at (160, 160). A disabled box is passed over and
// reports cursor 0.
TEST(HitBoxList, BoxAddedLastWinsAppendedLosesDisabledIsSkipped) {
    THitBoxList list;
    auto* first = new THitBox("first", TRect{0, 0, 100, 100});
    auto* second = new THitBox("second", TRect{50, 50, 150, 150});
    auto* tail = new THitBox("tail", TRect{0, 0, 200, 200});
    list.Add(first);
    list.Add(second);
    list.Append(tail);
    EXPECT_EQ(list.BoxAt(60, 60), second);
    EXPECT_EQ(list.BoxAt(10, 10), first);
    EXPECT_EQ(list.BoxAt(160, 160), tail);
    EXPECT_EQ(list.BoxAt(300, 300), nullptr);
    second->SetEnabled(false);
    EXPECT_EQ(list.BoxAt(60, 60), first);
    EXPECT_EQ(second->GetCursor(60, 60), 0);
    // The lookup ignores case, and a missing ID throws AdvException.
    EXPECT_EQ(list.GetBox("Second"), second);
    try {
        list.GetBox("missing");
        FAIL();
    } catch (const AdvException& e) {
        EXPECT_STREQ(e.what(), "NIL pointer detected");
    }
}

// Codes up to 99, and -1, come back as set. 101, 104 and 500 all read as 2.
TEST(HitBox, CursorCodes) {
    THitBox box("b", TRect{0, 0, 10, 10});
    const std::pair<int16_t, int16_t> cases[] = {{-1, -1}, {0, 0},   {7, 7},  {99, 99},
                                                 {101, 2}, {104, 2}, {500, 2}};
    for (auto [code, shown] : cases) {
        box.SetCursor(code);
        EXPECT_EQ(box.GetCursor(1, 1), shown) << code;
    }
}

// Keywords map to 1, 2 and 3 in any case. Unknown words and the empty string give 0.
TEST(ScriptBox, KeywordsAreNumberedIgnoringCase) {
    TScriptBox box("s", TRect{});
    const std::pair<const char*, int> cases[] = {{"exitgame", 1},      {"EXITGAME", 1},
                                                 {"maybeexitgame", 2}, {"Tunnel", 3},
                                                 {"dance", 0},         {"", 0}};
    for (auto [word, number] : cases) {
        box.SetScript(word);
        EXPECT_EQ(box.Script, number) << word;
    }
}

TEST(HitBoxStream, BodiesRoundTripByteExact) {
    TScriptBox script("quit", TRect{1, 2, 3, 4});
    script.SetScript("maybeexitgame");
    script.SetCursor(-1);
    platform::MemoryStream stream;
    script.Save(stream);
    // The expected bytes fix the saved layout exactly, so any change to field order or width fails
    // here.
    const std::vector<uint8_t> want = {7, 4, 'Q', 'U', 'I', 'T', 0xFF, 0xFF, 0, 1, 0, 0, 0, 2,
                                       0, 0, 0,   3,   0,   0,   0,    4,    0, 0, 0, 0, 2, 0};
    EXPECT_EQ(stream.Bytes(), want);
    auto back = RoundTrip<TScriptBox>(script);
    EXPECT_EQ(back->Script, 2);
    EXPECT_EQ(back->Cursor, -1);
    EXPECT_EQ(back->Bounds, (TRect{1, 2, 3, 4}));

    TControlBox control("ctl", TRect{0, 0, 9, 9});
    control.SetScriptName("press");
    auto controlBack = RoundTrip<TControlBox>(control);
    EXPECT_TRUE(controlBack->Captures);
    std::string name;
    controlBack->GetScriptName(name);
    EXPECT_EQ(name, "PRESS");

    // A text set to "" and a text never set must stay distinct after loading.
    TSayBox empty("e", TRect{});
    empty.SetText("");
    TSayBox absent("a", TRect{});
    EXPECT_EQ(RoundTrip<TSayBox>(empty)->Text, std::optional<std::string>(""));
    EXPECT_EQ(RoundTrip<TSayBox>(absent)->Text, std::nullopt);

    TGoBox go("g", TRect{});
    go.SetTarget("HALL");
    go.SetEnabled(false);
    auto goBack = RoundTrip<TGoBox>(go);
    EXPECT_EQ(goBack->Target, std::optional<std::string>("HALL"));
    // Disabled survives the round trip, while Hover comes back false.
    EXPECT_TRUE(goBack->Disabled);
    EXPECT_FALSE(goBack->Hover);
}

// The hand-built stream carries extra bits beside the script value, and the loaded Script must
// still be 3.
TEST(HitBoxStream, ScriptNumberReadsOnlyTheLowByte) {
    RegisterEngineClasses();
    platform::MemoryStream stream(std::vector<uint8_t>{7, 1, 'S', 1, 0, 0, 0, 0, 0, 0, 0, 0,   0,
                                                       0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 3, 0x7F});
    auto node = RecreateNode(stream);
    auto* box = dynamic_cast<TScriptBox*>(node.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Script, 3);
}

// --- with a world ---

TEST(SavedLists, HoldOnlyTheClassesTheirCodeExpects) {
    // Each case writes a count of 1 and then one node, the form a saved list starts with.
    // TQemList::Load is called directly so every list is tested through the same base loader.
    // Classes a list does not expect must throw InvalidCastException.
    RegisterEngineClasses();
    THitBox box("box", TRect{0, 0, 1, 1});
    TThing prop("", "prop", "prop", TRect{0, 0, 8, 8});
    TInvThing gift("", "gift", "gift", TRect{0, 0, 8, 8});
    TRoomStackNode entry(nullptr);
    THitBoxList boxes;
    TStdPack pack;
    TRoomStack stack;
    struct TCase {
        TQemList& List;
        TQemNode& Node;
        bool Held;
    };
    const TCase cases[] = {
        {boxes, box, true},   {boxes, prop, true},  {boxes, entry, false},
        {pack, gift, true},   {pack, entry, false}, {pack.SetAsideList, entry, false},
        {stack, entry, true}, {stack, box, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "node kind " << int(c.Node.Kind) << " in list " << (&c - cases));
        platform::MemoryStream s;
        WriteWord(s, 1);
        c.Node.Save(s);
        s.SetPosition(0);
        if (c.Held) {
            c.List.TQemList::Load(s);
            EXPECT_EQ(c.List.Count(), 1);
        } else {
            EXPECT_THROW(c.List.TQemList::Load(s), platform::InvalidCastException);
        }
    }
}

// A coordinate one past kMaxSavedCoord, or at either int32 limit, must make loading throw
// StreamException. This covers box bounds, a home rect, a position, a full rect and a frame set's
// point.
TEST(SavedCoordinates, BeyondAnyViewOrPictureAreRefused) {
    RegisterEngineClasses();
    const int32_t far = kMaxSavedCoord + 1;
    std::vector<std::unique_ptr<TQemNode>> nodes;
    nodes.push_back(std::make_unique<THitBox>("box", TRect{0, 0, far, 1}));
    auto home = std::make_unique<TThing>("", "home", "prop", TRect{0, 0, 8, 8});
    home->HomeRect.Left = -far;
    nodes.push_back(std::move(home));
    auto placed = std::make_unique<TThing>("", "placed", "prop", TRect{0, 0, 8, 8});
    placed->Position.Y = INT32_MAX;
    nodes.push_back(std::move(placed));
    auto carried = std::make_unique<TInvThing>("", "carried", "gift", TRect{0, 0, 8, 8});
    carried->FullRect.Bottom = INT32_MIN;
    nodes.push_back(std::move(carried));
    nodes.push_back(std::make_unique<TFrameSet>("frames", nullptr, "door", 10, 2, TPoint{far, 0}));
    for (const auto& node : nodes) {
        SCOPED_TRACE(static_cast<TIDNode&>(*node).ID);
        platform::MemoryStream s;
        node->Save(s);
        s.SetPosition(0);
        EXPECT_THROW(RecreateNode(s), platform::StreamException);
    }
}

// The script's box spans x 100..119 and y 50..59. A press at its corner gives local (0, 0) and
// captures the box. Moving to (90, 70) gives (-10, 20), outside the box. The release at (119, 59),
// the last pixel inside, clears the capture.
TEST_F(EngineTest, ControlBoxReportsLocalPointsToTheRoom) {
    StartWorld({"BEGIN r", "TESTROOM r", "PIC hall", "CONTROLBOX knob 100 50 20 10 turn"});
    auto* knob = dynamic_cast<TControlBox*>(world->CurrentRoom->FindHitBox("KNOB"));
    ASSERT_NE(knob, nullptr);
    enginetest::Log().clear();
    backend->MouseDownOn(*world->View, 100, 50);
    EXPECT_EQ(knob->LocalX, 0);
    EXPECT_EQ(knob->LocalY, 0);
    EXPECT_TRUE(knob->LocalInside());
    EXPECT_EQ(world->CapturedBox, knob);
    backend->MouseMoveOn(*world->View, 90, 70);
    EXPECT_EQ(knob->LocalX, -10);
    EXPECT_EQ(knob->LocalY, 20);
    EXPECT_FALSE(knob->LocalInside());
    world->Tick(1);  // hold: the point stays
    EXPECT_EQ(knob->LocalX, -10);
    // The room's ControlResult is set to false before the release, so the mouse-up report runs
    // with it false.
    Room("R")->ControlResult = false;
    backend->MouseUpOn(*world->View, 119, 59);
    EXPECT_TRUE(knob->LocalInside());
    EXPECT_EQ(world->CapturedBox, nullptr);
    // The tick's cursor refresh repeats the last mouse move: a second drag before the hold.
    const std::vector<std::string> want = {"R control KNOB 0", "R control KNOB 1",
                                           "R control KNOB 1", "R control KNOB 3",
                                           "R control KNOB 2"};
    // Five reports are logged in order, ending with the release.
    EXPECT_EQ(enginetest::Log(), want);
}

// Without wfTunnelEvent a turnstile shows crSay. With it, the box at x 50 shows crLeft and the box
// at x 100 shows crGo.
TEST_F(EngineTest, TurnstileAndDynamicCursors) {
    StartWorld({"BEGIN r", "TESTROOM r", "PIC hall"});
    THitBox left("l", TRect{50, 0, 60, 10});
    THitBox right("r", TRect{100, 0, 110, 10});
    left.SetCursor(crTurnstile);
    right.SetCursor(crTurnstile);
    EXPECT_EQ(left.GetCursor(0, 0), crSay);
    world->SetFlag(wfTunnelEvent);
    EXPECT_EQ(left.GetCursor(0, 0), crLeft);
    EXPECT_EQ(right.GetCursor(0, 0), crGo);
    right.SetCursor(crDynamic1);
    EXPECT_EQ(right.GetCursor(0, 0), 0);  // the base room's dynamic cursor
    right.SetCursor(crTunnel);
    EXPECT_EQ(right.GetCursor(0, 0), crExamine);  // no lit lantern
}

// Each box kind reacts to a click in its own way. SAYBOX shows its text. ROOMSCRIPTBOX calls the
// room's script, logged as room, word and box. A SCRIPTBOX with an unknown keyword, or a bare
// HITBOX, does nothing.
TEST_F(EngineTest, ClicksByKind) {
    StartWorld({"BEGIN hall", "TESTROOM hall", "PIC hall", "SAYBOX look 0 0 10 10 \"A fine hall.\"",
                "ROOMSCRIPTBOX bell 20 0 10 10 ring", "SCRIPTBOX quit 40 0 10 10 exitgame",
                "SCRIPTBOX nothing 60 0 10 10 dance", "HITBOX go bare 80 0 10 10",
                "HITBOX say mute 100 0 10 10"});
    Click(5, 5);
    EXPECT_EQ(world->MessageText, "A fine hall.");
    EXPECT_TRUE(world->MessageVisible);
    Room("HALL")->OnScript = [](const std::string& s, const std::string&) { return s == "RING"; };
    enginetest::Log().clear();
    Click(25, 5);
    EXPECT_EQ(enginetest::Log(), std::vector<std::string>{"HALL script RING/BELL"});
    Click(65, 5);
    Click(85, 5);   // no target: nothing
    Click(105, 5);  // no text: nothing
    EXPECT_FALSE(world->HasFlag(wfQuitRequested));
    EXPECT_EQ(RoomID(), "HALL");
    EXPECT_TRUE(Messages().empty());
    // Only the exitgame script box sets the quit flag.
    Click(45, 5);
    EXPECT_TRUE(world->HasFlag(wfQuitRequested));
}
