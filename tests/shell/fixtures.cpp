#include "tests/shell/fixtures.h"

#include "tests/support/dump_writer.h"

namespace shelltest {

std::vector<std::uint8_t> minimalAnswer() {
    testsupport::DumpWriter w;
    w.opening().origin(0x8800, 0x0800).endOfPass();
    return testsupport::answerFile(w.bytes, "CH1,CH2");
}

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace shelltest
