#include "engine/tick_counter.h"

int32_t TTickCounter::Advance(uint32_t Now) {
    if (LastTick == 0) LastTick = Now;
    // Unsigned differences keep the count right across the wrap of the tick count.
    const uint32_t n = (Now + kInterval / 2 - LastTick) / kInterval;
    LastTick += kInterval * n;
    return int32_t(n);
}
