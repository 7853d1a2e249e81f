// The game clock's 55 ms tick: how many whole intervals a timer event stands for.
#pragma once

#include <cstdint>

class TTickCounter {
  public:
    static constexpr uint32_t kInterval = 55;

    // The number of intervals since LastTick, rounded to the nearest whole interval; LastTick
    // advances by exactly that many intervals, so no time is lost or counted twice. The first
    // call only starts the count (0).
    int32_t Advance(uint32_t Now);

    // The tick count up to which intervals have been counted; 0 before the first call.
    uint32_t LastTick = 0;
};
