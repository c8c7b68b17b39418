// The dot-matrix font: every glyph drawn by the interpreter dot for dot as its rows show it, a
// blank as one empty cell, and no text for a character the font lacks.
#include "screen/dot_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/render_dump.h"
#include "tests/support/dump_writer.h"
#include "tests/support/pixel_art.h"

namespace {

using screen::GlyphRows;
using testsupport::DumpWriter;

constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;
// On Large a column is 4 pixels and a row 4 pixels; the anchor 210 units right of the origin
// and 100 above it puts a line's first column at X 113 and its top row at Y 376: four cells
// fit between two grid lines there.
constexpr std::int32_t kTextX = 113;
constexpr std::int32_t kTextY = 376;
constexpr std::int32_t kPitch = 4;
constexpr std::int32_t kMark = 3;
constexpr std::int32_t kCell = 6 * kPitch;

screen::ScreenImage drawText(const std::vector<std::uint8_t>& pairs) {
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    list.dotRecord(0x22, kOriginX + 210, kOriginY + 100);
    list.bytes.insert(list.bytes.end(), pairs.begin(), pairs.end());
    list.endStream().endOfPass();
    const std::vector<std::uint8_t> bytes = testsupport::listWithCatalog(list.bytes, "CH1");
    screen::RenderResult result = screen::renderDump(bytes, {}, {.title = false});
    EXPECT_TRUE(result);
    return result ? std::move(*result.image) : screen::ScreenImage{};
}

// A glyph as the marks the interpreter draws for it: a 3 x 3 square for each '#', 4 pixels
// apart, and one empty pixel column and row around the whole.
std::vector<std::string> marksOf(const GlyphRows& rows) {
    const std::int32_t width = 4 * kPitch + kMark + 2;
    const std::int32_t height = 6 * kPitch + kMark + 2;
    std::vector<std::string> art(static_cast<std::size_t>(height),
                                 std::string(static_cast<std::size_t>(width), '.'));
    for (std::int32_t y = 1; y < height - 1; ++y) {
        for (std::int32_t x = 1; x < width - 1; ++x) {
            const std::int32_t column = (x - 1) / kPitch;
            const std::int32_t row = (y - 1) / kPitch;
            const bool inMark = (x - 1) % kPitch < kMark && (y - 1) % kPitch < kMark;
            if (inMark &&
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#')
                art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'W';
        }
    }
    return art;
}

// The pixels of all the glyph's marks: none of them overlap.
std::size_t markPixels(const GlyphRows& rows) {
    std::size_t dots = 0;
    for (std::string_view row : rows)
        dots += static_cast<std::size_t>(std::count(row.begin(), row.end(), '#'));
    return dots * kMark * kMark;
}

const testsupport::Palette kInk = {{'.', screen::kBlack}, {'W', screen::kWhite}};

TEST(DotFont, EveryGlyphIsDrawnDotForDot) {
    std::int32_t glyphs = 0;
    for (int code = 0; code < 128; ++code) {
        const char character = static_cast<char>(code);
        const GlyphRows* rows = screen::dotGlyph(character);
        if (rows == nullptr) continue;
        ++glyphs;
        SCOPED_TRACE("character " + std::to_string(code));
        const auto pairs = screen::dotText(std::string(1, character));
        ASSERT_TRUE(pairs);
        const screen::ScreenImage image = drawText(*pairs);
        EXPECT_TRUE(testsupport::expectRegion(image, kTextX - 1, kTextY - 1, marksOf(*rows), kInk));
        EXPECT_EQ(testsupport::countPixels(image, screen::kWhite), markPixels(*rows));
    }
    // Printable ASCII but the blank, which is an empty cell, and the three marker arrows.
    EXPECT_EQ(glyphs, 94 + 3);
}

TEST(DotFont, BlankIsOneEmptyCellAndCellsFollowEachOther) {
    const auto pairs = screen::dotText("1 /1");
    ASSERT_TRUE(pairs);
    const screen::ScreenImage image = drawText(*pairs);
    const GlyphRows& one = *screen::dotGlyph('1');
    const GlyphRows& slash = *screen::dotGlyph('/');
    EXPECT_TRUE(testsupport::expectRegion(image, kTextX - 1, kTextY - 1, marksOf(one), kInk));
    EXPECT_TRUE(
        testsupport::expectRegion(image, kTextX - 1 + 2 * kCell, kTextY - 1, marksOf(slash), kInk));
    EXPECT_TRUE(
        testsupport::expectRegion(image, kTextX - 1 + 3 * kCell, kTextY - 1, marksOf(one), kInk));
    // Nothing but the three glyphs: the blank cell holds no dot.
    EXPECT_EQ(testsupport::countPixels(image, screen::kWhite),
              2 * markPixels(one) + markPixels(slash));
}

TEST(DotFont, TextWithACharacterTheFontLacksGivesNothing) {
    EXPECT_FALSE(screen::dotText("CH1 \x7F"));
    EXPECT_FALSE(screen::dotText("\xE4"));  // the lists' text is ASCII: no byte above 7F
    EXPECT_FALSE(screen::dotText("\x12"));
    ASSERT_TRUE(screen::dotText(""));
    EXPECT_TRUE(screen::dotText("")->empty());
}

}  // namespace
