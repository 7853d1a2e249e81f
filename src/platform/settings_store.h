// The settings store: keys of named values kept for the user between runs (organisation
// "Qem! Software", application "TLM").
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The storage of a window back end: values by full path ("Key/Name").
class SettingsStorage {
  public:
    virtual ~SettingsStorage() = default;
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    virtual void Write(const std::string& path, const std::string& value) = 0;
    virtual bool KeyExists(const std::string& key) = 0;
    virtual void CreateKey(const std::string& key) = 0;
    virtual void Flush() {}
};

class SettingsStore {
  public:
    // The program's key; values under it are stored at the top of the program's settings.
    static constexpr const char* kProgramKey = "Software\\Qem! Software\\TLM";

    SettingsStore();
    ~SettingsStore();

    // Opens a key (path parts separated by '\'); a missing key is made when CanCreate, else
    // false is returned.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    bool KeyOpen() const { return open_; }

    bool ValueExists(const std::string& name) const;
    // Raise platform::Exception when no key is open or the value is missing or not of the type.
    bool ReadBool(const std::string& name) const;
    std::string ReadString(const std::string& name) const;
    // Raise platform::Exception when no key is open.
    void WriteBool(const std::string& name, bool value);
    void WriteString(const std::string& name, const std::string& value);

  private:
    std::string PathOf(const std::string& name) const;
    std::unique_ptr<SettingsStorage> storage_;
    std::string key_;
    bool open_ = false;
};

}  // namespace platform
