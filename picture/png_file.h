// PNG files of screen pictures, written directly over zlib so that every build, the Windows one
// included, writes the same bytes for the same picture.
//
// A picture holds a handful of colours (the background, the graticule grey, one colour per
// trace source), so it goes out as indexed colour at the smallest bit depth its palette fits
// in, rows unfiltered; a picture of more than 256 colours goes out as truecolour.
//
//   file   signature (8 bytes) | IHDR | PLTE (indexed only) | tEXt or iTXt ... | IDAT | IEND
//   chunk  length (4, big-endian, data only) | type (4) | data | CRC-32 of type and data (4)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/image.h"
#include "screen/index_canvas.h"

namespace picture {

// A text chunk: a keyword of 1 to 79 printable ASCII characters and its text, in UTF-8. Text
// that is plain ASCII goes out as tEXt, other UTF-8 as iTXt so that no reader sees mojibake;
// bytes that are not UTF-8 (a Linux file name may be anything) go out as tEXt, read as Latin-1.
struct PngText {
    std::string keyword;
    std::string text;
};

// The PNG file's bytes; empty when the picture has no pixels, a keyword is not 1 to 79
// printable characters, or the memory cannot be had.
std::vector<std::uint8_t> encodePng(const screen::ScreenImage& image,
                                    std::span<const PngText> texts = {});

// The same file for the picture screen::screenImageOf(image) would give, its rows straight from
// the indices.
std::vector<std::uint8_t> encodePng(const screen::IndexImage& image,
                                    std::span<const PngText> texts = {});

}  // namespace picture
