// One running copy per user: the first copy claims a name; a later copy tells it to come to the
// front and learns that it must end.
#pragma once

#include <functional>
#include <string>

namespace platform {

// True when this is the first copy: it then listens under Name (only the same user may reach
// it) and calls OnSecondStart whenever another copy starts. False when a copy already runs;
// that copy has been told.
bool ClaimSingleInstance(const std::string& name, std::function<void()> onSecondStart);

}  // namespace platform
