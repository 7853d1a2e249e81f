/*
 * Unsay expands Text's escapes so it compares as shown, and clears the message only on an exact
 * match.
 */
#include "content/said_text.h"

#include "core/util.h"
#include "engine/world.h"

void Unsay(const std::string& Text) {
    if (!World || !World->MessageVisible) return;
    std::string shown = Text;
    ExpandEscapes(shown);
    if (World->MessageText == shown) World->Say("");
}
