/*
 * Appends display-list commands to a growing byte vector and frames the finished list as a file.
 * The larger commands are composed from pair and word, and each method returns the writer, so a
 * chain of calls reads in the order of the bytes. Nothing here checks that order: the caller
 * writes a header before its samples and closes the stream afterwards. The free functions take the
 * finished bytes and add the block header, separators and catalog around them.
 */
#include "tests/support/dump_writer.h"

namespace testsupport {

DumpWriter& DumpWriter::pair(std::uint8_t first, std::uint8_t second) {
    bytes.push_back(first);
    bytes.push_back(second);
    return *this;
}

// A braced list of pairs at the call selects this overload rather than the vector one, so literals
// need no temporary vector.
DumpWriter& DumpWriter::pairs(std::initializer_list<Pair> list) {
    for (const auto& [first, second] : list) pair(first, second);
    return *this;
}

DumpWriter& DumpWriter::pairs(const std::vector<Pair>& list) {
    for (const auto& [first, second] : list) pair(first, second);
    return *this;
}

DumpWriter& DumpWriter::word(std::uint16_t value) {
    // The narrowing cast keeps the low byte, so 0x0446 goes out as 04 46.
    return pair(static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

DumpWriter& DumpWriter::raw(std::initializer_list<std::uint8_t> list) {
    bytes.insert(bytes.end(), list.begin(), list.end());
    return *this;
}

DumpWriter& DumpWriter::opening() { return pair(0x01, 0x00).pair(0x04, 0x00); }

DumpWriter& DumpWriter::origin(std::uint16_t x, std::uint16_t y) {
    return pair(0x05, 0x20).word(x).word(y).pair(0x00, 0x00);
}

DumpWriter& DumpWriter::dotRecord(std::uint8_t code, std::uint16_t anchorX, std::uint16_t anchorY) {
    return pair(0x05, code).word(anchorX).word(anchorY);
}

// The style is written before the multiplier, the reverse of the parameter order.
// lineTrace(0x8800, 0x0800, 2) gives the twelve bytes 05 A7 88 00 08 00 00 02 00 00 04 80.
DumpWriter& DumpWriter::traceHeader(std::uint8_t code, std::uint16_t anchorX, std::uint16_t anchorY,
                                    std::uint8_t multiplier, std::uint8_t style,
                                    std::uint16_t followUp) {
    return pair(0x05, code)
        .word(anchorX)
        .word(anchorY)
        .pair(style, multiplier)
        .pair(0x00, 0x00)
        .word(followUp);
}

DumpWriter& DumpWriter::lineTrace(std::uint16_t anchorX, std::uint16_t anchorY,
                                  std::uint8_t multiplier) {
    return traceHeader(0xA7, anchorX, anchorY, multiplier, 0x00, 0x0480);
}

DumpWriter& DumpWriter::logicTrace(std::uint16_t anchorX, std::uint16_t anchorY,
                                   std::uint8_t multiplier) {
    // The code is the same as in lineTrace; only the follow-up word tells the two kinds of trace
    // apart.
    return traceHeader(0xA7, anchorX, anchorY, multiplier, 0x00, 0x0446);
}

DumpWriter& DumpWriter::xyTrace(std::uint16_t anchorX, std::uint16_t anchorY) {
    // This header is two bytes shorter than the one from traceHeader, as it has no style and
    // multiplier pair.
    return pair(0x05, 0x27).word(anchorX).word(anchorY).pair(0x00, 0x00).pair(0x04, 0x80);
}

// Writes neither header nor end pair, so it belongs between a trace header and endStream. An empty
// vector adds nothing.
DumpWriter& DumpWriter::samples(std::uint8_t code, const std::vector<std::uint8_t>& values) {
    for (auto value : values) pair(code, value);
    return *this;
}

DumpWriter& DumpWriter::xyPoints(const std::vector<Pair>& points) {
    // Each point takes four bytes: (20, 40) becomes 10 20 98 40.
    for (const auto& [x, y] : points) pair(0x10, x).pair(0x98, y);
    return *this;
}

DumpWriter& DumpWriter::endStream() { return pair(0xC0, 0x00); }
DumpWriter& DumpWriter::endOfPass() { return pair(0x03, 0x01); }

// The digit after "#" says how many length digits follow: 1234 gives "#41234" and 0 gives "#10".
std::string blockHeader(std::size_t length) {
    const std::string digits = std::to_string(length);
    return "#" + std::to_string(digits.size()) + digits;
}

std::vector<std::uint8_t> answerFile(const std::vector<std::uint8_t>& list,
                                     std::string_view catalog, const AnswerParts& parts) {
    std::vector<std::uint8_t> file;
    auto append = [&file](std::string_view text) {
        file.insert(file.end(), text.begin(), text.end());
    };
    append(parts.lead);
    // The length covers the list alone. Lead, separator, catalog and closing stay outside it, so
    // changing those parts does not alter the header.
    append(blockHeader(list.size()));
    file.insert(file.end(), list.begin(), list.end());
    append(parts.separator);
    append(catalog);
    append(parts.closing);
    return file;
}

std::vector<std::uint8_t> listWithCatalog(const std::vector<std::uint8_t>& list,
                                          std::string_view catalog) {
    // Works on a copy, so the caller can still use list.size() as the block length. The result
    // equals the tail of answerFile with default parts, from just after the block header.
    std::vector<std::uint8_t> bytes = list;
    bytes.insert(bytes.end(), {'\r', '\n'});
    bytes.insert(bytes.end(), catalog.begin(), catalog.end());
    bytes.insert(bytes.end(), {'\r', '\n'});
    return bytes;
}

DumpWriter& DumpWriter::dotModeTrace(std::uint16_t anchorX, std::uint16_t anchorY,
                                     std::uint8_t multiplier) {
    // Differs from lineTrace in two bytes, the code 47 and the style 30.
    return traceHeader(0x47, anchorX, anchorY, multiplier, 0x30, 0x0480);
}

DumpWriter& DumpWriter::curve(std::uint16_t anchorX, std::uint16_t anchorY, std::uint8_t multiplier,
                              const std::vector<std::uint8_t>& values) {
    // With no values the end pair follows the header directly.
    return lineTrace(anchorX, anchorY, multiplier).samples(0xA0, values).endStream();
}

}  // namespace testsupport
