// PNG encoding of screen pictures: velumar's writer against libpng's defaults over the same
// palette and over the RGB rows, on the busiest sample and the synthetic capture at the three
// sizes. The counter png_bytes is the file's size. ImageMagick and optipng run as programs:
// bench/measure-png compares with them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "answer/render_answer.h"
#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "answer/render_answer.h"
#include "bench/libpng_reference.h"
#include "picture/png_file.h"

namespace {

using velumarbench::sizeName;

// Runs once per benchmark, before the timed loop, so the encoders' times hold no rendering. The
// optional is empty when the render yields no image.
std::optional<screen::ScreenImage> picture(const std::vector<std::uint8_t>& file,
                                           std::int32_t size) {
    const screen::RenderOptions options{static_cast<screen::ScreenSize>(size), true, false};
    answer::AnswerResult result = answer::renderAnswerFile(file, options);
    return std::move(result.image);
}

// The second argument picks the source: 0 for the synthetic capture, anything else for the sample.
// A missing sample gives empty bytes, and it is left to encodeBench to stop when they render to no
// picture.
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
    // Declared outside the loop because each encoded file dies with its iteration; the counter
    // reports the size of the last one.
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = encode(*image);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(sizeName(size)) + (state.range(1) == 0 ? " synthetic" : " sample"));
}

void BM_EncodePngVelumar(benchmark::State& state) {
    encodeBench(state, [](const screen::ScreenImage& image) { return picture::encodePng(image); });
}

// A picture of more than 256 colours makes this encoder return an empty file, so png_bytes reads 0
// and the time covers only the colour search up to the 257th colour.
void BM_EncodePngLibpngPalette(benchmark::State& state) {
    encodeBench(state, velumarbench::libpngDefaultPalette);
}

void BM_EncodePngLibpngTruecolour(benchmark::State& state) {
    encodeBench(state, velumarbench::libpngDefaultTruecolour);
}

// The order in Args is the order the benchmarks read back: size as range(0), source as range(1).
// ArgNames must follow the same order, or the printed names would not match the values.
void encodeArguments(benchmark::internal::Benchmark* bench) {
    for (std::int64_t source : {1, 0})
        for (std::int32_t size : velumarbench::kStoredSizes) bench->Args({size, source});
    bench->ArgNames({"size", "sample"});
}

BENCHMARK(BM_EncodePngVelumar)->Apply(encodeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePngLibpngPalette)->Apply(encodeArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePngLibpngTruecolour)->Apply(encodeArguments)->Unit(benchmark::kMillisecond);

}  // namespace
