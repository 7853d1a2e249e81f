// A private temporary folder of the fuzz process, for targets whose code under test reads files
// by name; it goes when the process ends.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "check.h"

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
    // Writes Size bytes of Data as the file Name in the folder, every step checked; its path.
    std::string Write(const std::string& Name, const uint8_t* Data, size_t Size) const {
        const std::string path = Dir() + Name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        FUZZ_CHECK(file != nullptr);
        FUZZ_CHECK(Size == 0 || std::fwrite(Data, 1, Size, file) == Size);
        FUZZ_CHECK(std::fclose(file) == 0);
        return path;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace fuzzing
