// The whole of `velumar render INPUT -o OUTPUT` for one file, in process: the command line
// parsed, the file read, the picture rendered, encoded as PNG and written. Spawning the
// program adds the process start; the README's performance section times that with hyperfine.
#include <benchmark/benchmark.h>

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/synthetic_capture.h"
#include "cli/command.h"
#include "cli/render_command.h"

namespace {

namespace fs = std::filesystem;

int runVelumar(std::vector<std::string> arguments) {
    CLI::App program{"velumar", "velumar"};
    cli::setUpProgram(program, "bench");
    const std::vector<cli::Command> commands{cli::addRenderCommand(program)};
    arguments.insert(arguments.begin(), "velumar");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return cli::runProgram(program, commands, static_cast<int>(argv.size()), argv.data());
}

fs::path syntheticInput(const fs::path& folder) {
    const fs::path input = folder / "synthetic.dump";
    const std::vector<std::uint8_t> file = velumarbench::busyCaptureFile();
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    return input;
}

void BM_VelumarRenderOneFile(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "velumar-bench";
    fs::create_directories(folder);
    fs::path input;
    if (state.range(0) == 1) {
        const auto sample = velumarbench::busiestSample();
        if (!sample) {
            state.SkipWithError("no samples/*.dump yet");
            return;
        }
        input = *sample;
    } else {
        input = syntheticInput(folder);
    }
    const fs::path output = folder / "screen.png";
    for (auto _ : state) {
        if (runVelumar({"render", input.string(), "-o", output.string()}) != cli::kExitSuccess) {
            state.SkipWithError("velumar render failed");
            break;
        }
    }
    state.SetLabel(state.range(0) == 1 ? input.filename().string() : "synthetic");
    fs::remove_all(folder);
}
BENCHMARK(BM_VelumarRenderOneFile)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("sample")
    ->Unit(benchmark::kMillisecond);

}  // namespace
