/*
 * Turns the hint file into numbered, named pages. LoadHintFile reads every line of "wizard.dat",
 * which is rebuilt from "wizard.txt" through WizardLineFilter when needed, and SetLines keeps the
 * lines that are not empty and do not start with ';'. IndexPages then cuts Lines into at most 160
 * pages, and FindSpecialPages looks the special pages up by name. The caller must run IndexPages
 * before FindSpecialPages, since PageIndex only reads the PageName array that IndexPages fills.
 */
#include "hint/hint_book.h"

#include "core/obf_text.h"
#include "core/qem_lib.h"
#include "hint/wizard_line_filter.h"

std::string HintUpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        // Only ASCII a to z change; bytes above 127 are left alone, so page names compare byte for
        // byte otherwise.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

void THintBook::SetLines(const std::vector<std::string>& fileLines) {
    Lines.clear();
    for (const std::string& line : fileLines) {
        if (!line.empty() && line[0] != ';') Lines.push_back(line);
    }
}

void THintBook::IndexPages() {
    const int count = static_cast<int>(Lines.size());
    int i = 0;
    for (int p = 1; p <= kHintMaxPages; ++p) {
        PageFirst[p] = i;
        PageName[p].clear();
        if (i == count) {
            PageLast[p] = i - 1;
            continue;
        }
        while (i < count && (Lines[i].empty() || Lines[i][0] != '@')) {
            if (!Lines[i].empty() && Lines[i][0] == '#') {
                const std::string rest = TrimSpaces(Lines[i].substr(1));
                PageName[p] = HintUpperCase(rest.substr(0, rest.find(' ')));
            }
            ++i;
        }
        PageLast[p] = i - 1;
        if (i < count) ++i;
    }
}

int THintBook::PageIndex(const std::string& Name) const {
    // A nameless page is never the target of a name.
    if (Name.empty()) return 0;
    const std::string upper = HintUpperCase(Name);
    // Searching downward means a name used twice resolves to the higher page.
    for (int p = kHintMaxPages; p >= 1; --p) {
        if (PageName[p] == upper) return p;
    }
    return 0;
}

bool THintBook::FindSpecialPages() {
    IntroPage = PageIndex("INTRODUCTION");
    BadCodePage = PageIndex("BADCODE");
    BadLocationPage = PageIndex("BADLOCATION");
    InternalErrorPage = PageIndex("INTERNALERROR");
    NoContinuePages.reset();
    // A special page that is missing sets bit 0, which is not a page number (pages run from 1 to
    // 160).
    NoContinuePages.set(BadCodePage);
    NoContinuePages.set(BadLocationPage);
    NoContinuePages.set(InternalErrorPage);
    return PageIndex("EOH") != 0;
}

std::string THintBook::LoadIncompleteText() const {
    // The last page that the file named, however many pages it holds.
    std::string last;
    for (int p = kHintMaxPages; p >= 1 && last.empty(); --p) last = PageName[p];
    return "Load incomplete. Last page loaded: " + last;
}

bool THintBook::LoadHintFile(const std::string& dataDir) {
    const std::string plainFile = dataDir + "wizard.txt";
    const std::string obfFile = dataDir + "wizard.dat";
    InRadioBlock = false;
    Lines.clear();
    TObfText reader = TObfText::Open(plainFile, obfFile, WizardLineFilter);
    std::vector<std::string> fileLines;
    // ReadLine runs before Eof is tested, so it is called once even at end of file; an empty line
    // from that call is dropped by SetLines.
    do {
        std::string line;
        reader.ReadLine(line);
        fileLines.push_back(std::move(line));
    } while (!reader.Eof());
    SetLines(fileLines);
    return true;
}
