// The interpreter's frame: the input checks, the canvas of each size and colour mode, the two
// opening commands, the three passes and the pairs that end them.
#include "screen/render_dump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/image.h"
#include "screen/screen_size.h"
#include "tests/screen/sizes.h"
#include "tests/support/dump_writer.h"
#include "tests/support/pixel_art.h"

namespace screen {
namespace {

using screentest::kLarge;
using screentest::kMedium;
using screentest::kSmall;
using screentest::sizeName;

using testsupport::DumpWriter;

constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;

// Renders the list as the instrument sends it, inside an answer file with this catalog text.
RenderResult renderList(const DumpWriter& list, std::string_view catalog,
                        screen::ScreenSize size = kLarge, bool blackWhite = false,
                        bool drawTitle = false) {
    const std::vector<std::uint8_t> file = testsupport::answerFile(list.bytes, catalog);
    const std::size_t blockStart = 2 + testsupport::blockHeader(list.bytes.size()).size();
    return renderDump(response::Bytes(file).subspan(blockStart),
                      response::splitCatalog(std::string(catalog)),
                      {.size = size, .title = drawTitle, .blackWhite = blackWhite});
}

// Every pixel is the background or the graticule's grey: nothing of the list was drawn.
testing::AssertionResult graticuleOnly(const ScreenImage& image, Colour background) {
    const std::size_t total =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    const std::size_t grey = testsupport::countPixels(image, kGraticuleGrey);
    const std::size_t plain = testsupport::countPixels(image, background);
    if (grey == 0) return testing::AssertionFailure() << "no graticule";
    if (grey + plain == total) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << total - grey - plain << " pixels drawn besides the graticule";
}

// A CH1 curve anchored on the origin, multiplier 2: A0 80 samples run along row 512 from
// X 13 on Large, one pixel a sample, clear of the graticule.
DumpWriter& curveAtMiddle(DumpWriter& list, std::size_t samples) {
    list.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, std::vector<std::uint8_t>(samples, 0x80));
    return list.endStream();
}

// The pixels of four such samples: on Medium steps 3 and 4 share X 12, on Small steps 1
// and 2 share X 7 and steps 3 and 4 X 8.
std::size_t fourSamplePixels(screen::ScreenSize size) {
    switch (size) {
        case screen::ScreenSize::Medium:
            return 3;
        case screen::ScreenSize::Small:
            return 2;
        case screen::ScreenSize::Large:
            break;
    }
    return 4;
}

// The same 16 units higher, along row 496.
DumpWriter& curveHigher(DumpWriter& list) {
    list.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, {0x84, 0x84, 0x84, 0x84});
    return list.endStream();
}

// One white dot whose 3 x 3 mark covers (20..22, 511..513) on Large: anchor 40 units right
// of the origin, a 9A pair at step 0 with y 1.
DumpWriter& dotOnTheMiddle(DumpWriter& list) {
    return list.dotRecord(0x22, kOriginX + 40, kOriginY).pair(0x9A, 0x01).endStream();
}

// Another dot record in red, at (40..42, 499..501).
DumpWriter& dotHigher(DumpWriter& list) {
    return list.dotRecord(0xFF, kOriginX + 80, kOriginY).pair(0x9A, 0x0D).endStream();
}

TEST(RenderDump, SizeGivesTheCanvasSide) {
    struct Case {
        screen::ScreenSize size;
        std::int32_t side;
    };
    const Case cases[] = {{kLarge, 1024}, {kMedium, 768}, {kSmall, 512}};
    const DumpWriter list = DumpWriter{}.opening().endOfPass();
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.size));
        const RenderResult result = renderList(list, "CH1", c.size);
        ASSERT_TRUE(result);
        EXPECT_EQ(result.image->width, c.side);
        EXPECT_EQ(result.image->height, c.side);
    }
}

