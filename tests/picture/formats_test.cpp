// The table of picture formats: each row found by its name and its extension, each drawn as its
// row says and encoded into its own kind of file, raster files the same pixels whether made
// from palette indices or from the RGB picture.
#include "picture/formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "answer/render_answer.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "tests/cli/fixtures.h"
#include "tests/support/bmp_reading.h"

namespace picture {
namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// signed char holds for bytes above 0x7F.
std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Searches raw bytes over the whole length of the text, so a NUL inside it is matched like any
// other byte instead of ending it.
bool contains(const std::vector<std::uint8_t>& file, std::string_view text) {
    return std::search(file.begin(), file.end(), text.begin(), text.end()) != file.end();
}

TEST(Formats, EachRowIsFoundByItsNameAndItsExtensionInAnyCase) {
    // Stops here on an empty table, since front() on the next line needs at least one row.
    ASSERT_FALSE(formats().empty());
    EXPECT_EQ(formats().front().format, Format::Png) << "PNG is the default, the first row";
    for (const FormatRow& row : formats()) {
        SCOPED_TRACE(std::string(row.name));
        // Compares addresses, not values: rowOf has to hand back the table's own row, and a second
        // row for the same format would fail here because both would resolve to one address.
        EXPECT_EQ(&rowOf(row.format), &row);
        EXPECT_EQ(extensionOf(row.format), row.extension);
        EXPECT_EQ(formatNamed(row.name), row.format);
        EXPECT_EQ(formatNamed(upperCase(row.name)), row.format);
        EXPECT_EQ(formatWithExtension(row.extension), row.format);
        EXPECT_EQ(formatWithExtension(upperCase(row.extension)), row.format);
        EXPECT_EQ(row.extension, "." + std::string(row.name));
    }
    // Near misses: a prefix, a longer word and the extension with its dot must not pass for a
    // name, so the match has to be exact apart from case.
    for (const std::string_view name : {"", "jpg", ".png", "pn", "pngx"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(formatNamed(name), std::nullopt);
    }
    // The reverse of the names above: the dot is required, and ".png.gz" shows that a known
    // beginning is not enough.
    for (const std::string_view extension : {"", ".", "png", ".jpg", ".png.gz", ".pn"}) {
        SCOPED_TRACE(std::string(extension));
        EXPECT_EQ(formatWithExtension(extension), std::nullopt);
    }
}

struct FormatCase {
    Format format;
    std::string_view opening;  // the first bytes of its files
    Drawing drawing;
};

const FormatCase kCases[] = {
    {Format::Png, "\x89PNG\r\n\x1A\n", Drawing::Raster},
    {Format::Bmp, "BM", Drawing::Raster},
    {Format::Svg, "<?xml", Drawing::Vector},
    {Format::Pdf, "%PDF-", Drawing::Vector},
};

TEST(Formats, EachIsDrawnAsItsRowSaysAndEncodedIntoItsOwnKindOfFile) {
    // A row added to the table without a case here fails at once, rather than going untested by
    // the loops over kCases.
    ASSERT_EQ(std::size(kCases), formats().size());
    const std::vector<std::uint8_t> answer = clitest::traceAnswer();
    const auto length = static_cast<std::int64_t>(answer.size());
    const screen::RenderOptions view{.size = screen::ScreenSize::Small};
    // The SVG takes its title and time from this description, while PNG and PDF take their title
    // from the texts below; both say trace.dump, so one name is looked for in every document.
    const screen::SvgDescription description{"trace.dump", "2026-12-22T11:17:25Z"};
    const std::vector<PngText> texts{{"Title", "trace.dump"}};
    const answer::AnswerResult rgb = answer::renderAnswerFile(answer, view);
    ASSERT_TRUE(rgb.image);
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(std::string(rowOf(c.format).name));
        EXPECT_EQ(rowOf(c.format).drawing, c.drawing);
        const answer::AnswerResult drawn = drawFor(c.format, answer, length, view, description);
        const std::vector<std::uint8_t> file = encode(c.format, drawnOf(drawn), texts);
        // Guards the view built next, which reads as many bytes as the opening has.
        ASSERT_GE(file.size(), c.opening.size());
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(file.data()), c.opening.size()),
                  c.opening);
        if (c.drawing == Drawing::Vector) {
            EXPECT_FALSE(drawn.image || drawn.indexed) << "a document, not pixels";
            if (c.format == Format::Pdf) {
                // A page drawn, its description from the texts as the PNG's.
                EXPECT_TRUE(drawn.pdf);
                EXPECT_TRUE(contains(file, "/Title (trace.dump)"));
                continue;
            }
            // For SVG, encoding is a plain hand-over: the file is the drawn text byte for byte, so
            // the texts passed along leave no trace in it.
            EXPECT_EQ(file, std::vector<std::uint8_t>(drawn.svg.begin(), drawn.svg.end()));
            EXPECT_TRUE(contains(file, "<title>trace.dump</title>"));
            EXPECT_TRUE(contains(file, "2026-12-22T11:17:25Z"));
            continue;
        }
        // Drawn as palette indices, never as the RGB picture; the same file as the RGB
        // picture's for PNG, the same pixels for BMP (8 bits a pixel against 24).
        ASSERT_TRUE(drawn.indexed);
        EXPECT_FALSE(drawn.image);
        const std::vector<std::uint8_t> fromPixels = encode(c.format, drawnOf(*rgb.image), texts);
        if (c.format == Format::Png) {
            EXPECT_EQ(file, fromPixels);
            // The length is given because the NUL between keyword and text would otherwise end the
            // string: 4 bytes of chunk type, 5 of keyword, 1 NUL and 10 of text make 20.
            EXPECT_TRUE(contains(file, std::string("tEXtTitle\0trace.dump", 20)));
        } else {
            // The two BMP files differ in their bytes, so each is decoded and held against the RGB
            // picture instead of against the other.
            EXPECT_EQ(testsupport::decodeBmp(file).rgb, rgb.image->rgb);
            EXPECT_EQ(testsupport::decodeBmp(fromPixels).rgb, rgb.image->rgb);
        }
    }
}

TEST(Formats, GiveNothingForWhatTheirEncoderDoesNotRead) {
    const std::vector<std::uint8_t> answer = clitest::traceAnswer();
    const answer::AnswerResult rgb = answer::renderAnswerFile(answer, {});
    ASSERT_TRUE(rgb.image);
    // Holds document text but neither kind of pixels, so a raster encoder has nothing to read in
    // it.
    const Drawn document{nullptr, nullptr, "<svg/>"};
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(std::string(rowOf(c.format).name));
        EXPECT_TRUE(encode(c.format, Drawn{}).empty());
        if (c.drawing == Drawing::Raster) {
            EXPECT_TRUE(encode(c.format, document).empty());
            // Here a picture is present but has no pixels, which must give the same empty result
            // as no picture at all.
            EXPECT_TRUE(encode(c.format, drawnOf(screen::ScreenImage{})).empty());
        } else {
            EXPECT_TRUE(encode(c.format, drawnOf(*rgb.image)).empty());
        }
    }
}

}  // namespace
}  // namespace picture
