/*
 * Finds the largest sample and loads files whole, and supplies size arguments whose numbers
 * sizeName turns into labels.
 */
#include "bench/bench_support.h"

#include <fstream>
#include <iterator>

namespace velumarbench {

const char* sizeName(std::int64_t storedSize) {
    switch (storedSize) {
        case 2:
            return "Medium";
        case 3:
            return "Small";
        // Stored size 1 lands here, as does any number but 2 and 3.
        default:
            return "Large";
    }
}

void sizeArguments(benchmark::internal::Benchmark* bench) {
    for (std::int32_t size : kStoredSizes) bench->Arg(size);
    bench->ArgName("size");
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::filesystem::path> busiestSample() {
    namespace fs = std::filesystem;
    const fs::path folder = VELUMAR_SAMPLES_DIR;
    std::error_code error;
    std::optional<fs::path> busiest;
    std::uintmax_t largest = 0;
    // Passing error makes a missing folder yield no entries instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".dump") continue;
        const std::uintmax_t size = entry.file_size(error);
        // A failed file_size returns the largest uintmax_t, which would win without the error
        // test; empty files never qualify.
        if (!error && size > largest) {
            largest = size;
            busiest = entry.path();
        }
    }
    return busiest;
}

}  // namespace velumarbench
