// Answer files for the command line's tests, built pair by pair.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/dump_writer.h"

namespace clitest {

inline constexpr const char* kCatalog = "CH1,CH2";

// The shortest list that renders: the opening commands and the end of the pass.
inline std::vector<std::uint8_t> minimalAnswer() {
    return testsupport::answerFile(testsupport::DumpWriter{}.opening().endOfPass().bytes, kCatalog);
}

// A list that opens with 02 00 instead of 01 00: only the graticule is drawn.
inline std::vector<std::uint8_t> wrongOpeningAnswer() {
    return testsupport::answerFile(
        testsupport::DumpWriter{}.pair(0x02, 0x00).pair(0x04, 0x00).endOfPass().bytes, kCatalog);
}

// A list with one trace, so that the picture holds more than the graticule.
inline std::vector<std::uint8_t> traceAnswer() {
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < 400; ++i)
        samples.push_back(static_cast<std::uint8_t>(0x60 + (i / 20) % 2 * 0x40));
    testsupport::DumpWriter list;
    list.opening()
        .origin(0x8800, 0x0800)
        .lineTrace(0x8800, 0x0800, 1)
        .samples(0xA0, samples)
        .endStream()
        .endOfPass();
    return testsupport::answerFile(list.bytes, kCatalog);
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace clitest
