// Whole data files: reading only regular files under a cap, and replacing a file through a
// fresh file beside it.
#include "platform/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "core/file_size_limit.h"
#include "core/temp_dir.h"
#include "platform/exception.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& Folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ReadDataFile, ReadsOnlyARegularFileUnderTheCap) {
    TempDir dir;
    const std::string file = dir.File("data.bin");
    TempDir::Write(file, "12345");
    EXPECT_EQ(platform::ReadDataFile(file, 5), Bytes({'1', '2', '3', '4', '5'}));
    EXPECT_TRUE(platform::IsDataFile(file, 5));
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string sparse = dir.File("sparse.bin");
    TempDir::Write(sparse, "x");
    fs::resize_file(sparse, 3ull << 30);  // 3 GB that take no room on the disk
    // Refused at once, without waiting on the pipe and without reading or allocating anything.
    for (const std::string& name :
         {pipe, sparse, dir.Path().string(), dir.File("none"), std::string("/dev/zero")}) {
        EXPECT_THROW(platform::ReadDataFile(name, 1u << 20), platform::FileException) << name;
        EXPECT_FALSE(platform::IsDataFile(name, 1u << 20)) << name;
    }
    EXPECT_THROW(platform::ReadDataFile(file, 4), platform::FileException);
    EXPECT_TRUE(platform::ReadDataFileIfPresent(dir.File("none"), 4).empty());
}

// A link, a pipe or a folder beside the target, even at the name a file once took there, is
// neither followed, nor waited on, nor in the way; a link at the target itself is replaced.
TEST(ReplaceFile, WritesAFreshFileThatNothingBesideItCanSpoil) {
    for (const char* planted : {"link", "pipe", "folder", "link at the target"}) {
        SCOPED_TRACE(planted);
        TempDir dir;
        const std::string target = dir.File("TLM_sg1.dat");
        const std::string beside = target + ".new~";
        const std::string victim = dir.File("victim");
        TempDir::Write(victim, "precious");
        TempDir::Write(target, "old game");
        const std::string kind = planted;
        if (kind == "link") fs::create_symlink(victim, beside);
        if (kind == "pipe") {
            ASSERT_EQ(::mkfifo(beside.c_str(), 0600), 0);
        }
        if (kind == "folder") fs::create_directory(beside);
        if (kind == "link at the target") {
            fs::remove(target);
            fs::create_symlink(victim, target);
        }
        const std::set<std::string> before = Names(dir.Path());

        platform::ReplaceFile(target, "new game", 8);

        EXPECT_EQ(TempDir::Read(target), "new game");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(TempDir::Read(victim), "precious");
        EXPECT_EQ(Names(dir.Path()), before);  // nothing more, nothing less
        const fs::file_type left = kind == "link"     ? fs::file_type::symlink
                                   : kind == "pipe"   ? fs::file_type::fifo
                                   : kind == "folder" ? fs::file_type::directory
                                                      : fs::file_type::not_found;
        EXPECT_EQ(fs::symlink_status(beside).type(), left);
    }
}

TEST(ReplaceFile, TheNewFileHasThePermissionsOfANewFile) {
    TempDir dir;
    const std::string target = dir.File("TLM_sg2.dat");
    for (mode_t mask : {mode_t(002), mode_t(022), mode_t(077)}) {
        const mode_t old = ::umask(mask);
        platform::ReplaceFile(target, "x", 1);
        ::umask(old);
        EXPECT_EQ(fs::status(target).permissions(), fs::perms(0666 & ~mask)) << mask;
    }
}

// A write that fails (a full disk), or a rename that cannot be made, leaves the target as it
// was and nothing of the new file.
TEST(ReplaceFile, AFailureLeavesTheTargetAndNoTemporary) {
    TempDir dir;
    const std::string target = dir.File("TLM_sg3.dat");
    TempDir::Write(target, "old game");
    const std::string big(64 << 10, 'g');
    {
        FileSizeLimit full(4096);
        EXPECT_THROW(platform::ReplaceFile(target, big.data(), big.size()),
                     platform::FileException);
    }
    EXPECT_EQ(TempDir::Read(target), "old game");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"TLM_sg3.dat"});

    const std::string folder = dir.File("folder");
    fs::create_directories(fs::path(folder) / "inside");
    EXPECT_THROW(platform::ReplaceFile(folder, "x", 1), platform::FileException);
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "inside"));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"TLM_sg3.dat", "folder"}));

    EXPECT_THROW(platform::ReplaceFile(dir.File("none/x"), "x", 1), platform::FileException);
}

// A pipe (or a device) at the target is not the program's to replace.
TEST(ReplaceFile, RefusesAPipeAtTheTarget) {
    TempDir dir;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(platform::ReplaceFile(pipe, "x", 1), platform::FileException);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"pipe"});
}

}  // namespace
