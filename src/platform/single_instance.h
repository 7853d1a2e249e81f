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

// The folder where the running copies listen, one that only this user can use: a folder of this
// user's that no one else may enter, never a link to one. The runtime folder (XDG_RUNTIME_DIR)
// when it is such a folder; else "tlm-<uid>" in the temporary folder (TMPDIR, else /tmp), made
// (0700) when missing; where that is taken (another user's, a link, open to others) or cannot be
// made, the same name in the user's cache folder: XDG_CACHE_HOME, else ".cache" in HOME, else
// in the home the user database gives. Empty only when none of them can hold such a folder.
std::string InstanceFolder();

// Whether Path is a folder of this user's (not a link) that no one else may enter.
bool IsPrivateFolder(const std::string& path);

}  // namespace platform
