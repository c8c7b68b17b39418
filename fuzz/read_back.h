// The render fuzz target's readers of what the encoders wrote: the files read back as a viewer
// reads them, and the SVG document parsed. Built without the fuzzer's coverage, so that their
// loops over every pixel neither slow the target down nor steer it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/image.h"
#include "screen/index_canvas.h"

namespace velumarfuzz {

bool samePicture(const screen::ScreenImage& a, const screen::ScreenImage& b);

// Every index names an entry of a palette of 1 to 256 colours.
bool indicesInPalette(const screen::IndexImage& image);

// libpng reads the picture from the file, whose chunks are whole, their checksums right and
// IEND the last.
bool pngShows(const std::vector<std::uint8_t>& file, const screen::ScreenImage& picture);

bool bmpShows(const std::vector<std::uint8_t>& file, const screen::ScreenImage& picture);

// libxml2 parses the document, encoding and all, and its root is an svg element.
bool wellFormedSvg(std::string_view document);

// The PDF file's cross-reference table lies where startxref says, and each of its entries gives
// the byte offset at which that object begins.
bool pdfCrossReferenced(std::string_view file);

}  // namespace velumarfuzz
