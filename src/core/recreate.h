// RecreateNode and the class-id table that turns a class-id byte back into an object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/qem_list.h"

// The class ids of saved objects; fixed, part of the saved-game format.
enum TClassID : uint8_t {
    cidQemNode = 0,
    cidIDNode = 1,
    cidHitBox = 2,
    cidGoBox = 3,
    cidAccessBox = 4,
    cidSayBox = 5,
    cidReturnBox = 6,
    cidScriptBox = 7,
    cidRoomScriptBox = 8,
    cidControlBox = 9,
    cidThing = 10,
    cidInvThing = 11,
    cidKey = 12,
    cidLantern = 13,
    cidRailPass = 14,
    cidSantaSack = 15,
    cidBar = 16,
    cidBugle = 17,
    cidCheese = 18,
    cidFuse = 19,
    cidBoots = 20,
    cidFile = 21,
    cidBoxKey = 22,
    cidCurio = 23,
    cidCastlePass = 24,
    cidPuzzle = 25,
    cidCoupon = 26,
    cidBell = 27,
    cidLetter = 28,
    cidShoehorn = 29,
    cidFrameSet = 30,
    cidRoomStackNode = 31,
    cidBookPage = 32,
    cidBook = 33,
    cidLastClassID = 33,
};

// Makes a new, empty object of one class for the stream constructor: every saved field zero or
// empty. RecreateNode then stores the class id in Kind and calls Load.
using TNodeFactory = std::unique_ptr<TQemNode> (*)();

// Registering classes: ids 0 (TQemNode) and 1 (TIDNode) are built in. The code that builds the
// classes of ids 2 to 33 registers them with an explicit call at start-up, before any stream is
// read, for example
//
//     void RegisterEngineClasses() {
//         RegisterNodeClass<THitBox>(cidHitBox);
//         RegisterNodeClass<TGoBox>(cidGoBox);
//         ...
//     }
//
// called from main (and from the tests that stream such objects). No static initialisers: a
// static library's unreferenced object files may be dropped by the linker. Registering an id
// again replaces its class. Raises std::invalid_argument for an id outside 2 to 33 or a nil
// factory.
void RegisterNodeClass(uint8_t Kind, TNodeFactory Factory);

// The same for a class T with a default constructor.
template <class T>
void RegisterNodeClass(uint8_t Kind) {
    RegisterNodeClass(Kind, []() -> std::unique_ptr<TQemNode> { return std::make_unique<T>(); });
}

// The factory registered for Kind (0 and 1 included); nil when none.
TNodeFactory NodeClass(uint8_t Kind);

// Forgets the classes registered for ids 2 to 33 (tests).
void ClearNodeClasses();

// What a reader accepts of a re-created object, asked before the object reads its body.
using TNodeCheck = std::function<bool(const TQemNode&)>;

// Objects re-created inside objects (a page of a book of a room) nest no deeper than this.
constexpr int kMaxRecreateDepth = 16;

// Reads one byte; for an id with a class, the new object (Kind := id, then Load); for any
// other id (unregistered or 34 to 255), nil, and nothing more is read. An object that Accepts
// (when given) refuses raises platform::InvalidCastException, and one nested deeper than
// kMaxRecreateDepth platform::StreamException, before it reads its body.
std::unique_ptr<TQemNode> RecreateNode(platform::Stream& Stream, const TNodeCheck& Accepts = {});

// Raises platform::InvalidCastException: an object of a stream is of the wrong class.
[[noreturn]] void ThrowWrongClass();

// Whether Node is a T or of a class derived from it.
template <class T>
bool IsNodeOf(const TQemNode& Node) {
    return dynamic_cast<const T*>(&Node) != nullptr;
}

// RecreateNode for a reader that needs one object of class T: an id without a class or an
// object of another class raises platform::InvalidCastException.
template <class T>
std::unique_ptr<T> RecreateNodeOf(platform::Stream& Stream) {
    std::unique_ptr<TQemNode> node = RecreateNode(Stream, IsNodeOf<T>);
    if (!node) ThrowWrongClass();
    return std::unique_ptr<T>(static_cast<T*>(node.release()));
}
