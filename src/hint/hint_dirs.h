// The hint browser's folders: where it runs, its install folder, its data and pictures.
#pragma once

#include <string>

// The current folder, with a trailing '/'.
extern std::string HintCurDir;
// HintCurDir when it holds "start.xb7", else the program's own folder (trailing '/').
extern std::string HintBaseDir;
// HintBaseDir + "dat/" when that folder exists, else HintBaseDir.
extern std::string HintDataDir;
// HintBaseDir + "img/" when that folder exists, else HintBaseDir.
extern std::string HintImgDir;

// Sets the four folders from the current folder and the program's folder (with or without
// trailing '/').
void SetHintDirs(const std::string& curDir, const std::string& programDir);
