// PNG files read back with libpng: every pixel as drawn, indexed colour at the smallest bit
// depth while the picture holds 256 colours or fewer, truecolour beyond; every chunk framed
// and checksummed, text chunks where they were asked for.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "tests/cli/fixtures.h"
#include "tests/support/bmp_reading.h"
#include "tests/support/png_reading.h"

namespace picture {
namespace {

using testsupport::decodePng;
using testsupport::kBitDepthOffset;
using testsupport::kColourTypeOffset;
using testsupport::kColourTypePalette;
using testsupport::kColourTypeRgb;
using testsupport::pngChunks;

// An odd width, so that packed rows end inside a byte.
constexpr std::int32_t kWidth = 37;
// 37 x 11 makes 407 pixels, enough for a picture to hold more than the 256 colours a palette can
// take.
constexpr std::int32_t kHeight = 11;

// Pixel i takes colour i mod n, with red, green and blue all different from each other.
screen::ScreenImage withColours(int n) {
    // Gives exactly n colours only while n is at most the 407 pixels; beyond that the later
    // colours never get a pixel.
    screen::ScreenImage image{kWidth, kHeight, {}};
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int c = i % n;
        image.rgb.push_back(static_cast<std::uint8_t>(c));
        // Green carries the bits above the low byte: colours 0 and 256 share red 0 and blue 255,
        // and only green, 0x5A against 0x5B, keeps them apart. Without it 257 colours would
        // collapse to 256.
        image.rgb.push_back(static_cast<std::uint8_t>(0x5A ^ (c >> 8)));
        image.rgb.push_back(static_cast<std::uint8_t>(255 - c));
    }
    return image;
}

void expectSamePixels(const screen::ScreenImage& decoded, const screen::ScreenImage& drawn) {
    EXPECT_EQ(decoded.width, drawn.width);
    EXPECT_EQ(decoded.height, drawn.height);
    // Compared inside EXPECT_TRUE so that a mismatch prints this one sentence and not the contents
    // of two pixel vectors.
    EXPECT_TRUE(decoded.rgb == drawn.rgb) << "the pixels read back differ from the ones written";
}

screen::ScreenImage renderedTrace(screen::ScreenSize size, bool blackWhite) {
    const std::vector<std::uint8_t> answer = clitest::traceAnswer();
    const screen::RenderOptions view{.size = size, .blackWhite = blackWhite};
    answer::AnswerResult rendered = answer::renderAnswerFile(answer, view);
    // A failed rendering comes back as an empty picture, so callers have to check the width before
    // they compare anything.
    return rendered ? std::move(*rendered.image) : screen::ScreenImage{};
}

TEST(PngOutput, KeepsEveryPixelAtTheSmallestColourTypeThatHoldsThem) {
    struct Case {
        int colours;
        std::uint8_t colourType;
        std::uint8_t bitDepth;
    };
    // Each pair sits on a limit: 2, 4, 16 and 256 colours are the most that 1, 2, 4 and 8 bits can
    // index, and one colour more moves to the next depth, or from 256 to 257 out of the palette
    // altogether. The last case gives every pixel its own colour.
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
        // Has to stop the test on failure, because the next lines index into the file's header.
        ASSERT_TRUE(testsupport::isPng(file));
        EXPECT_EQ(file[kColourTypeOffset], c.colourType);
        EXPECT_EQ(file[kBitDepthOffset], c.bitDepth);
        expectSamePixels(decodePng(file), image);
    }
}

TEST(PngOutput, KeepsEveryPixelOfARenderedScreenAtEverySizeAndColourMode) {
    for (const screen::ScreenSize size :
         {screen::ScreenSize::Large, screen::ScreenSize::Medium, screen::ScreenSize::Small}) {
        for (const bool blackWhite : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "size " << static_cast<int>(size) << " black on white " << blackWhite);
            const screen::ScreenImage image = renderedTrace(size, blackWhite);
            // Catches the empty picture renderedTrace returns on failure.
            ASSERT_GT(image.width, 0);
            expectSamePixels(decodePng(encodePng(image)), image);
        }
    }
}

