// The millisecond tick count of the system.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start (wraps after about 49 days).
uint32_t GetTickCount();
// Replaces the source of GetTickCount (tests drive time with it); nullptr restores the clock.
using TickCountSource = uint32_t (*)();
void SetTickCountSource(TickCountSource Source);

}  // namespace platform
