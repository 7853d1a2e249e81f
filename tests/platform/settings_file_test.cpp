// The settings file: QSettings' INI form, read only when it is a regular file of sane size, and
// written through a fresh file whose failure keeps the old one and is reported.
#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/file_size_limit.h"
#include "core/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SettingsFile;

TEST(SettingsFile, ReadsAndWritesTheFormQSettingsWrites) {
    TempDir dir;
    const std::string path = dir.File("TLM.conf");
    TempDir::Write(path,
                   "[General]\r\nEnable%20sound=false\r\nEnable%20music=true\r\n\r\n"
                   "; a comment\n[Sub%20Key]\nName=\"a \\\"b\\\", c\"\nDeep\\Name=1\n");
    {
        SettingsFile file(path);
        EXPECT_EQ(file.Read("Enable sound"), "false");
        EXPECT_EQ(file.Read("Enable music"), "true");
        EXPECT_EQ(file.Read("Sub Key/Name"), "a \"b\", c");
        EXPECT_EQ(file.Read("Sub Key/Deep/Name"), "1");
        EXPECT_FALSE(file.Read("Nothing"));
        EXPECT_TRUE(file.KeyExists("Sub Key"));
        EXPECT_FALSE(file.KeyExists("Sub"));
        file.Write("Enable sound", "1");
        file.Write("General/x", " padded ");
        file.Flush();
    }
    EXPECT_EQ(TempDir::Read(path),
              "[General]\nEnable%20music=true\nEnable%20sound=1\n\n[%General]\nx=\" padded \"\n\n"
              "[Sub%20Key]\nDeep\\Name=1\nName=\"a \\\"b\\\", c\"\n");
    SettingsFile again(path);
    EXPECT_EQ(again.Read("Enable sound"), "1");
    EXPECT_EQ(again.Read("General/x"), " padded ");
    EXPECT_EQ(again.Read("Sub Key/Name"), "a \"b\", c");
}

// A pipe is not waited on and a file far too large is not read: the values start empty, so
// the defaults hold. Nothing is written while nothing changes.
TEST(SettingsFile, AFileThatCannotBeReadGivesNoValues) {
    TempDir dir;
    const std::string pipe = dir.File("pipe.conf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = dir.File("large.conf");
    TempDir::Write(large, "[General]\nEnable%20sound=false\n");
    fs::resize_file(large, 3ull << 30);
    const std::string folder = dir.File("folder.conf");
    fs::create_directory(folder);
    for (const std::string& path : {pipe, large, folder}) {
        SettingsFile file(path);
        EXPECT_FALSE(file.Read("Enable sound")) << path;
        file.Flush();
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(fs::file_size(large), 3ull << 30);
}

// A save that fails leaves the old file, says so on the error output, and is tried again.
TEST(SettingsFile, AFailedSaveKeepsTheOldFileAndIsReported) {
    TempDir dir;
    const std::string path = dir.File("TLM.conf");
    const std::string old = "[General]\nEnable%20sound=true\n";
    TempDir::Write(path, old);
    SettingsFile file(path);
    file.Write("Enable sound", "0");
    file.Write("Padding", std::string(8192, 'p'));
    {
        FileSizeLimit full(4096);
        testing::internal::CaptureStderr();
        file.Flush();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("The settings could not be saved"), std::string::npos) << told;
    EXPECT_NE(told.find(path), std::string::npos) << told;
    EXPECT_EQ(TempDir::Read(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    file.Flush();
    EXPECT_EQ(SettingsFile(path).Read("Enable sound"), "0");

    // A folder in the file's place stays, and so is reported.
    const std::string folder = dir.File("folder.conf");
    fs::create_directories(fs::path(folder) / "inside");
    SettingsFile blocked(folder);
    blocked.Write("Enable sound", "0");
    testing::internal::CaptureStderr();
    blocked.Flush();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "inside"));
}

// The folder of the file is made on the first save.
TEST(SettingsFile, TheFirstSaveMakesTheFolder) {
    TempDir dir;
    const std::string path = dir.File("config/Qem! Software/TLM.conf");
    SettingsFile file(path);
    file.Write("Enable music", "0");
    file.Flush();
    EXPECT_EQ(SettingsFile(path).Read("Enable music"), "0");
}

}  // namespace
