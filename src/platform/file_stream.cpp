// A stream over a file on disk, on the C library's buffered files.
#include "platform/file_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/exception.h"

namespace platform {

FileStream::FileStream(const std::string& FileName, FileMode Mode) : fileName_(FileName) {
    const char* mode = Mode == FileMode::OpenRead        ? "rb"
                       : Mode == FileMode::OpenReadWrite ? "r+b"
                                                         : "w+b";
    file_ = std::fopen(FileName.c_str(), mode);
    if (!file_) {
        const char* what = Mode == FileMode::Create ? "Cannot create file" : "Cannot open file";
        throw FileException(std::string(what) + " \"" + FileName + "\": " + std::strerror(errno));
    }
    struct stat info;
    if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        throw FileException("Cannot open file \"" + FileName + "\": " + std::strerror(EISDIR));
    }
}

FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

size_t FileStream::Read(void* Buffer, size_t Count) {
    if (lastWasWrite_) {
        std::fflush(file_);
        lastWasWrite_ = false;
    }
    size_t done = std::fread(Buffer, 1, Count, file_);
    if (done < Count && std::ferror(file_)) {
        std::clearerr(file_);
        throw FileException("Cannot read file \"" + fileName_ + "\"");
    }
    std::clearerr(file_);  // a short read at the end leaves the stream usable
    return done;
}

size_t FileStream::Write(const void* Buffer, size_t Count) {
    if (!lastWasWrite_) {
        std::fseek(file_, 0, SEEK_CUR);  // switching from reading to writing
        lastWasWrite_ = true;
    }
    size_t done = std::fwrite(Buffer, 1, Count, file_);
    if (done < Count) {
        std::clearerr(file_);
        throw FileException("Cannot write file \"" + fileName_ + "\"");
    }
    return done;
}

int64_t FileStream::Seek(int64_t Offset, SeekOrigin Origin) {
    int whence = Origin == SeekOrigin::Begin ? SEEK_SET
                 : Origin == SeekOrigin::End ? SEEK_END
                                             : SEEK_CUR;
    if (Origin == SeekOrigin::Current && Offset == 0 && !lastWasWrite_) {
        return static_cast<int64_t>(ftello(file_));
    }
    if (lastWasWrite_) std::fflush(file_);
    if (fseeko(file_, static_cast<off_t>(Offset), whence) != 0) {
        throw StreamException("Stream seek error in \"" + fileName_ + "\"");
    }
    lastWasWrite_ = false;
    return static_cast<int64_t>(ftello(file_));
}

int64_t FileStream::Size() {
    int64_t here = Position();
    int64_t size = Seek(0, SeekOrigin::End);
    Seek(here, SeekOrigin::Begin);
    return size;
}

}  // namespace platform
