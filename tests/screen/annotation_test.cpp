// What is written on the screen and laid over it: every glyph at every size dot for dot as its
// rows show it; a note, a stamp and a label each where it is said to go and nothing else
// changed; an overlay that adds exactly the other capture's trace pixels in its treatment.
#include "screen/annotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "response/catalog.h"
#include "screen/dot_font.h"
#include "screen/render_dump.h"
#include "tests/screen/list_to_draw.h"
#include "tests/support/dump_writer.h"

namespace {

using screen::Colour;
using screen::ScreenImage;
using screen::ScreenSize;
using screentest::ListToDraw;
using screentest::listOf;
using testsupport::DumpWriter;

constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;

ListToDraw emptyScreen() { return listOf(DumpWriter{}.opening().endOfPass(), "CH1"); }

// A curve anchored on the origin, multiplier 2: its samples run along row 512 from X 13 on
// Large, one pixel a sample; with a white dot readout after it when asked.
ListToDraw curveList(std::string_view source, std::size_t samples, bool withReadout = false) {
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    list.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, std::vector<std::uint8_t>(samples, 0x80));
    list.endStream();
    if (withReadout) list.dotRecord(0x22, kOriginX + 400, kOriginY + 200).pair(0x9A, 0x01).endStream();
    return listOf(list.endOfPass(), source);
}

ScreenImage render(const ListToDraw& list, screen::RenderOptions options) {
    screen::RenderResult result = screen::renderDump(list.bytes, list.catalog, options);
    EXPECT_TRUE(result);
    return result ? std::move(*result.image) : ScreenImage{};
}

void setPixel(ScreenImage& image, std::int32_t x, std::int32_t y, Colour colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(x)) * 3;
    image.rgb[at] = colour.r;
    image.rgb[at + 1] = colour.g;
    image.rgb[at + 2] = colour.b;
}

void fill(ScreenImage& image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
          Colour colour) {
    for (std::int32_t row = y; row < y + h; ++row)
        for (std::int32_t column = x; column < x + w; ++column) setPixel(image, column, row, colour);
}

struct Dots {
    std::int32_t pitch, mark;
};
Dots dotsOf(ScreenSize size) {
    switch (size) {
        case ScreenSize::Medium:
            return {3, 2};
        case ScreenSize::Small:
            return {2, 2};
        default:
            return {4, 3};
    }
}

// The text as it should look, written on `image` from the glyph tables: the box one pitch
// beyond the dots, each '#' a mark, cells six pitches apart.
void writeExpected(ScreenImage& image, ScreenSize size, std::int32_t x, std::int32_t y,
                   std::u32string_view text, Colour ink, Colour background) {
    const auto [pitch, mark] = dotsOf(size);
    const auto cells = static_cast<std::int32_t>(text.size());
    fill(image, x - pitch, y - pitch, (6 * cells - 2) * pitch + mark + 2 * pitch,
         6 * pitch + mark + 2 * pitch, background);
    for (std::int32_t cell = 0; cell < cells; ++cell) {
        const screen::GlyphRows* rows = screen::glyphOf(text[static_cast<std::size_t>(cell)]);
        if (rows == nullptr) continue;
        for (std::int32_t row = 0; row < 7; ++row)
            for (std::int32_t column = 0; column < 5; ++column)
                if ((*rows)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] ==
                    '#')
                    fill(image, x + (6 * cell + column) * pitch, y + row * pitch, mark, mark, ink);
    }
}

// Every pixel alike; the first that differs is named.
testing::AssertionResult samePixels(const ScreenImage& actual, const ScreenImage& expected) {
    if (actual.width != expected.width || actual.height != expected.height)
        return testing::AssertionFailure() << "the sizes differ";
    for (std::int32_t y = 0; y < actual.height; ++y)
        for (std::int32_t x = 0; x < actual.width; ++x)
            if (!(actual.pixel(x, y) == expected.pixel(x, y)))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
    return testing::AssertionSuccess();
}

constexpr ScreenSize kSizes[] = {ScreenSize::Large, ScreenSize::Medium, ScreenSize::Small};
// The note's first line begins where the title's text does, one text line lower.
struct NoteCorner {
    ScreenSize size;
    std::int32_t x, y;
};
constexpr NoteCorner kNoteCorners[] = {
    {ScreenSize::Large, 18, 59}, {ScreenSize::Medium, 14, 44}, {ScreenSize::Small, 9, 30}};

