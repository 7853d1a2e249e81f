// The folders of this user's: the one the running copies listen in (the user's runtime folder when
// it is private, else a folder of this user's alone in the temporary folder, and where that name
// is taken, in the user's cache folder), and the player's folder of the installed game.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/temp_dir.h"
#include "platform/files.h"
#include "platform/player_folder.h"
#include "platform/single_instance.h"

namespace {

namespace fs = std::filesystem;

// Sets the environment of one test and puts it back afterwards.
class Environment {
  public:
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class InstanceFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(temp_);
        fs::create_directories(home_);
        env_.Set("XDG_RUNTIME_DIR", std::nullopt);
        env_.Set("XDG_CACHE_HOME", std::nullopt);
        env_.Set("TMPDIR", temp_);
        env_.Set("HOME", home_);
    }
    static mode_t Mode(const std::string& path) {
        struct stat info;
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    TempDir dir_;
    const std::string temp_ = dir_.File("tmp");
    const std::string home_ = dir_.File("home");
    const std::string own_ = temp_ + "/tlm-" + std::to_string(::getuid());
    const std::string cached_ = home_ + "/.cache/tlm-" + std::to_string(::getuid());
    Environment env_;
};

TEST_F(InstanceFolderTest, ThePrivateRuntimeFolderIsUsed) {
    const std::string runtime = dir_.File("run");
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    env_.Set("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(platform::InstanceFolder(), runtime);
    // One that others may enter is no private folder.
    ::chmod(runtime.c_str(), 0755);
    EXPECT_EQ(platform::InstanceFolder(), own_);
    env_.Set("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(platform::InstanceFolder(), own_);
}

TEST_F(InstanceFolderTest, WithoutARuntimeFolderOneOfItsOwnIsMadeInTheTemporaryFolder) {
    EXPECT_EQ(platform::InstanceFolder(), own_);
    EXPECT_EQ(Mode(own_), 0700u);
    EXPECT_EQ(platform::InstanceFolder(), own_);  // found again by the next copy
    EXPECT_FALSE(fs::exists(home_ + "/.cache"));
}

// A name in the shared temporary folder that is not this user's private folder is refused; the
// guard then lives in the user's cache folder.
TEST_F(InstanceFolderTest, ATakenNameInTheTemporaryFolderIsRefused) {
    const std::string elsewhere = dir_.File("elsewhere");
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"open to others",
         [&] {
             fs::create_directory(own_);
             ::chmod(own_.c_str(), 0777);
         }},
        {"a link to a private folder", [&] { fs::create_directory_symlink(elsewhere, own_); }},
        {"a file", [&] { TempDir::Write(own_, "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        EXPECT_EQ(platform::InstanceFolder(), cached_);
        EXPECT_EQ(Mode(cached_), 0700u);
        fs::remove_all(own_);
        fs::remove_all(home_ + "/.cache");
    }
    env_.Set("XDG_CACHE_HOME", dir_.File("cache"));
    fs::create_directory(own_);
    ::chmod(own_.c_str(), 0750);
    EXPECT_EQ(platform::InstanceFolder(),
              dir_.File("cache") + "/tlm-" + std::to_string(::getuid()));
}

// Without HOME, or with one that cannot hold the folder, the home that the user database gives
// holds it: there is always a private folder of this user's for the guard.
TEST_F(InstanceFolderTest, WithoutAUsableHomeTheUsersHomeFromTheUserDatabaseIsUsed) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string cache = platform::JoinPath(user->pw_dir, ".cache");
    const std::string expected = cache + "/tlm-" + std::to_string(::getuid());
    const bool hadCache = fs::exists(cache);
    const bool hadFolder = fs::exists(expected);
    fs::create_directory(own_);
    ::chmod(own_.c_str(), 0750);  // this user's, but open to others: taken
    TempDir::Write(dir_.File("file"), "x");
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>(dir_.File("file"))}) {
        SCOPED_TRACE(home.value_or("no HOME"));
        env_.Set("HOME", home);
        const std::string folder = platform::InstanceFolder();
        EXPECT_EQ(folder, expected);
        EXPECT_TRUE(platform::IsPrivateFolder(folder));
    }
    if (!hadFolder) fs::remove(expected);
    if (!hadCache) fs::remove(cache);
}

TEST_F(InstanceFolderTest, AnotherUsersFolderInTheTemporaryFolderIsRefused) {
    fs::create_directory(own_);
    ::chmod(own_.c_str(), 0700);
    // Only a privileged run can give the folder to another user.
    if (::chown(own_.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give the folder to another user: not run as root";
    EXPECT_EQ(platform::InstanceFolder(), cached_);
}

class PlayerFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(home_);
        env_.Set("XDG_DATA_HOME", std::nullopt);
        env_.Set("HOME", home_);
    }
    void TearDown() override { platform::SetCurrentDir(cwd_); }

    const std::string cwd_ = platform::CurrentDir();
    TempDir dir_;
    const std::string home_ = dir_.File("home");
    Environment env_;
};

TEST_F(PlayerFolderTest, IsMadeForThisUserAndEntered) {
    EXPECT_EQ(platform::EnterPlayerFolder(), std::nullopt);
    const std::string folder = home_ + "/.local/share/tlm";
    EXPECT_EQ(platform::CurrentDir(), folder);
    struct stat info;
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // An absolute XDG_DATA_HOME names where it lies; a relative one counts for nothing.
    env_.Set("XDG_DATA_HOME", dir_.File("data"));
    EXPECT_EQ(platform::EnterPlayerFolder(), std::nullopt);
    EXPECT_EQ(platform::CurrentDir(), dir_.File("data") + "/tlm");
    env_.Set("XDG_DATA_HOME", "data");
    EXPECT_EQ(platform::EnterPlayerFolder(), std::nullopt);
    EXPECT_EQ(platform::CurrentDir(), folder);
}

// Each failure names the folder and why it cannot be used, and the current folder stays.
TEST_F(PlayerFolderTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    const std::string file = dir_.File("file");
    TempDir::Write(file, "x");
    struct Case {
        const char* what;
        std::optional<std::string> data, home;
        std::string folder, reason;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME a file", file, home_, file + "/tlm", "\"" + file + "\" is not a folder"},
        {"a file on the way", std::nullopt, file, file + "/.local/share/tlm",
         "\"" + file + "\" is not a folder"},
        {"HOME unset", std::nullopt, std::nullopt, "$HOME/.local/share/tlm", "HOME is not set"},
        {"HOME empty", "relative", "", "$HOME/.local/share/tlm", "HOME is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env_.Set("XDG_DATA_HOME", c.data);
        env_.Set("HOME", c.home);
        const std::optional<platform::FolderFailure> failure = platform::EnterPlayerFolder();
        ASSERT_NE(failure, std::nullopt);
        EXPECT_EQ(failure->Folder, c.folder);
        EXPECT_EQ(failure->Reason, c.reason);
        EXPECT_EQ(platform::CurrentDir(), cwd_);
    }
}

// A home where the folder cannot be made is named with the reason: one below a regular file and
// one whose name is too long fail for every user; one that cannot be written fails for all but
// a run that may write anywhere.
TEST_F(PlayerFolderTest, AHomeThatCannotBeWrittenIsNamedWithTheReason) {
    const std::string file = dir_.File("file");
    TempDir::Write(file, "x");
    const std::string longName = dir_.File(std::string(300, 'h'));
    ::chmod(home_.c_str(), 0500);
    const bool privileged = ::access(home_.c_str(), W_OK) == 0;
    struct Case {
        std::string home, reason;
    };
    std::vector<Case> cases = {
        {file + "/home", "\"" + file + "\" is not a folder"},
        {longName, "\"" + longName + "\" cannot be made: File name too long"},
    };
    if (!privileged)
        cases.push_back({home_, "\"" + home_ + "/.local\" cannot be made: Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        env_.Set("HOME", c.home);
        const std::optional<platform::FolderFailure> failure = platform::EnterPlayerFolder();
        ASSERT_NE(failure, std::nullopt);
        EXPECT_EQ(failure->Folder, c.home + "/.local/share/tlm");
        EXPECT_EQ(failure->Reason, c.reason);
        EXPECT_EQ(platform::CurrentDir(), cwd_);
    }
    ::chmod(home_.c_str(), 0700);
}

}  // namespace
