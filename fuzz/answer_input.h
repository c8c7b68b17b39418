// How a fuzz input for the answer-file road is laid out: the first byte picks the view
// options, every byte after it is the answer file. The regression tests replay saved
// inputs through the same split, so a fuzz finding can be pasted in as it was found.
//
//   option byte: bits 0-2 the stored size (1, 2, 3 twice, then the invalid 0 and 4),
//                bit 3 black and white, bit 4 the title off
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/view_options.h"

namespace velumarfuzz {

struct AnswerInput {
    shell::ViewOptions options;
    const std::uint8_t* file = nullptr;
    std::size_t length = 0;
};

// Invalid stored sizes stay in the mix: any value but 2 and 3 must give the Large canvas.
inline constexpr std::array<std::int32_t, 8> kStoredSizes{1, 2, 3, 1, 2, 3, 0, 4};

inline constexpr std::uint8_t kSizeBits = 0x07;
inline constexpr std::uint8_t kBlackWhiteBit = 0x08;
inline constexpr std::uint8_t kTitleOffBit = 0x10;

inline AnswerInput splitAnswerInput(const std::uint8_t* data, std::size_t size) {
    AnswerInput input;
    if (size == 0) return input;
    const std::uint8_t choice = data[0];
    input.options.screenSize = kStoredSizes[choice & kSizeBits];
    input.options.blackWhite = (choice & kBlackWhiteBit) != 0 ? 1 : 0;
    input.options.titleOverlay = (choice & kTitleOffBit) != 0 ? 0 : 1;
    input.options.copyToClipboard = 0;
    input.file = data + 1;
    input.length = size - 1;
    return input;
}

// The option byte that selects the given stored size (1 to 3), colour mode and title.
constexpr std::uint8_t optionByte(std::int32_t storedSize, bool blackWhite, bool title) {
    const auto sizeBits =
        static_cast<std::uint8_t>(storedSize >= 1 && storedSize <= 3 ? storedSize - 1 : 6);
    return static_cast<std::uint8_t>(sizeBits | (blackWhite ? kBlackWhiteBit : 0) |
                                     (title ? 0 : kTitleOffBit));
}

}  // namespace velumarfuzz
