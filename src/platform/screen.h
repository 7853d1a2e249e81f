// The screen: its forms, the screen cursor and the numbered cursor shapes, the display palette
// in force, and what the display is.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/device_context.h"
#include "platform/window_types.h"

namespace platform {

class Form;

// A loaded cursor picture: the number of its compiled-in resource, 0 when none.
using CursorHandle = int;

// The compiled-in cursor resource of that number, or 0 when the program has none.
CursorHandle LoadCursorResource(int resourceId);

class Screen {
  public:
    // The screen cursor: when it is not crDefault it is shown over every control of every form
    // (the hourglass while the program is busy); crDefault lets each control show its own.
    static Cursor GetCursor();
    static void SetCursor(Cursor cursor);
    // Installs a loaded cursor picture as screen cursor Number (1 and up); a 0 handle removes it.
    static void SetCursorShape(Cursor number, CursorHandle handle);
    // The resource installed as cursor Number, 0 when none.
    static CursorHandle CursorShape(Cursor number);

    // The forms that exist, in the order made.
    static const std::vector<Form*>& Forms();

    // The colours the display shows for the indices 0 to 255 (0xAARRGGBB). At start entry 0 is
    // black, entry 255 white and the others grey.
    static const std::array<uint32_t, 256>& Colors();
    // Realises the palette selected into Dc on the display: the display takes its colours.
    // Gives the number of entries that changed (0 without a selected palette); when any did,
    // every form is shown again in the new colours.
    static uint16_t RealizePalette(const DeviceContext& dc);
    // Bits per pixel of the display (24 or 32 on today's screens).
    static int BitsPerPixel();

    // Delivers a mouse move at the pointer's last position to the form under it, so that the
    // control under the pointer chooses its cursor again.
    static void RefreshCursor();

    // --- Used by the window layer ---
    static void AddForm(Form* form);
    static void RemoveForm(Form* form);
    // Restores the start state of the cursors and the display palette (for tests).
    static void Reset();
};

}  // namespace platform
