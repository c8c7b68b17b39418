// What the benchmarks share: the sample files, and the picture sizes as benchmark arguments.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velumarbench {

// The stored sizes 1, 2, 3 and their names for the benchmark labels.
inline constexpr std::int32_t kStoredSizes[] = {1, 2, 3};
const char* sizeName(std::int64_t storedSize);
// A benchmark's one argument, named size: each stored size in turn.
void sizeArguments(benchmark::internal::Benchmark* bench);

std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

// The largest answer file in the samples folder: the one with the most to draw. Nothing
// when there are no samples yet.
std::optional<std::filesystem::path> busiestSample();

}  // namespace velumarbench
