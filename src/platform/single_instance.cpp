// One running copy per user, through the window back end, and the private folder it listens in.
#include "platform/single_instance.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/window_backend.h"

namespace platform {

namespace {

// Path is a folder of this user's that no one else may enter, read or write. With NoLink a link
// to such a folder does not count.
bool IsPrivate(const std::string& path, bool noLink) {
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
    return IsPrivate(folder, true) ? folder : "";
}

// The home folder that the user database gives this user; '' when it gives none.
std::string HomeOfUser() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry;
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return "";
    return found->pw_dir;
}

}  // namespace

bool IsPrivateFolder(const std::string& path) {
    return IsPrivate(path, true);
}

bool ClaimSingleInstance(const std::string& name, std::function<void()> onSecondStart) {
    return GetWindowBackend().ClaimInstance(name, std::move(onSecondStart));
}

std::string InstanceFolder() {
    const std::string runtime = AbsoluteFolderOf("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivate(runtime, false)) return runtime;
    std::string temp = AbsoluteFolderOf("TMPDIR");
    if (temp.empty()) temp = "/tmp";
    if (std::string folder = OwnFolderIn(temp); !folder.empty()) return folder;
    // The temporary folder is shared: another user may have taken the name there. The user's
    // cache folder is this user's alone: the one the environment names, else the one in the
    // home, which the user database knows when the environment does not.
    const std::string caches[] = {AbsoluteFolderOf("XDG_CACHE_HOME"),
                                  JoinPath(AbsoluteFolderOf("HOME"), ".cache"),
                                  JoinPath(HomeOfUser(), ".cache")};
    for (const std::string& cache : caches) {
        if (cache.empty() || cache[0] != '/') continue;
        ::mkdir(cache.c_str(), 0700);  // a cache folder that cannot be made fails below
        if (std::string folder = OwnFolderIn(cache); !folder.empty()) return folder;
    }
    return "";
}

}  // namespace platform
