/*
 * Sets the hint browser's four folders, each from the one before: the current folder, the base
 * folder (the current one when it holds "start.xb7"), then the base folder's "dat" and "img"
 * subfolders.
 */
#include "hint/hint_dirs.h"

#include "platform/files.h"

std::string HintCurDir;
std::string HintBaseDir;
std::string HintDataDir;
std::string HintImgDir;

namespace {

std::string WithSlash(const std::string& dir) {
    // An empty name becomes "/".
    if (!dir.empty() && dir.back() == '/') return dir;
    return dir + "/";
}

}  // namespace

void SetHintDirs(const std::string& curDir, const std::string& programDir) {
    HintCurDir = WithSlash(curDir);
    HintBaseDir =
        platform::FileExists(HintCurDir + "start.xb7") ? HintCurDir : WithSlash(programDir);
    HintDataDir =
        platform::DirectoryExists(HintBaseDir + "dat") ? HintBaseDir + "dat/" : HintBaseDir;
    HintImgDir =
        platform::DirectoryExists(HintBaseDir + "img") ? HintBaseDir + "img/" : HintBaseDir;
}
