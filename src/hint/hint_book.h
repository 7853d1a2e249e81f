// The hint file's kept lines cut into numbered, named pages, and its special pages.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

constexpr int kHintMaxPages = 160;

class THintBook {
  public:
    // The kept lines of the hint file, in file order, numbered from 0.
    std::vector<std::string> Lines;
    // Index in Lines of each page's first and last line (1..160; PageLast < PageFirst when
    // the page is empty) and each page's upper-case name ('' when it has none).
    std::array<int, kHintMaxPages + 1> PageFirst{};
    std::array<int, kHintMaxPages + 1> PageLast{};
    std::array<std::string, kHintMaxPages + 1> PageName{};

    // The pages named "INTRODUCTION", "BADCODE", "BADLOCATION" and "INTERNALERROR" (0 = none).
    int IntroPage = 0;
    int BadCodePage = 0;
    int BadLocationPage = 0;
    int InternalErrorPage = 0;
    // {BadCodePage, BadLocationPage, InternalErrorPage}: pages without Continue and Restart.
    std::bitset<256> NoContinuePages;

    // Fills PageFirst, PageLast and PageName from Lines.
    void IndexPages();
    // The number of the page named Name (upper-cased), searching from page 160 down; 0: none
    // (also for an empty Name).
    int PageIndex(const std::string& Name) const;
    // Looks up the special pages and NoContinuePages; returns false when the page "EOH" that
    // ends the hints is missing.
    bool FindSpecialPages();
    // The warning shown when the page "EOH" is missing; it names the last named page.
    std::string LoadIncompleteText() const;

    // Sets Lines from the hint file's lines as read: empty lines and ";" comments are dropped.
    void SetLines(const std::vector<std::string>& fileLines);
    // Converts dataDir + "wizard.txt" into dataDir + "wizard.dat" when the plain file is newer
    // (through WizardLineFilter) and reads the scrambled file into Lines. A missing file gives
    // no lines; file errors raise platform::FileException. Returns true.
    bool LoadHintFile(const std::string& dataDir);
};

// The upper-cased copy of an 8-bit text (only a to z change).
std::string HintUpperCase(const std::string& text);
