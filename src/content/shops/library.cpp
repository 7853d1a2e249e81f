#include "content/shops/library.h"

#include <memory>

#include "content/shops/book_room.h"
#include "content/shops/bookshelf_room.h"
#include "content/shops/library_room.h"
#include "engine/room_types.h"

void RegisterLibraryClasses() {
    RegisterRoomType("LIBRARY",
                     [](const std::string& ID) { return std::make_unique<TLibraryRoom>(ID); });
    RegisterRoomType("BOOKSHELF",
                     [](const std::string& ID) { return std::make_unique<TBookshelfRoom>(ID); });
    RegisterRoomType("BOOK", [](const std::string& ID) { return std::make_unique<TBookRoom>(ID); });
}
