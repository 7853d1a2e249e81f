// The settings file: QSettings' INI form for names and plain string values, read whole under a
// cap and written through a fresh file beside it.
#include "platform/settings_file.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/data_file.h"
#include "platform/exception.h"

namespace platform {

namespace {

// The section under which names without a '/' are written and read.
constexpr const char* kTopSection = "General";

// Bytes of 0x80 and up pass unchanged, so UTF-8 names keep their bytes.
bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Gives -1 for any character that is not a hex digit, which makes UnescapeKey keep the escape as
// literal text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Covers codes up to 0xFFFF, the most four hex digits give; 0xE9 becomes the two bytes C3 A9.
void AppendUtf8(std::string& Out, uint32_t Code) {
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | Code >> 6);
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xE0 | Code >> 12);
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

// A name as QSettings writes it: '/' as '\', other characters outside letters, digits and
// "_-." as %XX.
std::string EscapeKey(const std::string& Key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : Key) {
        if (c == '/') {
            out += '\\';
        } else if (IsKeyChar(c)) {
            out += c;
        } else {
            // Each such byte becomes %XX, so a space becomes %20.
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// The reverse: %XX and %UXXXX are the characters of those codes, '\' is '/'.
std::string UnescapeKey(const std::string& Key) {
    std::string out;
    for (size_t i = 0; i < Key.size(); ++i) {
        const char c = Key[i];
        if (c == '\\') {
            out += '/';
            continue;
        }
        // "%U" takes four hex digits, a plain '%' takes two.
        const bool wide = c == '%' && i + 1 < Key.size() && Key[i + 1] == 'U';
        const size_t digits = wide ? 4 : 2;
        const size_t start = i + (wide ? 2 : 1);
        uint32_t code = 0;
        // When too few characters are left, the '%' is kept as it is: "a%2" stays "a%2".
        bool ok = c == '%' && start + digits <= Key.size();
        for (size_t d = 0; ok && d < digits; ++d) {
            const int v = HexValue(Key[start + d]);
            ok = v >= 0;
            code = code << 4 | static_cast<uint32_t>(v);
        }
        // A bad digit anywhere in the escape also keeps the '%' as text, followed by the
        // characters after it.
        if (ok) {
            AppendUtf8(out, code);
            // Moves past the escape: for "%41" at i = 0 this sets i to 2, the loop moves on to 3,
            // and an 'A' has been added.
            i = start + digits - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// A value as it is written: plain when that reads back the same, else quoted with escapes.
std::string EscapeValue(const std::string& Value) {
    // Parse trims the ends of a value, so a value with a space at either end must be quoted to
    // keep that space.
    bool plain = Value.empty() || (Value.front() != ' ' && Value.back() != ' ');
    for (char c : Value) {
        // A value holding any of these characters, or a control character, is written quoted.
        if (c == '"' || c == '\\' || c == ';' || c == ',' || c == '=' ||
            static_cast<unsigned char>(c) < 32)
            plain = false;
    }
    // A value starting with '@' is also written quoted.
    if (!Value.empty() && Value.front() == '@') plain = false;
    if (plain) return Value;
    std::string out = "\"";
    for (char c : Value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string UnescapeValue(const std::string& Value) {
    // A value without an opening quote is returned unchanged.
    if (Value.empty() || Value.front() != '"') return Value;
    std::string out;
    for (size_t i = 1; i < Value.size(); ++i) {
        char c = Value[i];
        // Reading stops at the first unescaped quote, and anything after it is dropped.
        if (c == '"') break;
        // A backslash followed by any character other than n, r or t gives that character itself,
        // so "\"a\\\"b\"" reads as a"b.
        if (c == '\\' && i + 1 < Value.size()) {
            c = Value[++i];
            if (c == 'n') c = '\n';
            if (c == 'r') c = '\r';
            if (c == 't') c = '\t';
        }
        out += c;
    }
    return out;
}

// Trims spaces, tabs and CR, so files with CRLF line ends read the same.
std::string Trim(const std::string& S) {
    const size_t first = S.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return S.substr(first, S.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

SettingsFile::SettingsFile(std::string Path) : path_(std::move(Path)) {
    try {
        // Reads at most kMaxSettingsFileSize bytes; when the read fails, values_ stays empty.
        const std::vector<uint8_t> bytes = ReadDataFileIfPresent(path_, kMaxSettingsFileSize);
        values_ = Parse(std::string(bytes.begin(), bytes.end()));
    } catch (const FileException&) {
        // Settings that cannot be read: every reader takes its defaults.
    }
}

std::optional<std::string> SettingsFile::Read(const std::string& path) {
    auto it = values_.find(path);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SettingsFile::Write(const std::string& path, const std::string& value) {
    auto it = values_.find(path);
    // Writing a value that is already stored does not set changed_, so Flush then writes nothing.
    if (it != values_.end() && it->second == value) return;
    values_[path] = value;
    changed_ = true;
}

bool SettingsFile::KeyExists(const std::string& key) {
    // The empty key is the root, which always exists.
    if (key.empty()) return true;
    const std::string prefix = key + "/";
    // The map is sorted, so the first entry at or after "Key/" is the only one to check: "a/"
    // matches "a/b" but not "ab".
    auto it = values_.lower_bound(prefix);
    return it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

void SettingsFile::CreateKey(const std::string& key) {
    // A key with no values is kept by a ".key" entry, so KeyExists still finds it after the file
    // is saved and read again.
    if (!key.empty() && !KeyExists(key)) Write(key + "/.key", "");
}

void SettingsFile::Flush() {
    // Nothing is written while no value has changed.
    if (!changed_) return;
    const std::string content = Format(values_);
    // The folder is made on the first save, as for any program's settings; when that fails,
    // writing the file says why.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    try {
        // changed_ is cleared only after the file was replaced, so a failed save is tried again on
        // the next Flush.
        ReplaceFile(path_, content.data(), content.size());
        changed_ = false;
    } catch (const FileException& e) {
        std::cerr << "The settings could not be saved: " << e.what() << std::endl;
    }
}

std::string SettingsFile::Format(const std::map<std::string, std::string>& Values) {
    // Sections in order, the top-level names first.
    std::map<std::string, std::string> sections;
    std::string top;
    // Each path splits at its first '/': "Video/Width" goes to [Video] as Width, and
    // "Sound/Fx/Vol" goes to [Sound] as Fx\Vol.
    for (const auto& [path, value] : Values) {
        const size_t slash = path.find('/');
        const std::string line =
            EscapeKey(slash == std::string::npos ? path : path.substr(slash + 1)) + "=" +
            EscapeValue(value) + "\n";
        if (slash == std::string::npos)
            top += line;
        else
            sections[path.substr(0, slash)] += line;
    }
    std::string out;
    // The top-level names come first, under [General]; the map then gives the other sections in
    // name order.
    if (!top.empty()) out = "[" + std::string(kTopSection) + "]\n" + top;
    for (const auto& [name, lines] : sections) {
        // Sections are separated by a blank line.
        if (!out.empty()) out += "\n";
        // A section that is really called "General" is told from the top level by an escape.
        const std::string escaped = name == kTopSection ? "%General" : EscapeKey(name);
        out += "[" + escaped + "]\n" + lines;
    }
    return out;
}

std::map<std::string, std::string> SettingsFile::Parse(const std::string& Content) {
    std::map<std::string, std::string> values;
    std::string section;
    size_t at = 0;
    while (at < Content.size()) {
        size_t end = Content.find('\n', at);
        if (end == std::string::npos) end = Content.size();
        const std::string line = Trim(Content.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // Takes the text between '[' and the first ']'; without a ']' it takes the rest of the
            // line.
            const std::string name = line.substr(1, line.find(']') - 1);
            // "General" holds the top-level names; "%General" is a section really called so.
            section = name == kTopSection ? "" : name == "%General" ? "General" : UnescapeKey(name);
            continue;
        }
        const size_t equals = line.find('=');
        // Lines without an '=' are skipped.
        if (equals == std::string::npos) continue;
        const std::string key = UnescapeKey(Trim(line.substr(0, equals)));
        if (key.empty()) continue;
        // When a name appears twice, the later value replaces the earlier one.
        values[section.empty() ? key : section + "/" + key] =
            UnescapeValue(Trim(line.substr(equals + 1)));
    }
    return values;
}

}  // namespace platform
