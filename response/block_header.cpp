/*
 * Checks a block header part by part, testing that each part lies inside the valid bytes before
 * using it, and reports the first part that fails; parseBlockHeader only reshapes
 * readBlockHeader's result, and neither checks that the block itself is present.
 */
#include "response/block_header.h"

namespace response {
namespace {

constexpr std::uint8_t kDigitZero = 0x30;
constexpr std::uint8_t kDigitNine = 0x39;

bool isDigit(std::uint8_t byte) { return byte >= kDigitZero && byte <= kDigitNine; }

BlockHeader failed(HeaderStatus status) { return {status, 0, 0}; }

}  // namespace

BlockHeader readBlockHeader(Bytes buffer, std::int32_t offset, std::int32_t size) {
    if (buffer.data() == nullptr || size <= 0 || static_cast<std::size_t>(size) > buffer.size())
        return failed(HeaderStatus::NoBytes);
    const Bytes valid = buffer.first(static_cast<std::size_t>(size));
    // Widened to 64 bits so that the sums below cannot overflow for an offset near the 32-bit
    // maximum.
    const std::int64_t at = offset;
    if (at < 0 || at >= size || byteAt(valid, at) != kHeaderMark)
        return failed(HeaderStatus::NoHeaderMark);
    if (at + 1 >= size || !isDigit(byteAt(valid, at + 1)))
        return failed(HeaderStatus::NoDigitCount);
    const std::int32_t digitCount = byteAt(valid, at + 1) - kDigitZero;
    // For #41024 at offset 2, digitCount is 4 and the header fills offsets 2 to 7, so size must be
    // at least 8; the result is headerLength 6 and blockLength 1024.
    if (at + 2 + digitCount > size) return failed(HeaderStatus::TruncatedLength);
    // Nine digits at most keep the value below one thousand million.
    std::int32_t value = 0;
    for (std::int32_t i = 0; i < digitCount; ++i) {
        const std::uint8_t digit = byteAt(valid, at + 2 + i);
        if (!isDigit(digit)) return failed(HeaderStatus::BadLengthDigit);
        value = value * 10 + (digit - kDigitZero);
    }
    return {HeaderStatus::Found, 2 + digitCount, value};
}

std::int32_t parseBlockHeader(Bytes buffer, std::int32_t offset, std::int32_t size,
                              std::int32_t* blockLength) {
    const BlockHeader header = readBlockHeader(buffer, offset, size);
    // A found header is at least 2 bytes long, so 0 is free to mean that there is none.
    if (!header) return 0;
    if (blockLength != nullptr) *blockLength = header.blockLength;
    return header.headerLength;
}

}  // namespace response
