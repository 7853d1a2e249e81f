// A stream over a file on disk.
#pragma once

#include <cstdio>
#include <string>

#include "platform/stream.h"

namespace platform {

enum class FileMode {
    OpenRead,       // an existing file, read only
    OpenReadWrite,  // an existing file, read and write
    Create          // a new or truncated file, read and write
};

// Opening raises FileException naming the file when it cannot be opened or created.
class FileStream : public Stream {
  public:
    FileStream(const std::string& FileName, FileMode Mode);
    ~FileStream() override;

    size_t Read(void* Buffer, size_t Count) override;
    size_t Write(const void* Buffer, size_t Count) override;
    int64_t Seek(int64_t Offset, SeekOrigin Origin) override;
    int64_t Size() override;

    const std::string& FileName() const { return fileName_; }

  private:
    std::string fileName_;
    std::FILE* file_ = nullptr;
    bool lastWasWrite_ = false;
};

}  // namespace platform
