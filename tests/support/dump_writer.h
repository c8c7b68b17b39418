// Builds display lists and answer files in code, pair by pair, the way the instrument writes
// them, so fixtures read as what they mean rather than as hex.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

using Pair = std::pair<std::uint8_t, std::uint8_t>;

struct DumpWriter {
    std::vector<std::uint8_t> bytes;

    DumpWriter& pair(std::uint8_t first, std::uint8_t second);
    DumpWriter& pairs(std::initializer_list<Pair> list);
    DumpWriter& pairs(const std::vector<Pair>& list);
    DumpWriter& word(std::uint16_t value);  // high byte first
    DumpWriter& raw(std::initializer_list<std::uint8_t> list);
    // Dot-matrix text inside a dot stream (tests/support/dot_text.h).
    DumpWriter& text(std::string_view line);

    // 01 00 04 00: the two commands every display list opens with.
    DumpWriter& opening();
    // 05 20 X Y 00 00: the origin of the instrument's coordinates.
    DumpWriter& origin(std::uint16_t x, std::uint16_t y);
    // 05 code X Y: a record that opens a dot stream (05 22, 05 23, 05 43, 05 61, 05 A3, ...).
    DumpWriter& dotRecord(std::uint8_t code, std::uint16_t anchorX, std::uint16_t anchorY);
    // 05 code X Y style multiplier 00 00 follow-up: a trace header (05 A7, 05 A5, 05 47, or 05 27
    // with style 30). The follow-up 04 80 is an analog curve, 04 46 a logic trace.
    DumpWriter& traceHeader(std::uint8_t code, std::uint16_t anchorX, std::uint16_t anchorY,
                            std::uint8_t multiplier, std::uint8_t style = 0x00,
                            std::uint16_t followUp = 0x0480);
    DumpWriter& lineTrace(std::uint16_t anchorX, std::uint16_t anchorY, std::uint8_t multiplier);
    DumpWriter& logicTrace(std::uint16_t anchorX, std::uint16_t anchorY, std::uint8_t multiplier);
    // 05 27 X Y 00 00 04 80: an XY trace.
    DumpWriter& xyTrace(std::uint16_t anchorX, std::uint16_t anchorY);
    // One (code, y) pair per value.
    DumpWriter& samples(std::uint8_t code, const std::vector<std::uint8_t>& values);
    // One 10 x, 98 y pair couple per point of an XY trace.
    DumpWriter& xyPoints(const std::vector<Pair>& points);
    DumpWriter& endStream();  // C0 00
    DumpWriter& endOfPass();  // 03 01

    // 05 47 X Y 30 multiplier 00 00 04 80: an analog curve whose samples are plotted as
    // single pixels; a 98 pair starts the next sweep at the left.
    DumpWriter& dotModeTrace(std::uint16_t anchorX, std::uint16_t anchorY, std::uint8_t multiplier);
    // A whole analog curve: its header, one A0 pair per sample, and the end pair.
    DumpWriter& curve(std::uint16_t anchorX, std::uint16_t anchorY, std::uint8_t multiplier,
                      const std::vector<std::uint8_t>& values);
};

// The bytes a terminal program saves for the dump command: two lead bytes, "#", the digit
// count, the length digits, the list, two separator bytes, the catalog text, two closing bytes.
struct AnswerParts {
    std::string lead = "\r\n";
    std::string separator = "\r\n";
    std::string closing = "\r\n";
};

std::vector<std::uint8_t> answerFile(const std::vector<std::uint8_t>& list,
                                     std::string_view catalog, const AnswerParts& parts = {});

// "#" n digits for a block of the given length, with the fewest digits.
std::string blockHeader(std::size_t length);

// What the interpreter is handed from the block's first byte on: the list, two separator
// bytes, the catalog text and two closing bytes. The list's length is the block length.
std::vector<std::uint8_t> listWithCatalog(const std::vector<std::uint8_t>& list,
                                          std::string_view catalog);

}  // namespace testsupport
