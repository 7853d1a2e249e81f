/*
 * Finds the game's folders at start and checks that the required files exist, showing an error box
 * for the first one missing. BaseDir depends on CurDir and DataDir depends on BaseDir, so they are
 * set in that order.
 */
#include "engine/locate_data_files.h"

#include "engine/format_text.h"
#include "engine/world_script.h"
#include "platform/files.h"
#include "platform/message_box.h"

std::string CurDir;
std::string BaseDir;

namespace {

constexpr uint16_t kMissingFile = 1349;

std::string WithSlash(std::string Path) {
    // An empty path becomes "/".
    if (Path.empty() || Path.back() != '/') Path += '/';
    return Path;
}

void ReportMissing(const std::string& Name) {
    platform::MessageDlg(FormatStr(kMissingFile, {Name}), platform::MsgDlgType::Error,
                         platform::MsgDlgButtons::Ok);
}

}  // namespace

bool LocateDataFiles() {
    CurDir = WithSlash(platform::CurrentDir());
    // The current folder is used when it holds start.xb7; otherwise the program's folder is used.
    BaseDir =
        platform::FileExists(CurDir + "start.xb7") ? CurDir : WithSlash(platform::ProgramDir());
    // The "dat" subfolder is used when it exists; otherwise the data files are looked for in
    // BaseDir itself.
    DataDir = platform::DirectoryExists(BaseDir + "dat") ? BaseDir + "dat/" : BaseDir;
    for (const char* archive : {"start.xb7", "game.xb7"}) {
        if (!platform::FileExists(BaseDir + archive)) {
            ReportMissing(archive);
            return false;
        }
    }
    for (const char* data : {"init", "sounds"}) {
        const std::string base = DataDir + data;
        // Either the .dat or the .txt form is enough. The message names the path without an
        // extension, while a missing archive is named by its bare file name.
        if (!platform::FileExists(base + ".dat") && !platform::FileExists(base + ".txt")) {
            ReportMissing(base);
            return false;
        }
    }
    return true;
}
