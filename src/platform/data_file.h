// Whole files: a data file read only when it is a regular file under a size cap, and a file
// replaced by writing a fresh file beside it and renaming that over the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Opens Path for reading (or for reading and writing) when it is a regular file of at most
// MaxSize bytes, without waiting on a named pipe or a device in its place: the opened
// descriptor itself is checked. Returns the descriptor, in blocking mode, and sets Size to the
// file's size. Raises FileException naming the file when it cannot be opened, is not a regular
// file (a folder, a device, a pipe) or is larger than MaxSize; nothing stays open then.
int OpenDataFile(const std::string& Path, bool Write, uint64_t MaxSize, uint64_t& Size);

// Whether Path is a regular file of at most MaxSize bytes that can be opened for reading.
bool IsDataFile(const std::string& Path, uint64_t MaxSize);

// The whole content of the regular file Path. Raises FileException naming the file when it
// cannot be opened or read, is not a regular file (a folder, a device, a pipe) or is larger
// than MaxSize bytes; nothing is read then.
std::vector<uint8_t> ReadDataFile(const std::string& Path, uint64_t MaxSize);
// The same, but nothing when nothing at all is found under Path.
std::vector<uint8_t> ReadDataFileIfPresent(const std::string& Path, uint64_t MaxSize);

// Replaces the file Path by Size bytes of Data. They go into a new regular file in Path's
// folder that no name refers to while it is written (or, where the file system cannot make
// such a file or it cannot be linked, under the fresh name Path + ".new~" + eight random
// letters and digits, created exclusively, never through a link), with the permissions the
// umask gives a new file; it is flushed to the disk and then renamed over Path, so a link at
// Path is replaced, not followed. New files of that name that an earlier replacement of Path
// left when it was ended while writing are removed first (regular files of this user only).
// Whatever else lies beside Path is left alone; a device, pipe or socket at Path itself is
// refused. Raises FileException naming Path when any step fails; Path is then as it was, and
// nothing of the new file is left.
void ReplaceFile(const std::string& Path, const void* Data, size_t Size);

// How ReplaceFile takes the file system to work; tests choose the way they check.
enum class ReplaceFileFault {
    None,            // as it is
    NoUnnamedFiles,  // no unnamed files (as on some FUSE file systems)
    LinkRefused,     // unnamed files that cannot be linked (no /proc, no right to link)
};
void SetReplaceFileFault(ReplaceFileFault Fault);

}  // namespace platform
