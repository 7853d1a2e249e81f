// The items: the eighteen things the player carries.
#pragma once

// Makes the item classes known to saved games.
void RegisterItemClasses();
