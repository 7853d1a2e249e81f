// The pseudo-random generator: Random(N) is uniform over 0..N-1; seeded once at start-up.
#pragma once

#include <cstdint>

namespace platform {

// A value from 0 to N - 1; 0 when N is 0 or negative.
int32_t Random(int32_t N);
// Seeds the generator from the clock (the program calls it once at start-up).
void Randomize();
// Seeds the generator with a fixed value (tests).
void SetRandSeed(uint32_t Seed);

}  // namespace platform
