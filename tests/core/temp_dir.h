// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each instance owns one folder under the system temp directory, made in the constructor and
// deleted with all its contents in the destructor.
class TempDir {
  public:
    TempDir() {
        // The counter is shared by every TempDir in the process and the pid tells processes apart,
        // so the second folder made in process 123 is tlm_test_123_1.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tlm_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Clearing first drops anything left under the same name, so each test starts with an
        // empty folder.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& Name) const { return (path_ / Name).string(); }

    static void Write(const std::string& Path, const std::string& Bytes) {
        // The unnamed stream is closed at the end of the statement, so the bytes are on disk when
        // Write returns.
        std::ofstream(Path, std::ios::binary) << Bytes;
    }
    static std::string Read(const std::string& Path) {
        std::ifstream in(Path, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being read as a
        // function declaration.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> Bytes(std::initializer_list<int> Values) {
    std::vector<uint8_t> bytes;
    // Each value is cast to uint8_t and so wraps modulo 256: -1 becomes 255 and 256 becomes 0.
    for (int v : Values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}
