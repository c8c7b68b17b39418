// BMP files read back the way a viewer reads them: the headers' fields, a colour table for 8
// bits a pixel, rows bottom-up and padded to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/image.h"

namespace testsupport {

inline std::uint32_t littleEndian32(const std::vector<std::uint8_t>& file, std::size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | std::uint32_t{file[at + 3]} << 24;
}

// The picture of an uncompressed BMP of 24 bits a pixel, or of 8 with a colour table; an empty
// one for any other file, or one shorter than its headers say.
inline screen::ScreenImage decodeBmp(const std::vector<std::uint8_t>& file) {
    constexpr std::size_t kFileHeader = 14;
    constexpr std::size_t kDibHeader = 40;
    if (file.size() < kFileHeader + kDibHeader || file[0] != 'B' || file[1] != 'M') return {};
    const std::uint32_t pixelsAt = littleEndian32(file, 10);
    const auto width = static_cast<std::int32_t>(littleEndian32(file, 18));
    const auto height = static_cast<std::int32_t>(littleEndian32(file, 22));
    const std::uint32_t bits = file[28] | file[29] << 8;
    const std::uint32_t compression = littleEndian32(file, 30);
    const std::uint32_t coloursUsed = littleEndian32(file, 46);
    if (littleEndian32(file, 2) != file.size() || littleEndian32(file, 14) != kDibHeader ||
        width <= 0 || height <= 0 || compression != 0 || (bits != 8 && bits != 24)) {
        return {};
    }
    const std::size_t tableEntries = bits == 8 ? (coloursUsed == 0 ? 256 : coloursUsed) : 0;
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    if (pixelsAt < kFileHeader + kDibHeader + 4 * tableEntries ||
        file.size() < pixelsAt + stride * static_cast<std::size_t>(height)) {
        return {};
    }
    screen::ScreenImage image{width, height, {}};
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row =
            file.data() + pixelsAt + static_cast<std::size_t>(height - 1 - y) * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* bgr = row + 3 * x;
            if (bits == 8) {
                if (row[x] >= tableEntries) return {};
                bgr = file.data() + kFileHeader + kDibHeader + 4 * row[x];
            }
            image.rgb.insert(image.rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    return image;
}

}  // namespace testsupport
