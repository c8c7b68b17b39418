// The device-independent bitmap: the one place that knows its 40-byte header and its rows, for
// the BMP files, the clipboard's CF_DIB and the Win32 image area and text cells.
//
//   BITMAPINFOHEADER (40 bytes) | colour table (BMP files of indices) | rows, each padded to 4
//   bytes
//
// A screen picture's packed DIB has no colour table: its rows run from the bottom of the picture
// up, each pixel blue, green, red.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "screen/image.h"

namespace picture {

inline constexpr std::uint32_t kDibHeaderSize = 40;

struct DibHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows run bottom-up; negative: top-down
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t pixelSize = 0;    // bytes of the rows; 0 is allowed for uncompressed rows
    std::uint32_t coloursUsed = 0;  // entries of the colour table after the header; 0: none
};

// The 40 bytes of the header: one plane, uncompressed (BI_RGB), resolution unknown.
void writeDibHeader(std::span<std::uint8_t, kDibHeaderSize> into, const DibHeader& header);

// The bytes of one row of `width` pixels, padded to 4; 0 when they would not fit in a size_t.
std::size_t dibStride(std::size_t width, std::uint16_t bitsPerPixel);

// The header of the picture's packed DIB, 24 bits a pixel, bottom-up; nothing when the picture
// has no pixels, holds fewer bytes than its size claims, or its DIB would not fit the header's
// 32-bit sizes.
std::optional<DibHeader> pictureDibHeader(const screen::ScreenImage& image);

// The picture's rows as its DIB holds them, pictureDibHeader(image)->pixelSize bytes written
// into `into`; false, with nothing written, when `into` is shorter or there is no header.
bool writeDibRows(const screen::ScreenImage& image, std::span<std::uint8_t> into);

// The packed DIB's size in bytes; 0 for a picture pictureDibHeader gives nothing for.
std::size_t packedDibSize(const screen::ScreenImage& image);

// Writes the packed DIB, header and rows, into `into`, which must hold packedDibSize(image)
// bytes; false, with nothing written, when it does not or the size is 0. For files and
// clipboard memory that carry the DIB without a copy.
bool writePackedDib(const screen::ScreenImage& image, std::span<std::uint8_t> into);

// Empty when there is no header, or the memory cannot be had.
std::vector<std::uint8_t> packedDib(const screen::ScreenImage& image);

}  // namespace picture
