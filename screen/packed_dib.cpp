// The one place that knows the packed DIB layout: a BITMAPINFOHEADER, then the rows from the
// bottom of the picture up, each pixel blue, green, red, each row padded to a multiple of 4 bytes.
//
//   offset  size  field
//        0     4  header size, 40
//        4     4  width
//        8     4  height, positive: rows run bottom-up
//       12     2  planes, 1
//       14     2  bits per pixel, 24
//       16     4  compression, 0 (BI_RGB)
//       20     4  size of the pixel data
//       24     4  horizontal resolution, 0 (unknown)
//       28     4  vertical resolution, 0
//       32     4  colours used, 0: no colour table
//       36     4  important colours, 0
//       40        pixel rows
#include "screen/packed_dib.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <new>

namespace screen {

namespace {

constexpr std::uint16_t kPlanes = 1;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kCompressionRgb = 0;  // BI_RGB: uncompressed
constexpr std::size_t kBytesPerPixel = 3;
constexpr std::size_t kRowAlignment = 4;
constexpr std::size_t kPaletteEntries = 256;

void putU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

void writeHeader(std::uint8_t* at, std::int32_t width, std::int32_t height,
                 std::uint32_t pixelDataSize) {
    putU32(at + 0, kDibHeaderSize);
    putU32(at + 4, static_cast<std::uint32_t>(width));
    putU32(at + 8, static_cast<std::uint32_t>(height));
    putU16(at + 12, kPlanes);
    putU16(at + 14, kBitsPerPixel);
    putU32(at + 16, kCompressionRgb);
    putU32(at + 20, pixelDataSize);
    putU32(at + 24, 0);
    putU32(at + 28, 0);
    putU32(at + 32, 0);
    putU32(at + 36, 0);
}

// 0 when the picture has no pixels, its buffer of `bytesPerPixel` a pixel holds fewer than its
// size claims, or the DIB would not fit its 32-bit size fields.
std::size_t dibSizeFor(std::int32_t width, std::int32_t height, std::size_t bytesPerPixel,
                       std::size_t bufferSize) {
    if (width <= 0 || height <= 0) return 0;
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    if (bufferSize / bytesPerPixel / columns < rows) return 0;
    const std::size_t rowBytes = columns * kBytesPerPixel;
    const std::size_t stride = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    if (stride > (UINT32_MAX - kDibHeaderSize) / rows) return 0;
    return kDibHeaderSize + stride * rows;
}

}  // namespace

std::size_t packedDibSize(const ScreenImage& image) {
    return dibSizeFor(image.width, image.height, kBytesPerPixel, image.rgb.size());
}

std::size_t packedDibSize(const IndexImage& image) {
    return dibSizeFor(image.width, image.height, 1, image.indices.size());
}

// Each row's pixels looked up in the palette as they are written; an index past the palette is
// black, as the picture made from the canvas shows it.
bool writePackedDib(const IndexImage& image, std::span<std::uint8_t> into) {
    const std::size_t size = packedDibSize(image);
    if (size == 0 || into.size() < size) return false;
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    const std::size_t stride = (size - kDibHeaderSize) / height;
    writeHeader(into.data(), image.width, image.height,
                static_cast<std::uint32_t>(size - kDibHeaderSize));
    std::array<std::array<std::uint8_t, kBytesPerPixel>, kPaletteEntries> bgr{};
    for (std::size_t index = 0; index < image.palette.size() && index < kPaletteEntries; ++index) {
        const Colour colour = image.palette[index];
        bgr[index] = {colour.b, colour.g, colour.r};
    }
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* from = image.indices.data() + (height - 1 - row) * width;
        std::uint8_t* to = into.data() + kDibHeaderSize + row * stride;
        for (std::size_t x = 0; x < width; ++x, to += kBytesPerPixel) {
            std::memcpy(to, bgr[from[x]].data(), kBytesPerPixel);
        }
        std::memset(to, 0, stride - width * kBytesPerPixel);
    }
    return true;
}

bool writePackedDib(const ScreenImage& image, std::span<std::uint8_t> into) {
    const std::size_t size = packedDibSize(image);
    if (size == 0 || into.size() < size) return false;
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    const std::size_t sourceRow = width * kBytesPerPixel;
    const std::size_t stride = (size - kDibHeaderSize) / height;
    writeHeader(into.data(), image.width, image.height,
                static_cast<std::uint32_t>(size - kDibHeaderSize));
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* from = image.rgb.data() + (height - 1 - row) * sourceRow;
        std::uint8_t* to = into.data() + kDibHeaderSize + row * stride;
        for (std::size_t x = 0; x < width; ++x, from += kBytesPerPixel, to += kBytesPerPixel) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
        for (std::size_t pad = sourceRow; pad < stride; ++pad)
            into[kDibHeaderSize + row * stride + pad] = 0;
    }
    return true;
}

std::vector<std::uint8_t> packedDib(const ScreenImage& image) {
    const std::size_t size = packedDibSize(image);
    if (size == 0) return {};
    std::vector<std::uint8_t> dib;
    try {
        dib.resize(size);
    } catch (const std::bad_alloc&) {
        return {};
    }
    writePackedDib(image, dib);
    return dib;
}

}  // namespace screen
