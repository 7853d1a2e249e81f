// Keyboard state from the window back end.
#include "platform/key_state.h"

#include "platform/window_backend.h"

namespace platform {

bool ShiftKeyDown() {
    return HasWindowBackend() && GetWindowBackend().ShiftKeyDown();
}
bool CapsLockOn() {
    return HasWindowBackend() && GetWindowBackend().CapsLockOn();
}

}  // namespace platform
