/*
 * Registers the QUIZ room type, whose factory makes a TQuizRoom for the given ID.
 */
#include "content/quiz_forest/quiz_show.h"

#include <memory>

#include "content/quiz_forest/quiz_room.h"
#include "engine/room_types.h"

void RegisterQuizClasses() {
    RegisterRoomType("QUIZ", [](const std::string& ID) { return std::make_unique<TQuizRoom>(ID); });
}
