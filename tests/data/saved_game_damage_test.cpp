// Damaged and edited saved games of the story's world: real saved games, with bytes flipped,
// class ids replaced and the file cut short, either load or fail with the load's error, and a
// failed load leaves the world's saved state byte for byte as it was. A game whose values play
// cannot make is refused whole, and a load keeps the flags that tell what the game is doing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/items.h"
#include "core/recreate.h"
#include "engine/disk_ops_room.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/room_stack.h"
#include "engine/save_game.h"
#include "engine/world.h"
#include "game_data.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "saved_values_fixture.h"

namespace {

class SavedGameDamageTest : public gamedata::SavedValuesFixture {
  protected:
    // The saved game of the world as it is without its header, whose thumbnail shows what the
    // view showed last.
    Bytes State() {
        platform::MemoryStream stream(Saved());
        std::unique_ptr<TXB7Image> thumbnail;
        EXPECT_TRUE(CheckSaveHeader(world->FindRoom("DISK"), stream, false, thumbnail));
        const Bytes& bytes = stream.Bytes();
        return Bytes(bytes.begin() + std::ptrdiff_t(stream.Position()), bytes.end());
    }

    // A game played a while: every room entered once (from the title page on), a few things
    // carried and money in the pack, then the load/save room opened from the tunnels.
    void PlayAWhile() {
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node)) {
            const std::string id = static_cast<TRoom*>(node)->ID;
            if (id == "DISK") continue;
            world->GoRoom(id);
            world->Tick(1);
        }
        // The rooms last entered lie beyond the turnstiles, the puzzle's among them.
        gamedata::FoundTheRailPass();
        gamedata::TakenFrom("GARDEN", "PUZZLE");
        (new TPuzzle("", "PUZZLE", "", TRect{0, 0, 96, 96}))->Click();
        gamedata::CarryLantern();
        (new TKey("", "KEY", "key", TRect{0, 0, 47, 12}))->Click();
        (new TSantaSack("", "SANTASACK", "sack_i", TRect{0, 0, 60, 67}))->Click();
        world->SetFlag(wfSackFound);
        (new TCheese("", "CHEESE", "chsbal1", TRect{0, 0, 21, 22}))->Click();
        world->Pack->SetDucats(12);
        world->GoRoom("T48");
        world->Tick(1);
    }

    // Loads Damaged into the world whose saved game is GoodFile and its game Good. A load either
    // succeeds, and the game it loaded saves and loads again, or it fails with the load's error
    // and changes nothing.
    void LoadDamaged(const Bytes& GoodFile, const Bytes& Good, const Bytes& Damaged) {
        platform::MemoryStream input(Damaged);
        bool loaded = false;
        try {
            loaded = world->LoadGame(input);
        } catch (const platform::StreamException&) {
            ASSERT_EQ(State(), Good) << "a failed load changed the game";
            return;
        }
        if (!loaded) {
            ASSERT_EQ(State(), Good) << "a refused header changed the game";
            return;
        }
        // The player goes back into the loaded game and returns to the load/save room.
        world->GoBack();
        world->Tick(2);
        world->GoRoom("DISK");
        world->Tick(1);
        const Bytes again = State();
        platform::MemoryStream reload(Saved());
        ASSERT_TRUE(world->LoadGame(reload));
        ASSERT_EQ(State(), again);
        platform::MemoryStream back(GoodFile);
        ASSERT_TRUE(world->LoadGame(back));
        ASSERT_EQ(State(), Good);
    }

    // The offsets of the class-id bytes of the hot spots and things of every room and of the
    // pack: each such node is its id byte, then its name as a short string.
    std::vector<size_t> ClassIDOffsets(const Bytes& Game) {
        std::vector<size_t> offsets;
        auto collect = [&](const THitBoxList& List) {
            for (TQemNode* node = List.Next(nullptr); node; node = List.Next(node)) {
                const auto& box = static_cast<const THitBox&>(*node);
                Bytes pattern = {box.Kind, uint8_t(box.ID.size())};
                pattern.insert(pattern.end(), box.ID.begin(), box.ID.end());
                auto at = std::search(Game.begin(), Game.end(), pattern.begin(), pattern.end());
                if (at != Game.end()) offsets.push_back(size_t(at - Game.begin()));
            }
        };
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node))
            collect(static_cast<TRoom*>(node)->HitBoxes);
        collect(*world->Pack);
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        return offsets;
    }

    // Loads the game saved by the story's play-through at one of its steps.
    void LoadPlayedGame(const std::string& Name) {
        world->GoRoom("DISK");
        world->Tick(1);
        platform::MemoryStream saved(
            gamedata::ReadBytes(gamedata::SourcePath("fuzz/savegame/corpus/" + Name)));
        ASSERT_TRUE(world->LoadGame(saved)) << Name;
        world->ClearFlag(wfBusy);
        world->ClearFlag(wfDiskBusy);
    }

    // Flips, class-id replacements and cuts of the saved game of the world as it is now, within
    // a budget of loads that keeps the sweep quick.
    void SweepDamage(int Loads) {
        world->GoRoom("DISK");
        world->Tick(1);
        const Bytes good = Saved();
        const Bytes state = State();
        ASSERT_GT(good.size(), 1000u);
        ASSERT_EQ(Load(good), SavedValuesFixture::Loads) << "the game as it stands";

        const size_t stride = std::max<size_t>(1, good.size() / size_t(Loads / 3));
        for (size_t at = 0; at < good.size(); at += stride) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " flipped");
            Bytes damaged = good;
            damaged[at] ^= 0xFF;
            LoadDamaged(good, state, damaged);
            if (HasFatalFailure()) return;
        }
        for (size_t cut = 0; cut < good.size(); cut += stride) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut);
            LoadDamaged(good, state, Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)));
            if (HasFatalFailure()) return;
        }
        const uint8_t others[] = {cidQemNode,  cidIDNode,        cidHitBox,    cidGoBox,
                                  cidThing,    cidInvThing,      cidSantaSack, cidPuzzle,
                                  cidFrameSet, cidRoomStackNode, cidBook,      cidLastClassID + 1};
        const std::vector<size_t> ids = ClassIDOffsets(good);
        ASSERT_GT(ids.size(), 100u);
        const size_t step = std::max<size_t>(1, ids.size() * std::size(others) / size_t(Loads / 3));
        for (size_t n = 0; n < ids.size() * std::size(others); n += step) {
            const size_t at = ids[n / std::size(others)];
            const uint8_t id = others[n % std::size(others)];
            if (good[at] == id) continue;
            SCOPED_TRACE(testing::Message() << "class id " << int(good[at]) << " at " << at
                                            << " replaced by " << int(id));
            Bytes damaged = good;
            damaged[at] = id;
            LoadDamaged(good, state, damaged);
            if (HasFatalFailure()) return;
        }
    }

    // The edit that sets a flag bit of a room, which a refused load leaves clear.
    TEdit FlagSet(const char* What, const char* RoomID, int Bit) {
        return {What, [=, this] { world->FindRoom(RoomID)->SetFlag(Bit); }, Refused, nullptr,
                [=, this] { world->FindRoom(RoomID)->ClearFlag(Bit); }};
    }

    // The first hot spot of class T in the world's rooms.
    template <class T>
    T* FirstBox() {
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node))
            for (TQemNode* box = static_cast<TRoom*>(node)->HitBoxes.Head; box; box = box->Next)
                if (auto* found = dynamic_cast<T*>(box)) return found;
        ADD_FAILURE() << "no such hot spot";
        return nullptr;
    }
    TFrameSet* FirstFrameSet() {
        for (TQemNode* node = world->Rooms.Next(nullptr); node; node = world->Rooms.Next(node))
            if (TQemNode* set = static_cast<TRoom*>(node)->FrameSets.Head)
                return static_cast<TFrameSet*>(set);
        ADD_FAILURE() << "no frame set";
        return nullptr;
    }
    // The prop the test puts in the living room.
    TThing* Prop() {
        return dynamic_cast<TThing*>(world->FindRoom("LIVINGROOM")->FindHitBox("VASE"));
    }

    std::unique_ptr<TXB7Image> thumbnail;  // the game picture while another stands in for it
};

