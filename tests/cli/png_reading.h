// Reading PNG files back with libpng, for tests that check what was written.
#pragma once

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "screen/image.h"

namespace clitest {

// The picture in the file as top-down RGB rows; width 0 when libpng cannot read it.
inline screen::ScreenImage decodePng(const std::vector<std::uint8_t>& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return screen::ScreenImage{static_cast<std::int32_t>(image.width),
                               static_cast<std::int32_t>(image.height), std::move(rgb)};
}

// The header's two bytes after width and height: 8 signature bytes, the chunk's length and
// type, then width and height of 4 bytes each.
inline constexpr std::size_t kBitDepthOffset = 24;
inline constexpr std::size_t kColourTypeOffset = 25;
inline constexpr std::uint8_t kColourTypeRgb = 2;
inline constexpr std::uint8_t kColourTypePalette = 3;

inline bool isPng(const std::vector<std::uint8_t>& file) {
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return file.size() > kColourTypeOffset &&
           std::equal(std::begin(kSignature), std::end(kSignature), file.begin());
}

}  // namespace clitest
