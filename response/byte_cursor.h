// The one way the core reads the bytes of an answer file: nothing outside the bytes is
// ever touched, and a byte at or past either end reads as 0.
#pragma once

#include <cstdint>
#include <span>

namespace response {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t byteAt(Bytes bytes, std::int64_t offset) noexcept {
    if (offset < 0 || offset >= static_cast<std::int64_t>(bytes.size())) return 0;
    return bytes[static_cast<std::size_t>(offset)];
}

// A display-list word: high byte first, taken as a signed 16-bit value and widened, so
// B0 12 gives -20462. Every caller keeps only the 16 bits.
constexpr std::int32_t readWordBE(Bytes bytes, std::int64_t offset) noexcept {
    const auto word =
        static_cast<std::uint16_t>((byteAt(bytes, offset) << 8) | byteAt(bytes, offset + 1));
    return static_cast<std::int16_t>(word);
}

}  // namespace response
