// Build-time generator: turns the string lists (id TAB text per line, Windows-1252 bytes) into the
// C++ source of one string table. Empty lines and lines starting with '#' are skipped; an id may
// appear only once across all the lists.
// Usage: tlm_strgen out.cpp strings.txt [more.txt ...]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

// Adds the entries of one string list to the table; reports the first fault and returns false.
static bool ReadStringList(const char* path, std::map<unsigned, std::string>& table) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the file\n", path);
        return false;
    }
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t lineNo = 0;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        std::string idText = line.substr(0, tab);
        bool digits = !idText.empty() && idText.size() <= 5 &&
                      idText.find_first_not_of("0123456789") == std::string::npos;
        unsigned id = digits ? static_cast<unsigned>(std::stoul(idText)) : 0;
        if (tab == std::string::npos || !digits || id < 1024 || id > 2559) {
            std::fprintf(stderr, "%s:%zu: expected an id from 1024 to 2559, a tab and the text\n",
                         path, lineNo);
            return false;
        }
        std::string text = line.substr(tab + 1);
        if (text.size() > 65535) {
            std::fprintf(stderr, "%s:%zu: text too long\n", path, lineNo);
            return false;
        }
        if (!table.emplace(id, text).second) {
            std::fprintf(stderr, "%s:%zu: id %u appears twice\n", path, lineNo, id);
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s out.cpp strings.txt [more.txt ...]\n", argv[0]);
        return 2;
    }
    std::map<unsigned, std::string> table;
    for (int arg = 2; arg < argc; ++arg) {
        if (!ReadStringList(argv[arg], table)) return 1;
    }

    std::string out;
    out += "// Generated from the string lists by tlm_strgen; do not edit.\n";
    out += "#include \"platform/string_table_data.h\"\n\n";
    out += "namespace platform::detail {\n\n";
    out += "const StringEntry kStrings[] = {\n";
    for (const auto& [id, text] : table) {
        out += "    {" + std::to_string(id) + ", " + std::to_string(text.size()) + ", \"";
        for (unsigned char c : text) {
            if (c >= 32 && c < 127 && c != '"' && c != '\\' && c != '?') {
                out += static_cast<char>(c);
            } else {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\%03o", c);
                out += esc;
            }
        }
        out += "\"},\n";
    }
    if (table.empty()) out += "    {0, 0, \"\"},\n";
    out += "};\n\n";
    out += "const size_t kStringCount = " + std::to_string(table.size()) + ";\n\n";
    out += "}  // namespace platform::detail\n";

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out;
    file.close();  // the last buffered block is written here
    if (!file) {
        std::fprintf(stderr, "%s: cannot write the file\n", argv[1]);
        return 1;
    }
    return 0;
}
