// A stream over a file on disk, on the C library's buffered files.
#include "platform/file_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/data_file.h"
#include "platform/exception.h"

namespace platform {

FileStream::FileStream(const std::string& FileName, FileMode Mode, uint64_t MaxSize)
    : fileName_(FileName) {
    // Create opens with "w+b", which makes or truncates the file with no type or size check. Only
    // the open modes go through OpenDataFile, which gives a descriptor and the size.
    if (Mode == FileMode::Create) {
        file_ = std::fopen(FileName.c_str(), "w+b");
        if (!file_) Fail("Cannot create file", errno);
        return;
    }
    const bool write = Mode == FileMode::OpenReadWrite;
    uint64_t size = 0;
    const int fd = OpenDataFile(FileName, write, MaxSize, size);
    // The fdopen mode must match how OpenDataFile opened the descriptor: read and write for
    // OpenReadWrite, read only otherwise.
    file_ = ::fdopen(fd, write ? "r+b" : "rb");
    if (!file_) {
        // errno is saved before close, which may overwrite it, so the message names the fdopen
        // failure.
        const int error = errno;
        ::close(fd);
        Fail("Cannot open file", error);
    }
}

FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

void FileStream::Fail(const char* What, int Error) const {
    Fail(What, Error ? std::strerror(Error) : nullptr);
}

void FileStream::Fail(const char* What, const char* Detail) const {
    throw FileException(std::string(What) + " \"" + fileName_ + "\"" +
                        (Detail ? std::string(": ") + Detail : std::string()));
}

std::FILE* FileStream::OpenFile() const {
    if (!file_) throw StreamException("File \"" + fileName_ + "\" is closed");
    return file_;
}

size_t FileStream::Read(void* Buffer, size_t Count) {
    std::FILE* file = OpenFile();
    // C streams need a flush or seek between a write and a following read on the same file; Flush
    // serves as that step.
    if (lastWasWrite_) {
        Flush();
        lastWasWrite_ = false;
    }
    size_t done = std::fread(Buffer, 1, Count, file);
    // A short count without ferror is the end of the file and is returned as it is; only a real
    // error raises.
    if (done < Count && std::ferror(file)) {
        const int error = errno;
        std::clearerr(file);
        Fail("Cannot read file", error);
    }
    std::clearerr(file);  // a short read at the end leaves the stream usable
    return done;
}

size_t FileStream::Write(const void* Buffer, size_t Count) {
    std::FILE* file = OpenFile();
    if (!lastWasWrite_) {
        // A seek by 0 from the current position is the reposition C streams need before a write
        // that follows a read; it keeps the position.
        std::fseek(file, 0, SEEK_CUR);  // switching from reading to writing
        lastWasWrite_ = true;
    }
    size_t done = std::fwrite(Buffer, 1, Count, file);
    if (done < Count) {
        const int error = errno;
        std::clearerr(file);
        Fail("Cannot write file", error);
    }
    return done;
}

int64_t FileStream::Seek(int64_t Offset, SeekOrigin Origin) {
    std::FILE* file = OpenFile();
    int whence = Origin == SeekOrigin::Begin ? SEEK_SET
                 : Origin == SeekOrigin::End ? SEEK_END
                                             : SEEK_CUR;
    // A position query while reading is answered by ftello alone; after a write it falls through,
    // so Flush runs and lastWasWrite_ is reset.
    if (Origin == SeekOrigin::Current && Offset == 0 && !lastWasWrite_) {
        return static_cast<int64_t>(ftello(file));
    }
    if (lastWasWrite_) Flush();
    if (fseeko(file, static_cast<off_t>(Offset), whence) != 0) {
        throw StreamException("Stream seek error in \"" + fileName_ + "\"");
    }
    lastWasWrite_ = false;
    return static_cast<int64_t>(ftello(file));
}

int64_t FileStream::Size() {
    // Remembers the position, seeks to the end for the length and seeks back: at position 10 of a
    // 100-byte file it gives 100 and leaves the position at 10. Pending writes are flushed on the
    // way.
    int64_t here = Position();
    int64_t size = Seek(0, SeekOrigin::End);
    Seek(here, SeekOrigin::Begin);
    return size;
}

void FileStream::Flush() {
    std::FILE* file = OpenFile();
    if (std::fflush(file) != 0) {
        const int error = errno;
        std::clearerr(file);
        Fail("Cannot write file", error);
    }
}

void FileStream::Close() {
    std::FILE* file = OpenFile();
    // file_ is cleared before fclose, so even a failed close leaves the stream closed: later calls
    // raise StreamException and the destructor does not close it again.
    file_ = nullptr;
    // ferror must be read before fclose, because the FILE cannot be touched afterwards. An earlier
    // write error raises even when fclose succeeds, then with no system text (0 gives none).
    const bool failedBefore = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failedBefore) Fail("Cannot write file", failedBefore ? 0 : errno);
}

}  // namespace platform
