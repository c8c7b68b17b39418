// The yardsticks the PNG writer is measured against: libpng's simplified writer with its
// defaults (compression level 6, adaptive filters), over the RGB rows and over the same
// palette the writer uses.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/image.h"

namespace velumarbench {

std::vector<std::uint8_t> libpngDefaultTruecolour(const screen::ScreenImage& image);

// Empty when the picture holds more than 256 colours.
std::vector<std::uint8_t> libpngDefaultPalette(const screen::ScreenImage& image);

}  // namespace velumarbench
