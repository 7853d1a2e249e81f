// The program's numbered cursors, compiled in from the XPM pictures in data/cursors/.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/qt/qt_backend.h"

namespace {
#include "cursor_3000.xpm"
#include "cursor_3001.xpm"
#include "cursor_3002.xpm"
#include "cursor_3003.xpm"
#include "cursor_3004.xpm"
#include "cursor_3005.xpm"
#include "cursor_3006.xpm"
#include "cursor_3007.xpm"
#include "cursor_3008.xpm"
#include "cursor_3009.xpm"
#include "cursor_3010.xpm"
#include "cursor_3011.xpm"
#include "cursor_3012.xpm"
#include "cursor_3013.xpm"
#include "cursor_3014.xpm"
#include "cursor_3015.xpm"
#include "cursor_3016.xpm"
#include "cursor_3017.xpm"
#include "cursor_3018.xpm"
#include "cursor_3019.xpm"
#include "cursor_3020.xpm"
#include "cursor_3021.xpm"

// Builds the id-to-picture table once, on first use, as a function-local static; only the ids 3000
// to 3021 are in it.
const std::map<int, const char* const*>& Resources() {
    static const std::map<int, const char* const*> table = {
        {3000, cursor_3000_xpm}, {3001, cursor_3001_xpm}, {3002, cursor_3002_xpm},
        {3003, cursor_3003_xpm}, {3004, cursor_3004_xpm}, {3005, cursor_3005_xpm},
        {3006, cursor_3006_xpm}, {3007, cursor_3007_xpm}, {3008, cursor_3008_xpm},
        {3009, cursor_3009_xpm}, {3010, cursor_3010_xpm}, {3011, cursor_3011_xpm},
        {3012, cursor_3012_xpm}, {3013, cursor_3013_xpm}, {3014, cursor_3014_xpm},
        {3015, cursor_3015_xpm}, {3016, cursor_3016_xpm}, {3017, cursor_3017_xpm},
        {3018, cursor_3018_xpm}, {3019, cursor_3019_xpm}, {3020, cursor_3020_xpm},
        {3021, cursor_3021_xpm}};
    return table;
}
}  // namespace

namespace platform::qt {

// Our XPM pictures use one character a pixel and the colours None, black and white only; the
// values line carries the hot spot ("width height colours 1 hotx hoty").
bool CursorPicture(int resourceId, RgbImage& picture, TPoint& hotSpot) {
    auto it = Resources().find(resourceId);
    // An unknown id returns false before Picture or HotSpot is touched.
    if (it == Resources().end()) return false;
    const char* const* xpm = it->second;
    int width = 0, height = 0, colors = 0, cpp = 0, hx = 0, hy = 0;
    // At least width, height, colour count and characters per pixel must be read; the hot spot
    // stays 0,0 when the values line has only four numbers, and "32 32 3 1 5 7" gives a hot spot
    // of (5, 7).
    if (std::sscanf(xpm[0], "%d %d %d %d %d %d", &width, &height, &colors, &cpp, &hx, &hy) < 4 ||
        cpp != 1 || width <= 0 || height <= 0) {
        return false;
    }
    std::map<char, uint32_t> table;
    // Each colour line starts with its pixel character, and the rest of the line is searched for
    // the colour.
    for (int i = 0; i < colors; ++i) {
        const char* line = xpm[1 + i];
        std::string value = line + 1;
        // Any colour other than those two, None included, stays 0: fully transparent.
        uint32_t argb = 0;
        if (value.find("#000000") != std::string::npos) argb = 0xFF000000u;
        if (value.find("#FFFFFF") != std::string::npos) argb = 0xFFFFFFFFu;
        // A later colour line with the same character replaces the earlier one.
        table[line[0]] = argb;
    }
    picture.Width = width;
    picture.Height = height;
    // Zero-filled so that any pixel the rows do not reach stays transparent.
    picture.Pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colors + y];
        // Stops at a row's terminating zero, so a short row leaves the rest of its pixels
        // transparent; a character with no colour line is added to the table by operator[] and
        // reads as 0.
        for (int x = 0; x < width && row[x]; ++x) picture.Pixels[y * width + x] = table[row[x]];
    }
    hotSpot = TPoint{hx, hy};
    return true;
}

}  // namespace platform::qt
