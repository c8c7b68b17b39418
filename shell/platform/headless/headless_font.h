// A small fixed bitmap font for the printable ASCII characters, our own drawing.
#pragma once

#include <cstdint>

namespace headless {

// Whether the glyph of c has ink at column (0 to 4) and row (0 to 7); false for characters
// outside 20 to 7E, which the font does not hold.
bool glyphHasInk(char32_t c, std::int32_t column, std::int32_t row);
bool fontHasGlyph(char32_t c);

}  // namespace headless
