// Creation of the two picture kinds and reading back single pixels.
#include "screen/image.h"

#include <cstddef>
#include <new>
#include <stdexcept>

#include "screen/screen_size.h"

namespace screen {

namespace {

constexpr std::size_t kScreenBytesPerPixel = 3;   // R G B
constexpr std::size_t kPreviewBytesPerPixel = 4;  // R G B A
constexpr std::uint8_t kOpaque = 255;

// The byte offset of (x, y), or nothing when the pixel is off the image or the buffer is
// shorter than the image claims.
std::optional<std::size_t> offsetOf(std::int32_t width, std::int32_t height,
                                    std::size_t bytesPerPixel, std::size_t bufferSize,
                                    std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                               bytesPerPixel;
    if (offset + bytesPerPixel > bufferSize) return std::nullopt;
    return offset;
}

}  // namespace

// Off the image reads as black: callers only ask for pixels they know exist.
Colour ScreenImage::pixel(std::int32_t x, std::int32_t y) const {
    const auto offset = offsetOf(width, height, kScreenBytesPerPixel, rgb.size(), x, y);
    if (!offset) return kBlack;
    return {rgb[*offset], rgb[*offset + 1], rgb[*offset + 2]};
}

Colour PreviewImage::pixel(std::int32_t x, std::int32_t y) const {
    const auto offset = offsetOf(width, height, kPreviewBytesPerPixel, rgba.size(), x, y);
    if (!offset) return kBlack;
    return {rgba[*offset], rgba[*offset + 1], rgba[*offset + 2]};
}

// Off the image reads as fully transparent.
std::uint8_t PreviewImage::alpha(std::int32_t x, std::int32_t y) const {
    const auto offset = offsetOf(width, height, kPreviewBytesPerPixel, rgba.size(), x, y);
    if (!offset) return 0;
    return rgba[*offset + 3];
}

std::optional<ScreenImage> createScreenImage(const RenderOptions& options) {
    const std::int32_t side = geometryOf(options.size).canvasExtent;
    const std::uint8_t background = options.blackWhite ? 0xFF : 0x00;
    try {
        ScreenImage image;
        image.width = side;
        image.height = side;
        image.rgb.assign(
            static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * kScreenBytesPerPixel,
            background);
        return image;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::optional<PreviewImage> createPreviewImage(std::int32_t side) {
    if (side <= 0) return std::nullopt;
    try {
        PreviewImage image;
        image.width = side;
        image.height = side;
        const std::size_t pixelCount =
            static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
        image.rgba.assign(pixelCount * kPreviewBytesPerPixel, 0x00);
        for (std::size_t i = 0; i < pixelCount; ++i)
            image.rgba[i * kPreviewBytesPerPixel + 3] = kOpaque;
        return image;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

}  // namespace screen
