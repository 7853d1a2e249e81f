// Whole files: a data file read with a size cap, and a file replaced by writing it beside and
// renaming it over the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The whole content of the regular file Path. Raises FileException naming the file when it
// cannot be opened or read, is not a regular file (a folder, a device, a pipe) or is larger
// than MaxSize bytes; nothing is read then.
std::vector<uint8_t> ReadDataFile(const std::string& Path, uint64_t MaxSize);
// The same, but nothing when nothing at all is found under Path.
std::vector<uint8_t> ReadDataFileIfPresent(const std::string& Path, uint64_t MaxSize);

// Replaces the file Path by Size bytes of Data: they are written to a new file beside it,
// flushed to the disk and renamed over Path. Raises FileException naming Path when any step
// fails; Path is then as it was, and the file beside it is gone.
void ReplaceFile(const std::string& Path, const void* Data, size_t Size);

}  // namespace platform
