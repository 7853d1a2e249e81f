// The state of the keyboard's Shift key and of the Caps Lock toggle.
#pragma once

namespace platform {

// A Shift key is held down now.
bool ShiftKeyDown();
// Caps Lock is toggled on.
bool CapsLockOn();

}  // namespace platform
