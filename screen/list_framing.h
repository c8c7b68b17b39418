// The framing every display list shares: it opens with the instrument's two commands 01 ?? 04 00
// (the second byte is free), and its records begin right after them.
#pragma once

#include <cstdint>

#include "response/byte_reader.h"

namespace screen {

inline constexpr std::int64_t kFirstRecord = 4;

// Whether the list opens with 01 ?? 04 00.
constexpr bool opensCorrectly(response::Bytes list) {
    return response::byteAt(list, 0) == 0x01 && response::byteAt(list, 2) == 0x04 &&
           response::byteAt(list, 3) == 0x00;
}

}  // namespace screen
