/*
 * Parses a manifest text file line by line into lists of image and font entries. It checks each
 * line and throws std::runtime_error with the file name and line number at the first fault. A
 * line's first word picks the kind and its second is a name, which both kinds share. Later words
 * fill the entry's fields in order, and any words after them are not read.
 */
#include "art_manifest.h"

#include "common/data_lines.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

TArtManifest ReadArtManifest(const std::string& FileName) {
    std::ifstream in(FileName);
    if (!in) throw std::runtime_error(FileName + ": cannot be read");
    TArtManifest manifest;
    // Lower-cased names seen so far, across images and fonts together, so "Logo" after "LOGO" is
    // rejected even when the two are of different kinds.
    std::set<std::string> names;
    ForEachDataLine(in, [&](int lineNo, std::istringstream& words) {
        std::string kind;
        words >> kind;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(FileName + ":" + std::to_string(lineNo) + ": " + what);
        };
        std::string name;
        // The name is read and checked before the kind, so a line of unknown kind with a bad or
        // repeated name reports the name fault.
        if (!(words >> name) || name.empty() || name.size() > 8)
            fail("a name of 1 to 8 characters is needed");
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (!names.insert(lower).second) fail("\"" + name + "\" is listed twice");
        if (kind == "image") {
            TArtImage image;
            image.Name = name;
            int flag = 0;
            // The flag is read into an int so that a value such as 2 is reported as a bad flag
            // rather than as a missing field.
            if (!(words >> image.Source >> image.Width >> image.Height >> image.TransparentIndex >>
                  flag))
                fail("image needs name, source, width, height, transparent index and flag");
            if (image.Width < 1 || image.Width > 4096 || image.Height < 1 || image.Height > 4096)
                fail("size must be 1 to 4096 pixels each way");
            if (image.TransparentIndex < 0 || image.TransparentIndex > 255)
                fail("transparent index must be 0 to 255");
            if (flag != 0 && flag != 1) fail("flag must be 0 or 1");
            image.Transparent = flag == 1;
            manifest.Images.push_back(image);
        } else if (kind == "font") {
            TArtFont font;
            font.Name = name;
            std::string style;
            if (!(words >> font.Family >> style >> font.PixelSize >> font.Ink >> font.Paper))
                fail("font needs name, family, style, pixel size, ink and paper");
            std::replace(font.Family.begin(), font.Family.end(), '_', ' ');
            if (style != "regular" && style != "bold") fail("style must be regular or bold");
            font.Bold = style == "bold";
            if (font.PixelSize < 6 || font.PixelSize > 64) fail("pixel size must be 6 to 64");
            if (font.Ink < 0 || font.Ink > 255 || font.Paper < 0 || font.Paper > 255)
                fail("ink and paper must be colour indices");
            manifest.Fonts.push_back(font);
        } else {
            fail("unknown entry \"" + kind + "\"");
        }
    });
    return manifest;
}
