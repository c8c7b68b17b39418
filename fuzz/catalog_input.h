// How a fuzz input for the catalog reader is laid out: the first byte says how the window's
// start and length are given, the next sixteen bytes give them, the rest are the bytes the
// window lies over. The regression tests replay saved inputs through the same split.
//
//   byte 0:      bits 0-1: 0 small start and length, 1 small start and a length near the
//                largest int64, 2 a start near the largest int64, 3 both as they are
//   bytes 1-8:   start, bytes 9-16: length (little-endian int64)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

namespace velumarfuzz {

inline constexpr std::size_t kCatalogWindowBytes = 17;

struct CatalogInput {
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::span<const std::uint8_t> bytes;
};

inline std::int64_t readInt64(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<std::int64_t>(value);
}

// Small windows exercise the real layout; the extremes the arithmetic on start + length.
// Nothing when the input is too short to hold the window.
inline bool splitCatalogInput(const std::uint8_t* data, std::size_t size, CatalogInput& input) {
    if (size < kCatalogWindowBytes) return false;
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    const std::int64_t start = readInt64(data + 1);
    const std::int64_t length = readInt64(data + 9);
    switch (data[0] & 0x03) {
        case 0:
            input.start = static_cast<std::int8_t>(start);
            input.length = static_cast<std::int16_t>(length);
            break;
        case 1:
            input.start = static_cast<std::int8_t>(start);
            input.length = kLargest - (length & 0xFF);
            break;
        case 2:
            input.start = kLargest - (start & 0xFF);
            input.length = static_cast<std::int16_t>(length);
            break;
        default:
            input.start = start;
            input.length = length;
            break;
    }
    input.bytes = {data + kCatalogWindowBytes, size - kCatalogWindowBytes};
    return true;
}

}  // namespace velumarfuzz
