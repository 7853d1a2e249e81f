// Whole files on POSIX calls: the opened descriptor checked before reading; an unnamed file,
// fsync, link and rename for replacing.
#include "platform/data_file.h"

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

// Path + ".new~" + eight random letters and digits.
std::string FreshName(const std::string& Path) {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint8_t random[8];
    size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("Cannot create file", Path, n < 0 ? errno : EIO);
        got += static_cast<size_t>(n);
    }
    std::string name = Path + ".new~";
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
    // The new file has no name while it is written, so a program killed meanwhile leaves
    // nothing behind; file systems without unnamed files get a fresh name made exclusively.
    std::string name;
    Descriptor file{::open(FolderOf(Path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};
    const bool unnamed = file.Fd >= 0;
    if (!unnamed) {
        const int error = errno;
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) {
            Fail("Cannot create file", Path, error);
        }
        file.Fd = CreateNamed(Path, name);
        if (file.Fd < 0) Fail("Cannot create file", Path, errno);
    }
    int error = WriteAll(file.Fd, static_cast<const uint8_t*>(Data), Size);
    if (error == 0 && ::fsync(file.Fd) != 0) error = errno;
    if (error == 0 && unnamed) error = LinkUnnamed(file.Fd, Path, name);
    const bool linked = !name.empty() && (!unnamed || error == 0);
    if (::close(file.Release()) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(name.c_str(), Path.c_str()) != 0) error = errno;
    if (error != 0) {
        if (linked) ::unlink(name.c_str());
        Fail("Cannot write file", Path, error);
    }
    // The new name itself reaches the disk with its folder; a failure here loses nothing.
    Descriptor folder{::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.Fd >= 0) ::fsync(folder.Fd);
}

}  // namespace platform
