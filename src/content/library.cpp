/*
 * Registers the LIBRARY, BOOKSHELF and BOOK room types, each with a factory that builds the
 * matching room class from the room's ID.
 */
#include "content/library.h"

#include <memory>

#include "content/book_room.h"
#include "content/bookshelf_room.h"
#include "content/library_room.h"
#include "engine/room_types.h"

void RegisterLibraryClasses() {
    RegisterRoomType("LIBRARY",
                     [](const std::string& ID) { return std::make_unique<TLibraryRoom>(ID); });
    RegisterRoomType("BOOKSHELF",
                     [](const std::string& ID) { return std::make_unique<TBookshelfRoom>(ID); });
    RegisterRoomType("BOOK", [](const std::string& ID) { return std::make_unique<TBookRoom>(ID); });
}