TEST(Annotation, EveryGlyphAtEverySizeIsItsTable) {
    int glyphs = 0;
    for (char32_t character = 0x21; character < 0x2300; ++character) {
        if (screen::glyphOf(character) == nullptr) continue;
        ++glyphs;
        for (const NoteCorner& corner : kNoteCorners) {
            SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(character)) + " size " +
                         std::to_string(static_cast<int>(corner.size)));
            screen::Annotation annotation;
            annotation.note = {std::u32string(1, character)};
            const screen::RenderOptions plain{.size = corner.size, .title = false};
            screen::RenderOptions annotated = plain;
            annotated.annotation = &annotation;
            ScreenImage expected = render(emptyScreen(), plain);
            writeExpected(expected, corner.size, corner.x, corner.y, annotation.note[0],
                          screen::kWhite, screen::kBlack);
            ASSERT_TRUE(samePixels(render(emptyScreen(), annotated), expected));
        }
    }
    // Printable ASCII but the blank, seven German letters, five signs, and three aliases
    // (micro, ohm, minus) of signs the font has.
    EXPECT_EQ(glyphs, 94 + 7 + 5 + 3);
}

TEST(Annotation, NoteStampAndLabelLandWhereStatedAndNowhereElse) {
    struct Case {
        bool blackWhite;
        Colour ink, background, trace;
    };
    for (const Case& mode : {Case{false, screen::kWhite, screen::kBlack, screen::kYellow},
                             Case{true, screen::kBlack, screen::kWhite, screen::kBlack}}) {
        SCOPED_TRACE(mode.blackWhite ? "black and white" : "colour");
        const ListToDraw list = curveList("CH1", 16);
        screen::Annotation annotation;
        annotation.note = {U"Platine 3", U"5 V \u00B1 2 %"};
        annotation.stamp = U"2026-12-24 14:03 +01:00";
        annotation.labels = {{"CH1", U"Eingang"}, {"CH2", U"absent"}};
        const screen::RenderOptions plain{.title = false, .blackWhite = mode.blackWhite};
        screen::RenderOptions annotated = plain;
        annotated.annotation = &annotation;

        ScreenImage expected = render(list, plain);
        // The label one cell right of the trace's left end (13, 512), its dots ending two
        // pitches above it; CH2 has no trace and no label.
        writeExpected(expected, ScreenSize::Large, 13 + 24, 512 - 8 - 27, U"Eingang", mode.trace,
                      mode.background);
        writeExpected(expected, ScreenSize::Large, 18, 59, annotation.note[0], mode.ink,
                      mode.background);
        writeExpected(expected, ScreenSize::Large, 18, 99, annotation.note[1], mode.ink,
                      mode.background);
        // The stamp's last dot ends 18 pixels from the right edge, as the note begins 18 from
        // the left; its top is a text line above the settings line's.
        const std::int32_t stampWidth = (6 * 23 - 2) * 4 + 3;
        writeExpected(expected, ScreenSize::Large, 1024 - 18 - stampWidth, 937, annotation.stamp,
                      mode.ink, mode.background);
        EXPECT_TRUE(samePixels(render(list, annotated), expected));
        EXPECT_EQ(screen::unshownSources(list.bytes, list.catalog, plain, annotation.labels),
                  std::vector<std::string>{"CH2"});
    }
}

TEST(Annotation, LabelsGoAboveTheTraceUnderThemOrBelowItAtTheTop) {
    const screen::TextPlace above = screen::labelPlace(ScreenSize::Large, {13, 512, 512}, 3);
    EXPECT_EQ(above.x, 37);
    EXPECT_EQ(above.y, 477);
    // A trace that rises to row 300 under the label lifts it above row 300.
    const screen::TextPlace lifted = screen::labelPlace(ScreenSize::Large, {13, 300, 512}, 3);
    EXPECT_EQ(lifted.y, 300 - 8 - 27);
    // No room above: below the lowest row the trace reaches under it.
    const screen::TextPlace below = screen::labelPlace(ScreenSize::Large, {13, 20, 20}, 3);
    EXPECT_EQ(below.y, 20 + 12);
    const screen::TextPlace belowSpike = screen::labelPlace(ScreenSize::Large, {13, 20, 60}, 3);
    EXPECT_EQ(belowSpike.y, 60 + 12);
    // Kept on the picture at the right.
    const screen::TextPlace right = screen::labelPlace(ScreenSize::Large, {1000, 512, 512}, 3);
    EXPECT_EQ(right.x + (6 * 3 - 2) * 4 + 3 + 4, 1024);
    const screen::LabelColumns columns = screen::labelColumns(ScreenSize::Large, 13, 3);
    EXPECT_EQ(columns.left, 37 - 4);
    EXPECT_EQ(columns.right, 37 + (6 * 3 - 2) * 4 + 3 + 4);
}

