// Hostile lists of 8 to 64 MiB: each pass walks every byte, and the time per byte must stay
// flat as the list grows (the total work is linear in the length). Compare the time_per_byte
// counter across the sizes of one kind.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "tests/support/hostile_lists.h"

namespace {

using testsupport::HostileKind;

constexpr std::int64_t kMiB = 1 << 20;

void BM_HostileList(benchmark::State& state) {
    const auto kind = static_cast<HostileKind>(state.range(0));
    const std::vector<std::uint8_t> file =
        testsupport::hostileAnswerFile(kind, static_cast<std::size_t>(state.range(1) * kMiB));
    const screen::RenderOptions options;  // Large, colour, title
    for (auto _ : state) {
        auto result = answer::renderAnswerFile(file, options);
        benchmark::DoNotOptimize(result.image->rgb.data());
    }
    const auto bytes = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    // Inverted, the rate reads as the time one byte of the list costs.
    state.counters["time_per_byte"] = benchmark::Counter(
        bytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(testsupport::hostileKindName(kind)));
}

void hostileArguments(benchmark::internal::Benchmark* bench) {
    for (HostileKind kind : testsupport::kHostileKinds)
        for (std::int64_t mib : {8, 16, 32, 64})
            bench->Args({static_cast<std::int64_t>(kind), mib});
    bench->ArgNames({"kind", "MiB"});
}

// One render of 64 MiB takes long enough to time on its own.
BENCHMARK(BM_HostileList)
    ->Apply(hostileArguments)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
