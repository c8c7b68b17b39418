// PNG and BMP files written straight from palette indices: the PNG the same bytes as the RGB
// picture's made from them, whatever order, gaps or repeats the canvas's palette holds; the BMP
// 8 bits a pixel, the same pixels read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "screen/index_canvas.h"
#include "tests/support/bmp_reading.h"

namespace picture {
namespace {

// An odd width, so that packed rows end inside a byte and BMP rows need padding.
constexpr std::int32_t kWidth = 37;
constexpr std::int32_t kHeight = 11;

screen::Colour shade(int i) {
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(0x5A ^ i),
            static_cast<std::uint8_t>(255 - i)};
}

// A palette of `entries` shades; pixel i takes index i mod `used`, counted down from the top
// of the palette so that the colours first appear in the reverse of the palette's order.
screen::IndexImage indexed(int entries, int used) {
    screen::IndexImage image{kWidth, kHeight, {}, {}};
    for (int i = 0; i < entries; ++i) image.palette.push_back(shade(i));
    for (int i = 0; i < kWidth * kHeight; ++i)
        image.indices.push_back(static_cast<std::uint8_t>(entries - 1 - i % used));
    return image;
}

TEST(IndexOutput, GivesTheFilesOfThePictureMadeFromTheIndices) {
    struct Case {
        const char* what;
        screen::IndexImage image;
    };
    screen::IndexImage repeated = indexed(6, 6);
    repeated.palette[4] =
        repeated.palette[1];  // one colour under two entries: one entry in the file
    screen::IndexImage pastPalette = indexed(3, 3);
    pastPalette.indices[40] = 200;  // no colour: black, as the picture shows it
    pastPalette.indices[41] = 3;
    screen::IndexImage oneColour = indexed(1, 1);
    const Case cases[] = {
        {"1 bit", indexed(2, 2)},
        {"2 bits", indexed(4, 3)},
        {"4 bits", indexed(16, 16)},
        {"8 bits", indexed(17, 17)},
        {"256 colours", indexed(256, 256)},
        {"unused entries keep 4 bits", indexed(40, 9)},
        {"unused entries keep 1 bit", indexed(200, 2)},
        {"a colour twice", repeated},
        {"indices past the palette", pastPalette},
        {"one colour", oneColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const screen::ScreenImage picture = screen::screenImageOf(c.image);
        const std::vector<std::uint8_t> png = encodePng(c.image);
        ASSERT_FALSE(png.empty());
        EXPECT_EQ(png, encodePng(picture));
        const std::vector<PngText> texts = {{"Software", "velumar"}};
        EXPECT_EQ(encodePng(c.image, texts), encodePng(picture, texts));
        const screen::ScreenImage fromBmp = testsupport::decodeBmp(encodeBmp(c.image));
        EXPECT_EQ(fromBmp.width, picture.width);
        EXPECT_EQ(fromBmp.height, picture.height);
        EXPECT_TRUE(fromBmp.rgb == picture.rgb) << "the BMP's pixels differ";
    }
}

// Three pixels a row, so each row takes one byte of padding; the rows differ, so a flip shows.
TEST(IndexOutput, WritesBmpRowsAsTheIndicesBottomUpAfterAColourTableOf256) {
    const screen::IndexImage image{
        3, 2, {0, 1, 2, 2, 1, 0}, {screen::kBlack, screen::kYellow, screen::rgb(0x123456)}};
    const std::vector<std::uint8_t> file = encodeBmp(image);
    constexpr std::size_t kRows = 54 + 256 * 4;
    ASSERT_EQ(file.size(), kRows + 8);
    const std::vector<std::uint8_t> headers(file.begin(), file.begin() + 54);
    EXPECT_EQ(
        headers,
        (std::vector<std::uint8_t>{
            'B', 'M', 0x3E, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0,           // file header
            40,  0,   0,    0,    3, 0, 0, 0, 2, 0, 0,    0,    1, 0, 8, 0,     // size, 3x2, 8 bits
            0,   0,   0,    0,    8, 0, 0, 0,                                   // BI_RGB, 8 bytes
            0,   0,   0,    0,    0, 0, 0, 0, 0, 1, 0,    0,    0, 0, 0, 0}));  // 256 colours
    const std::vector<std::uint8_t> table(file.begin() + 54, file.begin() + 54 + 16);
    EXPECT_EQ(table, (std::vector<std::uint8_t>{0, 0, 0, 0, 0x00, 0xFF, 0xFF, 0, 0x56, 0x34, 0x12,
                                                0, 0, 0, 0, 0}));
    const std::vector<std::uint8_t> rows(file.begin() + kRows, file.end());
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{2, 1, 0, 0, 0, 1, 2, 0}));
}

TEST(IndexOutput, GivesNothingForIndicesWithoutPixels) {
    const screen::IndexImage cases[] = {
        {},
        {3, 2, {0, 0, 0, 0, 0}, {screen::kBlack}},  // fewer indices than pixels
        {0, 2, {}, {screen::kBlack}},
        {2, -1, {0, 0}, {screen::kBlack}},
    };
    for (const screen::IndexImage& image : cases) {
        EXPECT_TRUE(encodePng(image).empty());
        EXPECT_TRUE(encodeBmp(image).empty());
    }
}

}  // namespace
}  // namespace picture
