// Where the hint browser finds its install folder, data and pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hint/hint_dirs.h"

namespace fs = std::filesystem;

TEST(HintDirs, InstallFolderIsTheCurrentOneWithStartXb7ElseTheProgramsOwn) {
    const fs::path root = fs::temp_directory_path() / ("tlm_hint_dirs_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "cur");
    fs::create_directories(root / "prog" / "dat");
    fs::create_directories(root / "prog" / "img");
    const std::string cur = (root / "cur").string();
    const std::string prog = (root / "prog").string();

    SetHintDirs(cur, prog + "/");
    EXPECT_EQ(HintCurDir, cur + "/");
    EXPECT_EQ(HintBaseDir, prog + "/");
    EXPECT_EQ(HintDataDir, prog + "/dat/");
    EXPECT_EQ(HintImgDir, prog + "/img/");

    // With "start.xb7" the current folder is the install folder; without its sub-folders the
    // data and pictures lie in it directly.
    std::ofstream(root / "cur" / "start.xb7") << "";
    SetHintDirs(cur + "/", prog);
    EXPECT_EQ(HintBaseDir, cur + "/");
    EXPECT_EQ(HintDataDir, cur + "/");
    EXPECT_EQ(HintImgDir, cur + "/");
    fs::remove_all(root);
}
