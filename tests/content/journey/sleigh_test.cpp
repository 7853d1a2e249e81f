/*
 * Tests the sky rooms and the end room of the sleigh journey against a small world script. The
 * script has a runway, four take-off rooms, three heading skies and an end room; each heading sky
 * has left, right and high off-course scenes and a snowfield. The fixture gives every picture a
 * solid colour at a fixed size and seeds the random source. Its helpers fetch a sky room by ID,
 * read where a named go box leads, and count hit boxes by ID. The tests cover scene kinds parsed
 * from IDs, the move tables, star drawing, bell-driven take-off timing, rebuilding after a load,
 * and the end room's sleigh path and credits loop.
 */
#include "content/journey/sleigh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/journey/end_room.h"
#include "content/journey/sky_room.h"
#include "core/exceptions.h"
#include "core/util.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

using enginetest::Solid;

class SleighTest : public contenttest::ScriptWorldTest {
  protected:
    // Adds these pictures to the engine's own test pictures. The sky's 512 x 320 is the same span
    // the RandomStars test passes as the full view.
    std::vector<enginetest::TImageSpec> Images() override {
        auto images = EngineTest::Images();
        images.push_back(Solid("sky", 512, 320, 2));
        images.push_back(Solid("sky_gfx", 205, 292, 3));
        images.push_back(Solid("sky_snow", 512, 110, 4));
        images.push_back(Solid("credits", 650, 302, 5));
        return images;
    }
    void SetUp() override {
        EngineTest::SetUp();
        // The sleigh classes are registered before StartWorld so the script's SKYROOM and ENDROOM
        // lines can name them. Seed 5 makes any random drawing repeat from run to run.
        RegisterSleighClasses();
        platform::SetRandSeed(5);
        std::vector<std::string> lines = {"BEGIN hall", "TESTROOM hall The Hall",
                                          "PIC hall",   "TESTROOM HOME Home",
                                          "PIC hall",   "SKYROOM RUNWAY The Runway"};
        // TAKEOFFn is where the bell sends a scene of number n, with the runway counting as 0;
        // each of these rooms passes on after six ticks, as the bell tests show.
        for (const char* id : {"TAKEOFF0", "TAKEOFF1", "TAKEOFF2", "TAKEOFF3"}) {
            lines.push_back(std::string("SKYROOM ") + id + " Take-off");
            lines.push_back("CUSTOM 4");
        }
        for (int n = 1; n <= 3; ++n) {
            const std::string sky = "SKY" + std::to_string(n);
            lines.push_back("SKYROOM " + sky + " Heading");
            // For n = 2 this writes "CUSTOM 3 320 60", which puts SKY2's North Star at (320, 60),
            // where the click test aims. For n = 1 it gives the NorthStar of (310, 60) that
            // another test checks.
            lines.push_back("CUSTOM 3 " + std::to_string(300 + 10 * n) + " 60");
            lines.push_back("CUSTOM 5");
            for (const char* turn : {"LEFT", "RIGHT", "HIGH"})
                lines.push_back("SKYROOM " + sky + turn + " Off Course");
            lines.push_back("SKYROOM SNOWFIELD" + std::to_string(n) + " Landing");
            // Customize(1, ...) stores the picture name in Name1 and the number in Y1, as the Big
            // Dipper test confirms.
            lines.push_back("CUSTOM 1 sky_snow 210");
        }
        lines.push_back("ENDROOM END The End");
        StartWorld(lines);
        // Messages()[0] is only streamed when the assertion fails, so it is never read from an
        // empty list.
        ASSERT_TRUE(Messages().empty()) << Messages()[0];
    }
    // Returns null for rooms that are not TSkyRoom, such as the hall. Callers dereference the
    // result at once, so pass only sky IDs.
    TSkyRoom* Sky(const std::string& ID) { return dynamic_cast<TSkyRoom*>(world->FindRoom(ID)); }
    // "(none)" covers both a missing box and a box that is not a TGoBox. The table test uses it to
    // show that a scene has no exit that way.
    std::string Target(const std::string& Room, const char* Box) {
        auto* box = dynamic_cast<TGoBox*>(Sky(Room)->FindHitBox(Box));
        if (!box) return "(none)";
        std::string target;
        box->GetTarget(target);
        return target;
    }
    // Counts every hit box with this ID, so a result of 2 shows that a box was added twice.
    int CountBoxes(TRoom* Room, const char* ID) {
        int n = 0;
        for (TQemNode* node = Room->HitBoxes.Head; node; node = node->Next)
            n += static_cast<TIDNode*>(node)->ID == ID;
        return n;
    }
};