// A trace that begins low and rises under its label, as a square wave's first edge does: the
// label stands above the highest row the trace reaches under it and covers none of its pixels.
TEST(Annotation, ALabelHidesNoneOfItsTrace) {
    std::vector<std::uint8_t> samples(40, 0x84);
    std::fill_n(samples.begin(), 30, 0x80);
    DumpWriter writer = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    writer.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, samples);
    writer.endStream();
    const ListToDraw list = listOf(writer.endOfPass(), "CH2");
    const screen::RenderOptions plain{.title = false};
    const ScreenImage frame = render(emptyScreen(), plain);
    const ScreenImage trace = render(list, plain);
    screen::Annotation annotation;
    annotation.labels = {{"CH2", U"U out"}};
    screen::RenderOptions labelled = plain;
    labelled.annotation = &annotation;
    const ScreenImage drawn = render(list, labelled);

    std::int32_t highest = frame.height;
    std::size_t tracePixels = 0;
    for (std::int32_t y = 0; y < frame.height; ++y)
        for (std::int32_t x = 0; x < frame.width; ++x)
            if (!(trace.pixel(x, y) == frame.pixel(x, y))) {
                ++tracePixels;
                highest = std::min(highest, y);
                EXPECT_EQ(drawn.pixel(x, y), trace.pixel(x, y)) << x << ", " << y;
            }
    ASSERT_GT(tracePixels, 40u);
    ASSERT_LT(highest, 512);
    ScreenImage expected = trace;
    writeExpected(expected, ScreenSize::Large, 13 + 24, highest - 8 - 27, U"U out",
                  trace.pixel(13, 512), screen::kBlack);
    EXPECT_TRUE(samePixels(drawn, expected));
}

// Two labels at one trace, which rises where the short one has ended but the long one has not:
// the long one is lifted clear of the rise too, and neither covers a pixel of the trace.
TEST(Annotation, TheLongestOfTwoLabelsAtOneTraceKeepsClearOfItToItsEnd) {
    std::vector<std::uint8_t> samples(200, 0x84);
    std::fill_n(samples.begin(), 150, 0x80);
    DumpWriter writer = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    writer.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, samples);
    writer.endStream();
    const ListToDraw list = listOf(writer.endOfPass(), "CH1");
    const screen::RenderOptions plain{.title = false};
    const ScreenImage frame = render(emptyScreen(), plain);
    const ScreenImage trace = render(list, plain);
    screen::Annotation annotation;
    annotation.labels = {{"CH1", U"U"}, {"CH1", U"Ausgang 2"}};
    screen::RenderOptions labelled = plain;
    labelled.annotation = &annotation;
    const ScreenImage drawn = render(list, labelled);

    std::size_t tracePixels = 0;
    for (std::int32_t y = 0; y < frame.height; ++y)
        for (std::int32_t x = 0; x < frame.width; ++x)
            if (!(trace.pixel(x, y) == frame.pixel(x, y))) {
                ++tracePixels;
                EXPECT_EQ(drawn.pixel(x, y), trace.pixel(x, y)) << x << ", " << y;
            }
    ASSERT_GT(tracePixels, 200u);
    // The short label at the trace's left end, the long one above the risen trace (row 496).
    ScreenImage expected = trace;
    const Colour yellow = trace.pixel(13, 512);
    writeExpected(expected, ScreenSize::Large, 13 + 24, 512 - 8 - 27, U"U", yellow,
                  screen::kBlack);
    writeExpected(expected, ScreenSize::Large, 13 + 24, 496 - 8 - 27, U"Ausgang 2", yellow,
                  screen::kBlack);
    EXPECT_TRUE(samePixels(drawn, expected));
}