TEST(RenderDump, CanvasIsBlackOrWhiteUnderAGreyGraticule) {
    struct Case {
        screen::ScreenSize size;
        bool blackWhite;
        std::int32_t frame;  // the frame's top-left corner, one pixel inside the margin
    };
    const Case cases[] = {{kLarge, false, 11}, {kMedium, false, 8}, {kSmall, false, 5},
                          {kLarge, true, 11},  {kMedium, true, 8},  {kSmall, true, 5}};
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    curveAtMiddle(list, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.size) + (c.blackWhite ? " bw" : ""));
        const RenderResult result = renderList(list, "CH1", c.size, c.blackWhite);
        ASSERT_TRUE(result);
        const Colour background = c.blackWhite ? kWhite : kBlack;
        const Colour ink = c.blackWhite ? kBlack : kYellow;
        const std::int32_t f = c.frame;
        EXPECT_TRUE(testsupport::expectRegion(*result.image, f - 1, f - 1, {"...", ".gg", ".g."},
                                              {{'.', background}, {'g', kGraticuleGrey}}));
        EXPECT_EQ(testsupport::countPixels(*result.image, ink), fourSamplePixels(c.size));
    }
}

TEST(RenderDump, OpeningCommands) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> opening;
        RenderStatus status;
    };
    const Case cases[] = {
        {"01 00 04 00", {0x01, 0x00, 0x04, 0x00}, RenderStatus::Rendered},
        {"the second byte is free", {0x01, 0xFF, 0x04, 0x00}, RenderStatus::Rendered},
        {"04 01 second", {0x01, 0x00, 0x04, 0x01}, RenderStatus::WrongOpening},
        {"05 00 second", {0x01, 0x00, 0x05, 0x00}, RenderStatus::WrongOpening},
        {"02 first", {0x02, 0x00, 0x04, 0x00}, RenderStatus::WrongOpening},
    };
    for (const screen::ScreenSize size : screentest::kAllSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + sizeName(size));
            DumpWriter list;
            list.bytes = c.opening;
            list.origin(kOriginX, kOriginY);
            curveAtMiddle(list, 4);
            const RenderResult result = renderList(list, "CH1", size);
            EXPECT_EQ(result.status, c.status);
            ASSERT_TRUE(result);
            EXPECT_EQ(result.image->width, geometryOf(size).canvasExtent);
            if (c.status == RenderStatus::WrongOpening) {
                EXPECT_TRUE(graticuleOnly(*result.image, kBlack));
            } else {
                EXPECT_EQ(testsupport::countPixels(*result.image, kYellow), fourSamplePixels(size));
            }
        }
    }
}

TEST(RenderDump, EndOfPassPairEndsEveryPassAtTheSamePlace) {
    for (std::uint8_t code : {std::uint8_t{0x01}, std::uint8_t{0x03}}) {
        SCOPED_TRACE("03 0" + std::to_string(code));
        // A curve and a dot before the end of the pass, another curve and dot after it.
        DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
        curveAtMiddle(list, 4);
        dotHigher(list);
        list.pair(0x03, code);
        curveHigher(list);
        dotOnTheMiddle(list);

        const RenderResult result = renderList(list, "CH1,CH2");
        ASSERT_TRUE(result);
        const ScreenImage& image = *result.image;
        EXPECT_TRUE(
            testsupport::expectRegion(image, 12, 512, {".####."}, {{'.', kBlack}, {'#', kYellow}}));
        EXPECT_TRUE(testsupport::expectRegion(image, 39, 498,
                                              {".....", ".###.", ".###.", ".###.", "....."},
                                              {{'.', kBlack}, {'#', kRed}}));
        EXPECT_EQ(testsupport::countPixels(image, kYellow), 4u);  // not the curve along row 496
        EXPECT_EQ(testsupport::countPixels(image, kCyan), 0u);
        EXPECT_EQ(testsupport::countPixels(image, kWhite), 0u);  // not the dot after the pair
    }
}

