// The rooms of a saved game's room stack and its story flags, against the rest of the game: a room
// that play could not have left for the load/save room in that state, or a flag that the pack
// and the rooms it speaks for do not bear out, is refused whole and leaves the game as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/castle/great_halls.h"
#include "content/items.h"
#include "content/quiz_forest/forest_room.h"
#include "content/railway/platform_room.h"
#include "engine/frame_set.h"
#include "engine/room.h"
#include "engine/room_stack.h"
#include "engine/world.h"
#include "saved_values_fixture.h"

namespace {

class RoomStackStoryFlagsTest : public gamedata::SavedValuesFixture {
  protected:
    // A game under way in the load/save room, come from the living room, with the rail pass
    // that the rooms beyond the turnstiles need.
    void SetUp() override {
        SavedValuesFixture::SetUp();
        gamedata::FoundTheRailPass();
        Go("LIVINGROOM");
        Go("DISK");
    }
    TRoomStackNode& Top() { return static_cast<TRoomStackNode&>(*world->RoomStack.Tail); }
    // The room the load/save room returns to.
    void OnTop(const char* ID) {
        Top().Room = world->FindRoom(ID);
        ASSERT_NE(Top().Room, nullptr) << ID;
    }
    // A room below the top, gone back to from the living room on top.
    void Below(const char* ID) {
        TRoom* room = world->FindRoom(ID);
        ASSERT_NE(room, nullptr) << ID;
        world->RoomStack.InsertAfter(world->RoomStack.Tail->Prev, new TRoomStackNode(room));
    }
    // Walks into each room from the one before, as its own code lays it out, without leaving
    // the load/save room (whose picture of the game would change).
    void Walk(std::initializer_list<const char*> IDs) {
        const char* from = nullptr;
        for (const char* id : IDs) {
            if (from) Room<TRoom>(id).Enter(from);
            from = id;
        }
    }
    template <class T>
    static void Take(const char* ID, const char* Picture) {
        (new T("", ID, Picture, TRect{0, 0, 40, 40}))->Click();
    }
    TFrameSet& FrameSet(const char* RoomID, const char* ID) {
        return *Room<TRoom>(RoomID).FrameSets.FindOrRaise(ID);
    }
};

TEST_F(RoomStackStoryFlagsTest, AStackRoomThatPlayCouldNotHaveLeftSoIsRefused) {
    auto& path = Room<TForestRoom>("F30");
    const TPlatformRoom* platform = nullptr;
    for (TQemNode* node = world->Rooms.Head; node && !platform; node = node->Next)
        platform = dynamic_cast<const TPlatformRoom*>(node);
    ASSERT_NE(platform, nullptr);
    auto lantern = [] { gamedata::CarryLantern(); };

    Check({
        // The train: boarded from a platform, which names where it ends.
        {"train on top, never boarded", [&] { OnTop("TRAIN"); }, Refused,
         "\"TRAIN\": is gone back to, but no platform"},
        {"train on top, boarded",
         [&] {
             OnTop("TRAIN");
             world->TrainDestination = platform->Destination;
             world->TrainDirection = platform->Direction ? 1 : 0;
         },
         Loads},
        // The forest lays its ways out as the player walks in from a neighbour.
        {"path on top, never walked into", [&] { OnTop("F30"); }, Refused,
         "\"F30\": is gone back to, but was never walked into"},
        {"fork on top, never walked into", [&] { OnTop("F31"); }, Refused},
        {"clearing on top, never walked into", [&] { OnTop("F33"); }, Refused},
        {"path walked into on top",
         [&] {
             Walk({"FOREST", "F30"});
         },
         Loads},
        {"fork walked into on top",
         [&] {
             Walk({"FOREST", "F30", "F31"});
         },
         Loads},
        {"clearing walked into on top",
         [&] {
             Walk({"FOREST", "F30", "F31", "F33"});
         },
         Loads},
        // The dark rooms: entered with the lantern.
        {"tunnel cell on top, no lantern", [&] { OnTop("T48"); }, Refused,
         "\"T48\": it is dark, and there is no lantern"},
        {"den on top, no lantern", [&] { OnTop("DEN53"); }, Refused},
        {"den below the top, no lantern", [&] { Below("DEN53"); }, Refused},
        {"tunnel cell on top, lantern carried",
         [&] {
             lantern();
             OnTop("T48");
         },
         Loads},
        // The journey: the cab waits only once all the magic items are found.
        {"end on top, early", [&] { OnTop("END"); }, Refused,
         "\"END\": is gone back to, but the magic items"},
        {"cabin on top, early", [&] { OnTop("HOME"); }, Refused},
        {"last leg of the flight on top, early", [&] { OnTop("SKY3"); }, Refused},
        {"cab ride on top, early", [&] { OnTop("HANSOM"); }, Refused},
        {"end below the top, early", [&] { Below("END"); }, Refused},
        {"last leg below the top, early", [&] { Below("SKY3"); }, Refused},
        {"cabin on top, the gate shut",
         [&] {
             gamedata::FoundTheMagicItems(true);
             Room<TMountainRoom>("MOUNTAIN").State = TMountainRoom::msShut;
             OnTop("HOME");
         },
         Refused, "the reindeer's gate is shut"},
        {"end on top, the story there",
         [&] {
             gamedata::FoundTheMagicItems(true);
             OnTop("END");
             Below("SKY3");
         },
         Loads},
        // A path always names a picture: the world's, or once walked into that of its view.
        {"path walked into, naming none",
         [&] {
             Walk({"FOREST", "F30"});
             path.PicName = "";
         },
         Refused},
        {"path walked into, its picture nil",
         [&] {
             Walk({"FOREST", "F30"});
             path.PicName.reset();
         },
         Refused},
        {"path never walked into, naming none", [&] { path.PicName = ""; }, Refused},
        {"path walked into, naming another view's picture",
         [&] {
             Walk({"FOREST", "F30"});
             path.PicName = "for_l1";
         },
         Refused},
    });
}

TEST_F(RoomStackStoryFlagsTest, AStoryFlagThatThePackAndTheRoomsDoNotBearOutIsRefused) {
    auto& yule = Room<TYuleRoom>("YULETREE");
    auto box = [&]() -> TFrameSet& { return FrameSet("STUDY", "BOX"); };
    // The tree's four light groups show Y, U, L and E of its letters.
    auto showYule = [&] {
        const char* letters = TYuleRoom::kLetters;
        for (int group = 1; group <= 4; ++group)
            yule.FrameSets.FindOrRaise(std::to_string(group))->CurrentFrame =
                int32_t(std::string(letters).find("YULE"[group - 1]));
        yule.Word = "YULE";
    };
    auto lantern = [](bool Lit) {
        gamedata::TakenFrom("CELLAR", "LAMP");
        auto* thing = new TLantern("", "LANTERN", "lantern", TRect{0, 0, 26, 46});
        thing->Click();
        if (Lit) thing->Click();
    };

    Check({
        // The box key: in the pack, or used up on the study's box, once taken.
        {"box key taken, neither carried nor used", [&] { world->SetFlag(wfBoxKeyTaken); }, Refused,
         "\"BOXKEY\" was taken, but it is neither in the pack nor used up"},
        {"box key taken and carried",
         [&] {
             Take<TBoxKey>("BOXKEY", "boxkey_i");
             world->SetFlag(wfBoxKeyTaken);
         },
         Loads},
        {"box key taken, the box opened",
         [&] {
             world->SetFlag(wfBoxKeyTaken);
             box().CurrentFrame = 1;
         },
         Loads},
        {"box opened, the key never taken", [&] { box().CurrentFrame = 2; }, Refused},
        {"box opened, the key still carried",
         [&] {
             Take<TBoxKey>("BOXKEY", "boxkey_i");
             world->SetFlag(wfBoxKeyTaken);
             box().CurrentFrame = 1;
         },
         Refused},
        // The bar: in the pack, or installed in the device that has none of its own.
        {"bar taken out, neither carried nor installed", [&] { world->SetFlag(wfBarTaken); },
         Refused, "\"BAR\" was taken"},
        {"bar installed, never taken out", [&] { FrameSet("TDIL1", "BAR").CurrentFrame = 2; },
         Refused},
        // The puzzles: solved exactly when their rooms show them solved.
        {"letter booth solved, its letters as they started",
         [&] { world->SetFlag(wfMidwaySolved); }, Refused, "do not spell the answer"},
        {"letter booth spelling the answer, never won",
         [&] {
             Room<TMidwayRoom>("MIDWAY").LeftWord = "SILENT";
             Room<TMidwayRoom>("MIDWAY").RightWord = "NIGHT";
         },
         Refused},
        {"jigsaw solved, never dealt", [&] { world->SetFlag(wfJigsawSolved); }, Refused,
         "never dealt"},
        {"Yule tree spelled, showing its first word", [&] { world->SetFlag(wfYuleSpelled); },
         Refused},
        {"Yule tree showing the word, not spelled", showYule, Refused},
        {"Yule tree showing the word, spelled",
         [&] {
             showYule();
             world->SetFlag(wfYuleSpelled);
         },
         Loads},
        // The fuse: in the fuse box exactly when installed.
        {"fuse installed, the box empty", [&] { world->SetFlag(wfFuseInstalled); }, Refused},
        {"fuse in the box, not installed", [&] { FrameSet("UTILITY", "FUSE").CurrentFrame = 1; },
         Refused},
        {"fuse installed and in the box",
         [&] {
             gamedata::TakenFrom("F36", "FUSE");
             world->SetFlag(wfFuseInstalled);
             FrameSet("UTILITY", "FUSE").CurrentFrame = 1;
         },
         Loads},
        {"fuse installed, yet carried",
         [&] {
             gamedata::TakenFrom("F36", "FUSE");
             Take<TFuse>("FUSE", "fuse_i");
             world->SetFlag(wfFuseInstalled);
             FrameSet("UTILITY", "FUSE").CurrentFrame = 1;
         },
         Refused, "the fuse is installed, yet the pack holds it"},
        // The light: the lantern's, lit once at least.
        {"light on, no lantern", [&] { world->SetFlag(wfLightOn); }, Refused},
        {"light on, the lantern never lit",
         [&] {
             lantern(true);
             world->ClearFlag(wfLanternUsed);
         },
         Refused},
        {"lantern lit", [&] { lantern(true); }, Loads},
    });
}

}  // namespace
