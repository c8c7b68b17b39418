// The answer file's layout and the definite-length block header that locates the display list.
//
//   offset 0      2     3    4          4+n                 4+n+L    6+n+L          size-2
//          | ?? | # | n | n digits | display list (L bytes) | ?? | catalog text | ?? |
//
// Each ?? is two bytes nobody looks at; n is one digit 0 to 9 and L the n-digit block length.
#pragma once

#include <cstdint>

#include "response/byte_reader.h"

namespace response {

// The two bytes before the "#" are never examined.
inline constexpr std::int32_t kLeadSkip = 2;
inline constexpr std::uint8_t kHeaderMark = 0x23;  // "#"

enum class HeaderStatus {
    Found,            // a complete header: blockLength holds its value (0 for "#0")
    NoBytes,          // no buffer, size 0, or size beyond the buffer
    NoHeaderMark,     // the byte at the offset is not "#" (or lies past the end)
    NoDigitCount,     // the byte after "#" is not a digit (or lies past the end)
    TruncatedLength,  // the file ends inside the length digits
    BadLengthDigit,   // a length digit is not a digit
};

struct BlockHeader {
    HeaderStatus status = HeaderStatus::NoBytes;
    std::int32_t headerLength = 0;  // 2 + n when found, else 0
    std::int32_t blockLength = 0;   // the announced length; 0 when not found
    explicit operator bool() const { return status == HeaderStatus::Found; }
};

// Reads the header whose "#" stands at offset; size counts valid bytes from the buffer's start.
BlockHeader readBlockHeader(Bytes buffer, std::int32_t offset, std::int32_t size);

// The same as a header length (0 when not found); blockLength, when given, is written only
// when the header is found.
std::int32_t parseBlockHeader(Bytes buffer, std::int32_t offset, std::int32_t size,
                              std::int32_t* blockLength);

// Where the pieces of an answer file of `size` bytes lie, all counted from the file's start.
struct AnswerLayout {
    BlockHeader header;
    std::int32_t blockStart = kLeadSkip;  // the display list's first byte
    std::int32_t available = 0;           // bytes from blockStart to the end of the file
    std::int32_t catalogStart = 0;
    std::int32_t catalogLength = 0;  // 0 or less: no catalog
};

AnswerLayout answerLayout(Bytes file, std::int32_t size);

}  // namespace response
