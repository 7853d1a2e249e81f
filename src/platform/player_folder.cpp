// The player's folder on the XDG base folders.
#include "platform/player_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {

// Makes Folder and every missing folder above it; the failure when one cannot be made.
std::optional<std::string> MakeFolders(const std::string& folder) {
    // Tries one prefix at a time from the first slash after the root: for "/a/b" it makes "/a" and
    // then "/a/b", the last with end at npos so substr takes the whole path.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0) {
            // errno is saved before stat can overwrite it; a failed mkdir is accepted when the
            // path is already a folder.
            const int error = errno;
            struct stat info;
            const bool exists = ::stat(part.c_str(), &info) == 0;
            if (!exists || !S_ISDIR(info.st_mode)) {
                // An existing non-folder, or EEXIST while stat fails, is reported as not a folder
                // rather than with the errno text.
                if (exists || error == EEXIST) return "\"" + part + "\" is not a folder";
                return "\"" + part + "\" cannot be made: " + std::strerror(error);
            }
        }
        if (end == std::string::npos) return std::nullopt;
    }
}

}  // namespace

std::optional<FolderFailure> EnterPlayerFolder() {
    std::string base;
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored and the folder falls back to HOME.
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return FolderFailure{"$HOME/.local/share/tlm", "HOME is not set"};
        base = JoinPath(home, ".local/share");
    }
    const std::string folder = JoinPath(base, "tlm");
    if (std::optional<std::string> reason = MakeFolders(folder))
        return FolderFailure{folder, *reason};
    // Entered only once every folder of the chain exists; chdir's own errno gives the reason.
    if (::chdir(folder.c_str()) != 0)
        return FolderFailure{folder, std::string("it cannot be entered: ") + std::strerror(errno)};
    return std::nullopt;
}

}  // namespace platform