TEST_F(SavedGameDamageTest, AGameWithAValuePlayCannotMakeIsRefusedAndChangesNothing) {
    gamedata::TakenFrom("CELLAR", "LAMP");
    (new TLantern("LIVINGROOM", "LANTERN", "lantern", TRect{0, 0, 26, 46}))->Click();
    (new TKey("CAVE", "KEY", "key", TRect{0, 0, 47, 12}))->Click();
    auto* vase = new TThing("LIVINGROOM", "VASE", "key", TRect{40, 40, 87, 52});
    vase->SetLocation("LIVINGROOM");
    world->FindRoom("LIVINGROOM")->HitBoxes.Add(vase);
    world->FindRoom("LIVINGROOM")->HitBoxes.AdoptThings();
    world->GoRoom("DISK");
    world->Tick(1);
    auto* disk = dynamic_cast<TDiskOpsRoom*>(world->FindRoom("DISK"));
    ASSERT_NE(disk, nullptr);
    std::string oldID;
    Check({
        {"the strange house's picture made one the archive lacks",
         [&] { world->FindRoom("LIVINGROOM2")->PicName = "livroomZ"; }},
        {"a hint with no text", [&] { world->FindRoom("LIVINGROOM2")->HintNumber = 99; }},
        // What the world script and the class made a room no play changes, nor the bits that
        // no code of the room uses; the fair keeps its coupon in a bit of its own.
        FlagSet("the living room made a dark room", "LIVINGROOM", rfDark),
        FlagSet("the living room made a utility room", "LIVINGROOM", rfUtility),
        FlagSet("the living room drawn mirrored", "LIVINGROOM", rfMirrorHorz),
        FlagSet("the living room with room flag 0", "LIVINGROOM", rfNoBehaviour),
        FlagSet("the living room with the button-lock doors' own flag", "LIVINGROOM", 7),
        FlagSet("a room flag no code uses", "FAIR", 12),
        {"the fair's coupon redeemed", [&] { world->FindRoom("FAIR")->SetFlag(8); }, Loads},
        // Every picture a room or a thing draws is named.
        {"the strange house's picture named by none",
         [&] { world->FindRoom("LIVINGROOM2")->PicName.reset(); }},
        {"the strange house's picture empty",
         [&] { world->FindRoom("LIVINGROOM2")->PicName = ""; }},
        {"a prop's picture named by none", [&] { Prop()->PicName.reset(); }, Refused,
         "names no picture"},
        {"a carried thing's pack picture empty", [&] { Carried("KEY")->InvPicName = ""; }, Refused,
         "names no picture"},
        {"a hot spot's name in lower case",
         [&] {
             auto* note = new TSayBox("NOTE", TRect{0, 0, 8, 8});
             note->ID = "note";
             world->FindRoom("LIVINGROOM")->HitBoxes.Add(note);
         }},
        {"a carried thing's full size below nothing",
         [&] {
             Carried("KEY")->FullRect = TRect{10, 0, 0, 12};
         }},
        {"a hot spot's cursor no screen has", [&] { FirstBox<TSayBox>()->Cursor = 50; }},
        {"a say box that captures the mouse", [&] { FirstBox<TSayBox>()->Captures = true; }},
        {"a control box that does not", [&] { FirstBox<TControlBox>()->Captures = false; }},
        {"a built-in script that does not exist",
         [&] {
             auto* box = new TScriptBox("QUIT", TRect{0, 0, 8, 8});
             box->Script = 9;
             world->FindRoom("LIVINGROOM")->HitBoxes.Add(box);
         }},
        {"a frame set past its last frame",
         [&] { FirstFrameSet()->CurrentFrame = uint16_t(FirstFrameSet()->FrameCount); }},
        {"a frame set's record under another name",
         [&] {
             oldID = FirstFrameSet()->ID;
             FirstFrameSet()->ID = "OTHER";
         },
         Refused, nullptr, [&] { FirstFrameSet()->ID = oldID; }},
        {"a prop of no frames", [&] { Prop()->FrameCount = 0; }},
        {"a prop past its frames", [&] { Prop()->CurrentFrame = Prop()->FrameCount; }},
        {"a prop's picture the archive lacks", [&] { Prop()->PicName = "nopic"; }},
        {"a prop's flags beyond the four bits", [&] { Prop()->Flags = 0x40; }},
        {"a prop placed in no room", [&] { Prop()->SetLocation("NOWHERE"); }},
        {"a prop placed in the pack", [&] { Prop()->SetLocation("*"); }},
        {"a carried thing of no frames", [&] { Carried("LANTERN")->FrameCount = 0; }},
        {"a carried thing past its frames",
         [&] {
             Carried("LANTERN")->FrameCount = 255;
             Carried("LANTERN")->CurrentFrame = 255;
         }},
        {"two kinds of carried thing of one ID", [&] { Carried("KEY")->ID = "LANTERN"; }},
        {"a set-aside thing of a carried thing's ID and another kind",
         [&] {
             auto* copy = new TInvThing("", "KEY", "key", TRect{0, 0, 47, 12});
             copy->SetLocation("*");
             world->Pack->SetAsideList.Add(copy);
         }},
        {"a carried thing made for no room", [&] { Carried("KEY")->HomeRoomID = "NOWHERE"; }},
        {"a carried thing whose pack picture the archive lacks",
         [&] { Carried("KEY")->InvPicName = "nopic"; }},
        {"a carried thing placed outside the pack", [&] { Carried("KEY")->SetLocation(""); }},
        {"a hot spot in the pack",
         [&] {
             world->Pack->Add(new TSayBox("NOTE", TRect{0, 0, 8, 8}));
         }},
        {"a room stack of eleven rooms",
         [&] {
             for (int n = 0; n < 11; ++n)
                 world->RoomStack.Append(new TRoomStackNode(world->FindRoom("LIVINGROOM")));
         }},
        {"four special hints used", [&] { world->SpecialHintsUsed = 4; }},
        {"a flag bit that no flag uses", [&] { world->Flags.Set(wfUnused25); }},
        {"a hint byte other than 0 and 1",
         {},
         Refused,
         nullptr,
         {},
         [](Bytes& File) { File.back() = 2; }},
        {"a thumbnail of another size than the slots'",
         [&] {
             auto big = std::make_unique<TXB7Image>();
             big->CreateNew("", 200, 100);
             std::unique_ptr<TXB7ImageData> data = big->CreateImageData(nullptr);
             data->FillRect(data->GetBounds(), 0);
             big->FreeImageData(std::move(data));
             std::swap(disk->Thumbnails[0], big);
             thumbnail = std::move(big);
         },
         HeaderRefused, nullptr, [&] { std::swap(disk->Thumbnails[0], thumbnail); }},
    });
}

