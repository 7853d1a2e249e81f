// The check of a whole world: what the code of every room and of the world relies on is there.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/hit_box.h"
#include "engine/hot_spot_reference.h"
#include "engine/room.h"
#include "engine/thing.h"

class TWorld;

// Collects what a world lacks. Each room states, in its Needs, the hot spots (as the classes its
// code uses them as), the frame sets and the room IDs it looks up; the world adds its own. A
// fault is one line that names the room and what is missing.
class TWorldCheck {
  public:
    explicit TWorldCheck(const TWorld& World) : World(World) {}

    // The room whose needs are stated next (faults name it); nil for the world's own.
    void BeginRoom(const TRoom* Room) { room_ = Room; }

    // Hot spots of the room that its code uses as a T (THitBox: of any kind).
    template <class T = THitBox>
    TWorldCheck& Boxes(std::initializer_list<std::string_view> IDs) {
        for (std::string_view id : IDs) Box<T>(id);
        return *this;
    }
    template <class T = THitBox>
    TWorldCheck& Boxes(const std::vector<std::string>& IDs) {
        for (const std::string& id : IDs) Box<T>(id);
        return *this;
    }
    template <class T = THitBox>
    TWorldCheck& Box(std::string_view ID) {
        const THitBox* box = room_ ? room_->FindHitBox(ID) : nullptr;
        if (!box)
            Fault("no hot spot \"" + std::string(ID) + "\"");
        else if (!dynamic_cast<const T*>(box))
            Fault("the hot spot \"" + std::string(ID) + "\" is not " + KindName<T>());
        return *this;
    }
    // A hot spot of another room that the code reaches into.
    TWorldCheck& BoxIn(std::string_view RoomID, std::string_view ID);
    // Hot spots of the room that its code enables and disables in play. Every other field of
    // every hot spot keeps the value the world was built with, unless one of the declarations
    // below names it; a field so named holds that value or one that the code gives it.
    TWorldCheck& Changes(std::initializer_list<std::string_view> IDs);
    TWorldCheck& Changes(const std::vector<std::string>& IDs);
    // The same for a hot spot of another room that the code enables and disables.
    TWorldCheck& ChangesIn(std::string_view RoomID, std::string_view ID);
    // Hot spots whose cursor the code sets, to one of Codes.
    TWorldCheck& ChangesCursor(std::initializer_list<std::string_view> IDs,
                               std::initializer_list<int16_t> Codes);
    TWorldCheck& ChangesCursor(const std::vector<std::string>& IDs,
                               std::initializer_list<int16_t> Codes);
    // Hot spots whose bounds the code sets, to one of Rects.
    TWorldCheck& ChangesBounds(std::initializer_list<std::string_view> IDs,
                               const std::vector<TRect>& Rects);
    TWorldCheck& ChangesBounds(std::string_view ID, const std::vector<TRect>& Rects);
    // Hot spots whose bounds a speech balloon lays out from its text (the body, an option):
    // any rectangle that is not inverted.
    TWorldCheck& ChangesBalloonBounds(std::initializer_list<std::string_view> IDs);
    TWorldCheck& ChangesBalloonBounds(std::string_view ID);
    // Go boxes whose target the code sets, to one of Targets.
    TWorldCheck& ChangesTarget(std::initializer_list<std::string_view> IDs,
                               const std::vector<std::optional<std::string>>& Targets);
    // A hot spot that the room's code adds in play, as it makes it: it may be missing, and where
    // it is there it keeps what it was made with, outside what Changes names.
    TWorldCheck& Makes(const THitBox& Box);
    // A frame set of another room that the code reaches into.
    TWorldCheck& FrameSetIn(std::string_view RoomID, std::string_view ID);
    // Frame sets of the room that its code looks up.
    TWorldCheck& FrameSets(std::initializer_list<std::string_view> IDs);
    TWorldCheck& FrameSets(const std::vector<std::string>& IDs);
    // Room IDs that the code looks up (a go, a test for the room, its state read).
    TWorldCheck& Rooms(std::initializer_list<std::string_view> IDs);
    // The same for a room whose code reads it as a T.
    template <class T>
    TWorldCheck& RoomAs(std::string_view ID) {
        if (!Room(ID, "")) return *this;
        if (!dynamic_cast<const T*>(FindRoom(ID)))
            Fault("the room \"" + std::string(ID) + "\" is not of the kind the code reads");
        return *this;
    }
    // A room ID taken from the world script or a saved game: What says where it stands ("the
    // destination"). Empty What: a fixed ID of the code. Returns whether the room exists.
    bool Room(std::string_view ID, const std::string& What);
    // A picture name taken from the world script or a saved game: the shared image library holds
    // it (in its archive or made at run time). What says where it stands ("the picture"). Not
    // checked while no library is open.
    TWorldCheck& Picture(std::string_view Name, const std::string& What);
    // The same for a picture that stacks frames: it is also at least Rows rows high, so that no
    // frame drawn from it is empty.
    TWorldCheck& PictureRows(std::string_view Name, int64_t Rows, const std::string& What);
    // A story flag that play sets as the player takes the thing of that ID, which nothing else
    // gives: while the pack holds the thing the flag is set; while the flag is set the pack holds
    // the thing, unless play takes it out of the pack again (Stays false). Not checked in a world
    // without a pack.
    TWorldCheck& TakenWith(TWorldFlag Flag, std::string_view ThingID, bool Stays);
    // The same for a thing that play uses up where it is used once taken: UsedUp says that the
    // room that takes it shows it used. While the flag is set the pack holds the thing or it is
    // used up, never both; it is used up only once the flag is set.
    TWorldCheck& TakenAndUsed(TWorldFlag Flag, std::string_view ThingID, bool UsedUp);
    // A dark room that play enters only with the lantern: its light is on, or the pack holds the
    // lantern to light it. Not checked in a world without a pack.
    TWorldCheck& LightOrLantern();
    // A number taken from the world script or a saved game lies in Low..High, what play can make.
    TWorldCheck& Within(int64_t Value, int64_t Low, int64_t High, const std::string& What);
    // Pictures that the room's code names as its own, beside the one the world made it with: a
    // saved game's room names one of these.
    TWorldCheck& Pictures(const std::vector<std::string>& Names);
    // A thing that the room gives once, through its hot spot ID, which is then disabled for good
    // and its frame set of that name, if it has one, shows frame 1: so exactly while Given, which
    // says that the player took it (it is in the pack, or was used up), What naming it.
    TWorldCheck& GivesOnce(std::string_view ID, bool Given, const std::string& What);