TEST_F(SleighTest, ScenesKnowTheirKindFromTheirNames) {
    struct Case {
        const char* ID;
        TSkyRoom::TSceneKind Kind;
        int N;
    };
    for (const Case& c :
         {Case{"SKY2", TSkyRoom::skHeading, 2}, Case{"SKY1LEFT", TSkyRoom::skLeft, 1},
          Case{"SKY3RIGHT", TSkyRoom::skRight, 3}, Case{"SKY2HIGH", TSkyRoom::skHigh, 2},
          Case{"SNOWFIELD3", TSkyRoom::skSnowfield, 3}, Case{"SKY1XYZ", TSkyRoom::skNone, 1},
          Case{"RUNWAY", TSkyRoom::skNone, 0}, Case{"TAKEOFF2", TSkyRoom::skNone, 0},
          Case{"END", TSkyRoom::skNone, 0}}) {
        // n starts at -1, so every case, even one expecting 0, shows that SceneKind wrote it. An
        // unknown suffix gives skNone but still yields the number after SKY.
        int n = -1;
        EXPECT_EQ(TSkyRoom::SceneKind(c.ID, n), c.Kind) << c.ID;
        EXPECT_EQ(n, c.N) << c.ID;
    }
}

TEST_F(SleighTest, EachSceneGoesWhereItsTableSays) {
    struct Case {
        const char* Room;
        const char* Box;
        const char* Target;
    };
    const Case cases[] = {
        {"SKY1", "L", "SKY1LEFT"},      {"SKY1", "R", "SKY1RIGHT"},
        {"SKY1", "U", "SKY1HIGH"},      {"SKY1", "D", "SNOWFIELD1"},
        {"SKY1", "M", "(none)"},        {"SKY1LEFT", "L", "SKY1RIGHT"},
        {"SKY1LEFT", "R", "SKY1"},      {"SKY2RIGHT", "L", "SKY2"},
        {"SKY2RIGHT", "R", "SKY2LEFT"}, {"SKY2RIGHT", "D", "SNOWFIELD2"},
        {"SKY1HIGH", "M", "SKY1"},      {"SKY1HIGH", "L", "SKY1LEFT"},
        {"SKY1HIGH", "R", "SKY1RIGHT"}, {"SKY1HIGH", "U", "(none)"},
        {"SKY1", "P", "SKY2"},          {"SKY2", "P", "SKY3"},
        {"SKY3", "P", "HOME"},
    };
    for (const Case& c : cases) {
        // Each scene is entered before its boxes are read, because a scene builds its boxes on
        // entry (see the Built check in the load test).
        Go(c.Room);
        EXPECT_EQ(Target(c.Room, c.Box), c.Target) << c.Room << " " << c.Box;
    }
    // SKY2's P box spans 10 pixels on each side of its North Star (320, 60), giving (310, 50, 330,
    // 70).
    EXPECT_EQ(Sky("SKY2")->FindHitBox("P")->Bounds, (TRect{310, 50, 330, 70}));
    EXPECT_EQ(Sky("SKY3")->FindHitBox("P")->Bounds, (TRect{87, 180, 209, 268}));
    EXPECT_EQ(Sky("SKY1LEFT")->FindHitBox("L")->Bounds, (TRect{0, 0, 200, 320}));
    // Heading, off-course and landing scenes each show their own stored entry string: 2160, 2161
    // and 2162.
    EXPECT_EQ(Sky("SKY1")->EntryText.value_or(""), LoadStr(2160));
    EXPECT_EQ(Sky("SKY1HIGH")->EntryText.value_or(""), LoadStr(2161));
}

