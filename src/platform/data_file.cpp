// Whole files on POSIX calls: the opened descriptor checked before reading; an unnamed file (or
// a fresh named one), fsync, link and rename for replacing.
#include "platform/data_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/exception.h"
#include "platform/files.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Path, int Error) {
    throw FileException(std::string(What) + " \"" + Path + "\": " + std::strerror(Error));
}

// Closes the descriptor when the scope ends, unless it was handed on or closed already.
struct Descriptor {
    int Fd;
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
    int Release() {
        const int fd = Fd;
        Fd = -1;
        return fd;
    }
};

// How often a fresh name is drawn before giving up: each draw meets an existing name only
// when someone made that very name.
constexpr int kNameTries = 32;

// The way the file system is taken to work, for tests.
ReplaceFileFault gReplaceFileFault = ReplaceFileFault::None;

// A new file's name is the target's name, this suffix and as many random letters and digits.
constexpr char kNewSuffix[] = ".new~";
constexpr size_t kRandomLength = 8;

constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Path + ".new~" + eight random letters and digits.
std::string FreshName(const std::string& Path) {
    uint8_t random[kRandomLength];
    size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("Cannot create file", Path, n < 0 ? errno : EIO);
        got += static_cast<size_t>(n);
    }
    std::string name = Path + kNewSuffix;
    for (uint8_t r : random) name += kChars[r % (sizeof kChars - 1)];
    return name;
}

std::string FolderOf(const std::string& Path) {
    const size_t slash = Path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return Path.substr(0, slash);
}

