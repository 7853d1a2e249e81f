// The platform's rectangle and point: signed 32-bit, Right and Bottom exclusive.
#pragma once

#include <cstdint>

namespace platform {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace platform

using platform::TPoint;
using platform::TRect;
