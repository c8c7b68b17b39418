// The default job count follows the processors the process may use, as `taskset -c 0,1` sets
// them: the affinity of the calling thread, which the workers inherit.
#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

#include "cli/batch.h"
#include "cli/usable_cpus.h"

namespace cli {
namespace {

// Restores the thread's processors when the test ends, however it ends.
struct AffinityGuard {
    cpu_set_t saved{};
    AffinityGuard() { sched_getaffinity(0, sizeof saved, &saved); }
    ~AffinityGuard() { sched_setaffinity(0, sizeof saved, &saved); }
};

std::vector<int> allowedCpus(const cpu_set_t& set) {
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    }
    return cpus;
}

TEST(UsableCpus, DefaultJobCountFollowsTheAffinityMask) {
    const AffinityGuard guard;
    const std::vector<int> cpus = allowedCpus(guard.saved);
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(usableCpuCount(), cpus.size());
    for (const std::size_t wanted : {std::size_t{1}, std::size_t{2}}) {
        if (cpus.size() < wanted) continue;
        SCOPED_TRACE(testing::Message() << wanted << " processors");
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (std::size_t i = 0; i < wanted; ++i) CPU_SET(cpus[i], &narrowed);
        ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
        EXPECT_EQ(usableCpuCount(), wanted);
        EXPECT_EQ(defaultJobCount(), wanted);
    }
}

}  // namespace
}  // namespace cli
