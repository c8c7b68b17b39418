/*
 * Paints the empty graticule in three sizes, on black and on white, and checks each picture pixel
 * by pixel. A few chosen pixels come first, as they fail with a clear position. Then the same
 * graticule, drawn alone on a fresh preview image, serves as a mask: where it is grey the picture
 * must be grey, elsewhere it must show the mode's background.
 */
#include "shell/start_screen.h"

#include <gtest/gtest.h>

#include "screen/drawing.h"
#include "screen/graticule.h"

namespace {

using screen::Colour;

// Where the graticule of a size has its grey pixels, drawn on its own.
screen::PreviewImage graticuleAlone(screen::ScreenSize size, std::int32_t side) {
    screen::PreviewImage image = *screen::createPreviewImage(side);
    screen::Canvas canvas = screen::beginDrawing(image);
    screen::drawGraticule(canvas, size, true);
    screen::endDrawing(canvas);
    return image;
}

struct EmptyCase {
    const char* name;
    screen::ScreenSize size;
    bool blackWhite;
    std::int32_t side;
    std::int32_t frame;  // the frame's first row and column: one pixel above the margin
    Colour background;
};

TEST(EmptyGraticule, GreyGraticuleOfTheSizeOnTheModesBackground) {
    // With the frame one pixel before it, the margin is 12, 9 and 6, in the same ratio of 4 to 3
    // to 2 as the sides 1024, 768 and 512.
    const EmptyCase cases[] = {
        {"large", screen::ScreenSize::Large, false, 1024, 11, screen::kBlack},
        {"medium", screen::ScreenSize::Medium, false, 768, 8, screen::kBlack},
        {"small", screen::ScreenSize::Small, false, 512, 5, screen::kBlack},
        {"large, black and white", screen::ScreenSize::Large, true, 1024, 11, screen::kWhite},
        {"medium, black and white", screen::ScreenSize::Medium, true, 768, 8, screen::kWhite},
        {"small, black and white", screen::ScreenSize::Small, true, 512, 5, screen::kWhite},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = shell::paintEmptyGraticule({.size = c.size, .blackWhite = c.blackWhite});
        ASSERT_TRUE(image);
        // The size is asserted because the pixel reads and loops below rely on it.
        ASSERT_EQ(image->width, c.side);
        ASSERT_EQ(image->height, c.side);
        EXPECT_EQ(image->pixel(c.frame, c.frame), screen::kGraticuleGrey);
        EXPECT_EQ(image->pixel(0, 0), c.background);
        // Background directly inside the corner shows that the frame is one pixel thick there.
        EXPECT_EQ(image->pixel(c.frame + 1, c.frame + 1), c.background);
        EXPECT_EQ(image->pixel(c.side - 1, c.side - 1), c.background);

        const screen::PreviewImage grid = graticuleAlone(c.size, c.side);
        // Counted and checked once at the end: the large picture has 1048576 pixels, and a check
        // on each could print as many failures.
        std::int64_t wrong = 0;
        std::int64_t opaque = 0;
        for (std::int32_t y = 0; y < c.side; ++y) {
            for (std::int32_t x = 0; x < c.side; ++x) {
                const bool line = grid.pixel(x, y) == screen::kGraticuleGrey;
                const Colour want = line ? screen::kGraticuleGrey : c.background;
                if (image->pixel(x, y) != want) ++wrong;
                if (image->alpha(x, y) == 255) ++opaque;
            }
        }
        EXPECT_EQ(wrong, 0);
        // Background pixels must be opaque as well as the lines, so nothing behind the picture
        // shows through.
        EXPECT_EQ(opaque, std::int64_t{c.side} * c.side);
    }
}

}  // namespace