TEST_F(SleighTest, TheNorthStarLeadsOnAndAWrongTurnComesBack) {
    Go("SKY2");
    Click(320, 60);  // the North Star
    EXPECT_EQ(RoomID(), "SKY3");
    // (100, 200) lies inside SKY3's P box (87, 180, 209, 268), which leads HOME.
    Click(100, 200);
    EXPECT_EQ(RoomID(), "HOME");
    Go("SKY1");
    // (20, 150) hits SKY1's L box. In SKY1LEFT, whose L spans x 0 to 200, the click at x 400 hits
    // R, which leads back to SKY1.
    Click(20, 150);
    EXPECT_EQ(RoomID(), "SKY1LEFT");
    Click(400, 150);
    EXPECT_EQ(RoomID(), "SKY1");
}

TEST_F(SleighTest, TheBigDipperStandsBesideTheNorthStar) {
    TSkyRoom* sky = Sky("SKY1");
    EXPECT_EQ(sky->NorthStar, (TPoint{310, 60}));
    auto* d1 = dynamic_cast<TSayBox*>(sky->FindHitBox("D1"));
    auto* d7 = dynamic_cast<TSayBox*>(sky->FindHitBox("D7"));
    ASSERT_TRUE(d1 && d7);
    EXPECT_EQ(d1->Bounds, (TRect{148, 92, 158, 102}));
    EXPECT_EQ(d7->Bounds, (TRect{236, 160, 246, 170}));
    EXPECT_EQ(d1->Text.value_or(""), "This is a star in the Big Dipper.");
    EXPECT_EQ(d7->Text.value_or(""), "This is one of the pointer stars in the Big Dipper.");
    // The spaces around both fields are ignored. Scene data number 6 is refused with an
    // AdvException.
    sky->Customize(1, "  sky_snow   215  ");
    EXPECT_EQ(sky->Name1, "sky_snow");
    EXPECT_EQ(sky->Y1, 215);
    EXPECT_THROW(sky->Customize(6, ""), AdvException);
}

