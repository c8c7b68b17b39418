#include <sched.h>

#include <cerrno>
#include <cstddef>

#include "cli/usable_cpus.h"

namespace cli {

namespace {

// The kernel refuses a set smaller than its own CPU mask; machines with more processors than
// the default set's 1024 need a larger one, up to a bound no machine reaches.
constexpr int kFirstSetSize = CPU_SETSIZE;
constexpr int kLargestSetSize = 1 << 16;

}  // namespace

unsigned usableCpuCount() {
    for (int cpus = kFirstSetSize; cpus <= kLargestSetSize; cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(cpus));
        if (set == nullptr) return 0;
        const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(cpus));
        CPU_ZERO_S(size, set);
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int error = errno;
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read) return static_cast<unsigned>(count);
        if (error != EINVAL) return 0;
    }
    return 0;
}

}  // namespace cli
