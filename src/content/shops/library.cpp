/*
 * Registers the library's three room types under their type words. It also adds a world check that
 * the taken book number lies within 0 to TLibraryRoom::kBooks, 0 meaning no book is out.
 */
#include "content/shops/library.h"

#include <memory>

#include "content/shops/book_room.h"
#include "content/shops/bookshelf_room.h"
#include "content/shops/library_room.h"
#include "engine/room_types.h"
#include "engine/world.h"
#include "engine/world_check.h"

void RegisterLibraryClasses() {
    // Each factory builds a fresh room with the ID that the world script gives it.
    RegisterRoomType("LIBRARY",
                     [](const std::string& ID) { return std::make_unique<TLibraryRoom>(ID); });
    RegisterRoomType("BOOKSHELF",
                     [](const std::string& ID) { return std::make_unique<TBookshelfRoom>(ID); });
    RegisterRoomType("BOOK", [](const std::string& ID) { return std::make_unique<TBookRoom>(ID); });
    // The book taken from the shelf names one of its six places, or none.
    RegisterWorldNeeds("library shelf", [](TWorldCheck& Check) {
        Check.Within(Check.World.TakenBook, 0, TLibraryRoom::kBooks,
                     "the book taken from the shelf is");
    });
}