// The world says which rooms are utility rooms: a game saved before the picture puzzle became
// one loads, and the puzzle stays one.
TEST_F(SavedGameDamageTest, AGameSavedBeforeARoomBecameAUtilityRoomLoadsAndTheRoomStaysOne) {
    Go("DISK");
    TRoom* puzzle = world->FindRoom("PUZZLE");
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->HasFlag(rfUtility));
    const Bytes now = Saved();
    puzzle->ClearFlag(rfUtility);
    const Bytes older = Saved();
    puzzle->SetFlag(rfUtility);
    ASSERT_EQ(Load(older), Loads);
    EXPECT_TRUE(puzzle->HasFlag(rfUtility));
    EXPECT_EQ(Saved(), now);
}

TEST_F(SavedGameDamageTest, ALoadKeepsTheFlagsOfTheMomentAndTakesTheStorysFromTheFile) {
    world->GoRoom("DISK");
    world->Tick(1);
    const TWorldFlag moment[] = {wfMessageShown, wfQuitRequested,   wfBusy,        wfCursorRefresh,
                                 wfPackRelayout, wfFromUtilityRoom, wfIdle,        wfShiftDown,
                                 wfFileMode,     wfBallTossMode,    wfLetterShown, wfDiskBusy};
    const TWorldFlag story[] = {wfStorySeen, wfTelescopeViewed, wfTelescopePaid, wfLanternUsed};
    const TWorldFlags now = world->Flags;
    for (bool inFile : {true, false}) {
        SCOPED_TRACE(inFile ? "set in the file" : "clear in the file");
        for (TWorldFlag f : moment) world->Flags.Assign(f, inFile);
        for (TWorldFlag f : story) world->Flags.Assign(f, inFile);
        const Bytes file = Saved();
        for (TWorldFlag f : moment) world->Flags.Assign(f, !inFile);
        for (TWorldFlag f : story) world->Flags.Assign(f, !inFile);
        platform::MemoryStream stream(file);
        ASSERT_TRUE(world->LoadGame(stream));
        for (TWorldFlag f : moment) EXPECT_EQ(world->HasFlag(f), !inFile) << "flag " << int(f);
        for (TWorldFlag f : story) EXPECT_EQ(world->HasFlag(f), inFile) << "flag " << int(f);
        world->Flags = now;
    }
}

