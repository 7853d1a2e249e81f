// The settings store over the back end's storage.
#include "platform/settings_store.h"

#include <algorithm>
#include <cctype>

#include "platform/exception.h"
#include "platform/window_backend.h"

namespace platform {

namespace {
// Compares byte by byte after lowering each byte as an unsigned char, so bytes above 127 never
// reach tolower as negative values. A prefix longer than s never matches.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// "\Software\Qem! Software\TLM\Sub" -> "Sub"; other keys keep their parts, joined by '/'.
std::string NormalizeKey(std::string key) {
    while (!key.empty() && key.front() == '\\') key.erase(key.begin());
    while (!key.empty() && key.back() == '\\') key.pop_back();
    const std::string program = SettingsStore::kProgramKey;
    // The program key matches only as whole parts: "Software\Qem! Software\TLMX" keeps its full
    // path because the byte after the prefix must be '\' or the end. A key equal to the program
    // key becomes "", the top of the settings.
    if (StartsWithNoCase(key, program) &&
        (key.size() == program.size() || key[program.size()] == '\\')) {
        key.erase(0, std::min(key.size(), program.size() + 1));
    }
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}
}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
    CloseKey();
}

bool SettingsStore::OpenKey(const std::string& key, bool canCreate) {
    // Opening first closes any key already open, which flushes its writes. The storage is taken
    // from the back end only once, on the first open, and is then kept for the store's whole life.
    CloseKey();
    if (!storage_) storage_ = GetWindowBackend().OpenSettings();
    std::string k = NormalizeKey(key);
    // A refused open (missing key without canCreate) leaves no key open, because CloseKey has
    // already run.
    if (!storage_->KeyExists(k)) {
        if (!canCreate) return false;
        storage_->CreateKey(k);
    }
    key_ = k;
    open_ = true;
    return true;
}

void SettingsStore::CloseKey() {
    // Flushes only when a key was open, so a second CloseKey does nothing more.
    if (open_ && storage_) storage_->Flush();
    open_ = false;
    key_.clear();
}

std::string SettingsStore::PathOf(const std::string& name) const {
    if (!open_) throw Exception("No settings key is open");
    // The empty key (the program key itself) puts names at the top: "Sound" rather than "/Sound".
    return key_.empty() ? name : key_ + "/" + name;
}

bool SettingsStore::ValueExists(const std::string& name) const {
    // open_ is tested first, so PathOf never raises here: with no key open the answer is false.
    return open_ && storage_->Read(PathOf(name)).has_value();
}

bool SettingsStore::ReadBool(const std::string& name) const {
    // With no storage (no key ever opened) the value is missing and the call raises. With storage
    // but no open key, PathOf raises.
    std::optional<std::string> value = storage_ ? storage_->Read(PathOf(name)) : std::nullopt;
    if (!value) throw Exception("Invalid data type for '" + name + "'");
    // Only these exact texts count: "True" or "yes" raises.
    if (*value == "1" || *value == "true") return true;
    if (*value == "0" || *value == "false") return false;
    throw Exception("Invalid data type for '" + name + "'");
}

std::string SettingsStore::ReadString(const std::string& name) const {
    std::optional<std::string> value = storage_ ? storage_->Read(PathOf(name)) : std::nullopt;
    if (!value) throw Exception("Invalid data type for '" + name + "'");
    return *value;
}

void SettingsStore::WriteBool(const std::string& name, bool value) {
    storage_->Write(PathOf(name), value ? "1" : "0");
}

void SettingsStore::WriteString(const std::string& name, const std::string& value) {
    storage_->Write(PathOf(name), value);
}

}  // namespace platform
