// The packed device-independent bitmap of a screen picture: the clipboard's CF_DIB and the
// body of a BMP file.
//
//   BITMAPINFOHEADER (40 bytes) | rows bottom-up, each pixel B G R, each row padded to 4 bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "screen/image.h"

namespace screen {

inline constexpr std::uint32_t kDibHeaderSize = 40;

// Empty when the image has no pixels, holds fewer bytes than its size claims, or the memory
// cannot be had.
std::vector<std::uint8_t> packedDib(const ScreenImage& image);

// The packed DIB's size in bytes; 0 for an image packedDib gives nothing for.
std::size_t packedDibSize(const ScreenImage& image);

// Writes the packed DIB into `into`, which must hold packedDibSize(image) bytes; false, with
// nothing written, when it does not or the size is 0. For files that carry the DIB after a
// header of their own, without a copy.
bool writePackedDib(const ScreenImage& image, std::span<std::uint8_t> into);

}  // namespace screen
