// The header's fields:
//
//   offset  size  field
//        0     4  header size, 40
//        4     4  width
//        8     4  height, positive: rows run bottom-up
//       12     2  planes, 1
//       14     2  bits per pixel: 24 for a picture, 8 for indices, 32 for the Win32 text cells
//       16     4  compression, 0 (BI_RGB)
//       20     4  size of the pixel data
//       24     4  horizontal resolution, 0 (unknown)
//       28     4  vertical resolution, 0
//       32     4  colours used: 0, no colour table, or the entries of the table
//       36     4  important colours, 0
//       40        colour table, then the pixel rows
#include "picture/dib.h"

#include <cstdint>
#include <new>

namespace picture {

namespace {

constexpr std::uint16_t kPlanes = 1;
constexpr std::uint32_t kCompressionRgb = 0;  // BI_RGB: uncompressed
constexpr std::uint16_t kPictureBitsPerPixel = 24;
constexpr std::size_t kPictureBytesPerPixel = 3;
constexpr std::size_t kRowAlignment = 4;
constexpr std::size_t kBitsPerByte = 8;

// Shifts put the low byte first whatever the host's byte order, and writing byte by byte asks no
// alignment of `at`.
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

}  // namespace

void writeDibHeader(std::span<std::uint8_t, kDibHeaderSize> into, const DibHeader& header) {
    std::uint8_t* at = into.data();
    putU32(at + 0, kDibHeaderSize);
    putU32(at + 4, static_cast<std::uint32_t>(header.width));
    // A negative height keeps its two's complement bits through the cast: -2 is stored as FE FF FF
    // FF, which marks the rows as top-down.
    putU32(at + 8, static_cast<std::uint32_t>(header.height));
    putU16(at + 12, kPlanes);
    putU16(at + 14, header.bitsPerPixel);
    putU32(at + 16, kCompressionRgb);
    putU32(at + 20, header.pixelSize);
    putU32(at + 24, 0);
    putU32(at + 28, 0);
    putU32(at + 32, header.coloursUsed);
    putU32(at + 36, 0);
}

std::size_t dibStride(std::size_t width, std::uint16_t bitsPerPixel) {
    // The zero test has to come first, as bitsPerPixel is the divisor. The bound leaves room for
    // both roundings below, so neither the product nor the sums can wrap.
    if (bitsPerPixel == 0 || width > (SIZE_MAX - kBitsPerByte * kRowAlignment) / bitsPerPixel)
        return 0;
    // Bits round up to whole bytes, then bytes to a multiple of 4: 5 pixels at 24 bits are 15
    // bytes and a stride of 16, at 8 bits 5 bytes and a stride of 8.
    const std::size_t rowBytes = (width * bitsPerPixel + kBitsPerByte - 1) / kBitsPerByte;
    return (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// Holds the checks on the picture for the rest of the file: the sizing and writing functions below
// all start from this header and give up when there is none.
std::optional<DibHeader> pictureDibHeader(const screen::ScreenImage& image) {
    if (image.width <= 0 || image.height <= 0) return std::nullopt;
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    // The quotient is the number of whole rows the buffer holds, found without multiplying by
    // height. A 2 by 2 picture needs 12 bytes; with 11, 11 / 6 gives 1 row and it is refused.
    if (image.rgb.size() / (width * kPictureBytesPerPixel) < height) return std::nullopt;
    const std::size_t stride = dibStride(width, kPictureBitsPerPixel);
    // Taking the header's 40 bytes off the limit keeps header plus rows within 32 bits, so the
    // cast below loses nothing and packedDibSize's sum cannot wrap.
    if (stride == 0 || stride > (UINT32_MAX - kDibHeaderSize) / height) return std::nullopt;
    return DibHeader{image.width, image.height, kPictureBitsPerPixel,
                     static_cast<std::uint32_t>(stride * height), 0};
}

bool writeDibRows(const screen::ScreenImage& image, std::span<std::uint8_t> into) {
    const std::optional<DibHeader> header = pictureDibHeader(image);
    if (!header || into.size() < header->pixelSize) return false;
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    const std::size_t sourceRow = width * kPictureBytesPerPixel;
    // Exact, since pixelSize was made as stride times height.
    const std::size_t stride = header->pixelSize / height;
    for (std::size_t row = 0; row < height; ++row) {
        // The picture's rows run top-down with no padding between them, so the DIB's row 0 comes
        // from the last one: with 3 rows, row 0 reads row 2.
        const std::uint8_t* from = image.rgb.data() + (height - 1 - row) * sourceRow;
        std::uint8_t* to = into.data() + row * stride;
        for (std::size_t x = 0; x < width;
             ++x, from += kPictureBytesPerPixel, to += kPictureBytesPerPixel) {
            // Red and blue change places: the picture holds R G B, the DIB B G R.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
        // The padding is written too, because `into` may be the caller's memory with old bytes in
        // it. At a width of 5 this clears byte 15 of each row.
        for (std::size_t pad = sourceRow; pad < stride; ++pad) into[row * stride + pad] = 0;
    }
    return true;
}

std::size_t packedDibSize(const screen::ScreenImage& image) {
    const std::optional<DibHeader> header = pictureDibHeader(image);
    return header ? kDibHeaderSize + header->pixelSize : 0;
}

bool writePackedDib(const screen::ScreenImage& image, std::span<std::uint8_t> into) {
    const std::optional<DibHeader> header = pictureDibHeader(image);
    // The whole size is checked before the header goes in, so a short buffer is left untouched and
    // the rows that follow are sure to fit.
    if (!header || into.size() < kDibHeaderSize + header->pixelSize) return false;
    writeDibHeader(into.first<kDibHeaderSize>(), *header);
    return writeDibRows(image, into.subspan(kDibHeaderSize));
}

std::vector<std::uint8_t> packedDib(const screen::ScreenImage& image) {
    const std::size_t size = packedDibSize(image);
    if (size == 0) return {};
    std::vector<std::uint8_t> dib;
    try {
        dib.resize(size);
    } catch (const std::bad_alloc&) {
        return {};
    }
    // The buffer has exactly the size packedDibSize gave for this picture, so the write has no
    // reason to fail and its result is not looked at.
    writePackedDib(image, dib);
    return dib;
}

}  // namespace picture
