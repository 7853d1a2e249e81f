// midibuild NOTES OUT.mid: turns one note list into a Standard MIDI File.
#include <fstream>
#include <iostream>
#include <sstream>

#include "note_list.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: midibuild NOTES OUT.mid\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "midibuild: cannot read " << argv[1] << "\n";
        return 1;
    }
    // The whole file is read into memory because the parser works on one string.
    std::stringstream text;
    text << in.rdbuf();
    try {
        // Both parsing and conversion happen before the output is opened, so a bad note list
        // creates no output file.
        const auto midi = MakeMidiFile(ParseNoteList(text.str()));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(midi.data()),
                  static_cast<std::streamsize>(midi.size()));
        out.close();  // the last buffered block is written here
        // close flushes the last block, so this one check covers failure to open, to write and to
        // flush.
        if (!out) {
            std::cerr << "midibuild: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "midibuild: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
