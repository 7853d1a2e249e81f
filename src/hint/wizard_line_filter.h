// The line filter that prepares the plain hint file for its scrambled form.
#pragma once

#include <string>

// Whether the filter is inside the option lines below a bare "R" line; false at start.
extern bool InRadioBlock;

// Cuts page-name comments after the first "-" of a "#" line and squeezes the blanks after the
// ":" of option lines below a bare "R" line to one. Never trims; keeps every line (true).
bool WizardLineFilter(std::string& s);