    // The rooms of the room stack, oldest first, leaving out any the world lacks.
    std::vector<const TRoom*> StackRooms() const;
    // The rooms the player stands in as the stack leaves them, top first: the top and, while the
    // room taken is a utility room (which goes back where it was opened), the room below it.
    std::vector<const TRoom*> StandingRooms() const;
    // Rooms that play enters only once Has holds, and which it never loses: while Has is false,
    // each room of the stack (with Standing, each room the player stands in) that Among picks is
    // a fault, Lacking saying what is missing.
    TWorldCheck& EnteredOnlyWith(const std::function<bool(const TRoom&)>& Among, bool Has,
                                 const std::string& Lacking, bool Standing = false);
    // The rooms that Room's hot spots and code name (their IDs), as its go boxes and its Needs
    // stated them; nil for a room that names none.
    const std::set<std::string>* NamedBy(const TRoom& Room) const;

    void Fault(const std::string& Text);
    const std::vector<std::string>& Faults() const { return faults_; }

    // What the code was said to change of a hot spot (THotSpotChange bits), and the values it
    // gives the fields beyond the enabled state.
    struct TChange {
        uint8_t What = 0;
        std::vector<int16_t> Cursors;
        std::vector<TRect> Bounds;
        bool BalloonBounds = false;
        std::vector<std::optional<std::string>> Targets;
    };
    // What the code was said to change of the hot spot ID of Room; nil when nothing.
    const TChange* ChangesOf(const TRoom& Room, const std::string& ID) const;
    // The hot spot ID of Room as the code makes it in play; nil when it makes none.
    const THotSpotState* MadeOf(const TRoom& Room, const std::string& ID) const;
    // The pictures Room's code was said to name; nil when none.
    const std::set<std::string>* PicturesOf(const TRoom& Room) const;

    // The names Format gives the numbers From to To ("B%d", 1, 6: B1 to B6).
    static std::vector<std::string> Numbered(const char* Format, int From, int To);

    const TWorld& World;

  private:
    void FrameSet(std::string_view ID);
    const TRoom* FindRoom(std::string_view ID) const;
    template <class T>
    static std::string KindName() {
        if constexpr (std::is_same_v<T, TAccessBox>) return "an access box";
        if constexpr (std::is_same_v<T, TGoBox>) return "a go box";
        if constexpr (std::is_same_v<T, TSayBox>) return "a say box";
        if constexpr (std::is_same_v<T, TControlBox>) return "a control box";
        if constexpr (std::is_same_v<T, TRoomScriptBox>) return "a room-script box";
        if constexpr (std::is_same_v<T, TScriptBox>) return "a script box";
        if constexpr (std::is_same_v<T, TReturnBox>) return "a return box";
        if constexpr (std::is_same_v<T, TInvThing>) return "a carried thing";
        if constexpr (std::is_same_v<T, TThing>) return "a thing";
        return "of the kind the room uses";
    }

    // The declaration for the hot spot ID of Room, with What added; nil outside a room.
    TChange* Change(const TRoom* Room, std::string_view ID, uint8_t What);
    template <class IDList, class F>
    TWorldCheck& ChangeAll(const IDList& IDs, uint8_t What, F Add) {
        for (std::string_view id : IDs)
            if (TChange* change = Change(room_, id, What)) Add(*change);
        return *this;
    }

    const TRoom* room_ = nullptr;
    std::vector<std::string> faults_;
    std::map<const TRoom*, std::map<std::string, TChange>> changes_;
    std::map<const TRoom*, std::map<std::string, THotSpotState>> made_;
    std::map<const TRoom*, std::set<std::string>> named_;
    std::map<const TRoom*, std::set<std::string>> pictures_;
};

// Needs of the world beyond its rooms' own (the carried items' code, say), checked with every
// world; registering a name again replaces its needs.
void RegisterWorldNeeds(const std::string& Name, std::function<void(TWorldCheck&)> Needs);
// Forgets every registered need (tests).
void ClearWorldNeeds();

// The faults of the world as it stands: its start room and the rooms the world looks up, every
// room's Needs, hot spots of one name in a room, hot spots and pictures that are not as the world
// was built with (TWorld::HotSpotReference) where no code changes them, or hold a value no code
// gives them, the room stack, the train's destination and what the story flags say the pack
// holds. Empty when the world is whole. Run after the world script is read and after a saved
// game is read.
std::vector<std::string> CheckWorld(const TWorld& World);
