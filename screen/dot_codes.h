// The first bytes of the dot stream's pairs; the second byte is the dot's y value unless a
// command says otherwise. The built-in title is written in the same commands.
#pragma once

#include <cstdint>

namespace screen {

enum DotCode : std::uint8_t {
    kStep8 = 0xBA,         // an empty column, then the dot's column
    kStepAlt = 0xAA,       // one column, two after the first since the last BA
    kStep4 = 0xA2,         // the next column
    kStep4High = 0xA3,     // the next column, y + 256
    kBack4Low = 0xA4,      // the previous column, y - 512
    kStepNegative = 0xA5,  // y - 256, holds the column
    kSame = 0x9A,          // another dot in the same column
    kSameHigh = 0x9B,
    kSameLow = 0x9C,
    kSameNegative = 0x9D,
    kSkip4 = 0x22,
    kSkip16 = 0x2A,
    kStopRed = 0x1A,
    kStyle = 0x30,
    kArmBackA1 = 0x31,
    kArmBackA2 = 0x32,
    kArmBackA3 = 0x33,
    kArmBackB1 = 0x34,
    kArmBackB2 = 0x35,
    kGate = 0x36,
    kShift = 0x88,
    kHidden1 = 0x8A,
    kHidden2 = 0x8E,
    kHiddenBack = 0x8F,
    kBlankOrTerminate = 0x00,
    kRecord = 0x05,
    kFirstEndCode = 0xC0,
};

}  // namespace screen
