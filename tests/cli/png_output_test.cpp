// PNG files read back with libpng: every pixel as drawn, indexed colour at the smallest bit
// depth while the picture holds 256 colours or fewer, truecolour beyond.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cli/png_output.h"
#include "shell/answer_file.h"
#include "tests/cli/fixtures.h"
#include "tests/cli/png_reading.h"

namespace cli {
namespace {

using clitest::decodePng;
using clitest::kBitDepthOffset;
using clitest::kColourTypeOffset;
using clitest::kColourTypePalette;
using clitest::kColourTypeRgb;

// An odd width, so that packed rows end inside a byte.
constexpr std::int32_t kWidth = 37;
// The product, 407 pixels, is also the largest number of different colours withColours can give,
// and it has to stay above 256 for the truecolour cases to be reached.
constexpr std::int32_t kHeight = 11;

// Pixel i takes colour i mod n, with red, green and blue all different from each other.
screen::ScreenImage withColours(int n) {
    screen::ScreenImage image{kWidth, kHeight, {}};
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // n must be at least 1. All n colours appear only when n is no more than the pixel count.
        const int c = i % n;
        image.rgb.push_back(static_cast<std::uint8_t>(c));
        // Red and blue repeat after 256 colours, so the high bits of c go into green: colour 0 is
        // (0, 0x5A, 255) and colour 256 is (0, 0x5B, 255).
        image.rgb.push_back(static_cast<std::uint8_t>(0x5A ^ (c >> 8)));
        image.rgb.push_back(static_cast<std::uint8_t>(255 - c));
    }
    return image;
}

// A file that libpng cannot read also fails here, because decodePng then returns width 0.
void expectSamePixels(const screen::ScreenImage& decoded, const screen::ScreenImage& drawn) {
    EXPECT_EQ(decoded.width, drawn.width);
    EXPECT_EQ(decoded.height, drawn.height);
    // Comparing inside EXPECT_TRUE makes a failure print this one sentence instead of bytes from
    // both vectors.
    EXPECT_TRUE(decoded.rgb == drawn.rgb) << "the pixels read back differ from the ones written";
}

TEST(PngOutput, KeepsEveryPixelAtTheSmallestColourTypeThatHoldsThem) {
    struct Case {
        int colours;
        std::uint8_t colourType;
        std::uint8_t bitDepth;
    };
    // The counts sit on both sides of each limit: a palette index of 1, 2, 4 or 8 bits can name 2,
    // 4, 16 or 256 colours, so 16 still fits 4 bits and 17 needs 8. The last case gives every
    // pixel its own colour.
    const Case cases[] = {
        {1, kColourTypePalette, 1},  {2, kColourTypePalette, 1},
        {3, kColourTypePalette, 2},  {4, kColourTypePalette, 2},
        {5, kColourTypePalette, 4},  {16, kColourTypePalette, 4},
        {17, kColourTypePalette, 8}, {256, kColourTypePalette, 8},
        {257, kColourTypeRgb, 8},    {kWidth * kHeight, kColourTypeRgb, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours");
        const screen::ScreenImage image = withColours(c.colours);
        const std::vector<std::uint8_t> file = encodePng(image);
        // This has to stop the test, as isPng also checks that the file is long enough for the two
        // header bytes read next.
        ASSERT_TRUE(clitest::isPng(file));
        EXPECT_EQ(file[kColourTypeOffset], c.colourType);
        EXPECT_EQ(file[kBitDepthOffset], c.bitDepth);
        expectSamePixels(decodePng(file), image);
    }
}

TEST(PngOutput, DefaultTruecolourKeepsEveryPixelAsRgb) {
    // Five colours would get a 4-bit palette from encodePng, so the colour type below shows that
    // this encoder does not switch to one.
    const screen::ScreenImage image = withColours(5);
    const std::vector<std::uint8_t> file = encodePngTruecolourDefault(image);
    ASSERT_TRUE(clitest::isPng(file));
    EXPECT_EQ(file[kColourTypeOffset], kColourTypeRgb);
    expectSamePixels(decodePng(file), image);
}

TEST(PngOutput, EverySettingKeepsARenderedScreenIntact) {
    const std::vector<std::uint8_t> answer = clitest::traceAnswer();
    const shell::AnswerResult rendered =
        shell::renderAnswerFile(answer.data(), static_cast<std::int64_t>(answer.size()), {});
    // The image is dereferenced below, so a failed render must end the test here.
    ASSERT_TRUE(rendered);
    for (const PngFilter filter : {PngFilter::None, PngFilter::Up, PngFilter::Adaptive}) {
        for (const PngStrategy strategy : {PngStrategy::LibraryChoice, PngStrategy::Default,
                                           PngStrategy::Rle, PngStrategy::Filtered}) {
            for (const bool indexed : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "filter " << static_cast<int>(filter) << " strategy "
                             << static_cast<int>(strategy) << " indexed " << indexed);
                // The last two settings change together, giving 3 x 4 x 2 = 24 combinations.
                const PngSettings settings{1, strategy, filter, indexed, indexed};
                expectSamePixels(decodePng(encodePng(*rendered.image, settings)), *rendered.image);
            }
        }
    }
}

// The reason for the indexed output: a screen with a trace takes fewer bytes than libpng's
// default truecolour file of it.
TEST(PngOutput, LeanFileOfAScreenIsSmallerThanTheDefaultTruecolourOne) {
    const std::vector<std::uint8_t> answer = clitest::traceAnswer();
    const shell::AnswerResult rendered =
        shell::renderAnswerFile(answer.data(), static_cast<std::int64_t>(answer.size()), {});
    ASSERT_TRUE(rendered);
    EXPECT_LT(encodePng(*rendered.image).size(),
              encodePngTruecolourDefault(*rendered.image).size());
}

TEST(PngOutput, GivesNothingForAPictureWithoutPixels) {
    EXPECT_TRUE(encodePng(screen::ScreenImage{}).empty());
    // Two by two pixels need 12 bytes of RGB and only 3 are given, so the size and the data
    // disagree.
    EXPECT_TRUE(encodePng(screen::ScreenImage{2, 2, {1, 2, 3}}).empty());
}

}  // namespace
}  // namespace cli