TEST(RenderDump, EndOfPassRightAfterTheOpeningLeavesOnlyTheTitle) {
    DumpWriter list = DumpWriter{}.opening().endOfPass().origin(kOriginX, kOriginY);
    curveAtMiddle(list, 4);
    dotHigher(list);

    const RenderResult titled = renderList(list, "CH1", kLarge, false, true);
    ASSERT_TRUE(titled);
    // The title's first dot: a grey mark at (18, 43).
    EXPECT_TRUE(testsupport::expectRegion(*titled.image, 17, 42,
                                          {".....", ".ggg.", ".ggg.", ".ggg."},
                                          {{'.', kBlack}, {'g', kGraticuleGrey}}));
    EXPECT_EQ(testsupport::countPixels(*titled.image, kYellow), 0u);
    EXPECT_EQ(testsupport::countPixels(*titled.image, kRed), 0u);

    const RenderResult plain = renderList(list, "CH1");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(graticuleOnly(*plain.image, kBlack));
}

TEST(RenderDump, DotsAreDrawnOverTraces) {
    // The dot record comes first in the list, but dots are drawn in the third pass, after
    // the curves of the second: the white mark covers three pixels of the cyan curve.
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    dotOnTheMiddle(list);
    curveAtMiddle(list, 16);

    struct Case {
        bool blackWhite;
        Colour background, curve, dot;
    };
    const Case cases[] = {{false, kBlack, kCyan, kWhite}, {true, kWhite, kBlack, kBlack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blackWhite ? "black and white" : "colour");
        const RenderResult result = renderList(list, "CH2", kLarge, c.blackWhite);
        ASSERT_TRUE(result);
        // Row 511 is the graticule's centre axis, left out of the comparison.
        EXPECT_TRUE(testsupport::expectRegion(
            *result.image, 12, 511,
            {"????????DDD???????", ".CCCCCCCDDDCCCCCC.", "........DDD......."},
            {{'.', c.background}, {'C', c.curve}, {'D', c.dot}}));
    }
}

TEST(RenderDump, UnknownPairsAreSteppedOverTwoBytesAtATime) {
    // 04 01 is no skip pair and 03 02 no end of pass; were any of them taken as more or
    // less than two bytes, the curve's header after them would be misread.
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    list.pairs({{0x06, 0x00}, {0x03, 0x02}, {0x00, 0x00}, {0x7F, 0xFF}, {0x04, 0x01}});
    curveAtMiddle(list, 4);
    const RenderResult result = renderList(list, "CH1");
    ASSERT_TRUE(result);
    EXPECT_TRUE(testsupport::expectRegion(*result.image, 12, 512, {".####."},
                                          {{'.', kBlack}, {'#', kYellow}}));
}

TEST(RenderDump, ListRunningToTheLastByteOfTheBuffer) {
    // No separator, no catalog: the pair at the last byte and the operands behind it lie
    // past the buffer and read as 0. Nothing is drawn and nothing outside the buffer is read.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> list;
    };
    const Case cases[] = {
        {"lone command byte", {0x01, 0x00, 0x04, 0x00, 0x05}},
        {"trace header without operands", {0x01, 0x00, 0x04, 0x00, 0x05, 0xA7}},
        {"origin cut short", {0x01, 0x00, 0x04, 0x00, 0x05, 0x20, 0x88}},
        {"XY sample without its second pair",
         {0x01, 0x00, 0x04, 0x00, 0x05, 0x27, 0x88, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x80, 0x10,
          0x40}},
        {"dot stream to the end",
         {0x01, 0x00, 0x04, 0x00, 0x05, 0x22, 0x88, 0x00, 0x08, 0x00, 0x9A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> buffer = c.list;  // exactly as long as the list
        const RenderResult result = renderDump(buffer, {}, {.title = false});
        EXPECT_EQ(result.status, RenderStatus::Rendered);
        ASSERT_TRUE(result);
        EXPECT_TRUE(graticuleOnly(*result.image, kBlack));
    }
}

}  // namespace
}  // namespace screen
