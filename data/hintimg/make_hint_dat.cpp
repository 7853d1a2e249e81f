// Converts the plain hint file into its scrambled form: make_hint_dat <wizard.txt> <wizard.dat>
#include <cstdio>
#include <exception>

#include "core/obf_text.h"
#include "hint/wizard_line_filter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_hint_dat <plain file> <scrambled file>\n");
        return 2;
    }
    try {
        InRadioBlock = false;
        TObfText::MakeFile(argv[1], argv[2], WizardLineFilter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_hint_dat: %s\n", e.what());
        return 1;
    }
    return 0;
}
