// The one way the core reads the bytes of an answer file: nothing outside the bytes is ever
// touched, and a byte at or past either end reads as 0.
#pragma once

#include <cstdint>
#include <span>

namespace response {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t byteAt(Bytes bytes, std::int64_t offset) noexcept {
    if (offset < 0 || offset >= static_cast<std::int64_t>(bytes.size())) return 0;
    return bytes[static_cast<std::size_t>(offset)];
}

// A display-list word: high byte first.
constexpr std::uint16_t wordAt(Bytes bytes, std::int64_t offset) noexcept {
    return static_cast<std::uint16_t>((byteAt(bytes, offset) << 8) | byteAt(bytes, offset + 1));
}

// The display list's unit: a command byte and its value.
struct BytePair {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

// Reads a list front to back. The position always lies between the start and the end of the
// bytes, both included: moving past the end stops at the end, stepping back before the start
// stops at the start. Reads at or past the end give 0.
class ByteReader {
  public:
    constexpr ByteReader() noexcept = default;
    constexpr explicit ByteReader(Bytes bytes, std::int64_t start = 0) noexcept : bytes_(bytes) {
        skip(start);
    }

    constexpr Bytes bytes() const noexcept { return bytes_; }
    constexpr std::int64_t position() const noexcept { return position_; }
    constexpr std::int64_t remaining() const noexcept { return size() - position_; }
    constexpr bool atEnd() const noexcept { return position_ == size(); }
    // Whether a whole pair is left to read.
    constexpr bool holdsPair() const noexcept { return remaining() >= 2; }

    // The byte (word) `ahead` bytes after the position, without moving.
    constexpr std::uint8_t peek(std::int64_t ahead = 0) const noexcept {
        return byteAt(bytes_, position_ + ahead);
    }
    constexpr std::uint16_t peekWord(std::int64_t ahead = 0) const noexcept {
        return wordAt(bytes_, position_ + ahead);
    }

    constexpr std::uint8_t nextByte() noexcept {
        const std::uint8_t byte = peek();
        skip(1);
        return byte;
    }
    constexpr BytePair nextPair() noexcept {
        const BytePair pair{peek(), peek(1)};
        skip(2);
        return pair;
    }

    // Forward by count bytes (none for a count of 0 or less), at most to the end.
    constexpr void skip(std::int64_t count) noexcept {
        if (count > 0) position_ = count < remaining() ? position_ + count : size();
    }
    // Back over the pair just read, at most to the start: hands a pair to the next reader of
    // the list. Exact after a nextPair that had a whole pair to read.
    constexpr void stepBack() noexcept { position_ = position_ >= 2 ? position_ - 2 : 0; }

  private:
    constexpr std::int64_t size() const noexcept {
        return static_cast<std::int64_t>(bytes_.size());
    }

    Bytes bytes_;
    std::int64_t position_ = 0;
};

}  // namespace response
