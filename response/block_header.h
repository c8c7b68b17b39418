// The definite-length block header that locates the display list: "#", a digit count n and n
// digits of the block length. Where it stands in the answer file is answer/answer_file.h's.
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

}  // namespace response
