// The headless platform's text: the fixed font the start-screen tests measure bands with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/drawing.h"
#include "shell/platform/headless/headless.h"
#include "shell/platform/platform.h"

namespace {

using screen::Colour;

// With red and blue swapped, neither ink nor paper would match itself or the other, so such a
// mix-up shows as '?' in the art.
constexpr Colour kInk = screen::rgb(0x12AB34);
constexpr Colour kPaper = screen::rgb(0x5600CD);
constexpr Colour kUntouched = screen::rgb(0x000000);

// Rows of the image as '#' ink, '.' paper, ' ' untouched; other colours as '?'.
std::vector<std::string> art(const screen::ScreenImage& image) {
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < image.height; ++y) {
        std::string row;
        for (std::int32_t x = 0; x < image.width; ++x) {
            const Colour c = image.pixel(x, y);
            row += c == kInk ? '#' : c == kPaper ? '.' : c == kUntouched ? ' ' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

screen::ScreenImage blank(std::int32_t width, std::int32_t height) {
    screen::ScreenImage image;
    image.width = width;
    image.height = height;
    // Three bytes a pixel, all zero: the black that art() shows as a space, so a pixel nobody
    // painted can be told from paper.
    image.rgb.assign(static_cast<std::size_t>(width * height * 3), 0);
    return image;
}

class HeadlessText : public testing::Test {
  protected:
    // The headless platform records calls in state that outlives a test; without the reset, the
    // count of recorded texts below would include those of earlier tests.
    void SetUp() override { headless::reset(); }
};

TEST_F(HeadlessText, PaintsTheWholeCellGlyphOneRowDown) {
    screen::ScreenImage image = blank(15, 12);
    screen::Canvas canvas = screen::beginDrawing(image);
    platform::drawText(canvas, 1, 1, "T1", kInk, kPaper);
    screen::endDrawing(canvas);
    // Two cells of 6 by 10 pixels from (1, 1) cover columns 1 to 12 and rows 1 to 10. The glyphs
    // are 5 by 7 and start in row 2, leaving a column of paper on the right and two rows below.
    const std::vector<std::string> want = {
        "               ", " ............  ", " #####...#...  ", " ..#....##...  ",
        " ..#.....#...  ", " ..#.....#...  ", " ..#.....#...  ", " ..#.....#...  ",
        " ..#....###..  ", " ............  ", " ............  ", "               ",
    };
    EXPECT_EQ(art(image), want);
}

TEST_F(HeadlessText, UmlautIsABoxAndTakesOneCell) {
    screen::ScreenImage image = blank(13, 10);
    screen::Canvas canvas = screen::beginDrawing(image);
    // Two characters must cover 12 columns and leave the 13th untouched. Counting the two UTF-8
    // bytes of the umlaut as characters would paint a third cell into it.
    platform::drawText(canvas, 0, 0, "ü ", kInk, kPaper);
    screen::endDrawing(canvas);
    const std::vector<std::string> want = {
        "............ ", "#####....... ", "#####....... ", "#####....... ", "#####....... ",
        "#####....... ", "#####....... ", "#####....... ", "#####....... ", "............ ",
    };
    EXPECT_EQ(art(image), want);
}

TEST_F(HeadlessText, ClipsAtTheBorderAndKeepsTheDrawingColour) {
    screen::ScreenImage image = blank(4, 3);
    screen::Canvas canvas = screen::beginDrawing(image);
    // Neither ink nor paper, so the check after drawText would notice if the canvas were left with
    // one of them.
    screen::setDrawColour(canvas, screen::kRed);
    // Row 0 of the image is row 3 of the cell, and as the glyph starts one row down in its cell,
    // that is glyph row 2.
    platform::drawText(canvas, -2, -3, "H", kInk, kPaper);
    EXPECT_EQ(canvas.colour, screen::kRed);
    screen::endDrawing(canvas);
    // Glyph rows 2 to 4 of columns 2 to 5, the last the gap to the next cell.
    const std::vector<std::string> want = {"..#.", "###.", "..#."};
    EXPECT_EQ(art(image), want);
}

TEST_F(HeadlessText, EmptyTextDrawsNothingButIsRecorded) {
    screen::ScreenImage image = blank(8, 8);
    screen::Canvas canvas = screen::beginDrawing(image);
    platform::drawText(canvas, 0, 0, "", kInk, kPaper);
    screen::endDrawing(canvas);
    // Compared with a fresh blank picture, so a single painted byte fails. The call must still be
    // recorded, which sets an empty text apart from no call.
    EXPECT_EQ(image.rgb, blank(8, 8).rgb);
    ASSERT_EQ(headless::state().texts.size(), 1u);
    EXPECT_EQ(headless::state().texts[0].text, "");
}

}  // namespace
