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

// The same pixels as screen::screenImageOf(image) at 8 bits a pixel: a colour table of 256
// entries after the DIB header, then the indices' rows as they are, bottom-up. Empty as above.
std::vector<std::uint8_t> encodeBmp(const screen::IndexImage& image);

}  // namespace picture
