// The instrument's dot-matrix font: 5 x 7 dots a character, written inside a dot stream one
// cell of six columns (24 step units) at a time. The built-in title, the samples, the fuzz seeds
// and the tests write their text in it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace screen {

// A character's dots, top row first, '#' for a dot.
using GlyphRows = std::array<std::string_view, 7>;

// Control characters that name the instrument's marker arrows.
inline constexpr char kArrowRight = '\x10';
inline constexpr char kArrowLeft = '\x11';
inline constexpr char kArrowDown = '\x1F';

// The font's glyph of a character: printable ASCII, the German letters, degree, micro, ohm,
// plus-minus and the dash, and the marker arrows; none for a blank, which is an empty cell,
// or for a character the font lacks.
const GlyphRows* glyphOf(char32_t character);

// Whether the font writes the character: a glyph, or the blank's empty cell.
bool inFont(char32_t character);

// The same for a character of the lists' own text, which is ASCII: none for a byte above 7F.
const GlyphRows* dotGlyph(char character);

// Appends the dot-stream pairs that write one character cell (an empty column, then the
// character's five) the way the instrument writes its text.
void appendGlyph(std::vector<std::uint8_t>& list, const GlyphRows& rows);

// The dot-stream pairs of a line of text; a blank is a whole empty cell. Nothing when a
// character has no glyph.
std::optional<std::vector<std::uint8_t>> dotText(std::string_view line);

}  // namespace screen
