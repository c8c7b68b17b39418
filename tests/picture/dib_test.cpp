/*
 * Checks the packed DIB, a 40-byte header followed by the pixel rows, against bytes written out by
 * hand and against sizes worked out per width. A patterned picture shows mistakes in row order,
 * channel order and position, while a plain white one makes the zero padding stand out. Further
 * cases cover the header writer and the row length on their own, and pictures that must give no
 * bytes at all.
 */
#include "picture/dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/pixel_art.h"

namespace {

using screen::ScreenImage;

// Every pixel different and every channel telling apart x, y and which channel it is:
// red A0 + x, green 50 + y, blue x * 16 + y.
ScreenImage patternImage(std::int32_t width, std::int32_t height) {
    ScreenImage image = testsupport::makeScreenImage(width, height, screen::kBlack);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // Widened before multiplying, so the offset is worked out in std::size_t and not in 32
            // bits.
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            image.rgb[at] = static_cast<std::uint8_t>(0xA0 + x);
            image.rgb[at + 1] = static_cast<std::uint8_t>(0x50 + y);
            // Tells pixels apart only while x and y stay below 16. The 6 by 5 pictures used here
            // reach 5 * 16 + 4 = 0x54.
            image.rgb[at + 2] = static_cast<std::uint8_t>(x * 16 + y);
        }
    }
    return image;
}

