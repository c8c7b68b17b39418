// Test helper: writes a short answer file as the instrument would send it: the opening, the
// origin and the end of the pass, with "CH1,CH2" as the catalog.
//   velumar_write_answer PATH
#include <cstdio>
#include <fstream>

#include "tests/support/dump_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velumar_write_answer PATH\n");
        return 2;
    }
    testsupport::DumpWriter w;
    w.opening().origin(0x8800, 0x0800).endOfPass();
    const std::vector<std::uint8_t> bytes = testsupport::answerFile(w.bytes, "CH1,CH2");
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
