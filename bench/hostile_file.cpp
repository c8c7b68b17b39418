// Writes a hostile answer file to disk, to measure the command line on it (peak memory, time):
//   velumar_hostile_file KIND MIB OUT
// KIND is one of OffCanvasDots, OnCanvasDots, LongLines, XYMarks, AlternatingRecords.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "tests/support/hostile_lists.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s KIND MIB OUT\n", argv[0]);
        return 2;
    }
    const std::string_view name = argv[1];
    for (testsupport::HostileKind kind : testsupport::kHostileKinds) {
        if (testsupport::hostileKindName(kind) != name) continue;
        const std::size_t bytes = std::strtoull(argv[2], nullptr, 10) << 20;
        const std::vector<std::uint8_t> file = testsupport::hostileAnswerFile(kind, bytes);
        std::ofstream out(argv[3], std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
        return out ? 0 : 1;
    }
    std::fprintf(stderr, "unknown kind %s\n", argv[1]);
    return 2;
}
