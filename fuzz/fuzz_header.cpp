// Fuzzes the block-header reader on its own. The first two input bytes choose where the
// "#" is looked for and how many of the remaining bytes count as valid; the bytes past that
// count are poisoned, so AddressSanitizer stops any read beyond it. A size larger than the
// buffer must be refused.
//
//   byte 0: offset - 2 (as a signed byte, so offsets before the buffer occur too)
//   byte 1: size - buffer length, from -8 to +7 (low nibble, signed)
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "answer/answer_file.h"
#include "fuzz/fuzz_check.h"
#include "response/block_header.h"

namespace {

constexpr std::int32_t kUntouched = -12345;
constexpr std::int32_t kOneThousandMillion = 1000000000;

struct HeaderInput {
    std::int32_t offset = 0;
    std::int32_t size = 0;
    std::vector<std::uint8_t> buffer;
};

HeaderInput splitInput(const std::uint8_t* data, std::size_t size) {
    HeaderInput input;
    if (size < 2) return input;
    input.offset = static_cast<std::int8_t>(data[0]) + response::kLeadSkip;
    const std::int32_t delta = static_cast<std::int32_t>(data[1] & 0x0F) - 8;
    input.buffer.assign(data + 2, data + size);
    input.size = static_cast<std::int32_t>(input.buffer.size()) + delta;
    return input;
}

// The bytes from the stated size to the buffer's end may not be read.
std::size_t readableBytes(const HeaderInput& input) {
    if (input.size <= 0) return 0;
    return std::min(static_cast<std::size_t>(input.size), input.buffer.size());
}

void checkResult(const HeaderInput& input, std::int32_t result, std::int32_t blockLength,
                 const response::BlockHeader& header) {
    VELUMAR_FUZZ_REQUIRE(result == 0 || (result >= 2 && result <= 11));
    VELUMAR_FUZZ_REQUIRE(result == header.headerLength);
    VELUMAR_FUZZ_REQUIRE((result != 0) == static_cast<bool>(header));
    if (result == 0) {
        VELUMAR_FUZZ_REQUIRE(blockLength == kUntouched);
        VELUMAR_FUZZ_REQUIRE(header.blockLength == 0);
        return;
    }
    VELUMAR_FUZZ_REQUIRE(blockLength == header.blockLength);
    VELUMAR_FUZZ_REQUIRE(blockLength >= 0 && blockLength < kOneThousandMillion);
    // A found header lies wholly inside the valid bytes, and its digit count says its length.
    VELUMAR_FUZZ_REQUIRE(input.size >= 0 &&
                         static_cast<std::size_t>(input.size) <= input.buffer.size());
    VELUMAR_FUZZ_REQUIRE(input.offset >= 0 && input.offset + result <= input.size);
    const std::uint8_t digitCount = input.buffer[static_cast<std::size_t>(input.offset) + 1];
    VELUMAR_FUZZ_REQUIRE(result == 2 + (digitCount - '0'));
}

void checkLayout(const HeaderInput& input) {
    const std::int64_t size = input.size > 0 ? input.size : 0;
    const answer::AnswerLayout layout = answer::answerLayout(
        response::Bytes(input.buffer)
            .first(std::min(static_cast<std::size_t>(size), input.buffer.size())),
        size);
    VELUMAR_FUZZ_REQUIRE(layout.blockStart == response::kLeadSkip + layout.header.headerLength);
    VELUMAR_FUZZ_REQUIRE(layout.available == size - layout.blockStart);
    VELUMAR_FUZZ_REQUIRE(layout.catalogStart == layout.blockStart + layout.header.blockLength + 2);
    VELUMAR_FUZZ_REQUIRE(layout.catalogLength == layout.available - layout.header.blockLength - 4);
    // What a render may look at stays inside the file and the catalog window.
    VELUMAR_FUZZ_REQUIRE(layout.catalogRead >= 0 &&
                         layout.catalogRead <= answer::kMaxCatalogLength);
    VELUMAR_FUZZ_REQUIRE(layout.neededLength <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HeaderInput input = splitInput(data, size);
    const std::size_t readable = readableBytes(input);
    ASAN_POISON_MEMORY_REGION(input.buffer.data() + readable, input.buffer.size() - readable);

    std::int32_t blockLength = kUntouched;
    const std::int32_t result =
        response::parseBlockHeader(input.buffer, input.offset, input.size, &blockLength);
    const response::BlockHeader header =
        response::readBlockHeader(input.buffer, input.offset, input.size);
    // The length slot may be absent.
    VELUMAR_FUZZ_REQUIRE(
        response::parseBlockHeader(input.buffer, input.offset, input.size, nullptr) == result);
    checkResult(input, result, blockLength, header);
    checkLayout(input);

    ASAN_UNPOISON_MEMORY_REGION(input.buffer.data() + readable, input.buffer.size() - readable);
    return 0;
}
