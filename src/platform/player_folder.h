// The player's own folder, where the installed game keeps its saved games: where it lies, and
// making and entering it.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Why the player's folder cannot be used: the folder and the reason, for the player.
struct FolderFailure {
    std::string Folder;
    std::string Reason;
};

// The player's folder: "tlm" in XDG_DATA_HOME when that is an absolute path, else in
// $HOME/.local/share. Makes it with every folder above it that is missing (0700) and makes it
// the current folder. None when that worked.
std::optional<FolderFailure> EnterPlayerFolder();

}  // namespace platform
