/*
 * Turns a line of text into dot-stream pairs through the core's font, throwing for a character
 * without a glyph, and lets a DumpWriter append those pairs to its bytes.
 */
#include "tests/support/dot_text.h"

#include <stdexcept>
#include <string>

#include "tests/support/dump_writer.h"

namespace testsupport {

std::vector<std::uint8_t> dotText(std::string_view line) {
    // Testing one character at a time lets the message give the code of the first one that has no
    // glyph.
    for (const char& c : line)
        if (!screen::dotText(std::string_view(&c, 1)))
            throw std::invalid_argument("no glyph for character " +
                                        std::to_string(static_cast<unsigned char>(c)));
    return *screen::dotText(line);
}

DumpWriter& DumpWriter::text(std::string_view line) {
    // The conversion comes before the insert, so a throw leaves the writer's bytes unchanged.
    const std::vector<std::uint8_t> pairs = dotText(line);
    bytes.insert(bytes.end(), pairs.begin(), pairs.end());
    return *this;
}

}  // namespace testsupport
