// The forms a copy or a save of the window makes of the screen shown, each as the shell makes
// it: the clipboard's enhanced metafile and SVG document drawn again from the answer file, the
// PNG the save writes of the picture shown, and, as `velumar render` does, the PNG drawn from
// the answer file too; on the busiest sample and the synthetic capture at the three sizes. The
// counter file_bytes is the form's size. A form's cost against another's is the ratio of their
// times in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "picture/formats.h"
#include "shell/clipboard_picture.h"

namespace {

enum Form : std::int64_t { Emf, Svg, SavedPng, RenderedPng };
constexpr const char* kFormNames[] = {"emf", "svg", "png saved", "png rendered"};

std::vector<std::uint8_t> formOf(Form form, const shell::ShownScreen& shown) {
    switch (form) {
        case Emf:
            return shell::vectorFormBytes(platform::VectorForm::Emf, shown);
        case Svg:
            return shell::vectorFormBytes(platform::VectorForm::Svg, shown);
        case SavedPng:
            return shell::pictureFileBytes(picture::Format::Png, shown);
        case RenderedPng: {
            const answer::AnswerResult drawn =
                picture::drawFor(picture::Format::Png, shown.answer, shown.answerLength,
                                 shown.options, {shown.title, ""});
            return picture::encode(picture::Format::Png, picture::drawnOf(drawn));
        }
    }
    return {};
}

// Arguments: the form, the stored size, and 1 for the busiest sample or 0 for the synthetic
// capture.
void BM_ClipboardForm(benchmark::State& state) {
    const auto form = static_cast<Form>(state.range(0));
    const auto size = static_cast<std::int32_t>(state.range(1));
    const bool sample = state.range(2) == 1;
    const auto busiest = velumarbench::busiestSample();
    if (sample && !busiest) {
        state.SkipWithError("no samples/*.dump yet");
        return;
    }
    std::vector<std::uint8_t> file =
        sample ? velumarbench::readFile(*busiest) : velumarbench::busyCaptureFile();
    const screen::RenderOptions options{static_cast<screen::ScreenSize>(size), true, false};
    answer::AnswerResult shown = answer::renderAnswerFile(file, options);
    if (!shown.image) {
        state.SkipWithError("no picture");
        return;
    }
    const auto length = static_cast<std::int64_t>(file.size());
    const shell::ShownScreen screen{std::move(*shown.image), std::move(file), length, options,
                                    "capture.dump"};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> encoded = formOf(form, screen);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    if (bytes == 0) state.SkipWithError("no bytes");
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(kFormNames[form]) + " " + velumarbench::sizeName(size) +
                   (sample ? " sample" : " synthetic"));
}

void formArguments(benchmark::internal::Benchmark* bench) {
    for (const std::int64_t form : {Emf, Svg, SavedPng, RenderedPng})
        for (const std::int32_t size : velumarbench::kStoredSizes)
            for (const int sample : {1, 0}) bench->Args({form, size, sample});
    bench->ArgNames({"form", "size", "sample"});
}

BENCHMARK(BM_ClipboardForm)->Apply(formArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
