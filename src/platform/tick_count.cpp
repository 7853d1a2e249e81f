// The millisecond tick count on the steady clock.
#include "platform/tick_count.h"

#include <chrono>

namespace platform {
namespace {
// While this is null the steady clock is used.
TickCountSource source = nullptr;
}

uint32_t GetTickCount() {
    if (source) return source();
    // The start is taken at the first clock call, so ticks count from then. The cast keeps the low
    // 32 bits, wrapping after 2^32 ms.
    static const auto start = std::chrono::steady_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    return static_cast<uint32_t>(ms);
}

void SetTickCountSource(TickCountSource Source) {
    source = Source;
}

}  // namespace platform
