// PNG encoding of screen pictures: the settings velumar writes with against libpng's default
// truecolour encode, over the busiest sample and the synthetic capture at the three sizes.
// The counter png_bytes is the file's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "cli/png_output.h"
#include "shell/answer_file.h"

namespace {

using velumarbench::sizeName;

std::optional<screen::ScreenImage> picture(const std::vector<std::uint8_t>& file,
                                           std::int32_t size) {
    const screen::RenderOptions options{static_cast<screen::ScreenSize>(size), true, false};
    shell::AnswerResult result =
        shell::renderAnswerFile(file.data(), static_cast<std::int64_t>(file.size()), options);
    return std::move(result.image);
}

std::vector<std::uint8_t> sampleOrSynthetic(benchmark::State& state) {
    if (state.range(1) == 0) return velumarbench::busyCaptureFile();
    const auto sample = velumarbench::busiestSample();
    return sample ? velumarbench::readFile(*sample) : std::vector<std::uint8_t>{};
}

template <typename Encode>
void encodeBench(benchmark::State& state, Encode encode) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    const std::vector<std::uint8_t> file = sampleOrSynthetic(state);
    const std::optional<screen::ScreenImage> image = picture(file, size);
    if (!image) {
        state.SkipWithError("no picture (no samples/*.dump yet?)");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = encode(*image);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(sizeName(size)) + (state.range(1) == 0 ? " synthetic" : " sample"));
}

void BM_EncodePngLean(benchmark::State& state) {
    encodeBench(state, [](const screen::ScreenImage& image) { return cli::encodePng(image); });
}

void BM_EncodePngTruecolourDefault(benchmark::State& state) {
    encodeBench(state, [](const screen::ScreenImage& image) {
        return cli::encodePngTruecolourDefault(image);
    });
}

void encodeArguments(benchmark::internal::Benchmark* bench) {
    for (std::int64_t source : {1, 0})
        for (std::int32_t size : velumarbench::kStoredSizes) bench->Args({size, source});
    bench->ArgNames({"size", "sample"});
}

BENCHMARK(BM_EncodePngLean)->Apply(encodeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePngTruecolourDefault)->Apply(encodeArguments)->Unit(benchmark::kMillisecond);

}  // namespace