TEST_F(SleighTest, ALandingSaysWhyAndTheBellTakesOffAgain) {
    Go("SNOWFIELD2");
    auto* a = dynamic_cast<TSayBox*>(Sky("SNOWFIELD2")->FindHitBox("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Text.value_or(""),
              "Your trusty reindeer can't seem to pull the sleigh across this bumpy snowfield.");
    EXPECT_EQ(a->Bounds, (TRect{158, 126, 331, 275}));
    EXPECT_EQ(Sky("SNOWFIELD2")->EntryText.value_or(""), LoadStr(2162));
    world->CurrentRoom->RunScript("RING_BELL", "");
    EXPECT_EQ(RoomID(), "TAKEOFF2");
    // One tick from the world and four more still leave the sleigh on TAKEOFF2; the sixth tick
    // reaches SKY2.
    world->Tick(1);
    Ticks(4);
    EXPECT_EQ(RoomID(), "TAKEOFF2");
    Ticks(1);
    EXPECT_EQ(RoomID(), "SKY2");
}

TEST_F(SleighTest, TheBellStartsFromTheRunwayAndDoesNothingInTheSky) {
    Go("SKY1");
    const size_t boxes = Sky("SKY1")->HitBoxes.Count();
    world->CurrentRoom->RunScript("RING_BELL", "");
    EXPECT_EQ(RoomID(), "SKY1");
    // Inside a sky the bell adds no hit boxes, and it leaves the room where it is.
    EXPECT_EQ(Sky("SKY1")->HitBoxes.Count(), boxes);
    Go("RUNWAY");
    world->CurrentRoom->RunScript("RING_BELL", "");
    EXPECT_EQ(RoomID(), "TAKEOFF0");
    // From TAKEOFF0, six ticks reach SKY1.
    Ticks(6);
    EXPECT_EQ(RoomID(), "SKY1");
    world->CurrentRoom->RunScript("ANIM", "2");  // other animation senders: nothing
    EXPECT_EQ(RoomID(), "SKY1");
}

TEST_F(SleighTest, ALoadedSceneIsNotBuiltTwice) {
    Go("SKY1");
    TSkyRoom* sky = Sky("SKY1");
    platform::MemoryStream out;
    sky->SaveState(out);
    platform::MemoryStream in(out.Bytes());
    // After LoadState and GameLoaded, Built is false, so the scene's boxes are rebuilt on the next
    // entry.
    sky->LoadState(in);
    sky->GameLoaded();
    EXPECT_FALSE(sky->Built);
    Go("HALL");
    Go("SKY1");
    EXPECT_TRUE(sky->Built);
    // Each ID is counted exactly once, so the rebuild after the load did not duplicate any box.
    for (const char* id : {"L", "R", "U", "D", "P", "D1"}) EXPECT_EQ(CountBoxes(sky, id), 1) << id;
}

// RandomStars draws nothing but random numbers when the star map fills the view.
TEST_F(SleighTest, RandomStarsFillOnlyWhatTheStarMapLeavesFree) {
    TSkyRoom* sky = Sky("SKY1");
    // The four results fit one star per 16 columns of width, rounded down: 512 / 16 = 32, 40 / 16
    // = 2, 15 / 16 = 0, and a zero-width rect gives 0.
    EXPECT_EQ(sky->RandomStars(nullptr, TRect{0, 0, 40, 320}), 2);
    EXPECT_EQ(sky->RandomStars(nullptr, TRect{0, 0, 512, 320}), 32);
    EXPECT_EQ(sky->RandomStars(nullptr, TRect{0, 0, 15, 320}), 0);
    EXPECT_EQ(sky->RandomStars(nullptr, TRect{100, 0, 100, 320}), 0);

    // Reseeds, draws, then takes the next number. It matches the untouched draw only if DrawStars
    // used no random numbers for that North Star position.
    auto nextNumber = [](TSkyRoom* Room, TPoint NorthStar) {
        platform::SetRandSeed(77);
        Room->NorthStar = NorthStar;
        Room->DrawStars(nullptr);
        return platform::Random(1000000);
    };
    platform::SetRandSeed(77);
    const int32_t untouched = platform::Random(1000000);
    EXPECT_EQ(nextNumber(sky, TPoint{315, 185}), untouched);
    EXPECT_NE(nextNumber(sky, TPoint{2000, 2000}), untouched);
    EXPECT_NE(nextNumber(sky, TPoint{315, 400}), untouched);  // a band at the top
}

TEST_F(SleighTest, TheEndFliesTheSleighOnceThenLoopsTheCredits) {
    Go("END");
    auto* end = dynamic_cast<TEndRoom*>(world->CurrentRoom);
    ASSERT_NE(end, nullptr);
    // ShowForeground starts false here.
    EXPECT_FALSE(end->ShowForeground);
    Ticks(10);
    // Ten ticks bring the first path step and the bell. With sound effects off the bell is read
    // out as text.
    EXPECT_EQ(end->PathStep, 1);
    EXPECT_EQ(Said(), "Ding!");  // the bell, read when sound effects are off
    // Each further path step takes two ticks: 86 ticks carry PathStep from 1 to 44.
    Ticks(2 * 43);
    EXPECT_EQ(end->PathStep, 44);
    Ticks(2);
    EXPECT_EQ(end->PathStep, 45);
    // The credits: the wait after each step, then the loop comes round again.
    std::vector<int> waits;
    // Counts ticks until CreditStep changes. The cap of 200 ends the loop if a step never changes.
    for (int i = 0; i < 26; ++i) {
        const uint8_t step = end->CreditStep;
        int waited = 0;
        do {
            Ticks(1);
            ++waited;
        } while (end->CreditStep == step && waited < 200);
        waits.push_back(waited);
    }
    // The first wait is the one after the path's last step; then each step's own wait, and
    // after step 12 the loop begins again with the first card.
    EXPECT_EQ(std::vector<int>(waits.begin(), waits.begin() + 13),
              (std::vector<int>{2, 60, 90, 60, 60, 60, 60, 90, 90, 60, 90, 60, 60}));
    EXPECT_EQ(std::vector<int>(waits.begin() + 13, waits.begin() + 16),
              (std::vector<int>{60, 60, 90}));
    // PathStep stays at 45 while the credits loop, so the sleigh flies only once.
    EXPECT_EQ(end->PathStep, 45);
}

}  // namespace