TEST_F(SavedGameDamageTest, ALoadKeepsThePackAsItWasInGamesOfManyThings) {
    // The games saved along the story, each with one to three more cheese balls from the
    // station's machine: a good load saves as it read, a refused one leaves the pack as it was.
    for (const char* name :
         {"story_mainstreet", "story_ratmaze", "story_bell", "story_fish", "story_jigsaw",
          "story_garden", "story_yule", "story_cabin", "story_end"}) {
        SCOPED_TRACE(name);
        LoadPlayedGame(name);
        if (HasFatalFailure()) return;
        for (int cheese = 0; cheese <= 3; ++cheese) {
            SCOPED_TRACE(testing::Message() << cheese << " more cheese balls");
            if (cheese > 0) (new TCheese("", "CHEESE", "chsbal1", TRect{0, 0, 21, 22}))->Click();
            Check({{"a hint with no text",
                    [&] { world->FindRoom("LIVINGROOM2")->HintNumber = 99; }}});
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(SavedGameDamageTest, ANewGameDamagedAnyWayLoadsOrChangesNothing) {
    SweepDamage(1000);
}

TEST_F(SavedGameDamageTest, AGamePlayedThroughEveryRoomDamagedAnyWayLoadsOrChangesNothing) {
    PlayAWhile();
    SweepDamage(1000);
}

TEST_F(SavedGameDamageTest, GamesSavedAlongTheStoryDamagedAnyWayLoadOrChangeNothing) {
    for (const char* name : {"story_den_sack", "story_ratmaze", "story_end"}) {
        SCOPED_TRACE(name);
        LoadPlayedGame(name);
        if (HasFatalFailure()) return;
        SweepDamage(450);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
