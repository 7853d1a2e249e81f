// sfxbuild RECIPE OUT.wav: renders one sound recipe into a PCM wave file.
#include <fstream>
#include <iostream>
#include <sstream>

#include "sfx_recipe.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sfxbuild RECIPE OUT.wav\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "sfxbuild: cannot read " << argv[1] << "\n";
        return 1;
    }
    // The whole recipe is read into memory because the parser works on one string.
    std::stringstream text;
    text << in.rdbuf();
    try {
        // Parsing and rendering both happen before the output is opened, so a bad recipe creates
        // no file. The header takes its rate from the recipe.
        const TSfxRecipe recipe = ParseSfxRecipe(text.str());
        const auto wave = MakeWaveFile(RenderSfx(recipe), recipe.Rate);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wave.data()),
                  static_cast<std::streamsize>(wave.size()));
        // close flushes the last block, so the check below covers failure to open, to write and to
        // flush.
        out.close();  // the last buffered block is written here
        if (!out) {
            std::cerr << "sfxbuild: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "sfxbuild: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