// Binary mode and the streambuf iterators keep every byte, line ends and blanks included. A file
// that can't be opened gives an empty vector, not an error.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What render and grab write, drawn as palette indices, against the RGB picture's own files.
TEST(PngOutput, KeepsEveryPixelOfEverySampleDrawnAsIndicesAtEverySizeAndMode) {
    // Counted so that an empty or wrong folder can't pass: without samples the loop would check
    // nothing and still succeed.
    std::size_t samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELUMAR_SAMPLES_DIR)) {
        if (entry.path().extension() != ".dump") continue;
        ++samples;
        const std::vector<std::uint8_t> file = fileBytes(entry.path());
        for (const screen::ScreenSize size :
             {screen::ScreenSize::Large, screen::ScreenSize::Medium, screen::ScreenSize::Small}) {
            for (const bool blackWhite : {false, true}) {
                for (const bool title : {true, false}) {
                    const screen::RenderOptions view{size, title, blackWhite};
                    SCOPED_TRACE(testing::Message() << entry.path().filename().string() << " size "
                                                    << static_cast<int>(size) << " black on white "
                                                    << blackWhite << " title " << title);
                    const answer::AnswerResult rgb = answer::renderAnswerFile(file, view);
                    const answer::AnswerResult indexed = answer::renderAnswerFileIndexed(
                        file, static_cast<std::int64_t>(file.size()), view);
                    // The indexed drawing must not carry an RGB picture as well; stopping here
                    // also protects the dereferences below.
                    ASSERT_TRUE(rgb.image && indexed.indexed && !indexed.image);
                    const std::vector<std::uint8_t> png = encodePng(*indexed.indexed);
                    expectSamePixels(decodePng(png), *rgb.image);
                    // Stricter than the pixel check before it: palette order, bit depth and
                    // compressed data must agree too, whichever form the picture came in.
                    EXPECT_TRUE(png == encodePng(*rgb.image)) << "the PNG bytes differ";
                    expectSamePixels(testsupport::decodeBmp(encodeBmp(*indexed.indexed)),
                                     *rgb.image);
                }
            }
        }
    }
    EXPECT_GE(samples, 7u);
}

// A screen of 1024 pixels drawn here, in integers, so that it is the same on every build and
// whatever the renderer does: a grey grid every 100 pixels, a yellow triangle wave and a cyan
// staircase across it.
screen::ScreenImage gridWithTraces() {
    constexpr std::int32_t kSide = 1024;
    screen::ScreenImage image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 3, 0)};
    // Does no range check; the loops below keep x and y within 0 to 1023.
    const auto put = [&image](std::int32_t x, std::int32_t y, screen::Colour colour) {
        std::uint8_t* pixel = image.rgb.data() + (static_cast<std::size_t>(y) * kSide + x) * 3;
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
    };
    for (std::int32_t i = 0; i < kSide; ++i) {
        // Lines fall at 12, 112 and so on up to 1012, eleven each way.
        for (std::int32_t line = 12; line < kSide; line += 100) {
            put(i, line, screen::kGraticuleGrey);
            put(line, i, screen::kGraticuleGrey);
        }
    }
    // Drawn after the grid so that the traces cover it; the other order would change pixels, and
    // with them the figures the test below expects.
    for (std::int32_t x = 0; x < kSide; ++x) {
        const std::int32_t phase = x % 400;
        // The wave climbs from row 200 to row 400 over 200 columns and falls back: phase 150 gives
        // row 350, and so does phase 250.
        put(x, 200 + (phase < 200 ? phase : 400 - phase), screen::kYellow);
        // The division comes first on purpose: it drops the remainder, so the row jumps by 16
        // every 64 columns, from 700 up to 940 at x = 1023. Multiplying first would give a slope
        // instead of stairs.
        put(x, 700 + x / 64 * 16, screen::kCyan);
    }
    return image;
}

// Every build, the Windows one included, compresses with the same zlib and the same settings,
// so a picture gives the same file everywhere; a change of this figure changes every picture.
TEST(PngOutput, WritesTheSameBytesForTheSamePictureOnEveryBuild) {
    const std::vector<std::uint8_t> file = encodePng(gridWithTraces());
    ASSERT_FALSE(file.empty());
    // The size and the checksum belong together: a change to gridWithTraces, to the encoder or to
    // its compression settings can move either, and both then need new values.
    EXPECT_EQ(file.size(), 3195u);
    EXPECT_EQ(crc32(0L, file.data(), static_cast<uInt>(file.size())), 0xAFCA428Fu);
}

