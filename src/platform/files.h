// Files and folders: existence, modification age, current and program folders, path joining.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Whether Path names an existing regular file (a folder is not a file).
bool FileExists(const std::string& Path);
// Whether anything (a file, a folder, a device) is found under Path.
bool PathExists(const std::string& Path);
// Whether Path names an existing folder.
bool DirectoryExists(const std::string& Path);
// The file's modification time in nanoseconds since an arbitrary fixed epoch; none when the
// file does not exist.
std::optional<int64_t> FileAge(const std::string& Path);
// Whether the file A exists and B is missing or older than A (equal ages: false).
bool FileIsNewer(const std::string& A, const std::string& B);
// The current working folder, without a trailing '/'.
std::string CurrentDir();
// Changes the current working folder; false when it cannot.
bool SetCurrentDir(const std::string& Path);
// The folder that holds the running program, without a trailing '/'.
std::string ProgramDir();
// Whether Name, read from data, can stand as the name of one file inside a folder: not empty,
// and with no path separator ('/' or '\\') and no "..".
bool IsPlainFileName(const std::string& Name);
// Joins two path parts with exactly one '/' between them; an empty part adds nothing.
std::string JoinPath(const std::string& A, const std::string& B);

}  // namespace platform
