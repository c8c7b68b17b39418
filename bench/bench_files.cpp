// Writes the answer files the whole-process measurements use beside the samples: the
// graticule alone (the opening commands and the end of the pass, nothing drawn) and the
// synthetic capture.
//
//   velumar_bench_files FOLDER    writes FOLDER/graticule.dump and FOLDER/synthetic.dump
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "bench/synthetic_capture.h"
#include "tests/support/dump_writer.h"

namespace {

namespace fs = std::filesystem;

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velumar_bench_files FOLDER\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const std::vector<std::uint8_t> graticule =
        testsupport::answerFile(testsupport::DumpWriter{}.opening().endOfPass().bytes, "CH1");
    if (!writeFile(folder / "graticule.dump", graticule) ||
        !writeFile(folder / "synthetic.dump", velumarbench::busyCaptureFile())) {
        std::cerr << "velumar_bench_files: cannot write into " << folder.string() << "\n";
        return 1;
    }
    return 0;
}
