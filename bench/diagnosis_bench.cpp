// What the diagnosis adds to each render: a sound file, a file whose damage is undone, and a
// large hostile list (whose list never ends, so every undo is tried and the walk reads it all).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "answer/diagnosis.h"
#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "tests/support/damage.h"
#include "tests/support/hostile_lists.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;

void diagnoseFile(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    for (auto _ : state) {
        answer::Diagnosis diagnosis = answer::diagnose(file);
        benchmark::DoNotOptimize(diagnosis.verdict);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_DiagnoseBusiestSample(benchmark::State& state) {
    const auto sample = velumarbench::busiestSample();
    if (!sample) {
        state.SkipWithError("no samples/*.dump yet");
        return;
    }
    diagnoseFile(state, velumarbench::readFile(*sample));
}
BENCHMARK(BM_DiagnoseBusiestSample)->Unit(benchmark::kMicrosecond);

void BM_DiagnoseSyntheticCapture(benchmark::State& state) {
    diagnoseFile(state, velumarbench::busyCaptureFile());
}
BENCHMARK(BM_DiagnoseSyntheticCapture)->Unit(benchmark::kMicrosecond);

// A text-mode save of the synthetic capture: found, undone and checked again.
void BM_DiagnoseSavedInTextMode(benchmark::State& state) {
    diagnoseFile(state, testsupport::addCarriageReturns(velumarbench::busyCaptureFile()));
}
BENCHMARK(BM_DiagnoseSavedInTextMode)->Unit(benchmark::kMicrosecond);

void BM_DiagnoseHostileList(benchmark::State& state) {
    diagnoseFile(state, testsupport::hostileAnswerFile(testsupport::HostileKind::LongLines,
                                                       static_cast<std::size_t>(64 * kMiB)));
}
BENCHMARK(BM_DiagnoseHostileList)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
