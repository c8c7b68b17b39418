// Inputs the fuzz targets found that crashed or tripped a sanitizer, each kept as the bytes
// that were found (after minimising) and replayed through the same split of the input the
// fuzz target makes, with a note on what it caught. They must stay harmless.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/catalog_input.h"
#include "response/catalog.h"

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

response::Bytes bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Caught a signed overflow in catalogText: the window's end, start + length, was computed
// before the loop compared with it, and overflowed for a length near the largest int64.
// The input is window mode 1 with start 13 and the largest length, over no bytes at all.
TEST(FuzzFinding, CatalogWindowReachingTheLargestLengthDoesNotOverflow) {
    const std::vector<std::uint8_t> found{0x09, 0x0d, 0x0a, 0x00, 0x00, 0x20, 0x09, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0d, 0x0a};
    velumarfuzz::CatalogInput input;
    ASSERT_TRUE(velumarfuzz::splitCatalogInput(found.data(), found.size(), input));
    ASSERT_EQ(input.start, 13);
    ASSERT_EQ(input.length, kLargest);
    EXPECT_EQ(response::catalogText(input.bytes, input.start, input.length), "");

    // The same window over real bytes reads them to their end.
    const std::string catalog = "CH1,CH2";
    EXPECT_EQ(response::catalogText(bytesOf(catalog), 4, kLargest), "CH2");
    EXPECT_EQ(response::catalogText(bytesOf(catalog), 1, kLargest - 1), "H1,CH2");
}

}  // namespace
