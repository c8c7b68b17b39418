#include "picture/bmp_file.h"

#include <cstdint>
#include <new>

#include "screen/packed_dib.h"

namespace picture {

namespace {

constexpr std::uint8_t kMagic[] = {'B', 'M'};
// The DIB has no colour table, so its pixel rows follow its header at once.
constexpr std::uint32_t kPixelOffset = kBmpFileHeaderSize + screen::kDibHeaderSize;

void putU32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

// One buffer of the file's size, the DIB written into it straight from the picture's rows.
template <typename Image>
std::vector<std::uint8_t> encodeBmpOf(const Image& image) {
    const std::size_t dibSize = screen::packedDibSize(image);
    if (dibSize == 0 || dibSize > UINT32_MAX - kBmpFileHeaderSize) return {};
    const auto fileSize = static_cast<std::uint32_t>(kBmpFileHeaderSize + dibSize);

    std::vector<std::uint8_t> file;
    try {
        file.resize(fileSize);
    } catch (const std::bad_alloc&) {
        return {};
    }
    file[0] = kMagic[0];
    file[1] = kMagic[1];
    putU32(file.data() + 2, fileSize);
    putU32(file.data() + 6, 0);
    putU32(file.data() + 10, kPixelOffset);
    screen::writePackedDib(image, std::span(file).subspan(kBmpFileHeaderSize));
    return file;
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const screen::ScreenImage& image) { return encodeBmpOf(image); }

std::vector<std::uint8_t> encodeBmp(const screen::IndexImage& image) { return encodeBmpOf(image); }

}  // namespace picture
