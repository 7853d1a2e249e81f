// One running copy per user, through the window back end, and the private folder it listens in.
#include "platform/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files.h"
#include "platform/window_backend.h"

namespace platform {

namespace {

// Path is a folder of this user's that no one else may enter, read or write. With NoLink a link
// to such a folder does not count.
bool IsPrivateFolder(const std::string& path, bool noLink) {
    struct stat info;
    const int result = noLink ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info);
    return result == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

// An absolute folder named by the environment variable Name; '' when it names none.
std::string AbsoluteFolderOf(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : "";
}

// Parent + "/tlm-<uid>", made 0700 when missing, when it is then this user's private folder
// (not a link); '' otherwise.
std::string OwnFolderIn(const std::string& parent) {
    if (parent.empty()) return "";
    const std::string folder = JoinPath(parent, "tlm-" + std::to_string(::getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return IsPrivateFolder(folder, true) ? folder : "";
}

}  // namespace

bool ClaimSingleInstance(const std::string& name, std::function<void()> onSecondStart) {
    return GetWindowBackend().ClaimInstance(name, std::move(onSecondStart));
}

std::string InstanceFolder() {
    const std::string runtime = AbsoluteFolderOf("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateFolder(runtime, false)) return runtime;
    std::string temp = AbsoluteFolderOf("TMPDIR");
    if (temp.empty()) temp = "/tmp";
    if (std::string folder = OwnFolderIn(temp); !folder.empty()) return folder;
    // The temporary folder is shared: another user may have taken the name there. The user's
    // cache folder is this user's alone.
    std::string cache = AbsoluteFolderOf("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::string home = AbsoluteFolderOf("HOME");
        if (home.empty()) return "";
        cache = JoinPath(home, ".cache");
    }
    ::mkdir(cache.c_str(), 0700);  // a cache folder that cannot be made fails below
    return OwnFolderIn(cache);
}

}  // namespace platform
