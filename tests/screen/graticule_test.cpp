/*
 * Checks that drawing the graticule sets exactly the expected pixels on three screen sizes and
 * leaves the rest alone. The expected picture comes from a table of distances and a predicate over
 * single coordinates, which calls none of the drawing code. Images start as a canvas painted in a
 * background unlike either ink, and the graticule is drawn over it. One test compares every pixel
 * with the predicate; others check chosen rectangles and small pieces of art, the canvas state
 * left behind, and the alpha bytes of a preview.
 */
#include "screen/graticule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "screen/image.h"
#include "tests/screen/sizes.h"
#include "tests/support/pixel_art.h"

namespace {

using screen::Canvas;
using screen::Colour;
using screen::ScreenImage;
using testsupport::Palette;

// A background the graticule never uses, so untouched pixels show.
constexpr Colour kBackground = screen::rgb(0x2040A0);
const Palette kPalette{{'.', kBackground}, {'#', screen::kGraticuleGrey}};

using screentest::kLarge;
using screentest::kMedium;
using screentest::kSmall;

// The grid as the instrument shows it, stated in image coordinates and independently of how
// it is drawn: grid lines every division from the frame's top-left line, ticks centred on their
// lines, dotted rows 2.5 and 7.5 divisions below the frame's top.
struct Layout {
    const char* name;
    screen::ScreenSize size;
    std::int32_t side;
    std::int32_t frameFirst;  // grid line 0, row and column
    // Ten divisions span the frame, so its last line is at frameFirst + 10 * division: 1011, 758
    // and 505 on the three sizes.
    std::int32_t division;
    // A fifth of a division, so every fifth tick position falls on a grid line; isDottedMarkColumn
    // depends on that ratio.
    std::int32_t subdivision;
    std::int32_t shortHalf;  // a short tick reaches this far to either side of its line
    std::int32_t longHalf;
    std::int32_t upperDottedRow;
    std::int32_t lowerDottedRow;
    std::int32_t dashHalf;  // 1: a 3-pixel dash around each mark; 0: one pixel
};

// The dotted rows must be worked out again when a division changes. Large gives 11 + 250 = 261,
// while Medium gives 8 + 187.5 = 195.5 and 8 + 562.5 = 570.5, rounded up to 196 and 571.
constexpr Layout kLayouts[] = {
    {"Large", kLarge, 1024, 11, 100, 20, 5, 10, 261, 761, 1},
    {"Medium", kMedium, 768, 8, 75, 15, 4, 8, 196, 571, 1},
    {"Small", kSmall, 512, 5, 50, 10, 3, 5, 130, 380, 0},
};

std::int32_t gridLine(const Layout& l, std::int32_t k) { return l.frameFirst + k * l.division; }

bool isGridLine(const Layout& l, std::int32_t v) {
    return v >= gridLine(l, 0) && v <= gridLine(l, 10) && (v - l.frameFirst) % l.division == 0;
}

// Fifty positions from the frame's first line on; the last frame line carries none.
bool isTickPosition(const Layout& l, std::int32_t v) {
    const std::int32_t from = v - l.frameFirst;
    // Integer division numbers the position: on Large, 991 gives 980 / 20 = 49, the last one,
    // while 1011 gives 50 and is refused. The sign test is needed because a negative multiple also
    // leaves remainder zero.
    return from >= 0 && from % l.subdivision == 0 && from / l.subdivision < 50;
}

// Looks for a mark's centre within dashHalf of the column instead of testing the column alone. On
// Large, column 30 scans 29 to 31 and finds 31, position 1, so it belongs to a dash. Column 110
// scans up to 111, position 5, which lies on a grid line and carries no dash.
bool isDottedMarkColumn(const Layout& l, std::int32_t x) {
    for (std::int32_t t = x - l.dashHalf; t <= x + l.dashHalf; ++t) {
        const std::int32_t from = t - l.frameFirst;
        if (isTickPosition(l, t) && (from / l.subdivision) % 5 != 0) return true;
    }
    return false;
}

bool nearLine(const Layout& l, std::int32_t v, std::int32_t k, std::int32_t half) {
    return std::abs(v - gridLine(l, k)) <= half;
}

// A pixel is expected as soon as one part claims it, so overlaps need no care. Where a grid line
// crosses a dotted row, the line test sets the pixel and the dash test does not.
bool onGraticule(const Layout& l, std::int32_t x, std::int32_t y) {
    const std::int32_t first = gridLine(l, 0);
    const std::int32_t last = gridLine(l, 10);
    if (isGridLine(l, y) && x >= first && x <= last) return true;
    if (isGridLine(l, x) && y >= first && y <= last) return true;
    if (isTickPosition(l, x) && (nearLine(l, y, 5, l.longHalf) || nearLine(l, y, 3, l.shortHalf) ||
                                 nearLine(l, y, 7, l.shortHalf))) {
        return true;
    }
    if (isTickPosition(l, y) && nearLine(l, x, 5, l.longHalf)) return true;
    return (y == l.upperDottedRow || y == l.lowerDottedRow) && isDottedMarkColumn(l, x);
}

ScreenImage paintedCanvas(screen::ScreenSize size) {
    auto image = screen::createScreenImage({.size = size});
    EXPECT_TRUE(image.has_value());
    // EXPECT records the failure but carries on, so this return is what keeps the empty optional
    // from being dereferenced.
    if (!image) return {};
    testsupport::fillImage(*image, kBackground);
    return *image;
}

ScreenImage graticuleOn(screen::ScreenSize size, bool grey) {
    ScreenImage image = paintedCanvas(size);
    Canvas canvas = screen::beginDrawing(image);
    screen::drawGraticule(canvas, size, grey);
    screen::endDrawing(canvas);
    return image;
}

testing::AssertionResult matchesLayout(const ScreenImage& image, const Layout& l, Colour ink) {
    // The size has to match first: reading outside an image gives black, which would pass for ink
    // when the graticule is drawn in black.
    if (image.width != l.side || image.height != l.side) {
        return testing::AssertionFailure() << "image is " << image.width << "x" << image.height;
    }
    std::ostringstream wrong;
    std::size_t count = 0;
    for (std::int32_t y = 0; y < l.side; ++y) {
        for (std::int32_t x = 0; x < l.side; ++x) {
            const bool wanted = onGraticule(l, x, y);
            if (image.pixel(x, y) == (wanted ? ink : kBackground)) continue;
            // Every wrong pixel is counted but only the first ten are listed, which keeps the
            // message short when a whole line is off.
            if (++count <= 10)
                wrong << " (" << x << ", " << y << ")" << (wanted ? " unset" : " set");
        }
    }
    if (count == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " pixel(s) wrong:" << wrong.str();
}

TEST(Graticule, SetsExactlyTheGridOfEachSize) {
    struct Case {
        bool grey;
        Colour ink;
    };
    const Case inks[] = {{true, screen::kGraticuleGrey}, {false, screen::kBlack}};
    for (const Layout& l : kLayouts) {
        for (const Case& c : inks) {
            SCOPED_TRACE(testing::Message() << l.name << (c.grey ? ", grey" : ", black"));
            EXPECT_TRUE(matchesLayout(graticuleOn(l.size, c.grey), l, c.ink));
        }
    }
}

TEST(Graticule, LargeMarksAtTheirListedPixels) {
    struct Case {
        const char* name;
        std::int32_t x0, y0, x1, y1;  // inclusive
        bool set;
    };
    // Marks are listed together with pixels just outside them, so a tick that is one pixel too
    // long fails as surely as a missing one: rows 501 to 521 are set, 500 and 522 are not.
    const Case cases[] = {
        {"top-left frame corner", 11, 11, 11, 11, true},
        {"top-right frame corner", 1011, 11, 1011, 11, true},
        {"bottom-left frame corner", 11, 1011, 11, 1011, true},
        {"bottom-right frame corner", 1011, 1011, 1011, 1011, true},
        {"just inside the frame", 12, 12, 12, 12, false},
        {"margin before the frame", 10, 10, 10, 1013, false},
        {"margin after the frame", 1012, 0, 1023, 1023, false},
        {"horizontal centre axis", 11, 511, 1011, 511, true},
        {"vertical centre axis", 511, 11, 511, 1011, true},
        {"long tick at column 31", 31, 501, 31, 521, true},
        {"above the long tick", 31, 500, 31, 500, false},
        {"below the long tick", 31, 522, 31, 522, false},
        {"short tick on line 3", 31, 306, 31, 316, true},
        {"above the short tick on line 3", 31, 305, 31, 305, false},
        {"below the short tick on line 3", 31, 317, 31, 317, false},
        {"short tick on line 7", 31, 706, 31, 716, true},
        {"last long tick", 991, 501, 991, 521, true},
        {"no tick above the axis at column 1001", 1001, 501, 1001, 510, false},
        {"no tick below the axis at column 1001", 1001, 512, 1001, 521, false},
        {"long tick across the vertical axis", 501, 31, 521, 31, true},
        {"last tick across the vertical axis", 501, 991, 521, 991, true},
        {"no tick at row 1001", 501, 1001, 510, 1001, false},
        {"first dash", 30, 261, 32, 261, true},
        {"no dash left of grid line 1", 110, 261, 110, 261, false},
        {"grid line 1 on the dotted row", 111, 261, 111, 261, true},
        {"no dash right of grid line 1", 112, 261, 112, 261, false},
        {"between dashes", 33, 261, 49, 261, false},
        {"second dash", 50, 261, 52, 261, true},
        {"first dash of the lower dotted row", 30, 761, 32, 761, true},
        {"last dash", 990, 761, 992, 761, true},
        {"no dash at the frame's right line", 1010, 761, 1010, 761, false},
    };
    const ScreenImage image = graticuleOn(kLarge, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int32_t y = c.y0; y <= c.y1; ++y) {
            for (std::int32_t x = c.x0; x <= c.x1; ++x) {
                ASSERT_EQ(image.pixel(x, y), c.set ? screen::kGraticuleGrey : kBackground)
                    << "at (" << x << ", " << y << ")";
            }
        }
    }
}

std::string dots(std::size_t count) { return std::string(count, '.'); }

TEST(Graticule, MarksAsArt) {
    struct Case {
        const char* name;
        screen::ScreenSize size;
        std::int32_t x, y;
        std::vector<std::string> art;
    };
    const Case cases[] = {
        {"Large top-left corner",
         kLarge,
         9,
         9,
         {"......", "......", "..####", "..#...", "..#...", "..#..."}},
        {"Large first dash",
         kLarge,
         28,
         259,
         {".......", ".......", "..###..", ".......", "......."}},
        {"Large dashes beside grid line 1",
         kLarge,
         89,
         260,
         {dots(22) + "#" + dots(22), ".###" + dots(18) + "#" + dots(18) + "###.",
          dots(22) + "#" + dots(22)}},
        {"Medium upper dotted row is 196",
         kMedium,
         20,
         194,
         {".......", ".......", "..###..", ".......", "......."}},
        {"Medium lower dotted row is 571",
         kMedium,
         20,
         569,
         {".......", ".......", "..###..", ".......", "......."}},
        {"Medium dashes beside grid line 1",
         kMedium,
         66,
         195,
         {dots(17) + "#" + dots(17), ".###" + dots(13) + "#" + dots(13) + "###.",
          dots(17) + "#" + dots(17)}},
        {"Small upper dotted row is single pixels", kSmall, 13, 129, {".....", "..#..", "....."}},
        {"Small lower dotted row", kSmall, 13, 379, {".....", "..#..", "....."}},
        {"Small dots beside grid line 1",
         kSmall,
         44,
         129,
         {dots(11) + "#" + dots(11), ".#" + dots(9) + "#" + dots(9) + "#.",
          dots(11) + "#" + dots(11)}},
        {"Small long tick across the centre axis",
         kSmall,
         13,
         248,
         {".....", ".....", "..#..", "..#..", "..#..", "..#..", "..#..", "#####", "..#..", "..#..",
          "..#..", "..#..", "..#..", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenImage image = graticuleOn(c.size, true);
        EXPECT_TRUE(testsupport::expectRegion(image, c.x, c.y, c.art, kPalette));
    }
}

TEST(Graticule, MediumCentreAxesAndLongTicks) {
    const ScreenImage image = graticuleOn(kMedium, true);
    for (std::int32_t v = 8; v <= 758; ++v) {
        SCOPED_TRACE(v);
        ASSERT_EQ(image.pixel(v, 383), screen::kGraticuleGrey);
        ASSERT_EQ(image.pixel(383, v), screen::kGraticuleGrey);
    }
    // The tick at column 23 (and row 23) runs from 375 to 391 and no further.
    EXPECT_TRUE(testsupport::expectRegion(image, 23, 374,
                                          {".", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#",
                                           "#", "#", "#", "#", "#", "#", "#", "."},
                                          kPalette));
    EXPECT_TRUE(testsupport::expectRegion(image, 374, 23, {".#################."}, kPalette));
    // Guards the rounding of the half pixel: the dotted rows are 196 and 571, so the dash's first
    // column must be clear on 195 and 570, the rows that rounding down would choose.
    EXPECT_EQ(image.pixel(22, 195), kBackground);
    EXPECT_EQ(image.pixel(23, 197), kBackground);
    EXPECT_EQ(image.pixel(22, 570), kBackground);
}

TEST(Graticule, UsesOnlyTheGraticuleColourAndLeavesTheRest) {
    struct Case {
        const char* name;
        bool grey;
        Colour ink;
    };
    const Case cases[] = {{"grey", true, screen::kGraticuleGrey}, {"black", false, screen::kBlack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenImage image = graticuleOn(kSmall, c.grey);
        const std::size_t inked = testsupport::countPixels(image, c.ink);
        // Without this an untouched canvas would satisfy the sum below, with no ink and background
        // everywhere.
        EXPECT_GT(inked, 0u);
        // Ink and background together must account for the whole image, so a third colour anywhere
        // makes the sum fall short.
        EXPECT_EQ(inked + testsupport::countPixels(image, kBackground), 512u * 512u);
    }
    EXPECT_EQ(testsupport::countPixels(graticuleOn(kSmall, true), screen::kGraticuleGrey),
              testsupport::countPixels(graticuleOn(kSmall, false), screen::kBlack));
}

TEST(Graticule, LeavesTheBoxModeFilledAndTheColourAtTheGraticuleColour) {
    struct Case {
        const char* name;
        bool grey;
        Colour ink;
    };
    const Case cases[] = {{"grey", true, screen::kGraticuleGrey}, {"black", false, screen::kBlack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image = paintedCanvas(kMedium);
        Canvas canvas = screen::beginDrawing(image);
        // Red is neither ink, so the colour found afterwards must have been set by drawGraticule
        // and not left over from before.
        screen::setDrawColour(canvas, screen::kRed);
        screen::drawGraticule(canvas, kMedium, c.grey);
        EXPECT_EQ(canvas.boxMode, screen::BoxMode::Filled);
        EXPECT_EQ(canvas.colour, c.ink);
        // A box in open ground, away from every line and mark: its centre is filled.
        screen::drawBox(canvas, 30, 30, 3, 3);
        const Palette palette{{'.', kBackground}, {'#', c.ink}};
        EXPECT_TRUE(testsupport::expectRegion(
            image, 29, 29, {".....", ".###.", ".###.", ".###.", "....."}, palette));
    }
}

TEST(Graticule, OnAPreviewKeepsEveryPixelOpaque) {
    auto image = screen::createPreviewImage(1024);
    ASSERT_TRUE(image.has_value());
    Canvas canvas = screen::beginDrawing(*image);
    screen::drawGraticule(canvas, kLarge, true);
    // The centre crossing shows that drawing reached the preview; the pixel just inside the
    // frame's corner keeps the black it was created with.
    EXPECT_EQ(image->pixel(511, 511), screen::kGraticuleGrey);
    EXPECT_EQ(image->pixel(12, 12), screen::kBlack);
    // Alpha is the fourth byte of each pixel. It must be 0xFF under the ink as well as on
    // untouched ground, so drawing may not clear it while writing the colour.
    for (std::size_t at = 3; at < image->rgba.size(); at += 4) {
        ASSERT_EQ(image->rgba[at], 0xFF);
    }
}

}  // namespace