// Reads a little-endian value, lowest byte first. The top byte is cast before the shift because it
// would otherwise be shifted as a signed int, where a value from 0x80 up reaches the sign bit.
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(PackedDib, HeaderOfASixByFivePicture) {
    const auto dib = picture::packedDib(patternImage(6, 5));
    // Six pixels take 18 bytes, padded to 20, and there are five such rows. The size is asserted
    // because the iterators below would otherwise run past the end.
    ASSERT_EQ(dib.size(), 40u + 5 * 20);
    const std::vector<std::uint8_t> header(dib.begin(), dib.begin() + 40);
    const std::vector<std::uint8_t> wanted{
        0x28, 0x00, 0x00, 0x00,  // header size 40
        0x06, 0x00, 0x00, 0x00,  // width 6
        0x05, 0x00, 0x00, 0x00,  // height 5, bottom-up
        0x01, 0x00,              // one plane
        0x18, 0x00,              // 24 bits a pixel
        0x00, 0x00, 0x00, 0x00,  // uncompressed
        0x64, 0x00, 0x00, 0x00,  // 100 bytes of rows: 5 of 18 bytes padded to 20
        0x00, 0x00, 0x00, 0x00,  // no resolution
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // no colour table
        0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(header, wanted);
}

TEST(PackedDib, RowsRunBottomUpInBlueGreenRedWithTwoBytesOfPadding) {
    const auto dib = picture::packedDib(patternImage(6, 5));
    ASSERT_EQ(dib.size(), 140u);
    // The first row stored is the picture's bottom row, y = 4.
    const std::vector<std::uint8_t> firstStored(dib.begin() + 40, dib.begin() + 60);
    // Pixel x = 0 of row y = 4 is blue 0x04, green 0x54, red 0xA0; at x = 1 blue grows by 0x10 and
    // red by 1. The last two zeros are the padding.
    const std::vector<std::uint8_t> bottomRow{
        0x04, 0x54, 0xA0, 0x14, 0x54, 0xA1, 0x24, 0x54, 0xA2, 0x34,
        0x54, 0xA3, 0x44, 0x54, 0xA4, 0x54, 0x54, 0xA5, 0x00, 0x00,
    };
    EXPECT_EQ(firstStored, bottomRow);
    // The last row stored is the top row, y = 0.
    const std::vector<std::uint8_t> lastStored(dib.begin() + 120, dib.end());
    const std::vector<std::uint8_t> topRow{
        0x00, 0x50, 0xA0, 0x10, 0x50, 0xA1, 0x20, 0x50, 0xA2, 0x30,
        0x50, 0xA3, 0x40, 0x50, 0xA4, 0x50, 0x50, 0xA5, 0x00, 0x00,
    };
    EXPECT_EQ(lastStored, topRow);
    // Finds every pixel by formula, including the three rows between those written out above. For
    // (2, 1) the offset is 40 + 3 * 20 + 2 * 3 = 106, where blue 0x21, green 0x51 and red 0xA2
    // must stand.
    for (std::int32_t y = 0; y < 5; ++y) {
        for (std::int32_t x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            const std::size_t at =
                40 + static_cast<std::size_t>(4 - y) * 20 + static_cast<std::size_t>(x) * 3;
            EXPECT_EQ(dib[at], x * 16 + y);
            EXPECT_EQ(dib[at + 1], 0x50 + y);
            EXPECT_EQ(dib[at + 2], 0xA0 + x);
        }
    }
}

TEST(PackedDib, EveryRowIsPaddedToFourBytesWithZeros) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::size_t stride;
    };
    // The widths cover every remainder: 4 pixels are 12 bytes and need no padding, 5 are 15 and
    // need one byte, 2 are 6 and need two, 1 is 3 bytes and needs one. At 300 and 301 pixels the
    // width no longer fits in one byte of the header.
    const Case cases[] = {
        {1, 3, 4}, {2, 2, 8}, {3, 2, 12}, {4, 2, 12}, {5, 1, 16}, {300, 2, 900}, {301, 2, 904},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // White sets every pixel byte to 0xFF, so a padding byte of 0 cannot be mistaken for
        // picture data.
        ScreenImage image = testsupport::makeScreenImage(c.width, c.height, screen::rgb(0xFFFFFF));
        const auto dib = picture::packedDib(image);
        ASSERT_EQ(dib.size(), 40 + c.stride * c.height);
        EXPECT_EQ(u32At(dib, 4), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(u32At(dib, 8), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(u32At(dib, 20), c.stride * c.height);
        const std::size_t used = static_cast<std::size_t>(c.width) * 3;
        for (std::int32_t row = 0; row < c.height; ++row) {
            for (std::size_t i = 0; i < c.stride; ++i) {
                // Asserted, so the first wrong byte ends the test instead of reporting thousands
                // of them.
                ASSERT_EQ(dib[40 + row * c.stride + i], i < used ? 0xFF : 0x00)
                    << "row " << row << " byte " << i;
            }
        }
    }
}

TEST(PackedDib, OfALargeScreenPicture) {
    const auto image = screen::createScreenImage({.blackWhite = true});
    ASSERT_TRUE(image.has_value());
    const auto dib = picture::packedDib(*image);
    // 1024 pixels take 3072 bytes, already a multiple of four, so these rows carry no padding.
    ASSERT_EQ(dib.size(), 40u + 1024u * 3072u);
    EXPECT_EQ(u32At(dib, 4), 1024u);
    EXPECT_EQ(u32At(dib, 8), 1024u);
    EXPECT_EQ(u32At(dib, 20), 1024u * 3072u);
}

// The header's own fields, as the Win32 text cells (32 bits, top-down) and the BMP files of
// indices (8 bits, a colour table) ask for them.
TEST(PackedDib, HeaderCarriesEveryFieldItIsGiven) {
    // Filled with 0xEE beforehand, so a header byte that the writer leaves untouched shows up,
    // even where the wanted value is 0.
    std::vector<std::uint8_t> header(picture::kDibHeaderSize, 0xEE);
    // The four bytes of the row size all differ, which exposes a wrong byte order. It does not
    // match 300 by 20 pixels either, so it must be written as given and not worked out. The height
    // of -20 is stored in two's complement as 0xFFFFFFEC.
    picture::writeDibHeader(std::span(header).first<picture::kDibHeaderSize>(),
                            picture::DibHeader{300, -20, 32, 0x01020304, 256});
    const std::vector<std::uint8_t> wanted{
        0x28, 0x00, 0x00, 0x00,  // header size 40
        0x2C, 0x01, 0x00, 0x00,  // width 300
        0xEC, 0xFF, 0xFF, 0xFF,  // height -20: rows top-down
        0x01, 0x00,              // one plane
        0x20, 0x00,              // 32 bits a pixel
        0x00, 0x00, 0x00, 0x00,  // uncompressed
        0x04, 0x03, 0x02, 0x01,  // bytes of rows as given
        0x00, 0x00, 0x00, 0x00,  // no resolution
        0x00, 0x00, 0x00, 0x00,  //
        0x00, 0x01, 0x00, 0x00,  // 256 colours in the table
        0x00, 0x00, 0x00, 0x00,  // all of them important
    };
    EXPECT_EQ(header, wanted);
}

TEST(PackedDib, RowsArePaddedToFourBytesAtEveryDepth) {
    struct Case {
        std::size_t width;
        std::uint16_t bits;
        std::size_t stride;
    };
    // Bits are rounded up to whole groups of four bytes: 33 pixels of 1 bit need 5 bytes and so
    // take 8, and 37 pixels of 8 bits take 40. At 32 bits a row always fits exactly.
    const Case cases[] = {
        {1, 8, 4},   {4, 8, 4},        {5, 8, 8},  {37, 8, 40}, {1, 24, 4}, {3, 24, 12},
        {6, 24, 20}, {1024, 24, 3072}, {1, 32, 4}, {7, 32, 28}, {1, 1, 4},  {33, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " pixels of " << c.bits << " bits");
        EXPECT_EQ(picture::dibStride(c.width, c.bits), c.stride);
    }
}

TEST(PackedDib, NothingForAPictureWithoutPixels) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        std::size_t bytes;
    };
    // A 6 by 5 picture needs 90 bytes. The row with the negative height has all 90, so only the
    // sign can rule it out, and the last row is a single byte short.
    const Case cases[] = {
        {"empty", 0, 0, 0},
        {"no rows", 6, 0, 0},
        {"negative height", 6, -5, 90},
        {"buffer shorter than the size claims", 6, 5, 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image;
        image.width = c.width;
        image.height = c.height;
        image.rgb.assign(c.bytes, 0x11);
        EXPECT_TRUE(picture::packedDib(image).empty());
    }
}

}  // namespace
