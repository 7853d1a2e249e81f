// The settings storage of the programs: one file of the INI form that QSettings writes for an
// organisation and an application, read and written by the programs themselves.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace platform {

// The largest settings file that is read: the programs store a few short values.
constexpr uint64_t kMaxSettingsFileSize = 64u << 10;

// Values by full path ("Key/Name"): top-level names in the section "General", others in the
// section of their first part, names escaped as QSettings does ("Enable%20sound").
class SettingsFile : public SettingsStorage {
  public:
    // Reads Path when it is a regular file of at most kMaxSettingsFileSize bytes; a missing
    // file, or one that cannot be read (a folder, a pipe, a file far too large), starts with no
    // values, so every reader takes its defaults.
    explicit SettingsFile(std::string Path);

    std::optional<std::string> Read(const std::string& path) override;
    void Write(const std::string& path, const std::string& value) override;
    bool KeyExists(const std::string& key) override;
    void CreateKey(const std::string& key) override;
    // Writes the values when any has changed (ReplaceFile). A failure keeps the file as it
    // was and is reported on the error output; the values stay and are tried again at the next
    // flush.
    void Flush() override;

    // The file's content for Values, and the values of a file's content.
    static std::string Format(const std::map<std::string, std::string>& Values);
    static std::map<std::string, std::string> Parse(const std::string& Content);

  private:
    std::string path_;
    std::map<std::string, std::string> values_;
    bool changed_ = false;
};

}  // namespace platform
