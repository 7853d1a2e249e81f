// Saved games of the story's world edited a value at a time: refused whole, or loaded as saved.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/pack.h"
#include "engine/room.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "platform/exception.h"
#include "platform/memory_stream.h"
#include "story_engine_fixture.h"
#include "story_state.h"

namespace gamedata {

class SavedValuesFixture : public StoryEngineTest {
  protected:
    using Bytes = std::vector<uint8_t>;

    // What a load of a saved game does: takes it whole, refuses it with the load's error, or
    // refuses its header (LoadGame returns false).
    enum TLoad { Loads, Refused, HeaderRefused };
    friend void PrintTo(TLoad Load, std::ostream* Out) {
        *Out << (Load == Loads ? "loads" : Load == Refused ? "refused" : "header refused");
    }

    // One edit of the game before it is saved. Change edits the world; Undo puts it back (by
    // default the unedited game is loaded again); Edit changes the saved bytes. Fault is a part
    // of what the world check names once the world is changed.
    struct TEdit {
        const char* What;
        std::function<void()> Change;
        TLoad Load = Refused;
        const char* Fault = nullptr;
        std::function<void()> Undo = {};
        std::function<void(Bytes&)> Edit = {};
    };

    // The room of that ID and class T.
    template <class T>
    T& Room(const std::string& ID) {
        T* room = dynamic_cast<T*>(world->FindRoom(ID));
        EXPECT_NE(room, nullptr) << ID;
        if (!room) throw std::runtime_error("no room " + ID);
        return *room;
    }
    // The carried thing of that ID and class T (a load makes them anew).
    template <class T = TInvThing>
    T* Carried(const char* ID) {
        T* thing = dynamic_cast<T*>(world->Pack->Find(ID));
        EXPECT_NE(thing, nullptr) << ID;
        return thing;
    }
    void Go(const std::string& ID) {
        world->GoRoom(ID);
        world->Tick(1);
    }

    // The whole saved game of the world as it is.
    Bytes Saved() {
        platform::MemoryStream stream;
        world->SaveGame(stream);
        return stream.Bytes();
    }
    TLoad Load(const Bytes& Game) {
        platform::MemoryStream stream(Game);
        try {
            return world->LoadGame(stream) ? Loads : HeaderRefused;
        } catch (const platform::StreamException&) {
            return Refused;
        }
    }

    // From the load/save room: the game as it stands loads back as it was. Each edit is made and
    // saved, the game is put back, and the edited game is loaded: taken whole, so that it saves
    // as it was saved, or refused with the game byte for byte as it was.
    void Check(const std::vector<TEdit>& Edits) {
        if (world->CurrentRoom != world->FindRoom("DISK")) Go("DISK");
        const Bytes good = Saved();
        ASSERT_EQ(Load(good), Loads) << "the game as it stands";
        ASSERT_EQ(Saved(), good);
        for (const TEdit& edit : Edits) {
            SCOPED_TRACE(edit.What);
            if (edit.Change) edit.Change();
            if (edit.Fault) {
                std::string faults;
                for (const std::string& fault : CheckWorld(*world)) faults += fault + "\n";
                EXPECT_NE(faults.find(edit.Fault), std::string::npos)
                    << "the world check does not name \"" << edit.Fault << "\" in:\n"
                    << faults;
            }
            Bytes edited = Saved();
            if (edit.Edit) edit.Edit(edited);
            if (edit.Undo) {
                edit.Undo();
            } else {
                ASSERT_EQ(Load(good), Loads);
            }
            ASSERT_EQ(Saved(), good) << "the edit was not undone";
            EXPECT_EQ(Load(edited), edit.Load);
            if (edit.Load == Loads) {
                EXPECT_EQ(Saved(), edited) << "the value did not come back as saved";
                ASSERT_EQ(Load(good), Loads);
            } else {
                EXPECT_EQ(Saved(), good) << "a refused game changed the game in play";
            }
        }
        EXPECT_EQ(Load(good), Loads) << "the game as it stood, after the edits";
        EXPECT_EQ(Saved(), good);
    }
};

}  // namespace gamedata
