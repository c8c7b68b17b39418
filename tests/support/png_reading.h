// Reading PNG files back with libpng, for tests that check what was written.
#pragma once

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "screen/image.h"

namespace testsupport {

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

struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool checksumMatches = false;
};

inline std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The chunks after the signature, in file order; stops at a chunk that runs past the end.
inline std::vector<PngChunk> pngChunks(const std::vector<std::uint8_t>& file) {
    constexpr std::size_t kSignatureSize = 8;
    constexpr std::size_t kFraming = 12;
    std::vector<PngChunk> chunks;
    std::size_t at = kSignatureSize;
    while (at + kFraming <= file.size()) {
        const std::size_t length = bigEndian32(file.data() + at);
        if (length > file.size() - at - kFraming) break;
        PngChunk chunk;
        chunk.type.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        chunk.data.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        const auto crc = crc32(0L, file.data() + at + 4, static_cast<uInt>(length + 4));
        chunk.checksumMatches = crc == bigEndian32(file.data() + at + 8 + length);
        chunks.push_back(std::move(chunk));
        at += kFraming + length;
    }
    return chunks;
}

}  // namespace testsupport
