// How a fuzz input for the answer-file road is laid out: the first byte picks the render
// options, every byte after it is the answer file. The regression tests replay saved
// inputs through the same split, so a fuzz finding can be pasted in as it was found.
//
//   option byte: bits 0-2 the size (Large, Medium, Small twice, then Large twice more),
//                bit 3 black and white, bit 4 the title off
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/render_options.h"

namespace velumarfuzz {

struct AnswerInput {
    screen::RenderOptions options;
    const std::uint8_t* file = nullptr;
    std::size_t length = 0;
};

inline constexpr std::uint8_t kSizeBits = 0x07;

// The sizes in order, twice; saved inputs keep their meaning: the last two values of the three
// bits once stood for sizes that counted as Large.
constexpr screen::ScreenSize sizeOfBits(std::uint8_t bits) {
    constexpr std::size_t kRepeated = 2 * screen::kScreenSizes.size();
    return bits < kRepeated ? screen::kScreenSizes[bits % screen::kScreenSizes.size()]
                            : screen::ScreenSize::Large;
}
inline constexpr std::uint8_t kBlackWhiteBit = 0x08;
inline constexpr std::uint8_t kTitleOffBit = 0x10;

inline AnswerInput splitAnswerInput(const std::uint8_t* data, std::size_t size) {
    AnswerInput input;
    if (size == 0) return input;
    const std::uint8_t choice = data[0];
    input.options.size = sizeOfBits(choice & kSizeBits);
    input.options.blackWhite = (choice & kBlackWhiteBit) != 0;
    input.options.title = (choice & kTitleOffBit) == 0;
    input.file = data + 1;
    input.length = size - 1;
    return input;
}

// The option byte that selects the given options.
constexpr std::uint8_t optionByte(const screen::RenderOptions& options) {
    const auto sizeBits = static_cast<std::uint8_t>(static_cast<std::int32_t>(options.size) - 1);
    const bool blackWhite = options.blackWhite;
    const bool title = options.title;
    return static_cast<std::uint8_t>(sizeBits | (blackWhite ? kBlackWhiteBit : 0) |
                                     (title ? 0 : kTitleOffBit));
}

}  // namespace velumarfuzz
