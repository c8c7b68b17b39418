// From the instrument's units to canvas pixels on the three sizes: the two roundings, the
// vertical base with its wrap, the four point mappings, the clip test and the dot mark.
#include "screen/mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/drawing.h"
#include "screen/image.h"
#include "screen/interpreter.h"
#include "tests/screen/sizes.h"
#include "tests/support/pixel_art.h"

namespace screen {
namespace {

using screentest::kLarge;
using screentest::kMedium;
using screentest::kSmall;
using screentest::sizeName;

// A typical origin of the instrument's screens; anchors below are given relative to it.
constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;

constexpr std::array<ScreenSize, 3> kSizes = screentest::kAllSizes;  // Large, Medium, Small

struct Pixel {
    double x;
    double y;
};

// The expected point on Large, Medium and Small, in that order.
using PerSize = std::array<Pixel, 3>;

DecoderState stateFor(screen::ScreenSize size) {
    DecoderState state = startDecoding<Canvas>({.size = size, .blackWhite = false}, nullptr);
    state.originX = kOriginX;
    state.originY = kOriginY;
    return state;
}

std::uint16_t relative(std::uint16_t base, std::int32_t offset) {
    return static_cast<std::uint16_t>(base + offset);
}

void expectPoint(PixelPoint got, Pixel want, screen::ScreenSize size) {
    SCOPED_TRACE(sizeName(size));
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
}

TEST(Rounding, NearestTakesHalvesAwayFromZero) {
    struct Case {
        double value;
        double nearest;
        double up;
    };
    const Case cases[] = {
        {2.5, 3.0, 3.0},   {-2.5, -3.0, -2.0}, {0.5, 1.0, 1.0},      {-0.5, -1.0, 0.0},
        {0.375, 0.0, 1.0}, {-0.75, -1.0, 0.0}, {1.125, 1.0, 2.0},    {13.5, 14.0, 14.0},
        {0.0, 0.0, 0.0},   {7.0, 7.0, 7.0},    {-1.875, -2.0, -1.0}, {1.4999999, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundNearest(c.value), c.nearest);
        EXPECT_EQ(roundUp(c.value), c.up);
    }
}

TEST(Mapping, BaseYWrapsANegativeValueOnceBy2050) {
    struct Case {
        const char* name;
        std::uint16_t originY;
        std::uint16_t anchorY;
        std::int32_t want;
    };
    const Case cases[] = {
        {"title anchor", 2048, 0x09C9, 43},
        {"exactly zero stays", 0, 500, 0},
        {"minus one wraps", 0, 501, 2049},
        {"minus 2050 wraps to zero", 0, 2550, 0},
        {"wrapped and still negative", 0, 2551, -1},
        {"100 and 1000 give 1650, not -400", 100, 1000, 1650},
        {"0 and 5000 stay -2450", 0, 5000, -2450},
        {"words are unsigned", 0x8800, 0x0800, 33268},
        {"largest anchor", 0, 0xFFFF, -62985},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecoderState state = stateFor(kLarge);
        state.originY = c.originY;
        EXPECT_EQ(baseY(state, c.anchorY), c.want);
    }
}

TEST(Mapping, LineTracePointOnEverySize) {
    struct Case {
        const char* name;
        std::int32_t anchorDX;  // trace anchor X minus origin X
        std::int32_t anchorDY;  // trace anchor Y minus origin Y: base 500 - anchorDY
        std::int64_t step;
        std::int32_t multiplier;
        std::int32_t y;
        PerSize want;
    };
    const Case cases[] = {
        // 0.5, 0.375 and 0.25 before the margin: Medium rounds up, Small to nearest.
        {"first step on the anchor", 0, 0, 1, 1, 128, {{{13, 512}, {10, 384}, {6, 256}}}},
        {"third step", 0, 0, 3, 1, 130, {{{14, 504}, {11, 378}, {7, 252}}}},
        // The anchor's half unit rounds before the step is added: 1, not 0.5.
        {"odd anchor X rounds first", 1, 0, 0, 1, 128, {{{13, 512}, {10, 384}, {6, 256}}}},
        // -1.5 rounds to -2; then -1, -0.75 (up to 0) and -0.5 (to -1).
        {"anchor left of origin", -3, 0, 0, 1, 128, {{{11, 512}, {9, 384}, {5, 256}}}},
        {"multiplier scales the step", 0, 0, 4, 3, 128, {{{18, 512}, {14, 384}, {9, 256}}}},
        {"multiplier 0 stays on the anchor", 0, 0, 7, 0, 128, {{{12, 512}, {9, 384}, {6, 256}}}},
        {"anchor X 1000 right of origin",
         1000,
         0,
         0,
         1,
         128,
         {{{262, 512}, {197, 384}, {131, 256}}}},
        // base 499: 374.25 and 249.5 before the margin.
        {"odd base rounds Y to nearest", 0, 1, 0, 1, 128, {{{12, 511}, {9, 383}, {6, 256}}}},
        {"lowest y", 0, 3, 0, 1, 0, {{{12, 1021}, {9, 766}, {6, 511}}}},
        // -9, -6.75 and -4.5 before the margin.
        {"negative Y rounds away from zero", 0, 1, 0, 1, 255, {{{12, 3}, {9, 2}, {6, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < kSizes.size(); ++i) {
            DecoderState state = stateFor(kSizes[i]);
            state.traceAnchorX = relative(kOriginX, c.anchorDX);
            state.traceAnchorY = relative(kOriginY, c.anchorDY);
            state.record.stepMultiplier = c.multiplier;
            expectPoint(mapLinePoint(state, c.step, c.y), c.want[i], kSizes[i]);
        }
    }
}

TEST(Mapping, LineTraceWordsAreUnsigned) {
    // Anchor X 8000 above origin 0000 is 32768 units to the right, not 32768 to the left.
    DecoderState state = stateFor(kLarge);
    state.originX = 0x0000;
    state.traceAnchorX = 0x8000;
    state.traceAnchorY = kOriginY;
    EXPECT_EQ(mapLinePoint(state, 0, 128).x, 8192 + 12);
}

TEST(Mapping, LogicTracePointOnEverySize) {
    struct Case {
        const char* name;
        std::int32_t anchorDX;
        std::int32_t anchorDY;
        std::int64_t step;
        std::int32_t multiplier;
        std::int32_t y;
        PerSize want;
    };
    const Case cases[] = {
        // Medium rounds X to nearest here: 0.375 gives 0.
        {"first step, level 0", 0, 0, 1, 1, 0, {{{13, 512}, {9, 384}, {6, 256}}}},
        // The anchor's X takes no part; one level is 24 units.
        {"anchor X ignored, level 1", 1000, 0, 3, 1, 1, {{{14, 488}, {10, 366}, {7, 244}}}},
        {"odd base", 0, 1, 2, 1, 0, {{{13, 511}, {10, 383}, {7, 256}}}},
        // -5, -3.75 and -2.5 before the margin.
        {"above the plot", 0, 1, 2, 1, 21, {{{13, 7}, {10, 5}, {7, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < kSizes.size(); ++i) {
            DecoderState state = stateFor(kSizes[i]);
            state.traceAnchorX = relative(kOriginX, c.anchorDX);
            state.traceAnchorY = relative(kOriginY, c.anchorDY);
            state.record.stepMultiplier = c.multiplier;
            expectPoint(mapLogicPoint(state, c.step, c.y), c.want[i], kSizes[i]);
        }
    }
}

TEST(Mapping, XYSampleOnEverySize) {
    struct Case {
        const char* name;
        std::int32_t anchorDX;
        std::uint8_t sampleX;
        std::uint8_t sampleY;
        PerSize want;
    };
    const Case cases[] = {
        {"top left corner of the plot", 0, 0, 255, {{{12, 12}, {9, 9}, {6, 6}}}},
        {"no sample yet", 0, 0, 0, {{{12, 1008}, {9, 756}, {6, 504}}}},
        {"anchor 1000 right of origin, full scale",
         1000,
         255,
         0,
         {{{1012, 1008}, {759, 756}, {506, 504}}}},
        // 501.96 and 246.09 on Large.
        {"sample 40, C0", 0, 0x40, 0xC0, {{{514, 258}, {385, 194}, {257, 129}}}},
        {"anchor left of origin widens", -550, 100, 128, {{{1012, 508}, {759, 381}, {506, 254}}}},
        // 1615 / 255 is inexact: times 106 times 0.75 gives 503.49999999999994, so Medium
        // lands on 503 + 9, where the exact quotient would give 504 + 9.
        {"division by 255 comes first", 385, 106, 0, {{{683, 1008}, {512, 756}, {342, 504}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < kSizes.size(); ++i) {
            DecoderState state = stateFor(kSizes[i]);
            state.traceAnchorX = relative(kOriginX, c.anchorDX);
            expectPoint(mapXYPoint(state, c.sampleX, c.sampleY), c.want[i], kSizes[i]);
        }
    }
}

TEST(Mapping, XYRoundsTheWayTheInstrumentDoesOnSmall) {
    // 1625 / 255 times 153 times 0.5 is 487.49999999999994: 487, not 488.
    DecoderState state = stateFor(kSmall);
    state.traceAnchorX = relative(kOriginX, 375);
    EXPECT_EQ(mapXYPoint(state, 153, 255).x, 487 + 6);
}

TEST(Mapping, DotPointOnEverySize) {
    struct Case {
        const char* name;
        std::int32_t anchorDX;  // dot anchor X minus origin X
        std::uint16_t originY;
        std::uint16_t anchorY;
        std::int64_t step;
        std::int32_t y;
        bool shiftRight;
        PerSize want;
    };
    const Case cases[] = {
        // The title's first dot: raw X 36, base 43, y 12: 13.5 and 15.5 round up on Medium
        // and Small.
        {"title's first dot", 20, 2048, 0x09C9, 8, 12, false, {{{18, 43}, {14, 32}, {9, 22}}}},
        {"shifted right", 20, 2048, 0x09C9, 8, 12, true, {{{24, 43}, {18, 32}, {12, 22}}}},
        // X gets no margin: -2.5, -1.875 and -1.25.
        {"left of origin",
         -5,
         kOriginY,
         kOriginY,
         0,
         0,
         false,
         {{{-3, 512}, {-2, 384}, {-1, 256}}}},
        // (500 - 505) * 0.5 is -2.5 on Small: Y 3, still on the canvas.
        {"negative half on Small",
         0,
         kOriginY,
         kOriginY,
         0,
         505,
         false,
         {{{0, 7}, {0, 5}, {0, 3}}}},
        {"odd step count", 0, kOriginY, kOriginY, 9, 0, false, {{{9, 512}, {7, 384}, {5, 256}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < kSizes.size(); ++i) {
            DecoderState state = stateFor(kSizes[i]);
            state.originY = c.originY;
            state.dotAnchorX = relative(kOriginX, c.anchorDX);
            state.dotAnchorY = c.anchorY;
            expectPoint(mapDotPoint(state, c.step, c.y, c.shiftRight), c.want[i], kSizes[i]);
        }
    }
}

TEST(Mapping, OnCanvasCoversTheWholeCanvasWithItsMargins) {
    for (ScreenSize size : kSizes) {
        const DecoderState state = stateFor(size);
        const double extent = geometryOf(size).canvasExtent;
        SCOPED_TRACE(sizeName(size));
        EXPECT_TRUE(onCanvas(state, {0, 0}));
        EXPECT_TRUE(onCanvas(state, {extent - 1, extent - 1}));
        EXPECT_TRUE(onCanvas(state, {extent - 1, 0}));
        EXPECT_FALSE(onCanvas(state, {extent, 0}));
        EXPECT_FALSE(onCanvas(state, {0, extent}));
        EXPECT_FALSE(onCanvas(state, {-1, 0}));
        EXPECT_FALSE(onCanvas(state, {0, -1}));
        EXPECT_FALSE(onCanvas(state, {-1e12, 1e12}));
    }
}

// A black canvas of the size with one mark drawn in red.
ScreenImage markedCanvas(screen::ScreenSize size, PixelPoint at) {
    ScreenImage image = *createScreenImage({.size = size, .blackWhite = false});
    Canvas canvas = beginDrawing(image);
    DecoderState state = startDecoding({.size = size, .blackWhite = false}, &canvas);
    setColour(state, kRed);
    drawMark(state, at);
    endDrawing(canvas);
    return image;
}

const testsupport::Palette kMarkPalette = {{'.', kBlack}, {'#', kRed}};

TEST(Mapping, MarkIsThreePixelsOnLargeAndTwoOnTheOthers) {
    struct Case {
        screen::ScreenSize size;
        std::vector<std::string> art;  // from (99, 199)
        std::size_t markPixels;
    };
    const Case cases[] = {
        {kLarge, {".....", ".###.", ".###.", ".###.", "....."}, 9},
        {kMedium, {"....", ".##.", ".##.", "...."}, 4},
        {kSmall, {"....", ".##.", ".##.", "...."}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.size));
        const ScreenImage image = markedCanvas(c.size, {100, 200});
        EXPECT_TRUE(testsupport::expectRegion(image, 99, 199, c.art, kMarkPalette));
        EXPECT_EQ(testsupport::countPixels(image, kRed), c.markPixels);
    }
}

TEST(Mapping, MarkIsCutOffAtTheRightAndBottomEdges) {
    // On Large a mark at X 1023 colours one column; one in the corner a single pixel.
    const ScreenImage edge = markedCanvas(kLarge, {1023, 500});
    EXPECT_TRUE(testsupport::expectRegion(edge, 1021, 499, {"...", "..#", "..#", "..#", "..."},
                                          kMarkPalette));
    EXPECT_EQ(testsupport::countPixels(edge, kRed), 3u);

    for (ScreenSize size : kSizes) {
        SCOPED_TRACE(sizeName(size));
        const std::int32_t last = geometryOf(size).canvasExtent - 1;
        const ScreenImage corner = markedCanvas(size, {double(last), double(last)});
        EXPECT_TRUE(
            testsupport::expectRegion(corner, last - 1, last - 1, {"..", ".#"}, kMarkPalette));
        EXPECT_EQ(testsupport::countPixels(corner, kRed), 1u);
    }
}

}  // namespace
}  // namespace screen
