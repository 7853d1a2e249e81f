// Memory and file streams: reading, writing, seeking, sizes and their errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/temp_dir.h"
#include "platform/exception.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"

namespace {

using platform::SeekOrigin;

// Exercises MemoryStream and FileStream through their shared calls: Read returns how many bytes it
// got and stops at the end, while ReadBuffer raises when fewer bytes remain than asked; positions
// may go past the end but never before the start, and writing past the end fills the gap with zero
// bytes. File streams add opening modes, error texts that name the file, refusal of anything but
// regular files and failures reported at flush or close. CopyFrom and whole-file load and save
// join the two kinds.
TEST(MemoryStream, ReadStopsAtTheEndAndReadBufferRaises) {
    platform::MemoryStream s(Bytes({1, 2, 3}));
    uint8_t buf[8] = {};
    EXPECT_EQ(s.Read(buf, 2), 2u);
    EXPECT_EQ(s.Position(), 2);
    // Only one byte is left at position 2, so asking for 8 returns 1.
    EXPECT_EQ(s.Read(buf, 8), 1u);
    EXPECT_EQ(buf[0], 3);
    EXPECT_EQ(s.Read(buf, 8), 0u);
    s.SetPosition(1);
    // From position 1 only two bytes remain, fewer than the three asked, so ReadBuffer raises
    // instead of reading short.
    EXPECT_THROW(s.ReadBuffer(buf, 3), platform::StreamException);
    s.SetPosition(100);  // past the end is allowed; nothing to read there
    EXPECT_EQ(s.Read(buf, 1), 0u);
    EXPECT_THROW(s.ReadBuffer(buf, 1), platform::StreamException);
    s.ReadBuffer(buf, 0);  // nothing asked, nothing raised
}

TEST(MemoryStream, WritingPastTheEndGrowsWithZeroBytes) {
    platform::MemoryStream s;
    s.WriteBuffer("ab", 2);
    // Position moves from 2 to 4 without writing; the write at 4 leaves indexes 2 and 3 as zero,
    // giving five bytes.
    s.Seek(2, SeekOrigin::Current);
    s.WriteBuffer("c", 1);
    EXPECT_EQ(s.Bytes(), Bytes({'a', 'b', 0, 0, 'c'}));
    // Five bytes less 2 is position 3; XYZ overwrites indexes 3 and 4 and adds a sixth byte.
    s.Seek(-2, SeekOrigin::End);
    EXPECT_EQ(s.Position(), 3);
    s.WriteBuffer("XYZ", 3);
    EXPECT_EQ(s.Bytes(), Bytes({'a', 'b', 0, 'X', 'Y', 'Z'}));
}

TEST(MemoryStream, SeekBeforeTheStartRaises) {
    platform::MemoryStream s(Bytes({1, 2}));
    EXPECT_THROW(s.Seek(-1, SeekOrigin::Begin), platform::StreamException);
    EXPECT_THROW(s.Seek(-3, SeekOrigin::End), platform::StreamException);
    // Two bytes back from the end of two bytes lands exactly on 0, which is allowed, while 3 back
    // would be -1.
    EXPECT_EQ(s.Seek(-2, SeekOrigin::End), 0);
}

TEST(MemoryStream, SetSizeKeepsThePositionAndClearEmpties) {
    platform::MemoryStream s(Bytes({1, 2, 3, 4}));
    s.SetPosition(3);
    // Shrinking below the position leaves the position at 3, past the new end.
    s.SetSize(2);
    EXPECT_EQ(s.Size(), 2);
    EXPECT_EQ(s.Position(), 3);
    // Growing again fills with zeros: the dropped 3 and 4 do not come back.
    s.SetSize(4);
    EXPECT_EQ(s.Bytes(), Bytes({1, 2, 0, 0}));
    EXPECT_THROW(s.SetSize(-1), platform::StreamException);
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(FileStream, WriteSeekAndReadBack) {
    TempDir dir;
    std::string name = dir.File("data.bin");
    {
        // A stream made with Create can also be read, as the ReadBuffer below shows.
        platform::FileStream f(name, platform::FileMode::Create);
        f.WriteBuffer("hello", 5);
        EXPECT_EQ(f.Size(), 5);
        f.SetPosition(1);
        char c[2];
        f.ReadBuffer(c, 2);  // reading after writing
        EXPECT_EQ(std::string(c, 2), "el");
        // Reads and writes mix with no seek between them; the write lands at 3, where the read
        // stopped.
        f.WriteBuffer("L", 1);  // writing after reading
        EXPECT_EQ(f.Position(), 4);
    }
    EXPECT_EQ(TempDir::Read(name), "helLo");
    platform::FileStream f(name, platform::FileMode::OpenRead);
    EXPECT_EQ(f.Size(), 5);
    // Seek returns the new position: 5 less 1 gives 4.
    EXPECT_EQ(f.Seek(-1, SeekOrigin::End), 4);
    char buf[4];
    EXPECT_EQ(f.Read(buf, 4), 1u);
    EXPECT_THROW(f.ReadBuffer(buf, 1), platform::StreamException);
    // Writing to a stream opened with OpenRead raises FileException, not StreamException.
    EXPECT_THROW(f.WriteBuffer("x", 1), platform::FileException) << "opened for reading only";
    EXPECT_THROW(f.Seek(-10, SeekOrigin::Begin), platform::StreamException);
}

TEST(FileStream, OpenReadWriteKeepsTheContent) {
    TempDir dir;
    std::string name = dir.File("rw.bin");
    TempDir::Write(name, "abcd");
    {
        platform::FileStream f(name, platform::FileMode::OpenReadWrite);
        f.SetPosition(2);
        f.WriteBuffer("Z", 1);
    }
    EXPECT_EQ(TempDir::Read(name), "abZd");
}

TEST(FileStream, OpeningErrorsNameTheFile) {
    TempDir dir;
    // Each pair must fail to open: a missing file for both open modes, a file in a folder that
    // does not exist for Create, and whatever dir.File gives for an empty name.
    for (auto [name, mode] : {std::pair{dir.File("missing.bin"), platform::FileMode::OpenRead},
                              {dir.File("missing.bin"), platform::FileMode::OpenReadWrite},
                              {dir.File("no/such/dir.bin"), platform::FileMode::Create},
                              {dir.File(""), platform::FileMode::OpenRead}}) {
        try {
            platform::FileStream f(name, mode);
            ADD_FAILURE() << "opened " << name;
        } catch (const platform::FileException& e) {
            // The message must contain the full name as passed, so the failing file can be told.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

// A full disk often fails only when the last buffered block is written: at the flush or the
// close, which must say so.
TEST(FileStream, AFullDiskFailsTheFlushOrClose) {
    // /dev/full fails every write as a full disk does; where it is absent the test is skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Both orders are tried: Close alone must report the failed buffered write, and so must a
    // Flush before Close.
    for (bool flushFirst : {false, true}) {
        platform::FileStream f("/dev/full", platform::FileMode::Create);
        f.WriteBuffer("abc", 3);
        try {
            if (flushFirst) f.Flush();
            f.Close();
            ADD_FAILURE() << "no error";
        } catch (const platform::FileException& e) {
            EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
        }
    }
    platform::MemoryStream content(Bytes({1, 2, 3}));
    // Saving a whole memory stream to the same device must raise FileException too.
    EXPECT_THROW(content.SaveToFile("/dev/full"), platform::FileException);
}

// Only regular files are read: a named pipe or a device is refused at once, never waited on.
TEST(FileStream, ReadsOnlyRegularFiles) {
    TempDir dir;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A pipe, a character device and a folder, each to be refused at once in both open modes
    // rather than read or waited on.
    for (const std::string& name : {pipe, std::string("/dev/zero"), dir.Path().string()}) {
        for (auto mode : {platform::FileMode::OpenRead, platform::FileMode::OpenReadWrite}) {
            EXPECT_THROW(platform::FileStream(name, mode), platform::FileException) << name;
        }
    }
}

TEST(MemoryStream, FilesLoadAndSaveWhole) {
    TempDir dir;
    std::string name = dir.File("whole.bin");
    platform::MemoryStream out(Bytes({0, 255, 10, 13}));
    out.SaveToFile(name);
    platform::MemoryStream in;
    in.WriteBuffer("old", 3);
    // LoadFromFile replaces the earlier content rather than adding to it, and sets the position
    // back to 0.
    in.LoadFromFile(name);
    EXPECT_EQ(in.Bytes(), Bytes({0, 255, 10, 13}));
    EXPECT_EQ(in.Position(), 0);
    // A missing file to load and, below, a missing folder to save into both raise.
    EXPECT_THROW(in.LoadFromFile(dir.File("none")), platform::FileException);
    EXPECT_THROW(out.SaveToFile(dir.File("none/x")), platform::FileException);
}

TEST(Stream, CopyFromCopiesACountOrEverything) {
    platform::MemoryStream source(Bytes({1, 2, 3, 4, 5}));
    platform::MemoryStream target;
    source.SetPosition(1);
    // Copies two bytes from source position 1, the values 2 and 3, and returns the count copied.
    EXPECT_EQ(target.CopyFrom(source, 2), 2);
    EXPECT_EQ(target.Bytes(), Bytes({2, 3}));
    // A count of 0 copies the whole source from its start, not from its current position 3, so 5
    // is returned.
    EXPECT_EQ(target.CopyFrom(source, 0), 5);
    EXPECT_EQ(target.Bytes(), Bytes({2, 3, 1, 2, 3, 4, 5}));
    source.SetPosition(4);
    // From position 4 only one byte remains, so asking for two raises.
    EXPECT_THROW(target.CopyFrom(source, 2), platform::StreamException);
}

}  // namespace
