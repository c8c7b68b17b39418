// The packed device-independent bitmap of a screen picture: the clipboard's CF_DIB and the
// body of a BMP file.
//
//   BITMAPINFOHEADER (40 bytes) | rows bottom-up, each pixel B G R, each row padded to 4 bytes
#pragma once

#include <cstdint>
#include <vector>

#include "screen/image.h"

namespace screen {

inline constexpr std::uint32_t kDibHeaderSize = 40;

std::vector<std::uint8_t> packedDib(const ScreenImage& image);

}  // namespace screen
