// Files and folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/temp_dir.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

TEST(Files, ExistsTellsFilesFromFolders) {
    TempDir dir;
    std::string file = dir.File("a.txt");
    TempDir::Write(file, "x");
    EXPECT_TRUE(platform::FileExists(file));
    EXPECT_FALSE(platform::DirectoryExists(file));
    // dir.File("") names the temporary folder itself; it counts as a folder and not as a file, and
    // an empty path is neither.
    EXPECT_TRUE(platform::DirectoryExists(dir.File("")));
    EXPECT_FALSE(platform::FileExists(dir.File("")));
    EXPECT_FALSE(platform::FileExists(dir.File("b.txt")));
    EXPECT_FALSE(platform::FileExists(""));
    EXPECT_FALSE(platform::DirectoryExists(""));
}

TEST(Files, NewerCompareModificationTimes) {
    TempDir dir;
    std::string a = dir.File("a"), b = dir.File("b");
    // A missing file has no age, and FileIsNewer is false when A is missing.
    EXPECT_FALSE(platform::FileAge(a).has_value());
    EXPECT_FALSE(platform::FileIsNewer(a, b));
    TempDir::Write(a, "1");
    // When B is missing, an existing A counts as newer.
    EXPECT_TRUE(platform::FileIsNewer(a, b)) << "B missing";
    TempDir::Write(b, "2");
    auto now = fs::last_write_time(a);
    // B gets A's exact time, so equal ages give false: FileIsNewer compares strictly.
    fs::last_write_time(b, now);
    EXPECT_EQ(platform::FileAge(a), platform::FileAge(b));
    EXPECT_FALSE(platform::FileIsNewer(a, b)) << "equal ages";
    fs::last_write_time(b, now - std::chrono::milliseconds(10));
    EXPECT_TRUE(platform::FileIsNewer(a, b));
    EXPECT_FALSE(platform::FileIsNewer(b, a));
}

TEST(Files, CurrentAndProgramFolders) {
    std::string start = platform::CurrentDir();
    EXPECT_EQ(fs::path(start), fs::current_path());
    TempDir dir;
    ASSERT_TRUE(platform::SetCurrentDir(dir.File("")));
    // Both sides go through canonical, so a link in the temporary folder's path does not spoil the
    // match.
    EXPECT_EQ(fs::canonical(platform::CurrentDir()), fs::canonical(dir.File("")));
    // A folder that does not exist gives false, and the current folder stays as it was.
    EXPECT_FALSE(platform::SetCurrentDir(dir.File("missing")));
    ASSERT_TRUE(platform::SetCurrentDir(start));

    std::string program = platform::ProgramDir();
    EXPECT_TRUE(platform::DirectoryExists(program));
    // ProgramDir is the folder of the running test binary, which is named platform_tests.
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(program, "platform_tests")));
}

TEST(Files, JoinPath) {
    struct Case {
        const char *a, *b, *joined;
    };
    // Exactly one separator joins the two parts; an empty part adds none, and the root "/" is kept
    // as it is.
    for (const Case& c : {Case{"game", "dat", "game/dat"}, Case{"game/", "dat", "game/dat"},
                          Case{"game", "/dat", "game/dat"}, Case{"/", "wav", "/wav"},
                          Case{"", "init.dat", "init.dat"}, Case{"game", "", "game"},
                          Case{"a/b", "c/d.txt", "a/b/c/d.txt"}}) {
        EXPECT_EQ(platform::JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
    }
}

TEST(Files, PlainFileNamesHoldNoWayOutOfTheirFolder) {
    struct Case {
        const char* name;
        bool plain;
    };
    // "x..y" is refused as well, so any ".." in a name is refused, not only a ".." component;
    // backslashes and empty names are refused too.
    for (const Case& c : {Case{"ding", true}, Case{"door.open", true}, Case{"", false},
                          Case{"../ding", false}, Case{"..", false}, Case{"a/b", false},
                          Case{"/etc/passwd", false}, Case{"a\\b", false}, Case{"x..y", false}}) {
        EXPECT_EQ(platform::IsPlainFileName(c.name), c.plain) << c.name;
    }
}

}  // namespace
