// Dot-matrix text the way the instrument writes it inside a dot stream: 5 x 7 dots a character,
// one cell of six columns (24 step units) each, encoded by the same code that writes the
// built-in title. The samples, the fuzz seeds and the tests write their text with it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

// Control characters that name the instrument's marker arrows.
inline constexpr char kArrowRight = '\x10';
inline constexpr char kArrowLeft = '\x11';
inline constexpr char kArrowDown = '\x1F';

// The dot-stream pairs of a line of text; a blank is a whole empty cell. Throws
// std::invalid_argument for a character the font has no glyph for.
std::vector<std::uint8_t> dotText(std::string_view line);

}  // namespace testsupport
