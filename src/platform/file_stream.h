// A stream over a file on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/stream.h"

namespace platform {

enum class FileMode {
    OpenRead,       // an existing file, read only
    OpenReadWrite,  // an existing file, read and write
    Create          // a new or truncated file, read and write
};

// Opening raises FileException naming the file when it cannot be opened or created; an
// existing file that is opened must be a regular file of at most MaxSize bytes (a directory,
// named pipe or device is refused without waiting on it; OpenDataFile). Every failed read,
// write, flush or close raises FileException.
class FileStream : public Stream {
  public:
    FileStream(const std::string& FileName, FileMode Mode, uint64_t MaxSize = UINT64_MAX);
    // Closes the file without a word: a writer that must know that everything reached the file
    // calls Close first.
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    size_t Read(void* Buffer, size_t Count) override;
    size_t Write(const void* Buffer, size_t Count) override;
    int64_t Seek(int64_t Offset, SeekOrigin Origin) override;
    int64_t Size() override;

    // Hands what is buffered to the system.
    void Flush();
    // Writes what is buffered and closes the file; a full disk often fails only here. The
    // stream can no longer be used afterwards.
    void Close();

    const std::string& FileName() const { return fileName_; }

  private:
    std::FILE* OpenFile() const;
    // Raises FileException: What, the file's name and, when given, the system's error text.
    [[noreturn]] void Fail(const char* What, int Error) const;
    [[noreturn]] void Fail(const char* What, const char* Detail) const;

    std::string fileName_;
    std::FILE* file_ = nullptr;
    bool lastWasWrite_ = false;
};

}  // namespace platform
