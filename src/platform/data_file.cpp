// Whole files on POSIX calls: fstat before reading, fsync and rename for replacing.
#include "platform/data_file.h"

#include <fcntl.h>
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

// Closes the descriptor when the scope ends, unless it was closed already.
struct Descriptor {
    int Fd;
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
};

}  // namespace

std::vector<uint8_t> ReadDataFile(const std::string& Path, uint64_t MaxSize) {
    // Non-blocking, so that a pipe in the file's place cannot stall the opening.
    Descriptor file{::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.Fd < 0) Fail("Cannot open file", Path, errno);
    struct stat info;
    if (::fstat(file.Fd, &info) != 0) Fail("Cannot open file", Path, errno);
    if (!S_ISREG(info.st_mode)) {
        throw FileException("Cannot open file \"" + Path + "\": it is not a regular file");
    }
    if (static_cast<uint64_t>(info.st_size) > MaxSize) {
        throw FileException("Cannot read file \"" + Path + "\": it is larger than " +
                            std::to_string(MaxSize) + " bytes");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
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
    const std::string beside = Path + ".new~";
    int error = 0;
    {
        Descriptor file{::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.Fd < 0) Fail("Cannot create file", Path, errno);
        const auto* bytes = static_cast<const uint8_t*>(Data);
        size_t done = 0;
        while (done < Size && error == 0) {
            const ssize_t n = ::write(file.Fd, bytes + done, Size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                error = n < 0 ? errno : EIO;
            else
                done += static_cast<size_t>(n);
        }
        if (error == 0 && ::fsync(file.Fd) != 0) error = errno;
        const int fd = file.Fd;
        file.Fd = -1;
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error == 0 && std::rename(beside.c_str(), Path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(beside.c_str());
        Fail("Cannot write file", Path, error);
    }
}

}  // namespace platform
