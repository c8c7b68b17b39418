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

#include <cstddef>
#include <new>

namespace screen {

namespace {

constexpr std::uint16_t kPlanes = 1;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kCompressionRgb = 0;  // BI_RGB: uncompressed
constexpr std::size_t kBytesPerPixel = 3;
constexpr std::size_t kRowAlignment = 4;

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

}  // namespace

std::size_t packedDibSize(const ScreenImage& image) {
    if (image.width <= 0 || image.height <= 0) return 0;
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    const std::size_t sourceRow = width * kBytesPerPixel;
    if (image.rgb.size() / sourceRow < height) return 0;
    const std::size_t stride = (sourceRow + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    if (stride > (UINT32_MAX - kDibHeaderSize) / height) return 0;
    return kDibHeaderSize + stride * height;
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
