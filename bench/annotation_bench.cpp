// What writing on a picture and laying another capture over it costs: a render of the busiest
// sample and of the synthetic capture with a note of two lines, a stamp, two labels and the
// same capture again as the overlay, beside the plain render of the same file at the same size,
// and the same writing without the overlay, which tells the overlay's share from the rest.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "answer/answer_file.h"
#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "screen/annotation.h"
#include "screen/render_dump.h"

namespace {

using velumarbench::sizeArguments;
using velumarbench::sizeName;

struct Screen {
    response::Bytes list;
    response::TraceSourceCatalog catalog;
};

Screen screenOf(const std::vector<std::uint8_t>& file) {
    const answer::AnswerLayout layout =
        answer::answerLayout(file, static_cast<std::int64_t>(file.size()));
    return {answer::walkedBytes(layout, file), answer::readCatalog(layout, file)};
}

// The file's own traces as the overlay: the costliest one it can have.
screen::Annotation annotationOver(const Screen& screen) {
    screen::Annotation annotation;
    annotation.note = {U"Platine 3, TP7 am Eingang", U"nach dem Umbau, 5 V \u00B1 2 %"};
    annotation.stamp = U"2026-12-24 14:03 +01:00";
    annotation.labels = {{"CH1", U"Eingang"}, {"CH2", U"U out"}};
    annotation.overlays = {{screen.list, screen.catalog}};
    annotation.legend = {U"vorher.dump", U"nachher.dump"};
    return annotation;
}

enum class Writing { None, WithoutOverlay, WithOverlay };

void renderFile(benchmark::State& state, const std::vector<std::uint8_t>& file, Writing writing) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    const Screen screen = screenOf(file);
    screen::Annotation annotation = annotationOver(screen);
    if (writing == Writing::WithoutOverlay) annotation.overlays.clear();
    screen::RenderOptions options{.size = static_cast<screen::ScreenSize>(size)};
    if (writing != Writing::None) options.annotation = &annotation;
    for (auto _ : state) {
        auto result = screen::renderDump(screen.list, screen.catalog, options);
        benchmark::DoNotOptimize(result.image->rgb.data());
    }
    state.SetLabel(sizeName(size));
}

void renderBusiestSample(benchmark::State& state, Writing writing) {
    const auto sample = velumarbench::busiestSample();
    if (!sample) {
        state.SkipWithError("no samples/*.dump yet");
        return;
    }
    renderFile(state, velumarbench::readFile(*sample), writing);
}

void BM_PlainBusiestSample(benchmark::State& state) { renderBusiestSample(state, Writing::None); }
void BM_NotedBusiestSample(benchmark::State& state) {
    renderBusiestSample(state, Writing::WithoutOverlay);
}
void BM_AnnotatedBusiestSample(benchmark::State& state) {
    renderBusiestSample(state, Writing::WithOverlay);
}
// A typical comparison: the busiest sample with another sample's two traces laid over it.
void BM_ComparedBusiestSample(benchmark::State& state) {
    const auto sample = velumarbench::busiestSample();
    const std::vector<std::uint8_t> other =
        sample ? velumarbench::readFile(sample->parent_path() / "two_channel.dump")
               : std::vector<std::uint8_t>();
    if (other.empty()) {
        state.SkipWithError("no samples/*.dump yet");
        return;
    }
    const auto size = static_cast<std::int32_t>(state.range(0));
    const std::vector<std::uint8_t> file = velumarbench::readFile(*sample);  // the views' bytes
    const Screen screen = screenOf(file);
    const Screen overlay = screenOf(other);
    screen::Annotation annotation = annotationOver(screen);
    annotation.overlays = {{overlay.list, overlay.catalog}};
    const screen::RenderOptions options{.size = static_cast<screen::ScreenSize>(size),
                                        .annotation = &annotation};
    for (auto _ : state) {
        auto result = screen::renderDump(screen.list, screen.catalog, options);
        benchmark::DoNotOptimize(result.image->rgb.data());
    }
    state.SetLabel(sizeName(size));
}
void BM_PlainSyntheticCapture(benchmark::State& state) {
    renderFile(state, velumarbench::busyCaptureFile(), Writing::None);
}
void BM_NotedSyntheticCapture(benchmark::State& state) {
    renderFile(state, velumarbench::busyCaptureFile(), Writing::WithoutOverlay);
}
void BM_AnnotatedSyntheticCapture(benchmark::State& state) {
    renderFile(state, velumarbench::busyCaptureFile(), Writing::WithOverlay);
}
BENCHMARK(BM_PlainBusiestSample)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotedBusiestSample)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnnotatedBusiestSample)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComparedBusiestSample)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSyntheticCapture)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotedSyntheticCapture)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnnotatedSyntheticCapture)->Apply(sizeArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
