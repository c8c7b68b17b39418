// A BMP file of a screen picture: the 14-byte file header, then the packed DIB.
//
//   offset  size  field
//        0     2  "BM"
//        2     4  file size
//        6     4  reserved, 0
//       10     4  offset of the pixel rows, 54
//       14        packed DIB: 40-byte header, rows bottom-up, B G R, rows padded to 4 bytes
#pragma once

#include <cstdint>
#include <vector>

#include "screen/image.h"
#include "screen/index_canvas.h"

namespace picture {

inline constexpr std::uint32_t kBmpFileHeaderSize = 14;

// Empty when the picture has no pixels or the memory cannot be had.
std::vector<std::uint8_t> encodeBmp(const screen::ScreenImage& image);

// The same file for the picture screen::screenImageOf(image) would give, its rows straight from
// the indices.
std::vector<std::uint8_t> encodeBmp(const screen::IndexImage& image);

}  // namespace picture
