/*
 * Encodes a screen's RGB bytes as a PNG in memory with libpng, either straight from the pixels or
 * through a palette collected in one pass over them. Both paths fill a zeroed png_image and finish
 * in writeImage, and both give an empty vector when there is no file.
 */
#include "bench/libpng_reference.h"

#include <png.h>

#include <cstddef>
#include <map>

namespace velumarbench {

namespace {

constexpr std::size_t kBytesPerPixel = 3;
constexpr std::size_t kMaxPaletteSize = 256;

// A call without a buffer first counts the bytes, then a second call fills the buffer, so a timing
// covers both. The row stride 0 tells libpng that the rows lie packed without padding.
std::vector<std::uint8_t> writeImage(png_image& image, const void* pixels, const void* colourmap) {
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels, 0, colourmap)) return {};
    std::vector<std::uint8_t> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels, 0, colourmap)) return {};
    file.resize(size);
    return file;
}

}  // namespace

std::vector<std::uint8_t> libpngDefaultTruecolour(const screen::ScreenImage& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    return writeImage(image, picture.rgb.data(), nullptr);
}

std::vector<std::uint8_t> libpngDefaultPalette(const screen::ScreenImage& picture) {
    std::map<std::uint32_t, std::uint8_t> indexOf;
    std::vector<std::uint8_t> colourmap;
    std::vector<std::uint8_t> indices;
    indices.reserve(picture.rgb.size() / kBytesPerPixel);
    for (std::size_t i = 0; i + kBytesPerPixel <= picture.rgb.size(); i += kBytesPerPixel) {
        const std::uint8_t* p = picture.rgb.data() + i;
        const std::uint32_t key = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        // A new colour takes the count before insertion as its index: the first gets 0, the 256th
        // gets 255. The 257th would wrap to 0, but the size check returns before that index
        // reaches the pixels.
        auto [entry, isNew] = indexOf.emplace(key, static_cast<std::uint8_t>(indexOf.size()));
        if (isNew) {
            if (indexOf.size() > kMaxPaletteSize) return {};
            colourmap.insert(colourmap.end(), p, p + kBytesPerPixel);
        }
        indices.push_back(entry->second);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(colourmap.size() / kBytesPerPixel);
    return writeImage(image, indices.data(), colourmap.data());
}

}  // namespace velumarbench
