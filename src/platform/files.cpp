// Files and folders on std::filesystem.
#include "platform/files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

bool FileExists(const std::string& Path) {
    // The error_code overloads keep filesystem errors from throwing; any error reads as false, and
    // an empty path is never asked about.
    std::error_code ec;
    return !Path.empty() && fs::is_regular_file(Path, ec);
}

bool PathExists(const std::string& Path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // found.
    return !Path.empty() && fs::exists(fs::symlink_status(Path, ec));
}

bool DirectoryExists(const std::string& Path) {
    std::error_code ec;
    return !Path.empty() && fs::is_directory(Path, ec);
}

std::optional<int64_t> FileAge(const std::string& Path) {
    if (!FileExists(Path)) return std::nullopt;
    std::error_code ec;
    auto time = fs::last_write_time(Path, ec);
    if (ec) return std::nullopt;
    // The epoch of the file clock is the library's own, so these values only compare with each
    // other.
    return static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

bool FileIsNewer(const std::string& A, const std::string& B) {
    auto ageA = FileAge(A);
    if (!ageA) return false;
    auto ageB = FileAge(B);
    // A missing B counts as older; equal ages give false, since 5 < 5 fails.
    return !ageB || *ageB < *ageA;
}

std::string CurrentDir() {
    std::error_code ec;
    // On error current_path gives an empty path, so an empty string comes back. Trailing slashes
    // are trimmed, but "/" itself is kept.
    std::string dir = fs::current_path(ec).string();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool SetCurrentDir(const std::string& Path) {
    std::error_code ec;
    fs::current_path(Path, ec);
    return !ec;
}

std::string ProgramDir() {
    std::error_code ec;
    // The Linux /proc/self/exe link names the running program; when it cannot be read, the current
    // folder stands in.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return CurrentDir();
    std::string dir = exe.parent_path().string();
    return dir.empty() ? std::string("/") : dir;
}

bool IsPlainFileName(const std::string& Name) {
    // Any "..", also inside a name such as "a..b", is refused.
    return !Name.empty() && Name.find_first_of("/\\") == std::string::npos &&
           Name.find("..") == std::string::npos;
}

std::string JoinPath(const std::string& A, const std::string& B) {
    if (A.empty()) return B;
    if (B.empty()) return A;
    std::string head = A;
    while (head.size() > 1 && head.back() == '/') head.pop_back();
    // Leading slashes of B are dropped: "/usr/" and "/lib" give "/usr/lib", "/" and "x" give "/x",
    // and a B of only slashes gives A trimmed.
    size_t start = B.find_first_not_of('/');
    if (start == std::string::npos) return head;
    if (head == "/") return head + B.substr(start);
    return head + "/" + B.substr(start);
}

}  // namespace platform