// Writes all Size bytes; 0 or the error.
int WriteAll(int Fd, const uint8_t* Bytes, size_t Size) {
    size_t done = 0;
    while (done < Size) {
        const ssize_t n = ::write(Fd, Bytes + done, Size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Gives the unnamed file Fd a fresh name beside Path; returns 0 and sets Name, or the error.
int LinkUnnamed(int Fd, const std::string& Path, std::string& Name) {
    if (gReplaceFileFault == ReplaceFileFault::LinkRefused) return EPERM;
    const std::string self = "/proc/self/fd/" + std::to_string(Fd);
    for (int i = 0; i < kNameTries; ++i) {
        Name = FreshName(Path);
        // A new link never follows or replaces what is already there.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        int error = errno;
        if (error != EEXIST) {  // no /proc: the call that needs no path of the descriptor
            if (::linkat(Fd, "", AT_FDCWD, Name.c_str(), AT_EMPTY_PATH) == 0) return 0;
            error = errno;
        }
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

// Creates a new regular file under a fresh name beside Path; returns its descriptor and sets
// Name, or -1 with errno set.
int CreateNamed(const std::string& Path, std::string& Name) {
    for (int i = 0; i < kNameTries; ++i) {
        Name = FreshName(Path);
        const int fd =
            ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// How writing the new file one way ended: Error is 0 when it is done (Name holds it, written
// and on the disk), kNotThisWay when this file system cannot make it this way, else the error;
// Created tells whether the file was made before that error.
constexpr int kNotThisWay = -1;
struct Written {
    int Error;
    bool Created;
};

// Writes the new file without a name and then links it under a fresh name beside Path, so a
// program killed while writing leaves nothing behind. Not this way where the file system has
// no unnamed files or the file cannot be linked (no /proc, no right to link it).
Written WriteUnnamed(const std::string& Path, const uint8_t* Data, size_t Size, std::string& Name) {
    if (gReplaceFileFault == ReplaceFileFault::NoUnnamedFiles) return {kNotThisWay, false};
    Descriptor file{::open(FolderOf(Path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};
    if (file.Fd < 0) {
        const int error = errno;
        const bool none = error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
        return {none ? kNotThisWay : error, false};
    }
    int error = WriteAll(file.Fd, Data, Size);
    if (error == 0 && ::fsync(file.Fd) != 0) error = errno;
    if (error != 0) return {error, true};
    if (LinkUnnamed(file.Fd, Path, Name) != 0) {
        Name.clear();
        return {kNotThisWay, false};
    }
    if (::close(file.Release()) != 0) {
        error = errno;
        ::unlink(Name.c_str());
        return {error, true};
    }
    return {0, true};
}

// Writes the new file under a fresh name beside Path, created exclusively; a failure leaves
// nothing of it.
Written WriteNamed(const std::string& Path, const uint8_t* Data, size_t Size, std::string& Name) {
    Descriptor file{CreateNamed(Path, Name)};
    if (file.Fd < 0) return {errno, false};
    int error = WriteAll(file.Fd, Data, Size);
    if (error == 0 && ::fsync(file.Fd) != 0) error = errno;
    if (::close(file.Release()) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(Name.c_str());
    return {error, true};
}

// Whether Entry is a name that WriteNamed gives a new file beside the file named Base.
bool IsNewFileName(const std::string& Entry, const std::string& Base) {
    const std::string prefix = Base + kNewSuffix;
    if (Entry.size() != prefix.size() + kRandomLength || Entry.compare(0, prefix.size(), prefix))
        return false;
    return Entry.find_first_not_of(kChars, prefix.size()) == std::string::npos;
}

// Removes the new files that earlier replacements of Path left beside it when they were
// ended while writing: only regular files of this user under such a name; a link, a folder or
// anything of another user's stays.
void RemoveLeftovers(const std::string& Path) {
    const size_t slash = Path.rfind('/');
    const std::string base = slash == std::string::npos ? Path : Path.substr(slash + 1);
    DIR* folder = ::opendir(FolderOf(Path).c_str());
    if (!folder) return;  // the new file's own creation names the fault
    const int fd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsNewFileName(entry->d_name, base)) continue;
        struct stat info;
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::getuid()) {
            ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(folder);
}

}  // namespace

int OpenDataFile(const std::string& Path, bool Write, uint64_t MaxSize, uint64_t& Size) {
    // Non-blocking, so that a pipe in the file's place cannot stall the opening.
    Descriptor file{::open(Path.c_str(), (Write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC)};
    if (file.Fd < 0) Fail("Cannot open file", Path, errno);
    struct stat info;
    if (::fstat(file.Fd, &info) != 0) Fail("Cannot open file", Path, errno);
    if (S_ISDIR(info.st_mode)) Fail("Cannot open file", Path, EISDIR);
    if (!S_ISREG(info.st_mode)) {
        throw FileException("Cannot open file \"" + Path + "\": it is not a regular file");
    }
    if (static_cast<uint64_t>(info.st_size) > MaxSize) {
        throw FileException("Cannot read file \"" + Path + "\": it is larger than " +
                            std::to_string(MaxSize) + " bytes");
    }
    if (::fcntl(file.Fd, F_SETFL, ::fcntl(file.Fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        Fail("Cannot open file", Path, errno);
    }
    Size = static_cast<uint64_t>(info.st_size);
    return file.Release();
}

bool IsDataFile(const std::string& Path, uint64_t MaxSize) {
    try {
        uint64_t size = 0;
        Descriptor file{OpenDataFile(Path, false, MaxSize, size)};
        return true;
    } catch (const FileException&) {
        return false;
    }
}

std::vector<uint8_t> ReadDataFile(const std::string& Path, uint64_t MaxSize) {
    uint64_t size = 0;
    Descriptor file{OpenDataFile(Path, false, MaxSize, size)};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.Fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Cannot read file", Path, errno);
        if (n == 0) break;  // the file shrank meanwhile: what is there
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::vector<uint8_t> ReadDataFileIfPresent(const std::string& Path, uint64_t MaxSize) {
    if (!PathExists(Path)) return {};
    return ReadDataFile(Path, MaxSize);
}

void ReplaceFile(const std::string& Path, const void* Data, size_t Size) {
    // Only a file or a link to be replaced may stand at Path: a device, pipe or socket there is
    // not the program's to replace.
    struct stat old;
    if (::lstat(Path.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode) &&
        !S_ISDIR(old.st_mode)) {
        throw FileException("Cannot write file \"" + Path + "\": it is not a regular file");
    }
    RemoveLeftovers(Path);
    const auto* bytes = static_cast<const uint8_t*>(Data);
    std::string name;
    Written written = WriteUnnamed(Path, bytes, Size, name);
    if (written.Error == kNotThisWay) written = WriteNamed(Path, bytes, Size, name);
    if (written.Error != 0) {
        Fail(written.Created ? "Cannot write file" : "Cannot create file", Path, written.Error);
    }
    if (std::rename(name.c_str(), Path.c_str()) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        Fail("Cannot write file", Path, error);
    }
    // The new name itself reaches the disk with its folder; a failure here loses nothing.
    Descriptor folder{::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.Fd >= 0) ::fsync(folder.Fd);
}

void SetReplaceFileFault(ReplaceFileFault Fault) {
    gReplaceFileFault = Fault;
}

}  // namespace platform
