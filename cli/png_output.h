// PNG files of screen pictures. A picture holds a handful of colours (the background, the
// graticule grey, one colour per trace source), so it goes out as indexed colour at the
// smallest bit depth its palette fits in, which is lossless and smaller and quicker to
// compress than truecolour; a picture of more than 256 colours goes out as truecolour.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/image.h"

namespace cli {

enum class PngFilter {
    None,      // every row unfiltered
    Up,        // every row as its difference to the row above
    Adaptive,  // libpng picks one of the five filters per row
};

enum class PngStrategy {
    LibraryChoice,  // whatever libpng picks for the filter in use
    Default,        // zlib's Z_DEFAULT_STRATEGY
    Rle,            // Z_RLE: matches only at distance 1, runs of one colour
    Filtered,       // Z_FILTERED
};

struct PngSettings {
    int compressionLevel = 6;  // zlib's 0 (store) to 9
    PngStrategy strategy = PngStrategy::LibraryChoice;
    PngFilter filter = PngFilter::Adaptive;
    bool indexedWhenFew = false;    // a palette when the picture holds 256 colours or fewer
    bool smallestBitDepth = false;  // 1, 2 or 4 bits a pixel for palettes of 2, 4 or 16 colours
};

// What velumar writes, chosen by measuring captures at 1024 pixels. The Up filter turns the
// many rows that repeat the one above (graticule, flat traces) into zeros. Run-length matching
// (Z_RLE) alone does as well on a sparse screen but falls behind on one covered in curves and
// text, where zlib's level 3 keeps the file below the default encode at about the same speed.
inline constexpr PngSettings kLeanPng{3, PngStrategy::Default, PngFilter::Up, true, true};

// libpng's defaults over the RGB rows: the yardstick kLeanPng is measured against.
inline constexpr PngSettings kDefaultTruecolourPng{};

// The PNG file's bytes; empty when the picture has no pixels or the memory cannot be had.
std::vector<std::uint8_t> encodePng(const screen::ScreenImage& image, const PngSettings& settings);
std::vector<std::uint8_t> encodePng(const screen::ScreenImage& image);
std::vector<std::uint8_t> encodePngTruecolourDefault(const screen::ScreenImage& image);

}  // namespace cli
