/*
 * Checks how a block header, '#', one count digit and then that many length digits, is read from
 * the start of a file after a two-byte lead. A table of good and broken files goes through
 * readBlockHeader and parseBlockHeader, which must agree on the header's length. The other tests
 * cut the readable size short, or set it beyond the buffer, to pin down where reading has to stop.
 */
#include "response/block_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using response::HeaderStatus;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(BlockHeader, ReadsHeadersAtOffsetTwo) {
    struct Case {
        const char* name;
        std::string file;
        HeaderStatus status;
        std::int32_t headerLength;
        std::int32_t blockLength;
    };
    // In "..#41000" the 4 announces four digits, so the header is 1 + 1 + 4 = 6 bytes long and the
    // block 1000. "..#0" is found with block length 0, so only the status tells it from a failure.
    const Case cases[] = {
        {"four digits", "..#41000", HeaderStatus::Found, 6, 1000},
        {"leading zeros count as digits", "..#3007", HeaderStatus::Found, 5, 7},
        {"indefinite length form", "..#0", HeaderStatus::Found, 2, 0},
        {"nine digits", "..#9999999999", HeaderStatus::Found, 11, 999999999},
        {"no hash at offset 2", "#41000..", HeaderStatus::NoHeaderMark, 0, 0},
        {"hash then a letter", "..#A1000", HeaderStatus::NoDigitCount, 0, 0},
        {"non-digit among the length digits", "..#41x00", HeaderStatus::BadLengthDigit, 0, 0},
        {"file ends inside the digits", "..#4100", HeaderStatus::TruncatedLength, 0, 0},
        {"file ends after the hash", "..#", HeaderStatus::NoDigitCount, 0, 0},
        {"one byte", ".", HeaderStatus::NoHeaderMark, 0, 0},
        {"three bytes", "..#", HeaderStatus::NoDigitCount, 0, 0},
        {"empty file", "", HeaderStatus::NoBytes, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = bytesOf(c.file);
        const auto size = static_cast<std::int32_t>(file.size());
        const auto header = response::readBlockHeader(file, response::kLeadSkip, size);
        EXPECT_EQ(header.status, c.status);
        EXPECT_EQ(header.headerLength, c.headerLength);
        EXPECT_EQ(header.blockLength, c.blockLength);

        // No case has -7 as its block length, so a slot left alone differs even from one that
        // received 0.
        std::int32_t slot = -7;
        EXPECT_EQ(response::parseBlockHeader(file, response::kLeadSkip, size, &slot),
                  c.headerLength);
        EXPECT_EQ(slot, header ? c.blockLength : -7) << "the slot is written only when found";
        EXPECT_EQ(response::parseBlockHeader(file, response::kLeadSkip, size, nullptr),
                  c.headerLength);
    }
}

TEST(BlockHeader, NeverLooksAtOrPastSize) {
    // The digits lie in the buffer but past the size the caller gives.
    const auto file = bytesOf("..#41000");
    // Size 7 ends at index 6, while the fourth length digit sits at index 7.
    EXPECT_EQ(response::readBlockHeader(file, 2, 7).status, HeaderStatus::TruncatedLength);
    EXPECT_EQ(response::readBlockHeader(file, 2, 9).status, HeaderStatus::NoBytes)
        << "a size beyond the buffer is refused";
    EXPECT_EQ(response::readBlockHeader(response::Bytes{}, 2, 8).status, HeaderStatus::NoBytes);
}

TEST(BlockHeader, EveryStrictPrefixOfAHeaderIsNoHeader) {
    const auto file = bytesOf("\r\n#6123456");
    // Stops one byte short of the whole text, which would be a complete header. Here the span is
    // cut along with the size.
    for (std::int32_t size = 0; size < static_cast<std::int32_t>(file.size()); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(response::readBlockHeader(response::Bytes(file).first(size), 2, size));
    }
}

}  // namespace
