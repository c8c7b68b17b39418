// Dot-matrix text for fixtures: the core's font (screen/dot_font.h), with a character the font
// lacks reported as an error, so that a sample or a test cannot lose a glyph unseen.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/dot_font.h"

namespace testsupport {

using screen::kArrowDown;
using screen::kArrowLeft;
using screen::kArrowRight;

// The dot-stream pairs of a line of text; a blank is a whole empty cell. Throws
// std::invalid_argument for a character the font has no glyph for.
std::vector<std::uint8_t> dotText(std::string_view line);

}  // namespace testsupport
