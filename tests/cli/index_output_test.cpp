// PNG and BMP files written straight from palette indices: the same bytes as the files of the
// RGB picture made from them, whatever order, gaps or repeats the canvas's palette holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "screen/index_canvas.h"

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
        const std::vector<std::uint8_t> bmp = encodeBmp(c.image);
        ASSERT_FALSE(bmp.empty());
        EXPECT_EQ(bmp, encodeBmp(picture));
    }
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
