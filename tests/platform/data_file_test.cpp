// Whole data files: reading only regular files under a cap, and replacing a file through a
// fresh file beside it.
#include "platform/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <set>

#include "core/file_size_limit.h"
#include "core/temp_dir.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/memory_stream.h"
#include "platform/settings_file.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& Folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Each way a file system lets the new file be made: unnamed and then linked, no unnamed files
// (a named file from the start), and unnamed files that cannot be linked (a named file then).
constexpr platform::ReplaceFileFault kWays[] = {platform::ReplaceFileFault::None,
                                                platform::ReplaceFileFault::NoUnnamedFiles,
                                                platform::ReplaceFileFault::LinkRefused};

// Makes ReplaceFile work one way while it lives.
class ReplaceFileWay {
  public:
    explicit ReplaceFileWay(platform::ReplaceFileFault Way) : trace_(__FILE__, __LINE__, int(Way)) {
        platform::SetReplaceFileFault(Way);
    }
    ~ReplaceFileWay() { platform::SetReplaceFileFault(platform::ReplaceFileFault::None); }

  private:
    ::testing::ScopedTrace trace_;
};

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
    for (platform::ReplaceFileFault way : kWays) {
        ReplaceFileWay chosen(way);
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
}

TEST(ReplaceFile, TheNewFileHasThePermissionsOfANewFile) {
    TempDir dir;
    const std::string target = dir.File("TLM_sg2.dat");
    for (platform::ReplaceFileFault way : kWays) {
        ReplaceFileWay chosen(way);
        for (mode_t mask : {mode_t(002), mode_t(022), mode_t(077)}) {
            const mode_t old = ::umask(mask);
            platform::ReplaceFile(target, "x", 1);
            ::umask(old);
            EXPECT_EQ(fs::status(target).permissions(), fs::perms(0666 & ~mask)) << mask;
        }
    }
}

// A write that fails (a full disk), or a rename that cannot be made, leaves the target as it
// was and nothing of the new file.
TEST(ReplaceFile, AFailureLeavesTheTargetAndNoTemporary) {
    for (platform::ReplaceFileFault way : kWays) {
        ReplaceFileWay chosen(way);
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

// A save ended while it writes (here by the file size signal, which kills the process) leaves
// its named new file behind; the next write of the same file removes it.
TEST(ReplaceFile, TheNewFileOfAWriteEndedMidwayIsRemovedByTheNext) {
    for (platform::ReplaceFileFault way : kWays) {
        ReplaceFileWay chosen(way);
        TempDir dir;
        const std::string target = dir.File("TLM_sg4.dat");
        TempDir::Write(target, "old game");
        const std::string big(64 << 10, 'g');
        for (int kill = 0; kill < 3; ++kill) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::signal(SIGXFSZ, SIG_DFL);
                const rlimit limit{4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                platform::ReplaceFile(target, big.data(), big.size());
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
        }
        EXPECT_EQ(TempDir::Read(target), "old game");
        // An unnamed file leaves nothing; a named one stays until the next write begins, so only
        // the last killed write's is there.
        const size_t left = way == platform::ReplaceFileFault::NoUnnamedFiles ? 2 : 1;
        EXPECT_EQ(Names(dir.Path()).size(), left);

        platform::ReplaceFile(target, "new game", 8);
        EXPECT_EQ(TempDir::Read(target), "new game");
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"TLM_sg4.dat"});
    }
}

// Only the program's own new files of the target's name go: regular files of this user named
// the target, ".new~" and eight letters or digits. Links (and what they lead to), folders,
// pipes, other names, other files' new files and another user's files stay.
TEST(ReplaceFile, RemovesOnlyItsOwnNewFilesBesideTheTarget) {
    TempDir dir;
    const std::string target = dir.File("TLM_sg1.dat");
    const std::string victim = dir.File("victim");
    TempDir::Write(victim, "precious");
    for (const char* name : {"TLM_sg1.dat.new~Ab3d5f7h", "TLM_sg1.dat.new~00000000"})
        TempDir::Write(dir.File(name), "half a game");
    const std::set<std::string> kept = {"victim",
                                        "TLM_sg1.dat",
                                        "TLM_sg1.dat.new~Ab3d5f7",
                                        "TLM_sg1.dat.new~Ab3d5f7h9",
                                        "TLM_sg1.dat.new~Ab3d_f7h",
                                        "TLM_sg2.dat.new~Ab3d5f7h",
                                        "TLM_sg1.dat.new~LinkLink",
                                        "TLM_sg1.dat.new~Folder00",
                                        "TLM_sg1.dat.new~PipePipe",
                                        "TLM_sg1.dat.new~NotMine0",
                                        "XTLM_sg1.dat.new~Ab3d5f7h"};
    for (const std::string& name : kept) {
        if (name.find("Link") != std::string::npos) {
            fs::create_symlink(victim, dir.File(name));
        } else if (name.find("Folder") != std::string::npos) {
            fs::create_directory(dir.File(name));
        } else if (name.find("Pipe") != std::string::npos) {
            ASSERT_EQ(::mkfifo(dir.File(name).c_str(), 0600), 0);
        } else if (name != "victim") {
            TempDir::Write(dir.File(name), "not the game's");
        }
    }
    // Only a privileged run can give a file to another user.
    const bool otherUser = ::chown(dir.File("TLM_sg1.dat.new~NotMine0").c_str(), 65534, 65534) == 0;

    platform::ReplaceFile(target, "new game", 8);

    EXPECT_EQ(TempDir::Read(target), "new game");
    EXPECT_EQ(TempDir::Read(victim), "precious");
    std::set<std::string> expected = kept;
    if (!otherUser) expected.erase("TLM_sg1.dat.new~NotMine0");
    EXPECT_EQ(Names(dir.Path()), expected);
}

// The files the programs write (the settings, a stream saved whole, as a saved game is, under a
// name relative to the current folder) are written each way and take their leftovers with them.
TEST(ReplaceFile, EveryWriterWritesEachWayAndRemovesItsLeftovers) {
    TempDir dir;
    const std::string cwd = platform::CurrentDir();
    ASSERT_TRUE(platform::SetCurrentDir(dir.Path().string()));
    struct Writer {
        std::string file;
        std::function<void()> write;
    };
    const Writer writers[] = {
        {dir.File("TLM.conf"),
         [&] {
             platform::SettingsFile settings(dir.File("TLM.conf"));
             settings.Write("Enable sound", "false");
             settings.Flush();
         }},
        {"TLM_sg5.dat",
         [] {
             platform::MemoryStream(Bytes({'T', 'L', 'M'})).SaveToFile("TLM_sg5.dat");
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.file);
        for (platform::ReplaceFileFault way : kWays) {
            ReplaceFileWay chosen(way);
            std::error_code ignored;
            fs::remove(writer.file, ignored);
            TempDir::Write(writer.file + ".new~Ab3d5f7h", "half");
            writer.write();
            EXPECT_TRUE(fs::is_regular_file(writer.file));
            EXPECT_EQ(Names(dir.Path()).size(), 1u);
            fs::remove(writer.file);
        }
    }
    platform::SetCurrentDir(cwd);
}

}  // namespace
