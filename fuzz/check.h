// The fuzz targets' own checks: a failed one names itself and aborts, which libFuzzer reports as
// a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

[[noreturn]] inline void CheckFailed(const char* Condition, const char* File, int Line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", File, Line, Condition);
    std::abort();
}

}  // namespace fuzzing

#define FUZZ_CHECK(Condition) \
    ((Condition) ? (void)0 : fuzzing::CheckFailed(#Condition, __FILE__, __LINE__))
