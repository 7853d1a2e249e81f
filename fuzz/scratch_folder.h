// A private temporary folder of the fuzz process, for targets whose code under test reads files
// by name; it goes when the process ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzing {

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& Name)
        : path_(std::filesystem::temp_directory_path() /
                ("tlm_" + Name + "_fuzz_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder with a trailing '/'.
    std::string Dir() const { return path_.string() + "/"; }

  private:
    std::filesystem::path path_;
};

}  // namespace fuzzing
