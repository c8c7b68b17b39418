/*
 * Puts the 14-byte kind of header a BMP file needs in front of a packed DIB made from the screen
 * image, and gives back no bytes when the file cannot be built.
 */
#include "cli/bmp_output.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "screen/packed_dib.h"

namespace cli {

namespace {

constexpr std::uint8_t kMagic[] = {'B', 'M'};
// The DIB has no colour table, so its pixel rows follow its header at once.
constexpr std::uint32_t kPixelOffset = kBmpFileHeaderSize + screen::kDibHeaderSize;

// Least significant byte first, whatever the machine's own order: 0x0136 becomes 36 01 00 00.
void putU32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const screen::ScreenImage& image) {
    const std::vector<std::uint8_t> dib = screen::packedDib(image);
    // The limit is compared by subtraction, as the sum with the header could exceed the header's
    // 32-bit size field.
    if (dib.empty() || dib.size() > UINT32_MAX - kBmpFileHeaderSize) return {};
    const auto fileSize = static_cast<std::uint32_t>(kBmpFileHeaderSize + dib.size());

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
    std::copy(dib.begin(), dib.end(), file.begin() + kBmpFileHeaderSize);
    return file;
}

}  // namespace cli
