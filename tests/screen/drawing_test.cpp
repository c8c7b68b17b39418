/*
 * Checks the drawing primitives by painting on tiny in-memory images and comparing the pixels that
 * come out. Most cases go the same way: a blank image, a canvas begun on it with a colour and box
 * mode set, one primitive call, then a comparison with ASCII art or a list of points. The canvas
 * holds a pointer into the image's own buffer, so the image is read back directly after drawing.
 * Lines are also compared with a second, plain implementation of the same walk. Coordinates near
 * the 32-bit limits check that the work done depends on the image and not on the shape's size.
 */
#include "screen/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/pixel_art.h"

namespace {

using screen::BoxMode;
using screen::Canvas;
using screen::Colour;
using screen::ScreenImage;
using testsupport::Palette;
using testsupport::Point;

// The two limits are not symmetrical: kMin has no positive counterpart in 32 bits, so a primitive
// that flips a negative extent cannot simply negate it in that type.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A background no primitive ever paints, and an ink whose three channels differ.
constexpr Colour kBackground = screen::rgb(0x203040);
constexpr Colour kInk = screen::rgb(0xE07010);
// The keys of the art strings. Tests that paint another colour bring their own palette.
const Palette kPalette{{'.', kBackground}, {'#', kInk}};

// Small and not square, so that swapped axes show.
constexpr std::int32_t kWidth = 6;
constexpr std::int32_t kHeight = 5;

// Every case starts from its own blank image, so the art shows the marks of that case alone.
ScreenImage blankImage() { return testsupport::makeScreenImage(kWidth, kHeight, kBackground); }

// The canvas returned points at the image's pixel buffer, so the image has to outlive it and its
// vector must not be resized while the canvas is in use.
Canvas inkCanvas(ScreenImage& image, BoxMode mode) {
    // This has to come first: a canvas begins as white and filled, and the two setters then
    // replace those defaults.
    Canvas canvas = screen::beginDrawing(image);
    screen::setDrawColour(canvas, kInk);
    screen::setBoxMode(canvas, mode);
    return canvas;
}

// The line exactly as the instrument's algorithm walks it, every pixel, unclipped: an
// independent statement of the rule to check the clipped, skip-ahead version against.
std::vector<Point> referenceLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2) {
    // The differences below are taken in plain int, so this walk suits small coordinates only; its
    // one caller stays between -3 and 8. It also stores each pixel of the line, which rules it out
    // for the huge lines.
    std::vector<Point> points;
    if (y1 == y2) {
        for (std::int32_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            points.push_back({x, y1});
        return points;
    }
    if (x1 == x2) {
        for (std::int32_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            points.push_back({x1, y});
        return points;
    }
    // Equal distances count as x-major, so a 45-degree line is walked along x.
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    Point start{x1, y1};
    Point end{x2, y2};
    // The walk goes towards the larger major coordinate whichever end was given first. Ties are
    // then broken the same way for both orders, which is why a line and its reverse cover the same
    // pixels. The minor coordinate may still rise or fall.
    if ((xMajor ? end.x : end.y) < (xMajor ? start.x : start.y)) std::swap(start, end);
    const int dM = xMajor ? end.x - start.x : end.y - start.y;
    const int dmSigned = xMajor ? end.y - start.y : end.x - start.x;
    const int dm = std::abs(dmSigned);
    // Never zero here: lines with equal x or equal y have already returned, so the line moves on
    // both axes.
    const int step = dmSigned > 0 ? 1 : -1;
    int major = xMajor ? start.x : start.y;
    int minor = xMajor ? start.y : start.x;
    // After n steps along the major axis and m along the minor one, error is 2 * dm * (n + 1) - dM
    // - 2 * dM * m. Its sign tells whether the next pixel moves over on the minor axis.
    int error = 2 * dm - dM;
    // The start pixel is stored before the loop, and each pass adds one more, so the line has dM +
    // 1 pixels.
    points.push_back(xMajor ? Point{major, minor} : Point{minor, major});
    while (major < (xMajor ? end.x : end.y)) {
        ++major;
        // Zero counts as a step, so an exact tie moves over early. From (0, 0) to (2, 1), dM is 2
        // and dm is 1, so error starts at 0: the first pass steps to (1, 1) and leaves -2, the
        // second stays on the row and gives (2, 1).
        if (error < 0) {
            error += 2 * dm;
        } else {
            minor += step;
            error += 2 * (dm - dM);
        }
        points.push_back(xMajor ? Point{major, minor} : Point{minor, major});
    }
    return points;
}

// Turns a list of points into the form the image is compared in: on the image only, row by row,
// left to right, each pixel once. Expected points can therefore be written in any order, as in the
// line that rises to the right.
std::vector<Point> sortedOnImage(std::vector<Point> points, std::int32_t width,
                                 std::int32_t height) {
    std::erase_if(points,
                  [&](Point p) { return p.x < 0 || p.y < 0 || p.x >= width || p.y >= height; });
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // std::unique drops equal neighbours only, so it relies on the sort before it.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

TEST(DrawingContext, BeginsWhiteAndFilledOnAScreenImage) {
    ScreenImage image = blankImage();
    const Canvas canvas = screen::beginDrawing(image);
    ASSERT_TRUE(screen::drawingStarted(canvas));
    // The canvas draws straight into the image's buffer. There is no copy to write back at the
    // end.
    EXPECT_EQ(canvas.pixels, image.rgb.data());
    EXPECT_EQ(canvas.width, kWidth);
    EXPECT_EQ(canvas.height, kHeight);
    EXPECT_EQ(canvas.bytesPerPixel, 3);
    EXPECT_EQ(canvas.colour, screen::kWhite);
    EXPECT_EQ(canvas.boxMode, BoxMode::Filled);
}

TEST(DrawingContext, BeginsWhiteAndFilledOnAPreviewImage) {
    auto image = screen::createPreviewImage(7);
    // A failed ASSERT returns from the test, so the empty optional is never dereferenced below.
    ASSERT_TRUE(image.has_value());
    const Canvas canvas = screen::beginDrawing(*image);
    ASSERT_TRUE(screen::drawingStarted(canvas));
    EXPECT_EQ(canvas.pixels, image->rgba.data());
    EXPECT_EQ(canvas.bytesPerPixel, 4);
    EXPECT_EQ(canvas.colour, screen::kWhite);
    EXPECT_EQ(canvas.boxMode, BoxMode::Filled);
}

// No setter is called, so the result depends on the white colour and filled mode that beginDrawing
// leaves.
TEST(DrawingContext, FirstDrawingIsAWhiteFilledBox) {
    ScreenImage image = blankImage();
    Canvas canvas = screen::beginDrawing(image);
    screen::drawBox(canvas, 1, 1, 3, 3);
    const Palette palette{{'.', kBackground}, {'W', screen::kWhite}};
    EXPECT_TRUE(testsupport::expectRegion(
        image, 0, 0, {"......", ".WWW..", ".WWW..", ".WWW..", "......"}, palette));
}

TEST(DrawingContext, DoesNotStartOnAnImageWithoutPixels) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        std::size_t bytes;
    };
    // Each case fails for one reason. Four by four pixels at three bytes need 48 bytes: the
    // negative width comes with exactly 48, so only its sign can turn it away, and the last case
    // is a single byte short.
    const Case cases[] = {
        {"empty", 0, 0, 0},
        {"no rows", 4, 0, 0},
        {"negative width", -4, 4, 48},
        {"buffer shorter than the size claims", 4, 4, 47},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported before the end of this pass of the loop.
        SCOPED_TRACE(c.name);
        ScreenImage image;
        image.width = c.width;
        image.height = c.height;
        // The fill value occurs in no channel of the ink or of white, so a byte written in either
        // colour lowers the count taken at the end.
        image.rgb.assign(c.bytes, 0x55);
        Canvas canvas = screen::beginDrawing(image);
        EXPECT_FALSE(screen::drawingStarted(canvas));
        // Each primitive is called on the canvas that did not start; each has to return without
        // touching memory. For the cases with no bytes the final count is 0 either way, and
        // getting through these calls is the check.
        screen::drawBox(canvas, 0, 0, 4, 4);
        screen::drawLine(canvas, 0, 0, 3, 2);
        screen::drawSpan(canvas, 0, 0, 4, 1);
        screen::drawPixel(canvas, 0, 0);
        screen::paintPixel(canvas, 1, 1, kInk);
        EXPECT_EQ(std::count(image.rgb.begin(), image.rgb.end(), 0x55),
                  static_cast<std::ptrdiff_t>(c.bytes));
    }
}

TEST(DrawingContext, DoesNotStartOnAnEmptyPreview) {
    screen::PreviewImage image;
    Canvas canvas = screen::beginDrawing(image);
    EXPECT_FALSE(screen::drawingStarted(canvas));
    // There are no pixels to compare afterwards, so this call only has to return.
    screen::drawBox(canvas, 0, 0, 1, 1);
}

TEST(DrawingContext, EndKeepsThePixelsAndLaterCallsDrawNothing) {
    ScreenImage image = blankImage();
    Canvas canvas = inkCanvas(image, BoxMode::Filled);
    screen::drawPixel(canvas, 2, 3);
    screen::endDrawing(canvas);
    EXPECT_FALSE(screen::drawingStarted(canvas));
    // This box would cover the whole image. With the canvas ended, the single pixel set before
    // stays the only ink and the other 29 keep the background.
    screen::drawBox(canvas, 0, 0, kWidth, kHeight);
    screen::drawPixel(canvas, 0, 0);
    EXPECT_EQ(testsupport::pixelsOfColour(image, kInk), (std::vector<Point>{{2, 3}}));
    EXPECT_EQ(testsupport::countPixels(image, kBackground),
              static_cast<std::size_t>(kWidth * kHeight - 1));
}

TEST(DrawingContext, ColourChannelsLandInImageOrder) {
    ScreenImage screenImage = blankImage();
    Canvas onScreen = inkCanvas(screenImage, BoxMode::Filled);
    screen::setDrawColour(onScreen, screen::rgb(0x123456));
    screen::drawPixel(onScreen, 5, 4);
    // Pixel (5, 4) is the last of the 6 by 5 image: (4 * 6 + 5) * 3 is 87, and the buffer holds 90
    // bytes. The three channel values differ, so a swapped order shows.
    const std::size_t last = screenImage.rgb.size() - 3;
    EXPECT_EQ(screenImage.rgb[last], 0x12);
    EXPECT_EQ(screenImage.rgb[last + 1], 0x34);
    EXPECT_EQ(screenImage.rgb[last + 2], 0x56);

    auto preview = screen::createPreviewImage(3);
    ASSERT_TRUE(preview.has_value());
    Canvas onPreview = screen::beginDrawing(*preview);
    screen::setDrawColour(onPreview, screen::rgb(0x123456));
    screen::drawPixel(onPreview, 1, 2);
    // Row 2, column 1 of an image 3 pixels wide at 4 bytes each, which is byte 28.
    const std::size_t at = (2 * 3 + 1) * 4;
    EXPECT_EQ(preview->rgba[at], 0x12);
    EXPECT_EQ(preview->rgba[at + 1], 0x34);
    EXPECT_EQ(preview->rgba[at + 2], 0x56);
    EXPECT_EQ(preview->rgba[at + 3], 0xFF);
}

TEST(DrawingContext, DrawingOnAPreviewNeverWritesAlpha) {
    auto image = screen::createPreviewImage(5);
    ASSERT_TRUE(image.has_value());
    // A marked alpha shows whether the fourth byte is written at all.
    image->rgba[(2 * 5 + 2) * 4 + 3] = 0x42;
    // The marked pixel (2, 2) is hit by the filled box, the line, the span, drawPixel and
    // paintPixel in turn. The outlined box only runs round it. The line from (0, 0) to (4, 3) does
    // pass through it: error goes 2, 0, -2 over the first two steps, and both of them move down.
    Canvas canvas = screen::beginDrawing(*image);
    screen::setDrawColour(canvas, kInk);
    screen::drawBox(canvas, 0, 0, 5, 5);
    screen::setBoxMode(canvas, BoxMode::Outlined);
    screen::drawBox(canvas, 1, 1, 3, 3);
    screen::drawLine(canvas, 0, 0, 4, 3);
    screen::drawSpan(canvas, 0, 2, 5, 1);
    screen::drawPixel(canvas, 2, 2);
    screen::paintPixel(canvas, 2, 2, screen::kRed);
    for (std::int32_t y = 0; y < 5; ++y) {
        for (std::int32_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            EXPECT_EQ(image->alpha(x, y), (x == 2 && y == 2) ? 0x42 : 0xFF);
        }
    }
    EXPECT_EQ(image->pixel(2, 2), screen::kRed);
    // The filled box inks all 25 pixels, and the red one painted last takes one away.
    EXPECT_EQ(testsupport::countPixels(*image, kInk), 24u);
}

// A box covers the columns from x up to but not including x + w, and a negative extent swaps those
// bounds. With x 4 and w -3 the box takes columns 1 to 3, and column 4 itself stays clear. Rows
// follow the same rule, and an extent of zero draws nothing.
TEST(DrawBox, FilledSetsTheClippedRectangle) {
    struct Case {
        const char* name;
        std::int32_t x, y, w, h;
        std::vector<std::string> art;
    };
    const Case cases[] = {
        {"inside", 1, 1, 3, 2, {"......", ".###..", ".###..", "......", "......"}},
        {"one pixel", 4, 3, 1, 1, {"......", "......", "......", "....#.", "......"}},
        {"negative width flips left",
         4,
         1,
         -3,
         2,
         {"......", ".###..", ".###..", "......", "......"}},
        {"negative height flips up",
         1,
         3,
         3,
         -2,
         {"......", ".###..", ".###..", "......", "......"}},
        {"both negative", 4, 3, -3, -2, {"......", ".###..", ".###..", "......", "......"}},
        {"zero width", 1, 1, 0, 3, {"......", "......", "......", "......", "......"}},
        {"zero height", 1, 1, 3, 0, {"......", "......", "......", "......", "......"}},
        {"past the right and bottom edges",
         4,
         3,
         5,
         5,
         {"......", "......", "......", "....##", "....##"}},
        {"from negative coordinates",
         -2,
         -1,
         4,
         3,
         {"##....", "##....", "......", "......", "......"}},
        {"wholly left of the image",
         -5,
         0,
         5,
         5,
         {"......", "......", "......", "......", "......"}},
        {"wholly below the image", 0, 5, 6, 2, {"......", "......", "......", "......", "......"}},
        {"covering the image", -1, -1, 8, 7, {"######", "######", "######", "######", "######"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image = blankImage();
        Canvas canvas = inkCanvas(image, BoxMode::Filled);
        screen::drawBox(canvas, c.x, c.y, c.w, c.h);
        EXPECT_TRUE(testsupport::expectRegion(image, 0, 0, c.art, kPalette));
    }
}

// An edge that lies off the image is left out, not moved to the image's border. The box at (-1,
// -1) of 4 by 4 covers columns and rows -1 to 2, so only its right edge in column 2 and its bottom
// edge in row 2 show. Clipping the rectangle first and outlining the rest would wrongly paint
// column 0 and row 0.
TEST(DrawBox, OutlinedSetsTheBorderClippedEdgeByEdge) {
    struct Case {
        const char* name;
        std::int32_t x, y, w, h;
        std::vector<std::string> art;
    };
    const Case cases[] = {
        {"3 by 3 leaves the centre",
         1,
         1,
         3,
         3,
         {"......", ".###..", ".#.#..", ".###..", "......"}},
        {"1 by 1 is one pixel", 2, 2, 1, 1, {"......", "......", "..#...", "......", "......"}},
        {"2 by 2 is all border", 0, 0, 2, 2, {"##....", "##....", "......", "......", "......"}},
        {"one row", 1, 2, 4, 1, {"......", "......", ".####.", "......", "......"}},
        {"one column", 3, 0, 1, 5, {"...#..", "...#..", "...#..", "...#..", "...#.."}},
        {"5 by 4", 0, 0, 5, 4, {"#####.", "#...#.", "#...#.", "#####.", "......"}},
        {"negative extents flip", 4, 4, -4, -4, {"####..", "#..#..", "#..#..", "####..", "......"}},
        {"zero width", 1, 1, 0, 3, {"......", "......", "......", "......", "......"}},
        {"zero height", 1, 1, 3, 0, {"......", "......", "......", "......", "......"}},
        {"top and left edges off",
         -1,
         -1,
         4,
         4,
         {"..#...", "..#...", "###...", "......", "......"}},
        {"right and bottom edges off",
         3,
         2,
         4,
         4,
         {"......", "......", "...###", "...#..", "...#.."}},
        {"only the right edge on the image",
         -4,
         1,
         5,
         3,
         {"......", "#.....", "#.....", "#.....", "......"}},
        {"wholly off the image", 6, 0, 3, 3, {"......", "......", "......", "......", "......"}},
        {"frame around the image",
         -1,
         -1,
         8,
         7,
         {"......", "......", "......", "......", "......"}},
        {"frame on the image's edge",
         0,
         0,
         6,
         5,
         {"######", "#....#", "#....#", "#....#", "######"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image = blankImage();
        Canvas canvas = inkCanvas(image, BoxMode::Outlined);
        screen::drawBox(canvas, c.x, c.y, c.w, c.h);
        EXPECT_TRUE(testsupport::expectRegion(image, 0, 0, c.art, kPalette));
    }
}

// Extents near the 32-bit limits: x + w overflows 32 bits, and walking the box pixel by pixel
// would take minutes. Only the part on the image may cost anything.
TEST(DrawBox, HugeBoxesAreClippedBeforeTheyAreWalked) {
    struct Case {
        const char* name;
        BoxMode mode;
        std::int32_t x, y, w, h;
        std::vector<std::string> art;
    };
    // kMax + kMin is -1. The flipped box therefore runs from -1 to kMax - 1 and covers the image,
    // while the box that starts at kMin with width kMax has -1 as its excluded end and stops at
    // column -2. Outlined boxes show only the edges that cross the image: the one flipped from (3,
    // 2) has its right edge in column 2 and its bottom edge in row 1.
    const Case cases[] = {
        {"filled from far off",
         BoxMode::Filled,
         -1000000000,
         -1000000000,
         2000000000,
         2000000000,
         {"######", "######", "######", "######", "######"}},
        {"filled, flipped past the 32-bit range",
         BoxMode::Filled,
         kMax,
         kMax,
         kMin,
         kMin,
         {"######", "######", "######", "######", "######"}},
        {"filled, ending just left of the image",
         BoxMode::Filled,
         kMin,
         0,
         kMax,
         5,
         {"......", "......", "......", "......", "......"}},
        {"filled to the far right",
         BoxMode::Filled,
         2,
         3,
         kMax,
         kMax,
         {"......", "......", "......", "..####", "..####"}},
        {"outlined from inside to far off",
         BoxMode::Outlined,
         2,
         1,
         kMax,
         kMax,
         {"......", "..####", "..#...", "..#...", "..#..."}},
        {"outlined around everything",
         BoxMode::Outlined,
         -10,
         -10,
         kMax,
         kMax,
         {"......", "......", "......", "......", "......"}},
        {"outlined, flipped far up and left",
         BoxMode::Outlined,
         3,
         2,
         kMin,
         kMin,
         {"..#...", "###...", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image = blankImage();
        Canvas canvas = inkCanvas(image, c.mode);
        screen::drawBox(canvas, c.x, c.y, c.w, c.h);
        EXPECT_TRUE(testsupport::expectRegion(image, 0, 0, c.art, kPalette));
    }
}

// A span is the line from (x, y) to the pixel |w| - 1 across and |h| - 1 down or up, so 3 by 3
// from (1, 1) ends at (3, 3). Unlike a box, it includes its start when the extent is negative: x 4
// with w -3 gives columns 4, 3 and 2, where a box gives 3, 2 and 1. If either extent is zero
// nothing is drawn, whatever the other is.
TEST(DrawSpan, DrawsTheLineFromItsStartOverItsExtent) {
    struct Case {
        const char* name;
        std::int32_t x, y, w, h;
        std::vector<std::string> art;
    };
    // The row that starts at kMax with width kMax has its far end beyond 32 bits. Were that sum to
    // wrap round to a negative column, the row would seem to cross the image.
    const Case cases[] = {
        {"zero width", 2, 2, 0, 1, {"......", "......", "......", "......", "......"}},
        {"zero height", 2, 2, 3, 0, {"......", "......", "......", "......", "......"}},
        {"zero both", 2, 2, 0, 0, {"......", "......", "......", "......", "......"}},
        {"zero width, negative height",
         2,
         2,
         0,
         -3,
         {"......", "......", "......", "......", "......"}},
        {"one by one", 3, 1, 1, 1, {"......", "...#..", "......", "......", "......"}},
        {"a row of four", 1, 2, 4, 1, {"......", "......", ".####.", "......", "......"}},
        {"a column of three", 4, 1, 1, 3, {"......", "....#.", "....#.", "....#.", "......"}},
        {"negative width runs left",
         4,
         0,
         -3,
         1,
         {"..###.", "......", "......", "......", "......"}},
        {"negative height runs up",
         0,
         4,
         1,
         -2,
         {"......", "......", "......", "#.....", "#....."}},
        {"width -1 is one pixel", 5, 4, -1, 1, {"......", "......", "......", "......", ".....#"}},
        {"three by three is a diagonal",
         1,
         1,
         3,
         3,
         {"......", ".#....", "..#...", "...#..", "......"}},
        {"negative three by three",
         3,
         3,
         -3,
         -3,
         {"......", ".#....", "..#...", "...#..", "......"}},
        {"a row clipped left and right",
         -2,
         3,
         10,
         1,
         {"......", "......", "......", "######", "......"}},
        {"a row past the 32-bit range",
         -5,
         2,
         kMax,
         1,
         {"......", "......", "######", "......", "......"}},
        {"a row run far left", 3, 1, kMin, 1, {"......", "####..", "......", "......", "......"}},
        {"a column run far up", 2, 3, 1, kMin, {"..#...", "..#...", "..#...", "..#...", "......"}},
        {"a row wholly off the image",
         kMax,
         0,
         kMax,
         1,
         {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image = blankImage();
        Canvas canvas = inkCanvas(image, BoxMode::Outlined);
        screen::drawSpan(canvas, c.x, c.y, c.w, c.h);
        EXPECT_TRUE(testsupport::expectRegion(image, 0, 0, c.art, kPalette));
    }
}

TEST(DrawLine, SetsTheListedPixelsWhicheverEndComesFirst) {
    struct Case {
        const char* name;
        std::int32_t x1, y1, x2, y2;
        std::vector<Point> pixels;  // row by row, left to right
    };
    const Case cases[] = {
        {"two down over four", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"diagonal is x-major", 0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {"anti-diagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        {"equal end points", 3, 2, 3, 2, {{3, 2}}},
        {"horizontal", 4, 1, 1, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"vertical", 2, 4, 2, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {"steep, y-major", 0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"rising to the right", 0, 4, 4, 2, {{4, 2}, {3, 2}, {2, 3}, {1, 3}, {0, 4}}},
        // Walked from the right end, the middle pixel would fall on row 0.
        {"one down over two", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
        {"one across over two rows", 0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
        {"one down over three", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"one down over five", 0, 1, 5, 2, {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}}},
    };
    for (const Case& c : cases) {
        // One expected list serves both directions, since swapping the ends must not change a
        // single pixel.
        std::vector<Point> wanted = sortedOnImage(c.pixels, kWidth, kHeight);
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (reversed ? ", reversed" : ""));
            // The reversed line needs its own blank image; drawn over the first one, it could miss
            // pixels without the test noticing.
            ScreenImage image = blankImage();
            Canvas canvas = inkCanvas(image, BoxMode::Outlined);
            if (reversed) {
                screen::drawLine(canvas, c.x2, c.y2, c.x1, c.y1);
            } else {
                screen::drawLine(canvas, c.x1, c.y1, c.x2, c.y2);
            }
            EXPECT_EQ(testsupport::pixelsOfColour(image, kInk), wanted);
        }
    }
}

// Every line between points of a grid a little larger than the image, against the walk done
// the plain way: the same pixels, the off-image ones dropped one by one.
TEST(DrawLine, MatchesThePlainWalkClippedPixelByPixel) {
    // Twelve values for each of the four coordinates give 20,736 lines. They reach past all four
    // sides of the image and include single points, lines that miss the image and each line in
    // both directions.
    constexpr std::int32_t kLow = -3;
    constexpr std::int32_t kHigh = 8;
    for (std::int32_t x1 = kLow; x1 <= kHigh; ++x1) {
        for (std::int32_t y1 = kLow; y1 <= kHigh; ++y1) {
            for (std::int32_t x2 = kLow; x2 <= kHigh; ++x2) {
                for (std::int32_t y2 = kLow; y2 <= kHigh; ++y2) {
                    ScreenImage image = blankImage();
                    Canvas canvas = inkCanvas(image, BoxMode::Filled);
                    screen::drawLine(canvas, x1, y1, x2, y2);
                    // The reference is walked in full and clipped afterwards, so its error term
                    // carries over the part off the image. Moving the end points to the image's
                    // border before walking would change the slope and with it some of the pixels.
                    const auto wanted =
                        sortedOnImage(referenceLine(x1, y1, x2, y2), kWidth, kHeight);
                    // ASSERT ends the whole test at the first line that differs, so one mistake
                    // does not print thousands of failures. The message gives the call to repeat.
                    ASSERT_EQ(testsupport::pixelsOfColour(image, kInk), wanted)
                        << "drawLine(" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ")";
                }
            }
        }
    }
}

// Lines across the whole 32-bit range end in a bounded time and keep the walk's pixels.
TEST(DrawLine, HugeLinesAreWalkedOnlyOverTheImage) {
    struct Case {
        const char* name;
        std::int32_t x1, y1, x2, y2;
        std::vector<std::string> art;
    };
    // In the first case dM is 2^32 - 1 and dm is 1, so before step n the error is 2n - dM. It is
    // first above zero at n = 2^31, which is column kMin + 2^31 = 0, so the whole visible part
    // lies on row 1. The second case is the same with the axes swapped. Both need differences
    // wider than 32 bits.
    const Case cases[] = {
        // 2^32 - 1 columns, one row down: the step comes half way, at column 0.
        {"one row over the whole x range",
         kMin,
         0,
         kMax,
         1,
         {"......", "######", "......", "......", "......"}},
        {"one column over the whole y range",
         0,
         kMin,
         1,
         kMax,
         {".#....", ".#....", ".#....", ".#....", ".#...."}},
        {"diagonal from far off",
         -2000000000,
         -2000000000,
         2000000000,
         2000000000,
         {"#.....", ".#....", "..#...", "...#..", "....#."}},
        {"horizontal over the whole range",
         kMax,
         4,
         kMin,
         4,
         {"......", "......", "......", "......", "######"}},
        {"vertical over the whole range",
         5,
         kMin,
         5,
         kMax,
         {".....#", ".....#", ".....#", ".....#", ".....#"}},
        {"far off the image",
         kMin,
         kMin,
         kMin + 7,
         kMin + 3,
         {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image = blankImage();
        Canvas canvas = inkCanvas(image, BoxMode::Filled);
        screen::drawLine(canvas, c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(testsupport::expectRegion(image, 0, 0, c.art, kPalette));
    }
}

TEST(DrawPixel, SetsOnePixelOnTheImageAndNoneOff) {
    struct Case {
        const char* name;
        std::int32_t x, y;
        std::vector<Point> pixels;
    };
    // A column off the side can still fall inside the buffer: without a check, (-1, 2) would be
    // pixel 11, the end of row 1, and (6, 2) would be pixel 18, the start of row 3. Such a stray
    // pixel would be found by the search for ink over the whole image.
    const Case cases[] = {
        {"top left", 0, 0, {{0, 0}}},
        {"bottom right", kWidth - 1, kHeight - 1, {{kWidth - 1, kHeight - 1}}},
        {"inside", 4, 1, {{4, 1}}},
        {"left of the image", -1, 2, {}},
        {"above the image", 2, -1, {}},
        {"right of the image", kWidth, 2, {}},
        {"below the image", 2, kHeight, {}},
        {"far off", kMin, kMax, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image = blankImage();
        Canvas canvas = inkCanvas(image, BoxMode::Filled);
        screen::drawPixel(canvas, c.x, c.y);
        EXPECT_EQ(testsupport::pixelsOfColour(image, kInk), c.pixels);
        // The search for ink cannot see a pixel left in some third colour. Counting the background
        // as well accounts for all 30 pixels.
        EXPECT_EQ(testsupport::countPixels(image, kBackground), kWidth * kHeight - c.pixels.size());
    }
}

TEST(PaintPixel, UsesItsOwnColourAndLeavesTheContextsColour) {
    ScreenImage image = blankImage();
    Canvas canvas = inkCanvas(image, BoxMode::Filled);
    screen::paintPixel(canvas, 1, 1, screen::kCyan);
    // Without a check on x this would land on pixel 1 * 6 - 1 = 5, the end of row 0, where the art
    // expects background. The next call has a row past the bottom, beyond the end of the buffer.
    screen::paintPixel(canvas, -1, 1, screen::kCyan);
    screen::paintPixel(canvas, 1, kHeight, screen::kCyan);
    EXPECT_EQ(canvas.colour, kInk);
    // Drawn after the cyan pixels to show that the context's ink is still what drawPixel uses.
    screen::drawPixel(canvas, 2, 1);
    const Palette palette{{'.', kBackground}, {'#', kInk}, {'c', screen::kCyan}};
    EXPECT_TRUE(testsupport::expectRegion(
        image, 0, 0, {"......", ".c#...", "......", "......", "......"}, palette));
}

TEST(DrawingContext, ColourAndBoxModeStayUntilSetAgain) {
    ScreenImage image = blankImage();
    Canvas canvas = screen::beginDrawing(image);
    screen::setDrawColour(canvas, screen::kRed);
    screen::setBoxMode(canvas, BoxMode::Outlined);
    screen::drawBox(canvas, 0, 0, 3, 3);
    // The line takes the red set before the box, so drawing a shape does not use up or reset the
    // colour.
    screen::drawLine(canvas, 4, 0, 5, 1);
    // A new colour affects later calls only; the red box and line keep theirs in the expected art.
    screen::setDrawColour(canvas, screen::kYellow);
    screen::drawBox(canvas, 3, 2, 3, 3);
    screen::setBoxMode(canvas, BoxMode::Filled);
    screen::drawBox(canvas, 4, 3, 1, 1);
    const Palette palette{{'.', kBackground}, {'r', screen::kRed}, {'y', screen::kYellow}};
    EXPECT_TRUE(testsupport::expectRegion(
        image, 0, 0, {"rrr.r.", "r.r..r", "rrryyy", "...yyy", "...yyy"}, palette));
}

}  // namespace