// Drawing is driven by setting PathStep or CreditStep directly, without ticking. SaveUnderRect is
// then the drawn picture's rect.
TEST_F(SleighTest, TheEndsSleighAndCreditsStandWhereTheirTablesSay) {
    Go("END");
    auto* end = dynamic_cast<TEndRoom*>(world->CurrentRoom);
    ASSERT_NE(end, nullptr);
    // The sleigh's five cells by size, and its 44 steps as (x, y, cell).
    const TPoint cellSize[5] = {{91, 52}, {80, 46}, {30, 41}, {71, 39}, {65, 34}};
    const int path[44][3] = {
        {317, 168, 1}, {305, 162, 1}, {293, 156, 1}, {281, 150, 1}, {269, 144, 1}, {257, 139, 1},
        {245, 133, 1}, {233, 127, 1}, {220, 121, 1}, {208, 115, 1}, {196, 109, 1}, {184, 103, 1},
        {172, 97, 1},  {171, 97, 2},  {159, 95, 2},  {147, 89, 2},  {135, 83, 2},  {133, 84, 3},
        {133, 85, 4},  {121, 79, 4},  {133, 74, 4},  {145, 69, 4},  {157, 64, 4},  {169, 59, 4},
        {181, 59, 5},  {193, 54, 5},  {205, 49, 5},  {217, 44, 5},  {229, 39, 5},  {241, 34, 5},
        {253, 29, 5},  {265, 24, 5},  {277, 19, 5},  {289, 14, 5},  {301, 9, 5},   {313, 4, 5},
        {325, -1, 5},  {337, -6, 5},  {349, -11, 5}, {361, -16, 5}, {373, -21, 5}, {385, -26, 5},
        {397, -31, 5}, {409, -36, 5},
    };
    for (int step = 1; step <= 44; ++step) {
        SCOPED_TRACE("path step " + std::to_string(step));
        const int* p = path[step - 1];
        const TPoint size = cellSize[p[2] - 1];
        end->PathStep = uint8_t(step);
        end->DrawPath(world->WorkData);
        // Step 1 draws cell 1 (91 x 52) at (317, 168), so the rect is (317, 168, 408, 220).
        EXPECT_EQ(end->SaveUnderRect, (TRect{p[0], p[1], p[0] + size.X, p[1] + size.Y}));
    }
    // The nine credit cards: where each shows, and its size.
    const int credits[9][4] = {{135, 37, 334, 118}, {191, 82, 226, 44}, {141, 91, 318, 42},
                               {205, 95, 222, 24},  {230, 92, 215, 42}, {138, 51, 347, 94},
                               {154, 46, 316, 112}, {166, 92, 308, 48}, {167, 85, 285, 70}};
    for (int step = 1; step <= 9; ++step) {
        SCOPED_TRACE("credit " + std::to_string(step));
        const int* c = credits[step - 1];
        end->CreditStep = uint8_t(step);
        end->DrawCredits(world->WorkData);
        // Card 1 is 334 x 118 at (135, 37), giving (135, 37, 469, 155).
        EXPECT_EQ(end->SaveUnderRect, (TRect{c[0], c[1], c[0] + c[2], c[1] + c[3]}));
    }
}
