/*
 * Edits hint lines in place and keeps InRadioBlock across calls. A "#" line is cut after its first
 * dash.
 */
#include "hint/wizard_line_filter.h"

bool InRadioBlock = false;

bool WizardLineFilter(std::string& s) {
    if (s.empty()) return true;
    if (s[0] == '#') {
        const size_t dash = s.find('-');
        if (dash != std::string::npos) s.erase(dash + 1);
    } else if (s == "R") {
        InRadioBlock = true;
    } else if (InRadioBlock) {
        const size_t colon = s.find(':');
        const size_t blank = s.find(' ');
        // "A:   x" becomes "A: x"; a line with no blank right after its colon ends the radio
        // block.
        if (colon != std::string::npos && blank == colon + 1) {
            size_t end = blank + 1;
            while (end < s.size() && s[end] == ' ') ++end;
            s.erase(blank + 1, end - blank - 1);
        } else {
            InRadioBlock = false;
        }
    }
    return true;
}
