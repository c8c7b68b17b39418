#include "picture/bmp_file.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "picture/dib.h"

namespace picture {

namespace {

constexpr std::uint8_t kMagic[] = {'B', 'M'};
// The picture's DIB has no colour table, so its pixel rows follow its header at once.
constexpr std::uint32_t kPixelOffset = kBmpFileHeaderSize + kDibHeaderSize;

// A picture of palette indices goes out as 8 bits a pixel with a colour table of all 256
// entries, those past the canvas's palette black: its rows are the canvas's rows as they are, a
// third of the 24-bit file.
//
//   offset  size  field
//       14    40  DIB header: 8 bits a pixel, 256 colours used
//       54  1024  colour table: B G R 0 an entry
//     1078        rows, bottom-up, each padded to 4 bytes
constexpr std::uint16_t kIndexedBitsPerPixel = 8;
constexpr std::size_t kColourTableEntries = 256;
constexpr std::size_t kColourTableEntrySize = 4;
constexpr std::size_t kIndexedPixelOffset =
    kBmpFileHeaderSize + kDibHeaderSize + kColourTableEntries * kColourTableEntrySize;

void putU32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

void writeFileHeader(std::uint8_t* at, std::uint32_t fileSize, std::uint32_t pixelOffset) {
    at[0] = kMagic[0];
    at[1] = kMagic[1];
    putU32(at + 2, fileSize);
    putU32(at + 6, 0);
    putU32(at + 10, pixelOffset);
}

// 0 when the picture has no pixels, fewer indices than its size claims, or too many for the
// file's 32-bit sizes.
std::size_t indexedPixelSize(const screen::IndexImage& image) {
    if (image.width <= 0 || image.height <= 0) return 0;
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    if (image.indices.size() / width < height) return 0;
    const std::size_t stride = dibStride(width, kIndexedBitsPerPixel);
    if (stride == 0 || stride > (UINT32_MAX - kIndexedPixelOffset) / height) return 0;
    return stride * height;
}

void writeColourTable(std::uint8_t* at, const screen::IndexImage& image) {
    for (std::size_t index = 0; index < image.palette.size() && index < kColourTableEntries;
         ++index) {
        const screen::Colour colour = image.palette[index];
        std::uint8_t* entry = at + index * kColourTableEntrySize;
        entry[0] = colour.b;
        entry[1] = colour.g;
        entry[2] = colour.r;
    }
}

}  // namespace

// One buffer of the file's size, the DIB written into it straight from the picture's rows.
std::vector<std::uint8_t> encodeBmp(const screen::ScreenImage& image) {
    const std::size_t dibSize = packedDibSize(image);
    if (dibSize == 0 || dibSize > UINT32_MAX - kBmpFileHeaderSize) return {};
    const auto fileSize = static_cast<std::uint32_t>(kBmpFileHeaderSize + dibSize);

    std::vector<std::uint8_t> file;
    try {
        file.resize(fileSize);
    } catch (const std::bad_alloc&) {
        return {};
    }
    writeFileHeader(file.data(), fileSize, kPixelOffset);
    writePackedDib(image, std::span(file).subspan(kBmpFileHeaderSize));
    return file;
}

std::vector<std::uint8_t> encodeBmp(const screen::IndexImage& image) {
    const std::size_t pixelSize = indexedPixelSize(image);
    if (pixelSize == 0) return {};
    const std::size_t fileSize = kIndexedPixelOffset + pixelSize;
    std::vector<std::uint8_t> file;
    try {
        file.resize(fileSize);
    } catch (const std::bad_alloc&) {
        return {};
    }
    writeFileHeader(file.data(), static_cast<std::uint32_t>(fileSize),
                    static_cast<std::uint32_t>(kIndexedPixelOffset));
    writeDibHeader(std::span(file).subspan<kBmpFileHeaderSize, kDibHeaderSize>(),
                   DibHeader{image.width, image.height, kIndexedBitsPerPixel,
                             static_cast<std::uint32_t>(pixelSize),
                             static_cast<std::uint32_t>(kColourTableEntries)});
    writeColourTable(file.data() + kBmpFileHeaderSize + kDibHeaderSize, image);
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    const std::size_t stride = pixelSize / height;
    for (std::size_t row = 0; row < height; ++row) {
        std::memcpy(file.data() + kIndexedPixelOffset + row * stride,
                    image.indices.data() + (height - 1 - row) * width, width);
    }
    return file;
}

}  // namespace picture
