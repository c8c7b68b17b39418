// A picture file from an answer file in each format of the table: the screen drawn as the
// format needs it and the file encoded, as `velumar render` does between reading and writing;
// on the busiest sample and the synthetic capture at the three sizes. The counter file_bytes
// is the file's size. A format's cost against another's is the ratio of their times in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "picture/formats.h"

namespace {

using velumarbench::sizeName;

// Arguments: the row of the format table, the stored size, and 1 for the busiest sample or 0
// for the synthetic capture.
void BM_WritePictureFile(benchmark::State& state) {
    const picture::FormatRow& row = picture::formats()[static_cast<std::size_t>(state.range(0))];
    const auto size = static_cast<std::int32_t>(state.range(1));
    const bool sample = state.range(2) == 1;
    const auto busiest = velumarbench::busiestSample();
    if (sample && !busiest) {
        state.SkipWithError("no samples/*.dump yet");
        return;
    }
    const std::vector<std::uint8_t> file =
        sample ? velumarbench::readFile(*busiest) : velumarbench::busyCaptureFile();
    const screen::RenderOptions options{static_cast<screen::ScreenSize>(size), true, false};
    const auto length = static_cast<std::int64_t>(file.size());
    const std::vector<picture::PngText> texts = {{"Title", "capture.dump"},
                                                 {"Comment", "CH1, CH2"}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const answer::AnswerResult result =
            picture::drawFor(row.format, file, length, options, {"capture.dump", ""});
        const std::vector<std::uint8_t> encoded =
            picture::encode(row.format, picture::drawnOf(result), texts);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    if (bytes == 0) state.SkipWithError("no file");
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(row.name) + " " + sizeName(size) +
                   (sample ? " sample" : " synthetic"));
}

void formatArguments(benchmark::internal::Benchmark* bench) {
    for (std::size_t row = 0; row < picture::formats().size(); ++row)
        for (const std::int32_t size : velumarbench::kStoredSizes)
            for (const int sample : {1, 0})
                bench->Args({static_cast<std::int64_t>(row), size, sample});
    bench->ArgNames({"format", "size", "sample"});
}

BENCHMARK(BM_WritePictureFile)->Apply(formatArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
