// Looks at the picture puzzle as the player does, at the steps of a walk once the pack holds it:
// a click on the puzzle in the pack, and back by the puzzle's sign. The room comes back as it
// was: every room's saved state, the pack and purse, the world's fields, the room's pending
// timers and the picture in the view; and a game saved there loads again (SaveLoadSweep).
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/items.h"
#include "content/puzzle/puzzle_room.h"
#include "core/load_save.h"
#include "engine/disk_ops_room.h"
#include "engine/form_tlm.h"
#include "engine/pack.h"
#include "engine/room.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "platform/label.h"
#include "platform/memory_stream.h"
#include "save_load_sweep.h"

namespace e2e {

class PuzzleVisitSweep : public SaveLoadSweep {
  public:
    explicit PuzzleVisitSweep(GameDriver& Game) : SaveLoadSweep(Game) {}

    // Whether a game is saved and loaded after each look too; off while the walk waits for what
    // the load/save room ends or starts afresh (a ride of the elevator, the vendor's routine).
    void Saving(bool On) { saving_ = On; }

    // How many times the puzzle was looked at, and in how many rooms.
    int Visits() const { return visits_; }
    size_t Rooms() const { return rooms_.size(); }

    // Opens the puzzle from the pack in the room the player stands in and goes back by its
    // sign, with the clock standing still; what differs afterwards is a failure that names the
    // room and the step (Where).
    void LookAtThePuzzle(const std::string& Where) {
        const std::string room = game_.RoomID();
        const std::string at = room + " " + Where;
        const StillClock still(game_);
        const TGame before = Game();
        ClickInPack("PUZZLE");
        if (game_.RoomID() != "PUZZLE") {
            ADD_FAILURE() << "the puzzle in the pack does not open in " << at;
            return;
        }
        const THitBox* sign = World->CurrentRoom->FindHitBox("BACK");
        ASSERT_NE(sign, nullptr);
        const TRect& r = sign->Bounds;
        ClickAt(game_.ViewOrigin() + QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        if (game_.RoomID() != room) {
            ADD_FAILURE() << "the puzzle's sign leads to " << game_.RoomID() << " from " << at;
            return;
        }
        ++visits_;
        rooms_.insert(room);
        Compare(before, Game(), at);
    }

  protected:
    // Once the pack holds the puzzle, unsolved, outside a utility room (where it does not open):
    // a look at it, then the save of SaveLoadSweep.
    void VisitAt(const std::string& Room, const std::string& Where, bool Entering) override {
        const auto* puzzle = dynamic_cast<const TPuzzleRoom*>(World->FindRoom("PUZZLE"));
        if (World->PackHas("PUZZLE") && puzzle && !PuzzleSolved(*puzzle) &&
            !World->CurrentRoom->HasFlag(rfUtility)) {
            LookAtThePuzzle(Where);
            if (::testing::Test::HasFatalFailure()) return;
        }
        if (saving_) SaveLoadSweep::VisitAt(Room, Where, Entering);
    }

  private:
    // What the player comes back to.
    struct TGame {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> Rooms;  // ID, saved state
        std::vector<std::string> Stack;
        std::vector<std::string> Pack;
        std::vector<uint8_t> World;
        std::vector<std::pair<int, int32_t>> Timers;  // the room's: ID, ticks left
        std::string Purse;
        QImage View;
    };
    TGame Game() const {
        TGame game;
        for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
            auto* room = static_cast<TRoom*>(n);
            if (dynamic_cast<TDiskOpsRoom*>(room)) continue;
            platform::MemoryStream state;
            room->SaveState(state);
            game.Rooms.emplace_back(room->ID, state.Bytes());
        }
        for (TQemNode* n = World->RoomStack.Head; n; n = n->Next)
            game.Stack.push_back(static_cast<TRoomStackNode*>(n)->Room->ID);
        // The carried things in any order (the puzzle goes back at the end of the pack), each
        // with its state, and the purse.
        for (TQemNode* n = World->Pack->Head; n; n = n->Next) {
            auto* thing = static_cast<TInvThing*>(n);
            std::string what = thing->ID + " class " + std::to_string(thing->Kind) + " frame " +
                               std::to_string(thing->CurrentFrame) + " flags " +
                               std::to_string(thing->Flags) + " scale " +
                               std::to_string(thing->Scale) + " " +
                               thing->Description.value_or("") + (thing->IsLit() ? " lit" : "");
            if (auto* sack = dynamic_cast<TSantaSack*>(thing))
                what += " bar " + std::to_string(sack->HasBar) + " bugle " +
                        std::to_string(sack->HasBugle) + " wiggling " +
                        std::to_string(sack->Wiggling);
            game.Pack.push_back(what);
        }
        std::sort(game.Pack.begin(), game.Pack.end());
        game.Pack.push_back("ducats " + std::to_string(World->Pack->Ducats));
        platform::MemoryStream world;
        // The story's flags and the modes a look at the puzzle keeps; not those of the moment
        // (a message shown, the cursor to be chosen again), which every room change touches.
        for (int f = 0; f < WorldFlagCount; ++f) {
            bool moment = false;
            for (TWorldFlag m : kMoment) moment = moment || m == f;
            WriteBool(world, !moment && World->HasFlag(TWorldFlag(f)));
        }
        WriteShortStr(world, World->TrainDestination);
        WriteByte(world, World->TrainDirection);
        WriteByte(world, World->TakenBook);
        WriteByte(world, World->CarFloor);
        WriteByte(world, World->TargetFloor);
        WriteWord(world, World->FishCode);
        WriteWord(world, World->SpecialHintsUsed);
        world.WriteBuffer(&World->HintsGiven, sizeof World->HintsGiven);
        game.World = world.Bytes();
        // Not the message's time-out, which every move of the mouse from a hot spot starts.
        for (TQemNode* n = World->CurrentRoom->Timers.Head; n; n = n->Next) {
            auto* timer = static_cast<TTimerScriptInfo*>(n);
            if (timer->TimerID != kMessageTimer)
                game.Timers.emplace_back(timer->TimerID, timer->DueTick - World->Clock);
        }
        game.Purse = FormTLM->lblDucats->Caption();
        // The view as the window paints it when asked to (the ticks, which show what the room
        // drew since the last one, stand still).
        World->View->Invalidate();
        const QImage window = game_.Grab();
        const QPoint o = game_.ViewOrigin();
        game.View = window.copy(o.x(), o.y(), TWorld::kViewWidth, TWorld::kViewHeight);
        return game;
    }
    static constexpr uint8_t kMessageTimer = 2;
    static constexpr TWorldFlag kMoment[] = {wfMessageShown, wfBusy, wfCursorRefresh,
                                             wfPackRelayout, wfIdle, wfShiftDown};

