// The interpreter's speed: the canvas creation alone (the floor every render pays), and whole
// renders of the busiest sample and of a busy synthetic capture, at the three sizes, on each
// sink and with the stream events observed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "answer/answer_file.h"
#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "screen/draw_list.h"
#include "screen/image.h"
#include "screen/render_dump.h"

namespace {

using velumarbench::sizeArguments;
using velumarbench::sizeName;

void BM_CanvasFloor(benchmark::State& state) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    const screen::RenderOptions options{static_cast<screen::ScreenSize>(size), true, false};
    for (auto _ : state) {
        auto image = screen::createScreenImage(options);
        benchmark::DoNotOptimize(image->rgb.data());
    }
    state.SetLabel(sizeName(size));
}
BENCHMARK(BM_CanvasFloor)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);

// What a render takes, worked out once outside the timing: the size from the benchmark's
// argument, the list and the catalog as the drop pipeline reads them.
struct PreparedAnswer {
    std::int32_t size;
    screen::RenderOptions options;
    std::int64_t length;
    response::Bytes list;
    response::TraceSourceCatalog catalog;
};

PreparedAnswer prepare(const benchmark::State& state, const std::vector<std::uint8_t>& file) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    const auto length = static_cast<std::int64_t>(file.size());
    const answer::AnswerLayout layout = answer::answerLayout(file, length);
    return {size,
            {static_cast<screen::ScreenSize>(size), true, false},
            length,
            answer::walkedBytes(layout, file),
            answer::readCatalog(layout, file)};
}

// renderDump as the drop pipeline calls it: the layout and the catalog read once, outside the
// timing.
void renderFile(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    const auto [size, options, length, list, catalog] = prepare(state, file);
    for (auto _ : state) {
        auto result = screen::renderDump(list, catalog, options);
        benchmark::DoNotOptimize(result.image->rgb.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * length);
    state.SetLabel(sizeName(size));
}

void BM_RenderBusiestSample(benchmark::State& state) {
    const auto sample = velumarbench::busiestSample();
    if (!sample) {
        state.SkipWithError("no samples/*.dump yet");
        return;
    }
    renderFile(state, velumarbench::readFile(*sample));
}
BENCHMARK(BM_RenderBusiestSample)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);

void BM_RenderSyntheticCapture(benchmark::State& state) {
    renderFile(state, velumarbench::busyCaptureFile());
}
BENCHMARK(BM_RenderSyntheticCapture)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);

// The same screens drawn through the entry with the stream events asked for, each point
// counted: what an observer adds to the pixel render (without one, renderDump pays nothing).
void renderObservedFile(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    const auto [size, options, length, list, catalog] = prepare(state, file);
    std::int64_t points = 0;
    const screen::StreamEvents events{nullptr, [&points](const screen::StreamPoint&) { ++points; }};
    for (auto _ : state) {
        std::optional<screen::ScreenImage> image = screen::createScreenImage(options);
        screen::Canvas canvas = screen::beginDrawing(*image);
        screen::drawFrame(&canvas, options);
        screen::drawList(&canvas, list, catalog, options, &events);
        screen::endDrawing(canvas);
        benchmark::DoNotOptimize(image->rgb.data());
    }
    state.counters["points"] =
        static_cast<double>(points) / static_cast<double>(state.iterations());
    state.SetLabel(sizeName(size));
}

void BM_ObservedSyntheticCapture(benchmark::State& state) {
    renderObservedFile(state, velumarbench::busyCaptureFile());
}
BENCHMARK(BM_ObservedSyntheticCapture)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);

// The same screens as palette indices, one byte a pixel.
void renderIndexedFile(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    const auto [size, options, length, list, catalog] = prepare(state, file);
    for (auto _ : state) {
        auto result = screen::renderDumpIndexed(list, catalog, options);
        benchmark::DoNotOptimize(result.image->indices.data());
    }
    state.SetLabel(sizeName(size));
}

void BM_IndexedSyntheticCapture(benchmark::State& state) {
    renderIndexedFile(state, velumarbench::busyCaptureFile());
}
BENCHMARK(BM_IndexedSyntheticCapture)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);

// The same screens as SVG documents; the counter svg_bytes is the document's size.
void renderSvgFile(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    const auto [size, options, length, list, catalog] = prepare(state, file);
    std::size_t svgBytes = 0;
    for (auto _ : state) {
        auto result = screen::renderDumpSvg(list, catalog, options, {"capture.dump", ""});
        svgBytes = result.svg.size();
        benchmark::DoNotOptimize(result.svg.data());
    }
    state.counters["svg_bytes"] = static_cast<double>(svgBytes);
    state.SetLabel(sizeName(size));
}

void BM_SvgBusiestSample(benchmark::State& state) {
    const auto sample = velumarbench::busiestSample();
    if (!sample) {
        state.SkipWithError("no samples/*.dump yet");
        return;
    }
    renderSvgFile(state, velumarbench::readFile(*sample));
}
BENCHMARK(BM_SvgBusiestSample)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);

void BM_SvgSyntheticCapture(benchmark::State& state) {
    renderSvgFile(state, velumarbench::busyCaptureFile());
}
BENCHMARK(BM_SvgSyntheticCapture)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
