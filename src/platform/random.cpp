// The pseudo-random generator.
#include "platform/random.h"

#include <chrono>
#include <random>

namespace platform {
namespace {
std::mt19937& Generator() {
    // The fixed seed 1 gives the same sequence on every run until Randomize or SetRandSeed is
    // called.
    static std::mt19937 generator(1);
    return generator;
}
}  // namespace

int32_t Random(int32_t N) {
    if (N <= 0) return 0;
    uint64_t draw = Generator()();  // 32 random bits
    // Scales the draw by multiply and shift rather than modulo: a draw of 0xFFFFFFFF with N = 10
    // gives 9.
    return static_cast<int32_t>((draw * static_cast<uint64_t>(N)) >> 32);
}

void Randomize() {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
               std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the high half of the mixed clocks into the low 32 bits.
    Generator().seed(static_cast<uint32_t>(now ^ (now >> 32)));
}

void SetRandSeed(uint32_t Seed) {
    Generator().seed(Seed);
}

}  // namespace platform