    void Compare(const TGame& Before, const TGame& After, const std::string& At) const {
        for (size_t i = 0; i < Before.Rooms.size() && i < After.Rooms.size(); ++i)
            EXPECT_TRUE(Before.Rooms[i].second == After.Rooms[i].second)
                << "the state of room " << Before.Rooms[i].first << " changed by a look at the "
                << "puzzle in " << At << ", first "
                << FirstDifference(Before.Rooms[i].second, After.Rooms[i].second);
        // A full stack loses its oldest room to the visit, as to every visit to the load/save
        // room.
        std::vector<std::string> stack = Before.Stack;
        if (stack.size() == size_t(TRoomStack::kMaxRooms) && After.Stack.size() + 1 == stack.size())
            stack.erase(stack.begin());
        EXPECT_EQ(stack, After.Stack) << "the room stack, after a look at the puzzle in " << At;
        EXPECT_EQ(Before.Pack, After.Pack) << "the pack, after a look at the puzzle in " << At;
        EXPECT_TRUE(Before.World == After.World)
            << "the world's flags or fields changed by a look at the puzzle in " << At;
        EXPECT_EQ(Before.Timers, After.Timers) << "the room's timers, after a look at the puzzle "
                                               << "in " << At;
        EXPECT_EQ(Before.Purse, After.Purse) << "the purse, after a look at the puzzle in " << At;
        int changed = 0;
        QRect where;
        for (int y = 0; y < Before.View.height(); ++y)
            for (int x = 0; x < Before.View.width(); ++x)
                if (Before.View.pixel(x, y) != After.View.pixel(x, y)) {
                    ++changed;
                    where |= QRect(x, y, 1, 1);
                }
        EXPECT_EQ(changed, 0) << "pixels of the view changed by a look at the puzzle in " << At
                              << ", within (" << where.left() << ", " << where.top() << ")-("
                              << where.right() + 1 << ", " << where.bottom() + 1 << ")";
    }

    // Where two states first differ, for the developer who looks at a failure.
    static std::string FirstDifference(const std::vector<uint8_t>& A,
                                       const std::vector<uint8_t>& B) {
        size_t at = 0;
        while (at < A.size() && at < B.size() && A[at] == B[at]) ++at;
        std::string text = "at byte " + std::to_string(at) + " of " + std::to_string(A.size()) +
                           " and " + std::to_string(B.size()) + ":";
        for (size_t i = at; i < at + 8; ++i)
            text += " " + (i < A.size() ? std::to_string(A[i]) : "-") + "/" +
                    (i < B.size() ? std::to_string(B[i]) : "-");
        return text;
    }

    // A click on the middle of a carried thing in the pack, as the player does.
    void ClickInPack(const std::string& ID) {
        auto* thing = dynamic_cast<TInvThing*>(World->Pack->Find(ID));
        ASSERT_NE(thing, nullptr) << ID;
        ClickAt(game_.PackOrigin() + QPoint(thing->Position.X + thing->ScaledWidth() / 2,
                                            thing->Position.Y + thing->ScaledHeight() / 2));
    }

    bool saving_ = true;
    int visits_ = 0;
    std::set<std::string> rooms_;
};

}  // namespace e2e