TEST(PngOutput, FramesEveryChunkInOrderWithItsChecksum) {
    const std::vector<PngText> texts{{"Software", "velumar 1.2.3"}, {"Title", "screen.dump"}};
    // Five colours make an indexed picture, which is why a PLTE chunk is expected below; the two
    // texts come after it in the order given and before the pixel data.
    const std::vector<std::uint8_t> file = encodePng(withColours(5), texts);
    const std::vector<testsupport::PngChunk> chunks = pngChunks(file);
    std::vector<std::string> types;
    for (const auto& chunk : chunks) {
        types.push_back(chunk.type);
        EXPECT_TRUE(chunk.checksumMatches) << chunk.type;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "tEXt", "tEXt", "IDAT", "IEND"}));
}

TEST(PngOutput, WritesTextChunksAsLatin1OrUtf8WithoutChangingThePixels) {
    struct Case {
        std::string text;
        std::string type;
        std::vector<std::uint8_t> data;
    };
    // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
    // and the b and e of "ber" are hex digits.
    const std::string umlauts =
        "Messung \xC3\xBC"
        "ber Nacht.dump";  // "über" in UTF-8
    // Five zeros follow the keyword in iTXt: the NUL that ends it, the compression flag and
    // method, both 0 for plain text, and the ends of an empty language tag and an empty translated
    // keyword.
    std::vector<std::uint8_t> utf8Data{'T', 'i', 't', 'l', 'e', 0, 0, 0, 0, 0};
    utf8Data.insert(utf8Data.end(), umlauts.begin(), umlauts.end());
    // The ü would fit Latin-1, yet iTXt is expected for it. An empty text still gets its chunk,
    // which ends right after the keyword's NUL.
    const Case cases[] = {
        {"screen.dump",
         "tEXt",
         {'T', 'i', 't', 'l', 'e', 0, 's', 'c', 'r', 'e', 'e', 'n', '.', 'd', 'u', 'm', 'p'}},
        {umlauts, "iTXt", utf8Data},
        {"", "tEXt", {'T', 'i', 't', 'l', 'e', 0}},
    };
    const screen::ScreenImage image = withColours(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<PngText> texts{{"Title", c.text}};
        const std::vector<std::uint8_t> file = encodePng(image, texts);
        const auto chunks = pngChunks(file);
        // IHDR, PLTE, the text, IDAT and IEND, which fixes the positions used below: the text is
        // chunk 2 and the IDAT chunk 3.
        ASSERT_EQ(chunks.size(), 5u);
        EXPECT_EQ(chunks[2].type, c.type);
        EXPECT_EQ(chunks[2].data, c.data);
        expectSamePixels(decodePng(file), image);
        // Without a text the IDAT moves up to position 2, hence the different index on the two
        // sides.
        EXPECT_EQ(chunks[3].data, pngChunks(encodePng(image))[2].data) << "IDAT differs";
    }
}

TEST(PngOutput, GivesNothingForAPictureWithoutPixelsOrABadKeyword) {
    EXPECT_TRUE(encodePng(screen::ScreenImage{}).empty());
    // 2 x 2 pixels need 12 bytes, and only 3 are there.
    EXPECT_TRUE(encodePng(screen::ScreenImage{2, 2, {1, 2, 3}}).empty());
    // PNG keywords hold 1 to 79 bytes, with no space at either end and no two in a row. The NUL
    // case needs its explicit length, or the string would stop at a valid "Nul".
    for (const std::string& keyword :
         std::vector<std::string>{"", " Title", "Title ", "Two  spaces", std::string(80, 'k'),
                                  std::string("Nul\0", 4), "\xC3\xBC"}) {
        SCOPED_TRACE(keyword);
        const std::vector<PngText> texts{{keyword, "text"}};
        // One bad keyword refuses the whole file, even though the picture itself could be encoded;
        // the text isn't silently left out.
        EXPECT_TRUE(encodePng(withColours(2), texts).empty());
    }
}

}  // namespace
}  // namespace picture
