/*
 * Checks the two image types on their own: the screen image with three bytes a pixel and the
 * square preview with four. Both store their rows one after another, and some tests write raw
 * bytes at a computed offset, then read them back through the accessors. Creation returns an
 * optional, which is tested before the image inside is used.
 */
#include "screen/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "tests/support/pixel_art.h"

namespace {

using screen::kBlack;
using screen::kWhite;

TEST(ScreenImage, CreatedAtTheSideOfEachSize) {
    struct Case {
        const char* name;
        screen::ScreenSize size;
        std::int32_t side;
    };
    const Case cases[] = {
        {"Large", screen::ScreenSize::Large, 1024},
        {"Medium", screen::ScreenSize::Medium, 768},
        {"Small", screen::ScreenSize::Small, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = screen::createScreenImage({.size = c.size});
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, c.side);
        EXPECT_EQ(image->height, c.side);
        EXPECT_EQ(image->rgb.size(), static_cast<std::size_t>(c.side) * c.side * 3);
    }
}

TEST(ScreenSize, SideNamesItsSizeAndNoOtherSideDoes) {
    struct Case {
        std::int32_t side;
        std::optional<screen::ScreenSize> size;
    };
    const Case cases[] = {
        {1024, screen::ScreenSize::Large},
        {768, screen::ScreenSize::Medium},
        {512, screen::ScreenSize::Small},
        {1000, std::nullopt},
        {1023, std::nullopt},
        {513, std::nullopt},
        {0, std::nullopt},
        {-1024, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // An unknown side is expected as an empty optional, so only an exact match counts: 1023
        // and 513 are one away from a real side and still name nothing.
        EXPECT_EQ(screen::sizeWithSide(c.side), c.size);
    }
}

TEST(ScreenImage, CreatedBlackInColourModeAndWhiteInBlackAndWhite) {
    struct Case {
        const char* name;
        bool blackWhite;
        screen::Colour background;
    };
    const Case cases[] = {{"colour", false, kBlack}, {"black and white", true, kWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = screen::createScreenImage(
            {.size = screen::ScreenSize::Small, .blackWhite = c.blackWhite});
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(testsupport::countPixels(*image, c.background), 512u * 512u);
        for (std::uint8_t byte : image->rgb) {
            ASSERT_EQ(byte, c.blackWhite ? 0xFF : 0x00);
        }
    }
}

TEST(ScreenImage, PixelReadsRedGreenBlueAtRowMajorOffset) {
    auto image = testsupport::makeScreenImage(4, 3, kBlack);
    // Byte 33, the start of the last of twelve pixels. Width and height differ, so using the
    // height as the row length would give (2 * 3 + 3) * 3 = 27 and miss it.
    const std::size_t at = (2 * 4 + 3) * 3;  // (3, 2)
    image.rgb[at] = 0x12;
    image.rgb[at + 1] = 0x34;
    image.rgb[at + 2] = 0x56;
    EXPECT_EQ(image.pixel(3, 2), screen::rgb(0x123456));
    EXPECT_EQ(image.pixel(2, 2), kBlack);
    EXPECT_EQ(image.pixel(3, 1), kBlack);
}

TEST(ScreenImage, PixelOffTheImageReadsBlackWithoutTouchingMemory) {
    const auto image = testsupport::makeScreenImage(4, 3, kWhite);
    // The image is white, so black can only come from the bounds check. Column 4 of row 0 needs
    // the column itself tested: as a plain offset it is pixel 4, which lies inside the buffer as
    // (0, 1).
    const struct {
        std::int32_t x, y;
    } outside[] = {{-1, 0},
                   {0, -1},
                   {4, 0},
                   {0, 3},
                   {std::numeric_limits<std::int32_t>::max(), 0},
                   {0, std::numeric_limits<std::int32_t>::min()}};
    for (const auto& p : outside) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        EXPECT_EQ(image.pixel(p.x, p.y), kBlack);
    }
}

TEST(PreviewImage, CreatedOpaqueBlackOfTheGivenSide) {
    for (std::int32_t side : {1024, 768, 512, 1}) {
        SCOPED_TRACE(side);
        const auto image = screen::createPreviewImage(side);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, side);
        EXPECT_EQ(image->height, side);
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(side) * side * 4);
        for (std::size_t at = 0; at < image->rgba.size(); at += 4) {
            ASSERT_EQ(image->rgba[at], 0x00);
            ASSERT_EQ(image->rgba[at + 1], 0x00);
            ASSERT_EQ(image->rgba[at + 2], 0x00);
            ASSERT_EQ(image->rgba[at + 3], 0xFF);
        }
    }
}

TEST(PreviewImage, NothingForASideThatIsNotPositive) {
    // Squaring hides the sign: -512 * -512 is 262144, a believable pixel count, so the side itself
    // has to be tested.
    for (std::int32_t side : {0, -1, -512, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(side);
        EXPECT_FALSE(screen::createPreviewImage(side).has_value());
    }
}

TEST(PreviewImage, NothingWhenTheMemoryCannotBeHad) {
    // The square of this side wraps to 1 in 32-bit arithmetic, so the byte count needs a wider
    // type. The failure must arrive as an empty optional, since an exception leaving the call
    // fails the test.
    EXPECT_FALSE(screen::createPreviewImage(std::numeric_limits<std::int32_t>::max()).has_value());
}

TEST(PreviewImage, PixelAndAlphaReadTheirOwnBytes) {
    auto image = screen::createPreviewImage(3);
    ASSERT_TRUE(image.has_value());
    // Byte 20. The mirrored pixel (1, 2), at byte 28, keeps its opaque black, which shows that the
    // coordinates are not swapped.
    const std::size_t at = (1 * 3 + 2) * 4;  // (2, 1)
    image->rgba[at] = 0xA1;
    image->rgba[at + 1] = 0xB2;
    image->rgba[at + 2] = 0xC3;
    image->rgba[at + 3] = 0x7F;
    EXPECT_EQ(image->pixel(2, 1), screen::rgb(0xA1B2C3));
    EXPECT_EQ(image->alpha(2, 1), 0x7F);
    EXPECT_EQ(image->pixel(1, 2), kBlack);
    EXPECT_EQ(image->alpha(1, 2), 0xFF);
    // Outside the image alpha is 0, unlike the 0xFF of a fresh pixel; as a plain offset (3, 0)
    // would reach (0, 1).
    EXPECT_EQ(image->alpha(3, 0), 0);
    EXPECT_EQ(image->alpha(0, -1), 0);
    EXPECT_EQ(image->pixel(-1, 0), kBlack);
}

}  // namespace
