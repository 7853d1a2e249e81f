// The folders of this user's: the one the running copies listen in (the user's runtime folder when
// it is private, else a folder of this user's alone in the temporary folder, and where that name
// is taken, in the user's cache folder).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/temp_dir.h"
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
    // Nowhere to go: no folder at all.
    env_.Set("XDG_CACHE_HOME", std::nullopt);
    env_.Set("HOME", std::nullopt);
    EXPECT_EQ(platform::InstanceFolder(), "");
}

TEST_F(InstanceFolderTest, AnotherUsersFolderInTheTemporaryFolderIsRefused) {
    fs::create_directory(own_);
    ::chmod(own_.c_str(), 0700);
    // Only a privileged run can give the folder to another user.
    if (::chown(own_.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give the folder to another user: not run as root";
    EXPECT_EQ(platform::InstanceFolder(), cached_);
}

}  // namespace
