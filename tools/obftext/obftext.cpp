// obftext: turns a plain text file into a scrambled line file, and prints a scrambled file's lines.
//
//   obftext make IN.txt OUT.dat   convert with the default trimming (blank lines dropped)
//   obftext dump IN.dat           print the lines, one a line; the padding at the end (the
//                                 trailing empty lines) is not printed
//
// Exits 1 with a one-line message naming the file when a file cannot be read or written,
// 2 on a wrong command line.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/obf_text.h"
#include "platform/file_stream.h"
#include "platform/files.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: obftext make IN.txt OUT.dat | obftext dump IN.dat\n");
    return 2;
}

int Fail(const std::string& Message) {
    std::fprintf(stderr, "obftext: %s\n", Message.c_str());
    return 1;
}

int Make(const std::string& In, const std::string& Out) {
    if (!platform::FileExists(In)) return Fail("cannot read \"" + In + "\"");
    try {
        TObfText::MakeFile(In, Out);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}

int Dump(const std::string& In) {
    std::vector<std::string> lines;
    try {
        // Opening it first reports a missing or unreadable file, which TObfText reads as empty.
        platform::FileStream probe(In, platform::FileMode::OpenRead);
        TObfText text(In);
        do {
            std::string line;
            text.ReadLine(line);
            lines.push_back(line);
        } while (!text.Eof());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (std::fflush(stdout) != 0) return Fail("cannot write the output");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "make") return Make(args[1], args[2]);
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    return Usage();
}
