// The built-in title lists: HAMEG and a model designation in the instrument's dot-matrix text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "response/byte_reader.h"

namespace screen {

// The list of a title variant; any variant but 0, 1 and 2 gives the empty list C0 00.
response::Bytes titleList(std::int32_t titleVariant);

// A 5 x 7 dot-matrix character, top row first, '#' for a dot.
using GlyphRows = std::array<std::string_view, 7>;

// Appends the dot-stream pairs that write one character cell (an empty column, then the
// character's five) the way the instrument writes its text.
void appendGlyph(std::vector<std::uint8_t>& list, const GlyphRows& rows);

}  // namespace screen
