/*
 * Fills game texts by walking the format once and copying it to the result, with each %s or %d
 * replaced by the next argument and %% turned into one percent sign.
 */
#include "engine/format_text.h"

#include "core/util.h"

std::string FormatText(const std::string& Format, std::initializer_list<std::string> Args) {
    std::string out;
    auto arg = Args.begin();
    for (size_t i = 0; i < Format.size(); ++i) {
        if (Format[i] == '%' && i + 1 < Format.size()) {
            const char c = Format[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Placeholders beyond the last argument, other %-letters and a trailing % are copied
            // as they are: "%d of %s" with {"3"} gives "3 of %s".
            if ((c == 's' || c == 'd') && arg != Args.end()) {
                out += *arg++;
                ++i;
                continue;
            }
        }
        out += Format[i];
    }
    return out;
}

std::string FormatStr(uint16_t ID, std::initializer_list<std::string> Args) {
    return FormatText(LoadStr(ID), Args);
}
