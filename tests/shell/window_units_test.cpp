/*
 * Pins the conversion of a length in pixels to window units, for the three picture sides at
 * several screen densities and for tiny lengths on or next to a half. A density of zero or less
 * leaves the length unchanged.
 */
#include "shell/platform/headless/window_units.h"

#include <gtest/gtest.h>

namespace {

struct UnitsCase {
    std::int32_t pixels;
    std::int32_t dpi;
    std::int32_t units;
};

TEST(WindowUnits, PixelsTimes96OverDpiRoundedHalvesUp) {
    // 1024 pixels at 120 dpi are 98304 / 120 = 819.2, so 819. At 192 dpi lengths halve: 5 gives
    // 2.5 and must become 3, where rounding halves to even would give 2. One pixel at 193 dpi is
    // 0.497 and becomes 0.
    const UnitsCase cases[] = {
        {1024, 96, 1024}, {768, 96, 768}, {512, 96, 512}, {1024, 120, 819},  // 819.2
        {768, 120, 614},                                                     // 614.4
        {512, 120, 410},                                                     // 409.6
        {1024, 144, 683},                                                    // 682.67
        {768, 144, 512},                                                     // exact
        {512, 144, 341},                                                     // 341.33
        {1024, 168, 585},                                                    // 585.14
        {768, 168, 439},                                                     // 438.86
        {512, 168, 293},                                                     // 292.57
        {1, 192, 1},                                                         // 0.5 goes up
        {3, 192, 2},                                                         // 1.5 goes up
        {5, 192, 3},                                                         // 2.5 goes up
        {1, 193, 0},                                                         // just below a half
        {0, 144, 0},
    };
    for (const UnitsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " px at " << c.dpi << " dpi");
        EXPECT_EQ(headless::windowUnits(c.pixels, c.dpi), c.units);
    }
}

TEST(WindowUnits, ScreenThatReportsNoDpiKeepsTheLength) {
    // Put into the formula, zero would divide by zero and -96 would turn 512 into -512.
    EXPECT_EQ(headless::windowUnits(1024, 0), 1024);
    EXPECT_EQ(headless::windowUnits(512, -96), 512);
}

}  // namespace
