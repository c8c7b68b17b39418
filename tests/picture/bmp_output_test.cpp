// BMP files: the 14-byte file header and the packed DIB, checked byte for byte on a picture
// small enough to write out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/bmp_file.h"

namespace picture {
namespace {

// Three pixels a row, so each row of 9 bytes takes 3 bytes of padding; every channel differs,
// so a swap of red and blue or of the two rows shows.
screen::ScreenImage threeByTwo() {
    return screen::ScreenImage{3,
                               2,
                               {
                                   0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99,  // top
                                   0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x02, 0x03,  // bottom
                               }};
}

TEST(BmpOutput, WritesFileHeaderDibHeaderAndBottomUpBgrRows) {
    const std::vector<std::uint8_t> want = {
        // file header: "BM", file size 78, reserved, pixel rows at 54
        'B',
        'M',
        78,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        54,
        0,
        0,
        0,
        // DIB header: size 40, width 3, height 2, 1 plane, 24 bits, no compression,
        // 24 bytes of pixel data, no resolution, no colour table
        40,
        0,
        0,
        0,
        3,
        0,
        0,
        0,
        2,
        0,
        0,
        0,
        1,
        0,
        24,
        0,
        0,
        0,
        0,
        0,
        24,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // bottom row first, blue green red, padded to 12 bytes
        0xCC,
        0xBB,
        0xAA,
        0xFF,
        0xEE,
        0xDD,
        0x03,
        0x02,
        0x01,
        0,
        0,
        0,
        // then the top row
        0x33,
        0x22,
        0x11,
        0x66,
        0x55,
        0x44,
        0x99,
        0x88,
        0x77,
        0,
        0,
        0,
    };
    EXPECT_EQ(encodeBmp(threeByTwo()), want);
}

TEST(BmpOutput, GivesNothingForAPictureWithoutPixels) {
    EXPECT_TRUE(encodeBmp(screen::ScreenImage{}).empty());
    EXPECT_TRUE(
        encodeBmp(screen::ScreenImage{3, 2, {1, 2, 3}}).empty());  // fewer bytes than pixels
}

}  // namespace
}  // namespace picture
