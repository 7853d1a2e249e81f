// Taking back a text of the message area once the moment it describes has passed.
#pragma once

#include <string>

// Hides the world's message area when it still shows Text (as Say showed it); a message that
// has replaced it since stays.
void Unsay(const std::string& Text);