TEST(Annotation, OverlayAddsExactlyTheOtherTracePixelsInItsTreatment) {
    for (const bool blackWhite : {false, true}) {
        SCOPED_TRACE(blackWhite ? "black and white" : "colour");
        const screen::RenderOptions plain{.title = false, .blackWhite = blackWhite};
        const ListToDraw base = curveList("CH1", 16);
        // The other capture: a longer CH2 curve and a readout, which stays off the picture.
        const ListToDraw other = curveList("CH2", 40, true);
        const ScreenImage frame = render(emptyScreen(), plain);
        const ScreenImage traceOnly = render(curveList("CH2", 40), plain);
        const ScreenImage own = render(base, plain);

        screen::Annotation annotation;
        annotation.overlays = {{other.bytes, other.catalog}};
        screen::RenderOptions compared = plain;
        compared.annotation = &annotation;
        const ScreenImage overlaid = render(base, compared);

        ScreenImage expected = own;
        std::size_t tracePixels = 0;
        for (std::int32_t y = 0; y < frame.height; ++y)
            for (std::int32_t x = 0; x < frame.width; ++x)
                if (!(traceOnly.pixel(x, y) == frame.pixel(x, y))) {
                    setPixel(expected, x, y,
                             screen::overlayColour(traceOnly.pixel(x, y), blackWhite));
                    ++tracePixels;
                }
        EXPECT_EQ(tracePixels, 40u);
        EXPECT_TRUE(samePixels(overlaid, expected));
    }
}

// Two curves, the second lower, and a readout when asked: which source each curve shows, and
// whether the second is drawn at all, the list's count of its curves decides.
ListToDraw twoCurves(std::string_view catalog, bool withReadout) {
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    list.curve(kOriginX, kOriginY, 2, std::vector<std::uint8_t>(30, 0x80));
    list.curve(kOriginX, kOriginY, 2, std::vector<std::uint8_t>(30, 0x40));
    if (withReadout) list.dotRecord(0x22, kOriginX + 400, kOriginY + 200).pair(0x9A, 0x01).endStream();
    return listOf(list.endOfPass(), catalog);
}

TEST(Annotation, OverlayCurvesKeepTheColoursAndTheHidingOfTheirOwnScreen) {
    // CH1 and CH2 in their own colours; with one entry the second curve is not drawn.
    const struct {
        std::string_view catalog;
        std::size_t tracePixels;
    } cases[] = {{"CH1,CH2", 60}, {"CH2", 30}};
    for (const auto& overlayCase : cases) {
        SCOPED_TRACE(overlayCase.catalog);
        const screen::RenderOptions plain{.title = false};
        const ListToDraw base = curveList("CH1", 16);
        const ListToDraw other = twoCurves(overlayCase.catalog, true);
        const ScreenImage frame = render(emptyScreen(), plain);
        const ScreenImage traceOnly = render(twoCurves(overlayCase.catalog, false), plain);

        screen::Annotation annotation;
        annotation.overlays = {{other.bytes, other.catalog}};
        screen::RenderOptions compared = plain;
        compared.annotation = &annotation;
        const ScreenImage overlaid = render(base, compared);

        ScreenImage expected = render(base, plain);
        std::size_t tracePixels = 0;
        for (std::int32_t y = 0; y < frame.height; ++y)
            for (std::int32_t x = 0; x < frame.width; ++x)
                if (!(traceOnly.pixel(x, y) == frame.pixel(x, y))) {
                    setPixel(expected, x, y, screen::overlayColour(traceOnly.pixel(x, y), false));
                    ++tracePixels;
                }
        EXPECT_EQ(tracePixels, overlayCase.tracePixels);
        EXPECT_TRUE(samePixels(overlaid, expected));
    }
}

TEST(Annotation, OverlayColoursAreDimmedAndGreyInBlackAndWhite) {
    EXPECT_EQ(screen::overlayColour(screen::kYellow, false), screen::rgb(0x9F9F00));
    EXPECT_EQ(screen::overlayColour(screen::kCyan, false), screen::rgb(0x009F9F));
    EXPECT_EQ(screen::overlayColour(screen::kBlack, true), screen::rgb(0x9F9F9F));
}

TEST(Annotation, MissingGlyphNamesTheFirstCharacterTheFontLacks) {
    EXPECT_EQ(screen::missingGlyph(U"TP7 \u00E4\u00F6\u00FC \u00B0C 4,7k\u03A9 \u2013 10\u00B5s"),
              std::nullopt);
    EXPECT_EQ(screen::missingGlyph(U"caf\u00E9 \u20AC"), std::optional<char32_t>(U'\u00E9'));
    EXPECT_EQ(screen::missingGlyph(U"a\tb"), std::optional<char32_t>(U'\t'));
    // A keyboard's micro and ohm and the minus sign are drawn as the font's own.
    EXPECT_EQ(screen::glyphOf(U'\u03BC'), screen::glyphOf(U'\u00B5'));
    EXPECT_EQ(screen::glyphOf(U'\u2126'), screen::glyphOf(U'\u03A9'));
    EXPECT_EQ(screen::glyphOf(U'\u2212'), screen::glyphOf(U'\u2013'));
}

}  // namespace
