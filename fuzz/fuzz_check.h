// The fuzz targets' one assertion: a broken invariant must stop the run with a message
// whatever the build type, so that libFuzzer keeps the input as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace velumarfuzz {

[[noreturn]] inline void invariantBroken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace velumarfuzz

#define VELUMAR_FUZZ_REQUIRE(condition) \
    ((condition) ? static_cast<void>(0) \
                 : ::velumarfuzz::invariantBroken(#condition, __FILE__, __LINE__))
