// What the diagnosis adds to each render: a sound file, a file whose damage is undone, and a
// large hostile list (whose list never ends, so every undo is tried and the walk reads it all).
//
// Then the files whose search for an original once had no bound, on disk as check, repair and
// render read them: each beside the same file without what makes it hostile, so that the
// ratio of the two times shows what the rest of the file costs. The large ones are sparse
// files, which cost no disk; the counter s/MiB is the time per MiB of block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "answer/diagnosis.h"
#include "answer/render_answer.h"
#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "files/load_answer.h"
#include "files/read_answer.h"
#include "tests/support/damage.h"
#include "tests/support/dump_writer.h"
#include "tests/support/hostile_lists.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ByteVector;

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

// --- Files whose bytes after the block once made the search unbounded ------------------------

// A prompt line after the answer, as a terminal leaves one after each command.
constexpr std::string_view kPromptLine = "\r\n> ";

std::string promptLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += kPromptLine;
    return lines;
}

fs::path benchFolder() {
    const fs::path folder = fs::temp_directory_path() / "velumar-diagnosis-bench";
    fs::create_directories(folder);
    return folder;
}

void writeAt(const fs::path& path, std::uint64_t at, std::string_view bytes) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(at));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string asString(const ByteVector& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A file of `length` bytes that holds `pieces` at their offsets and zeros elsewhere, most of it
// a hole in the file system.
fs::path sparseFile(const std::string& name, std::uint64_t length,
                    const std::vector<std::pair<std::uint64_t, std::string>>& pieces) {
    const fs::path path = benchFolder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    fs::resize_file(path, length);
    for (const auto& [at, bytes] : pieces) writeAt(path, at, bytes);
    return path;
}

fs::path wholeFile(const std::string& name, const std::string& bytes) {
    return sparseFile(name, bytes.size(), {{0, bytes}});
}

// An answer whose block of blockLength bytes is the opening, zeros and the end record, then
// the catalog and `after`.
fs::path sparseBlockFile(const std::string& name, std::uint64_t blockLength,
                         const std::string& after) {
    static constexpr std::string_view kOpening{"\x01\x00\x04\x00", 4};
    static constexpr std::string_view kEnd{"\x03\x01", 2};
    const std::string head = "\r\n" + testsupport::blockHeader(blockLength) + std::string(kOpening);
    const std::string tail = std::string(kEnd) + "\r\nCH1,CH2\r\n" + after;
    const std::uint64_t blockStart = head.size() - kOpening.size();
    return sparseFile(name, blockStart + blockLength - kEnd.size() + tail.size(),
                      {{0, head}, {blockStart + blockLength - kEnd.size(), tail}});
}

struct OnDisk {
    fs::path path;
    std::uint64_t blockLength = 0;
};

OnDisk onDisk(const std::string& name) {
    const std::string lines2000 = promptLines(2000);
    if (name == "list8" || name == "list8+2000ends") {
        // Four curves and a logic trace of 838,860 samples each: an 8 MiB list that ends.
        const ByteVector file = testsupport::realisticCapture(4, 838'860);
        const std::string after = name == "list8" ? "" : lines2000;
        return {wholeFile(name + ".dump", asString(file) + after), file.size()};
    }
    if (name.starts_with("hostile2-")) {
        for (const testsupport::HostileKind kind : testsupport::kHostileKinds) {
            const std::string kindName(testsupport::hostileKindName(kind));
            if (!name.starts_with("hostile2-" + kindName)) continue;
            const ByteVector file = testsupport::hostileAnswerFile(kind, 2 * kMiB);
            const std::string after = name.ends_with("+2000ends") ? lines2000 : "";
            return {wholeFile(name + ".dump", asString(file) + after), file.size()};
        }
    }
    if (name == "block100M") return {sparseBlockFile("block100M.dump", 100'000'000, ""), 100'000'000};
    if (name == "block100M+50ends")
        return {sparseBlockFile("block100M+50.dump", 100'000'000, promptLines(50)), 100'000'000};
    if (name == "block1G") return {sparseBlockFile("block1G.dump", 999'999'999, ""), 999'999'999};
    if (name == "block1G+2000ends")
        return {sparseBlockFile("block1G+2000.dump", 999'999'999, lines2000), 999'999'999};
    if (name == "file512MiB,block6") {
        static constexpr std::string_view kSix{"\r\n#16\x01\x00\x04\x00\x03\x01\r\nCH1\r\n", 18};
        return {sparseFile("six.dump", 512 * kMiB, {{0, std::string(kSix)}}), 6};
    }
    if (name == "textPrefix,500headers") {
        // An echo of 499 headers, each announcing a block that ends inside a catalog of names
        // that fails only at its last field, before a six-byte answer; every undo applies.
        static constexpr std::string_view kSix{"\x01\x00\x04\x00\x03\x01", 6};
        const std::string prefixStart = "\xC3\xBF\xC3\xBF\r\n";
        const std::string answer = "\r\n#16" + std::string(kSix) + "\r\n";
        std::string catalog;
        for (int i = 0; i < 15000; ++i) catalog += "CH1,";
        catalog += "XX";
        constexpr std::size_t kHeaders = 499;
        constexpr std::size_t kHeaderLength = 8;  // "#6" and six digits
        const std::size_t length = prefixStart.size() + kHeaders * kHeaderLength + answer.size() +
                                   catalog.size() + 2;
        std::string file = prefixStart;
        for (std::size_t i = 0; i < kHeaders; ++i) {
            const std::size_t catalogStart = length - 2 - catalog.size() + 4 * i;
            const std::string digits = std::to_string(catalogStart - 2 - file.size() - kHeaderLength);
            file += "#6" + std::string(6 - digits.size(), '0') + digits;
        }
        return {wholeFile("prefix.dump", file + answer + catalog + "\r\n"), 6};
    }
    // A file of 2 GiB less a byte with no header: the largest any reader opens.
    return {sparseFile("noheader.dump", (std::uint64_t{1} << 31) - 1, {{0, "hello"}}), 0};
}

// The time per MiB of block, the README's measure; a block of less than a MiB has none.
void reportPerBlockMiB(benchmark::State& state, const OnDisk& file) {
    if (file.blockLength < kMiB) return;
    const double blockMiB = static_cast<double>(file.blockLength) / static_cast<double>(kMiB);
    state.counters["s/MiB"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockMiB,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What velumar check and velumar repair do before they print or write: read and judge.
void BM_CheckOnDisk(benchmark::State& state, const std::string& name) {
    const OnDisk file = onDisk(name);
    for (auto _ : state) {
        const files::ReadAnswer read = files::readForDiagnosis(file.path);
        answer::Diagnosis diagnosis = answer::diagnose(read.bytes, read.length);
        benchmark::DoNotOptimize(diagnosis.verdict);
    }
    reportPerBlockMiB(state, file);
    fs::remove(file.path);
}

// What velumar render does: load (read, judge, restore), then draw.
void BM_RenderOnDisk(benchmark::State& state, const std::string& name) {
    const OnDisk file = onDisk(name);
    for (auto _ : state) {
        const files::LoadedAnswer loaded = files::loadAnswer(file.path);
        const answer::AnswerResult result =
            answer::renderAnswerFileIndexed(loaded.read.bytes, loaded.read.length, {});
        benchmark::DoNotOptimize(result.status);
    }
    reportPerBlockMiB(state, file);
    fs::remove(file.path);
}

void registerOnDisk() {
    std::vector<std::string> names{"list8", "list8+2000ends"};
    for (const testsupport::HostileKind kind : testsupport::kHostileKinds) {
        const std::string kindName(testsupport::hostileKindName(kind));
        names.push_back("hostile2-" + kindName);
        names.push_back("hostile2-" + kindName + "+2000ends");
    }
    for (const char* name : {"block100M", "block100M+50ends", "block1G", "block1G+2000ends",
                             "file512MiB,block6", "file2GiB,noheader", "textPrefix,500headers"})
        names.emplace_back(name);
    for (const std::string& name : names) {
        benchmark::RegisterBenchmark(("BM_CheckOnDisk/" + name).c_str(), BM_CheckOnDisk, name)
            ->Iterations(name.starts_with("block1G") ? 1 : 3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_RenderOnDisk/" + name).c_str(), BM_RenderOnDisk, name)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

const int kRegistered = (registerOnDisk(), 0);

}  // namespace
