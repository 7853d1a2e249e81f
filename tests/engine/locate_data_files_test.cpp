// Finding the install folder, the data folder and the files the game cannot start without.
#include "engine/locate_data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/world_script.h"
#include "form_tlm_fixture.h"

namespace {

class LocateDataFilesTest : public formtest::FormTest {
  protected:
    // The current folder with a trailing slash, the form in which CurDir, BaseDir and DataDir are
    // compared.
    std::string Here() const { return platform::CurrentDir() + "/"; }
};

// The fixture folder holds start.xb7 and a dat folder, so it becomes the base even though the test
// program runs from elsewhere, and no message is given.
TEST_F(LocateDataFilesTest, TheCurrentFolderWithStartArchiveIsTheBaseAndDatTheDataFolder) {
    EXPECT_TRUE(LocateDataFiles());
    EXPECT_EQ(CurDir, Here());
    EXPECT_EQ(BaseDir, Here());  // the test program lies elsewhere
    EXPECT_EQ(DataDir, Here() + "dat/");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LocateDataFilesTest, WithoutDatFolderTheDataFilesAreLookedForInTheBase) {
    // With dat renamed, DataDir falls back to the base itself, where init is missing; the message
    // names it without extension, and copying init.txt and sounds.dat there is enough to pass.
    std::filesystem::rename(dir / "dat", dir / "data");
    EXPECT_FALSE(LocateDataFiles());
    EXPECT_EQ(DataDir, Here());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Sorry! We cannot find the needed file \"" +
                                                   Here() + "init\"."});
    std::filesystem::copy_file(dir / "data" / "init.txt", dir / "init.txt");
    std::filesystem::copy_file(dir / "data" / "sounds.dat", dir / "sounds.dat");
    // Old messages are cleared so the second check sees only new ones.
    backend->ClearMessages();
    EXPECT_TRUE(LocateDataFiles());
    EXPECT_TRUE(Messages().empty());
}

// Each case works on a fresh copy of the fixture so removals do not carry over, and "@" marks a
// path under the current folder. Init counts as missing only once both its .txt and .dat are gone,
// and only the first missing file is named, so removing sounds.txt in the second case goes
// unreported.
TEST_F(LocateDataFilesTest, TheFirstMissingFileIsNamed) {
    struct Case {
        std::vector<std::string> remove;
        std::string named;  // relative to the install folder, or a bare archive name
    };
    const Case cases[] = {
        {{"game.xb7", "dat/init.txt", "dat/init.dat"}, "game.xb7"},
        {{"dat/init.txt", "dat/init.dat", "dat/sounds.txt"}, "@dat/init"},
        {{"dat/sounds.txt", "dat/sounds.dat"}, "@dat/sounds"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path copy = dir.string() + "_case";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(dir, copy, std::filesystem::copy_options::recursive);
        ASSERT_TRUE(platform::SetCurrentDir(copy.string()));
        for (const std::string& f : c.remove) std::filesystem::remove(copy / f);
        backend->ClearMessages();
        EXPECT_FALSE(LocateDataFiles()) << c.named;
        const std::string name = c.named[0] == '@' ? Here() + c.named.substr(1) : c.named;
        EXPECT_EQ(Messages(), std::vector<std::string>{"Sorry! We cannot find the needed file \"" +
                                                       name + "\"."});
        // The current folder is moved back before the copy is removed.
        ASSERT_TRUE(platform::SetCurrentDir(dir.string()));
        std::filesystem::remove_all(copy);
    }
}

// Without start.xb7 the program's own folder becomes the base while CurDir stays the current
// folder; the result of LocateDataFiles is not checked here.
TEST_F(LocateDataFilesTest, WithoutStartArchiveHereTheProgramFolderIsTheBase) {
    std::filesystem::remove(dir / "start.xb7");
    LocateDataFiles();
    EXPECT_EQ(CurDir, Here());
    EXPECT_EQ(BaseDir, platform::ProgramDir() + "/");
}

}  // namespace
